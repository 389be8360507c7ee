#pragma once

#include "SummaryParameters.h"

#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace db {
class Database;
}

namespace report {
class DataPipeline;
}

// PP_Relatorio: the printed summary on the rows of Q_Relatorio (pipeline "Relatorio") with
// the summary by sex, Q_Sub_Relatorio's rows (pipeline "Sub_Relatorio"), at its end. The layout is
// the data file PP_Relatorio.layout; this class binds its two band events.
class PurchaseSummaryReport {
public:
    // Makes the summary by sex ready for the summary band: reopens Q_Sub_Relatorio for the
    // parameters' company and period, or publishes the sums of the rows read (SexSummary).
    using ReopenSubReport = std::function<void(const SummaryParameters &)>;

    static constexpr const char *LayoutResource = ":/reports/purchase_summary/PP_Relatorio.layout";

    PurchaseSummaryReport(report::DataPipeline &relatorio, report::DataPipeline &subRelatorio,
                          ReopenSubReport reopenSubRelatorio);
    ~PurchaseSummaryReport();

    SummaryParameters &parameters() { return m_parameters; }
    void setParameters(const SummaryParameters &parameters) { m_parameters = parameters; }

    report::Report &report() { return *m_report; }

    // Lays the pages out and writes them to a PDF file; returns the page count. progress,
    // when given, hears of each page laid out (pages so far, total 0 as it is not known
    // yet) and then of each page written (pages written, total).
    int renderPdf(const QString &fileName, const report::PdfDevice::Progress &progress = {});
    // Shows the report in the preview window, modally, owned by owner.
    void preview(QWidget *owner);
    // Generates the pages and prints them through the print dialog, each part under a progress
    // dialog whose "Cancelar" also stops a statement running on database; false when the print
    // dialog is cancelled, ui::Abort when "Cancelar" stops a part.
    bool print(QWidget *parent, const db::Database *database = nullptr);
    // The report's printer: the print dialog starts from, and keeps, its last settings.
    QPrinter &printer();

    // The band events, bound by name as the layout names them.
    void ppHeaderBand1BeforePrint();
    void ppSummaryBand1BeforePrint();

private:
    SummaryParameters m_parameters;
    ReopenSubReport m_reopen;
    std::unique_ptr<report::Report> m_report;
    std::unique_ptr<QPrinter> m_printer;
};
