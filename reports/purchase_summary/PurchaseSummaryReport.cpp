#include "PurchaseSummaryReport.h"

#include "DrillDown.h"

#include "platform/db/DatabaseError.h"
#include "platform/i18n/ModuleLocale.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/PrinterDevice.h"
#include "platform/ui/Abort.h"
#include "report_framework/OutputProgress.h"
#include "report_framework/TF_Preview.h"

#include <QPrinter>
#include <QScopeGuard>

#include <stdexcept>

PurchaseSummaryReport::PurchaseSummaryReport(report::DataPipeline &relatorio, report::DataPipeline &subRelatorio,
                                             ReopenSubReport reopenSubRelatorio)
    : m_reopen(std::move(reopenSubRelatorio)),
      m_report(std::make_unique<report::Report>(report::LayoutReader::fromFile(QString::fromLatin1(LayoutResource))))
{
    if (!m_reopen)
        throw std::invalid_argument("the summary band needs a way to reopen Q_Sub_Relatorio");
    // The module's separators, whatever the host's default locale is.
    m_report->setTitle(QStringLiteral("Resumo de Compra de Animais"));
    m_report->setLocale(i18n::ModuleLocale::locale());
    m_report->setPipeline(QStringLiteral("Relatorio"), &relatorio);
    m_report->setPipeline(QStringLiteral("Sub_Relatorio"), &subRelatorio);
    m_report->setKeptFields(DrillDown::keptFields());
    m_report->setEventHandler(QStringLiteral("ppHeaderBand1BeforePrint"), [this] { ppHeaderBand1BeforePrint(); });
    m_report->setEventHandler(QStringLiteral("ppSummaryBand1BeforePrint"), [this] { ppSummaryBand1BeforePrint(); });
}

PurchaseSummaryReport::~PurchaseSummaryReport() = default;

void PurchaseSummaryReport::ppHeaderBand1BeforePrint()
{
    m_report->setCaption(QStringLiteral("ppLabel16"), m_parameters.periodo());
}

void PurchaseSummaryReport::ppSummaryBand1BeforePrint()
{
    m_reopen(m_parameters);
}

int PurchaseSummaryReport::renderPdf(const QString &fileName, const report::PdfDevice::Progress &progress)
{
    if (progress)
        m_report->setProgressHandler([&progress](int laidOut) { progress(laidOut, 0); });
    const auto stopHearing = qScopeGuard([this] { m_report->setProgressHandler(nullptr); });
    const report::Document &doc = m_report->generate();
    report::PdfDevice::write(doc, fileName, m_report->title(), progress);
    return doc.pageCount();
}

void PurchaseSummaryReport::preview(QWidget *owner)
{
    TF_Preview preview(owner);
    preview.Execute(*m_report);
}

bool PurchaseSummaryReport::print(QWidget *parent, const db::Database *database)
{
    // The print dialog offers the pages once they are all there; laying them out (the summary
    // by sex's statement included), and then drawing the sheets, each run with a progress and
    // "Cancelar", as the preview prints.
    const QString caption = OutputProgress::tr("Imprimir");
    try {
        const OutputProgress pages(parent, caption, database);
        try {
            OutputProgress::layOutRemaining(m_report->startGeneration());
        } catch (const db::DatabaseError &) {
            // The rows' statement stopped by "Cancelar" fails; that is no error to tell.
            if (pages.cancelled())
                throw ui::Abort();
            throw;
        }
    } catch (...) {
        // Pages half laid out are no report: the next print, or the preview, starts again.
        m_report->discardPages();
        throw;
    }
    const OutputProgress sheets(parent, caption);
    return report::PrinterDevice::print(m_report->document(), m_report->title(), parent, &printer());
}

QPrinter &PurchaseSummaryReport::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}
