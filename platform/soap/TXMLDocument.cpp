/*
 * Implements a document that counts its holders and a handle that does the counting. A new
 * document starts at zero and belongs to nobody until a handle or addRef takes it; the release
 * that brings the count back to zero deletes it.
 */
#include "platform/soap/TXMLDocument.h"

#include <utility>

namespace soap {

TXMLDocument::TXMLDocument(const QString &xml) : m_xml(xml)
{}

TXMLDocument::~TXMLDocument()
{
    if (m_destroyHook)
        m_destroyHook();
}

QString TXMLDocument::xml() const
{
    return m_xml;
}

void TXMLDocument::setXml(const QString &xml)
{
    m_xml = xml;
}

void TXMLDocument::addRef()
{
    ++m_refCount;
}

void TXMLDocument::release()
{
    // The object may be gone after this, so nothing here may touch a member afterwards.
    if (--m_refCount == 0)
        delete this;
}

int TXMLDocument::refCount() const
{
    return m_refCount;
}

void TXMLDocument::setDestroyHook(std::function<void()> hook)
{
    m_destroyHook = std::move(hook);
}

XmlDocumentRef::XmlDocumentRef(TXMLDocument *document) : m_document(document)
{
    if (m_document)
        m_document->addRef();
}

XmlDocumentRef::XmlDocumentRef(const XmlDocumentRef &other) : XmlDocumentRef(other.m_document)
{}

XmlDocumentRef::XmlDocumentRef(XmlDocumentRef &&other) noexcept : m_document(std::exchange(other.m_document, nullptr))
{}

XmlDocumentRef &XmlDocumentRef::operator=(XmlDocumentRef other) noexcept
{
    // The by-value parameter serves copy, move and self-assignment; it leaves with the old
    // document and releases it.
    std::swap(m_document, other.m_document);
    return *this;
}

XmlDocumentRef::~XmlDocumentRef()
{
    reset();
}

TXMLDocument *XmlDocumentRef::get() const
{
    return m_document;
}

TXMLDocument *XmlDocumentRef::operator->() const
{
    return m_document;
}

XmlDocumentRef::operator bool() const
{
    return m_document != nullptr;
}

void XmlDocumentRef::reset()
{
    // Clearing the pointer first makes a second reset, or the destructor after one, do nothing.
    if (TXMLDocument *d = std::exchange(m_document, nullptr))
        d->release();
}

} // namespace soap
