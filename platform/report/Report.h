#pragma once

#include "DataPipeline.h"
#include "Document.h"
#include "ReportLayout.h"

#include <QHash>
#include <QLocale>

#include <functional>
#include <memory>

namespace report {

// A banded report: its layout, the pipelines it reads, the handlers of its band events and
// the pages of its last generation. Devices draw document(); generate() builds it anew.
class Report {
public:
    using Event = std::function<void()>;
    using Progress = std::function<void(int pageNumber)>;

    explicit Report(ReportLayout layout);

    const ReportLayout &layout() const { return m_layout; }

    // Pipelines by the names the layout uses ("Relatorio", "Sub_Relatorio"); not owned.
    void setPipeline(const QString &name, DataPipeline *pipeline);
    DataPipeline *pipeline(const QString &name) const { return m_pipelines.value(name); }

    // Band events are bound by the name the layout gives them. An event named in the layout
    // without a handler makes generate() fail rather than print a band silently wrong.
    void setEventHandler(const QString &eventName, Event handler);

    // What events change: a label's caption for the pages generated after the call.
    void setCaption(const QString &itemName, const QString &text);
    QString caption(const QString &itemName) const;
    // All captions events have set, by item name: a generation keeps the set each band event
    // leaves and puts it back when it lays a page out again.
    QHash<QString, QString> captions() const { return m_captions; }
    void setCaptions(const QHash<QString, QString> &captions) { m_captions = captions; }

    // Runs the handler bound to a band event (nothing for an empty name); throws when the
    // layout names an event that has no handler.
    void fire(const QString &eventName) const;

    // The report's caption: the title of its print job and PDF, the name of its print file.
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }

    // Separators of numbers; the workstation's unless set.
    void setLocale(const QLocale &locale) { m_locale = locale; }
    QLocale locale() const { return m_locale; }

    // Fields kept with the rows a generation reads, in whichever pipeline has them, although
    // no band prints them: for whoever looks rows up afterwards (Document::value).
    void setKeptFields(const QStringList &fields) { m_keptFields = fields; }
    QStringList keptFields() const { return m_keptFields; }

    // Called as each page begins to be laid out (1-based).
    void setProgressHandler(Progress progress) { m_progress = std::move(progress); }
    void reportProgress(int pageNumber) const
    {
        if (m_progress)
            m_progress(pageNumber);
    }

    // Lays out every page; throws whatever a pipeline or an event throws, and then keeps
    // the previous document.
    const Document &generate();
    // Starts a generation that the caller continues page by page (Document::layOutNext),
    // dropping the previous document; a caller that meets an exception discards the pages.
    Document &startGeneration();
    bool isGenerated() const { return bool(m_document); }
    const Document &document() const; // throws when nothing has been generated
    Document &document();
    int pageCount() const { return m_document ? m_document->pageCount() : 0; }
    void discardPages() { m_document.reset(); }

    // Where a print goes and how, as the caller last set it: the export to PDF sets the PDF
    // device, its file and no print dialog, and the report keeps them afterwards.
    enum class DeviceType { Screen, Printer, PDFFile };
    void setDeviceType(DeviceType type) { m_deviceType = type; }
    DeviceType deviceType() const { return m_deviceType; }
    void setTextFileName(const QString &fileName) { m_textFileName = fileName; }
    QString textFileName() const { return m_textFileName; }
    void setShowPrintDialog(bool show) { m_showPrintDialog = show; }
    bool showPrintDialog() const { return m_showPrintDialog; }

    // Wording of the page-number variable: "Página 3 de 12".
    static QString pageNofM(int page, int count);

private:
    ReportLayout m_layout;
    QHash<QString, DataPipeline *> m_pipelines;
    QHash<QString, Event> m_events;
    QHash<QString, QString> m_captions;
    QString m_title;
    QStringList m_keptFields;
    QLocale m_locale;
    Progress m_progress;
    std::unique_ptr<Document> m_document;
    DeviceType m_deviceType = DeviceType::Screen;
    QString m_textFileName;
    bool m_showPrintDialog = true;
};

} // namespace report
