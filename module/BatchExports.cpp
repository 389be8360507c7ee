/*
 * Runs the purchase summary for a period and the session's working company, into a PDF, a workbook
 * or the export dialog. The three file exports follow one order: validate the dates, check the
 * target file, open a progress scope, then do the work inside worded(). The dialog takes the same
 * period but has no target to check and no progress scope. Failures leave as exceptions, which the
 * C entry points turn into a status.
 */
#include "BatchExports.h"

#include "BatchProgress.h"

#include "errors/MensagemErro.h"
#include "platform/db/DatabaseError.h"
#include "platform/files/OutputFile.h"

#include "platform/i18n/ModuleLocale.h"
#include "platform/ui/CreateForm.h"
#include "platform/ui/HourglassGuard.h"
#include "report_framework/ExportarExcel2.h"
#include "report_framework/TF_Print_Form5.h"
#include "reports/purchase_summary/PurchaseSummaryQueries.h"
#include "reports/purchase_summary/SummaryChartPdf.h"
#include "reports/purchase_summary/SummaryExportFormats.h"
#include "reports/purchase_summary/SummaryRun.h"
#include "session/SessionUtilities.h"

#include <QDate>
#include <memory>
#include <QGuiApplication>
#include <stdexcept>

namespace {

struct Period {
    QDate de;
    QDate ate;
};

QDate parseDate(const QString &text)
{
    // The text must match the module's short date format and be a real day: 31/02/2024 is refused.
    const QDate date = QDate::fromString(text, i18n::ModuleLocale::shortDateFormat());
    if (!date.isValid())
        throw std::invalid_argument(QStringLiteral("Data inválida: %1").arg(text).toStdString());
    return date;
}

Period periodOf(const QString &de, const QString &ate)
{
    const Period period{parseDate(de), parseDate(ate)};
    // Equal dates pass, giving a period of one day.
    if (!(period.ate >= period.de))
        throw std::invalid_argument("A Data inicial não pode ser maior que a final!");
    return period;
}

double workingCompany()
{
    return EmpresaAtual().toDouble();
}

// A database failure reads as the error presenter shows it: one sentence the ERP's database
// words, the same on both backends; the driver's own text is not for the terminal.
template <typename Work>
auto worded(Work work)
{
    try {
        return work();
    } catch (const db::DatabaseError &e) {
        // Only database failures are reworded; other exceptions, such as the one that reports an
        // interruption, pass through with their own text.
        throw db::DatabaseError(MensagemErro::palavras(e.text()));
    }
}

} // namespace

int BatchExports::exportarPdf(const QString &file, const QString &de, const QString &ate, bool grafico)
{
    // Text is laid out with the fonts of the GUI layer; without it Qt would end the process.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("A exportação em PDF precisa das fontes da interface gráfica e o programa que "
                                 "carregou o módulo não tem uma (QGuiApplication); use a exportação em planilha.");
    const Period period = periodOf(de, ate);
    // A target that cannot be replaced is refused before the statement and the layout.
    files::OutputFile::check(file);
    // Must live until the work ends: steps reach the host's callback only while this scope exists.
    const BatchProgress::Scope progress;
    return worded([&] {
        SummaryRun run(workingCompany(), period.de, period.ate);
        // Layout happens before writing and has its own unit, so the host sees progress, and can
        // interrupt, during both stages.
        run.report().setProgressHandler(
            [](int page) { files::WriteProgress::step(files::WriteProgress::Unit::PageLaidOut, page); });
        // Both branches return the page count, which worded() hands on to the caller.
        return grafico ? SummaryChartPdf::render(run.summary(), file) : run.summary().renderPdf(file);
    });
}

void BatchExports::exportarXlsx(const QString &file, const QString &de, const QString &ate)
{
    const Period period = periodOf(de, ate);
    files::OutputFile::check(file);
    const BatchProgress::Scope progress;
    worded([&] {
        PurchaseSummaryQueries queries;
        queries.abrirRelatorio(workingCompany(), period.de, period.ate);
        // The column types go along with the open query, the same ones the dialog export uses.
        exportarExcel2(queries.Q_Relatorio, file, PurchaseSummaryQueries::tiposRelatorio());
    });
}

void BatchExports::exportarXlsxComoImpresso(const QString &file, const QString &de, const QString &ate)
{
    const Period period = periodOf(de, ate);
    files::OutputFile::check(file);
    const BatchProgress::Scope progress;
    worded([&] { SummaryExportFormats::writePrintedWorkbook(file, workingCompany(), period.de, period.ate); });
}

void BatchExports::exportarRelatorio(const QString &de, const QString &ate)
{
    const Period period = periodOf(de, ate);
    // Declared before the form, so it is destroyed after it: the dialog works on this run's query
    // and report.
    SummaryRun run(workingCompany(), period.de, period.ate);
    // Created without a parent, so the unique_ptr is the sole owner.
    const std::unique_ptr<TF_Print_Form5> form(ui::createForm<TF_Print_Form5>(nullptr));
    form->exportar_relatorio(run.queries().Q_Relatorio, run.report(), 0, PurchaseSummaryQueries::tiposRelatorio(),
                             SummaryExportFormats::of(workingCompany(), period.de, period.ate));
}
