#pragma once

#include <QString>

#include <functional>

namespace soap {

// A reference-counted XML document: holders share it and the last release frees it.
class TXMLDocument final {
public:
    explicit TXMLDocument(const QString &xml = {});
    TXMLDocument(const TXMLDocument &) = delete;
    TXMLDocument &operator=(const TXMLDocument &) = delete;

    QString xml() const;
    void setXml(const QString &xml);

    void addRef();
    void release();
    int refCount() const;
    void setDestroyHook(std::function<void()> hook);

private:
    ~TXMLDocument();

    QString m_xml;
    int m_refCount = 0;
    std::function<void()> m_destroyHook;
};

// Holds one counted reference to a document.
class XmlDocumentRef final {
public:
    XmlDocumentRef() = default;
    explicit XmlDocumentRef(TXMLDocument *document);
    XmlDocumentRef(const XmlDocumentRef &other);
    XmlDocumentRef(XmlDocumentRef &&other) noexcept;
    XmlDocumentRef &operator=(XmlDocumentRef other) noexcept;
    ~XmlDocumentRef();

    TXMLDocument *get() const;
    TXMLDocument *operator->() const;
    explicit operator bool() const;
    void reset();

private:
    TXMLDocument *m_document = nullptr;
};

} // namespace soap
