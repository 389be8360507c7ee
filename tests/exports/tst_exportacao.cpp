// The export operations of a report window with their questions and messages, answered by a
// recorder in place of the modal boxes: the workbook's question and its one failure
// message, the overwrite question of the PDF and of exportar_excel, and the opener's ways.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBoxes.h"
#include "report_framework/ExportacaoRelatorio.h"
#include "report_framework/ProgramaIniciado.h"
#include "report_framework/QueryPipeline.h"
#include "report_framework/TF_Print_Form5.h"
#include "reports/purchase_summary/PurchaseSummaryQueries.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"
#include "tests/support/TestErp.h"
#include "tests/support/WorkbookReader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

using testsupport::TestErp;
using ui::MessageBoxes;

namespace {

// A missing or unreadable file gives an empty array, just like an empty one. The callers compare
// with non-empty text, and the polling in openerGetsAFileUrl relies on getting a value before the
// file is complete.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// PATH for one test: only the given folder, so no real opener or office suite is found.
class OnlyPath {
public:
    // The old value is saved by the initializer before the body overwrites it. The change holds
    // for the whole process and is inherited by programs started meanwhile. The argument may also
    // be several folders joined by colons.
    explicit OnlyPath(const QString &folder) : m_saved(qgetenv("PATH")) { qputenv("PATH", folder.toUtf8()); }
    ~OnlyPath() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

// A stand-in program that writes its arguments to `record` and exits.
void fakeProgram(const QString &folder, const QString &name, const QString &body)
{
    QFile script(folder + QLatin1Char('/') + name);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    // Closed before anyone runs it: the text must be on disk, and Linux refuses to execute a file
    // that is still open for writing.
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

// Calls the export operations directly, without the dialog, and checks the boxes they raise
// against the files they leave. Each test queues its replies in m_answers before the call; the
// recorder hands them out in order and logs each box in m_shown. The open query and the folder
// m_dir are shared by the tests and are not emptied between them, so file names must not collide.
class TestExportacao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void workbookAsksToOpenAndGrowsOneSheetPerRun();
    void workbookFailureShowsItsOneMessage();
    void unreplaceableTargetIsRefusedBeforeTheQuestion_data();
    void unreplaceableTargetIsRefusedBeforeTheQuestion();
    void yesWithoutAnyApplicationOnlyWarns();
    void openerGetsAFileUrl_data();
    void openerGetsAFileUrl();
    void pdfOverwriteQuestion_data();
    void pdfOverwriteQuestion();
    void excelAsksBeforeReplacingAndRestoresTheCursor();

private:
    db::Query &relatorio();

    QTemporaryDir m_dir;
    // Reverse destruction lets the queries go before the database, and the database before the ERP
    // whose handle it is attached to.
    std::unique_ptr<TestErp> m_erp;
    std::unique_ptr<db::Database> m_base;
    std::unique_ptr<PurchaseSummaryQueries> m_queries;
    QList<MessageBoxes::Shown> m_shown;
    // Replies for the boxes to come, first in, first out. When the queue is empty the reply is Ok,
    // so a test queues answers only for real questions.
    QList<QMessageBox::StandardButton> m_answers;
    // Parent window given to the export objects. The watch on a started program is a child of it,
    // and so outlives the short-lived ExportacaoRelatorio that started it.
    QWidget m_form;
};

void TestExportacao::initTestCase()
{
    TestErp::Options options;
    options.demo = true;
    m_erp = std::make_unique<TestErp>(QStringLiteral("sqlite"), options);
    QVERIFY2(m_erp->isValid(), qPrintable(m_erp->errorText()));
    m_base = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_base->attach(m_erp->handle());
    m_queries = std::make_unique<PurchaseSummaryQueries>();
    // Opened once and reused by the tests; each export has to work on a query that an earlier one
    // has already read.
    m_queries->abrirRelatorio(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
    // With no rows the exports would have little to prove, so an empty period stops the suite
    // here.
    QVERIFY(!m_queries->Q_Relatorio.isEmpty());
}

void TestExportacao::init()
{
    m_shown.clear();
    m_answers.clear();
    MessageBoxes::setInterceptor([this](const MessageBoxes::Shown &shown) {
        m_shown << shown;
        // takeFirst() removes the reply it returns, so one queued Yes answers one box and a second
        // box gets Ok.
        return m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
    });
}

void TestExportacao::cleanup()
{
    MessageBoxes::setInterceptor({});
}

db::Query &TestExportacao::relatorio()
{
    return m_queries->Q_Relatorio;
}

void TestExportacao::workbookAsksToOpenAndGrowsOneSheetPerRun()
{
    // Through the report base form, whose instance keeps the sheets between runs.
    TF_Print_Form5 form;
    const QString path = m_dir.filePath(QStringLiteral("duas vezes.xlsx"));
    // Messages are not cleared between the runs, so the expected count equals the run number: 1
    // after the first, 2 after the second.
    for (int run = 1; run <= 2; ++run) {
        m_answers = {QMessageBox::No};
        form.exportar_excel2(relatorio(), path, PurchaseSummaryQueries::tiposRelatorio());
        // Replaced without an overwrite question: the one box is the offer to open it.
        QCOMPARE(m_shown.size(), run);
        QCOMPARE(m_shown.last().caption, QStringLiteral(".:: Processo Concluído ::."));
        QCOMPARE(m_shown.last().icon, QMessageBox::Question);
        QCOMPARE(m_shown.last().text, QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"));
    }
    QCOMPARE(testsupport::readWorkbook(path).value(QStringLiteral("sheets")).toArray(),
             (QJsonArray{QStringLiteral("Relatório"), QStringLiteral("Sheet2"), QStringLiteral("Sheet3")}));
    // One sheet row per query row plus the header: 10 records give 11 rows. It also shows that the
    // second run did not append to the first sheet.
    QCOMPARE(testsupport::rowsOf(testsupport::readWorkbook(path), QStringLiteral("Relatório")).size(),
             TestErp::rowCount(relatorio()) + 1);
}

void TestExportacao::workbookFailureShowsItsOneMessage()
{
    ExportacaoRelatorio form(&m_form);
    // Neither falta nor pasta exists, so creating the file fails with ENOENT, the reason expected
    // in the text below.
    const QString path = m_dir.filePath(QStringLiteral("falta/pasta/x.xlsx"));
    form.exportar_excel2(relatorio(), path, PurchaseSummaryQueries::tiposRelatorio());
    // A single box means that the offer to open the workbook does not follow a failure.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Information);
    // The described message, and below it the reason in the user's language.
    QCOMPARE(
        m_shown[0].text,
        QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice."
                       "\r\n\r\nNão foi possível gravar o arquivo %1: %2.")
            .arg(path, QString::fromLocal8Bit(std::strerror(ENOENT))));
}

void TestExportacao::unreplaceableTargetIsRefusedBeforeTheQuestion_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("folder"); // the target is a folder, else a read-only file
    QTest::addColumn<QString>("reason");
    QTest::newRow("pdf onto a folder") << "pdf" << true << "não é um arquivo comum";
    QTest::newRow("excel onto a folder") << "excel" << true << "não é um arquivo comum";
    QTest::newRow("pdf onto a read-only file")
        << "pdf" << false << "o arquivo existente está protegido contra gravação";
}

void TestExportacao::unreplaceableTargetIsRefusedBeforeTheQuestion()
{
    QFETCH(QString, operation);
    QFETCH(bool, folder);
    QFETCH(QString, reason);
    if (!folder && ::geteuid() == 0)
        QSKIP("root may write a read-only file");
    // The row's tag becomes the file name, since rows share m_dir: "pdf onto a folder" gives
    // pdf-onto-a-folder.pdf. The Excel row uses the same suffix, which has no bearing on the
    // refusal.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString path = m_dir.filePath(tag + QStringLiteral(".pdf"));
    // The file whose contents must survive: the target itself, or a file inside it when the target
    // is a folder.
    const QString sample = folder ? path + QStringLiteral("/dentro.txt") : path;
    if (folder)
        QVERIFY(QDir().mkdir(path));
    QFile old(sample);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    if (!folder)
        QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    // An empty layout is enough because the refusal has to come before anything is printed.
    report::Report report{report::ReportLayout{}};
    ExportacaoRelatorio form(&m_form);
    // Should a question appear after all, Yes would let the export go on, and the checks on
    // m_shown and on the old contents would both have something to catch.
    m_answers = {QMessageBox::Yes};
    try {
        if (operation == QStringLiteral("pdf"))
            form.exportar_pdf(report, path);
        else
            form.exportar_excel(relatorio(), path, 3);
        // QFAIL records the failure and returns; it throws nothing, so the handler below cannot
        // mistake it for the refusal.
        QFAIL("accepted");
    } catch (const std::runtime_error &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
    }
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(contentsOf(sample), QByteArray("previous"));
}

void TestExportacao::yesWithoutAnyApplicationOnlyWarns()
{
    QTemporaryDir empty;
    // Declared after the empty folder, so PATH is restored before that folder is deleted.
    OnlyPath path(empty.path());
    ExportacaoRelatorio form(&m_form);
    const QString file = m_dir.filePath(QStringLiteral("ver.xlsx"));
    // Yes goes to the offer to open the file. The warning that follows finds the queue empty and
    // gets Ok.
    m_answers = {QMessageBox::Yes};
    form.exportar_excel2(relatorio(), file, PurchaseSummaryQueries::tiposRelatorio());
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[1].caption, QStringLiteral(".:: Advertência ::."));
    QCOMPARE(m_shown[1].icon, QMessageBox::Warning);
    QCOMPARE(m_shown[1].text, QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                             "Verifique se algum destes softwares estão instalado!"));
    // The export still counts as done.
    QVERIFY(QFileInfo(file).size() > 0);
}

void TestExportacao::openerGetsAFileUrl_data()
{
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<QString>("expectedProgram");
    QTest::addColumn<int>("exitCode"); // of the opener, at once
    // Both openers are present here, so the row also fixes their order of preference: the
    // desktop's application before LibreOffice.
    QTest::newRow("desktop application") << QStringList{"xdg-mime", "xdg-open", "localc"} << "xdg-open" << 0;
    QTest::newRow("LibreOffice when the desktop has none") << QStringList{"localc"} << "localc" << 0;
    QTest::newRow("desktop application that fails at once") << QStringList{"xdg-mime", "xdg-open"} << "xdg-open" << 1;
    QTest::newRow("LibreOffice that fails at once") << QStringList{"localc"} << "localc" << 77;
}

void TestExportacao::openerGetsAFileUrl()
{
    QFETCH(QStringList, programs);
    QFETCH(QString, expectedProgram);
    QFETCH(int, exitCode);
    QTemporaryDir bin;
    const QString record = bin.filePath(QStringLiteral("record"));
    for (const QString &program : programs) {
        if (program == QStringLiteral("xdg-mime"))
            fakeProgram(bin.path(), program, QStringLiteral("echo calc.desktop"));
        else
            fakeProgram(bin.path(), program,
                        QStringLiteral("echo \"$(basename \"$0\") $*\" > '%1'; exit %2").arg(record).arg(exitCode));
    }
    // The space and the accented letter in the path are there to force percent-encoding in the
    // URL.
    const QString folder = m_dir.filePath(QStringLiteral("pasta com espaço"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/relatório final.xlsx");
    {
        OnlyPath path(bin.path() + QStringLiteral(":/bin:/usr/bin"));
        // The temporary object is gone at the end of this line and PATH is restored right after,
        // while the opener may still be running; its results are awaited below.
        ExportacaoRelatorio(&m_form).abrir_planilha(file);
    }
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 20000);
    // The shell creates the record before echo fills it, so existence alone is not enough and the
    // text is polled too. Slashes stay as they are; a space becomes %20 and the letter ó its two
    // UTF-8 bytes, %C3%B3.
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(contentsOf(record)).trimmed(),
                              expectedProgram + QStringLiteral(" file://")
                                  + QString::fromLatin1(QFile::encodeName(folder).toPercentEncoding("/"))
                                  + QStringLiteral("/relat%C3%B3rio%20final.xlsx"),
                              20000);
    // The watch of the opener's first seconds ends as soon as it exits.
    QTRY_VERIFY_WITH_TIMEOUT(m_form.findChildren<ProgramaIniciado *>().isEmpty(), ProgramaIniciado::kVigiaMs + 2000);
    // Messages are judged only now that the watch has ended. Earlier, an empty list could simply
    // mean that the opener had not exited yet.
    if (exitCode == 0) {
        QVERIFY(m_shown.isEmpty());
        return;
    }
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].caption, QStringLiteral(".:: Advertência ::."));
    QCOMPARE(m_shown[0].icon, QMessageBox::Warning);
    QCOMPARE(m_shown[0].text, QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                             "Verifique se algum destes softwares estão instalado!"));
}

void TestExportacao::pdfOverwriteQuestion_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("No keeps the file") << false << QMessageBox::No;
    QTest::newRow("Yes replaces it") << false << QMessageBox::Yes;
    // The question is about the file behind the link, and No must leave that file's contents
    // alone.
    QTest::newRow("a link counts as its file") << true << QMessageBox::No;
}

void TestExportacao::pdfOverwriteQuestion()
{
    QFETCH(bool, throughLink);
    QFETCH(QMessageBox::StandardButton, answer);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString real = m_dir.filePath(tag + QStringLiteral(".pdf"));
    QFile old(real);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // Deliberately not a PDF, so the %PDF signature after Yes can come only from the new export.
    old.write("old pdf");
    old.close();
    const QString path = throughLink ? m_dir.filePath(tag + QStringLiteral("-link.pdf")) : real;
    if (throughLink)
        QVERIFY(QFile::link(real, path));

    QueryPipeline rows(relatorio());
    QueryPipeline sub(m_queries->Q_Sub_Relatorio);
    // The pipelines are declared before the report that uses them and so outlive it. The main
    // query is already open; the sub-report's query is opened through this callback with the
    // parameters the report passes.
    PurchaseSummaryReport summary(rows, sub, [this](const SummaryParameters &p) {
        m_queries->abrirSubRelatorio(p.codigoEmpresa, p.dataInicial, p.dataFinal);
    });
    summary.setParameters(SummaryParameters::of(0, QDate(2024, 1, 1), QDate(2024, 1, 31)));
    report::Report &report = summary.report();
    // A known starting device: still Printer after No, PDFFile after Yes. That tells whether the
    // export touched the report before it had its answer.
    report.setDeviceType(report::Report::DeviceType::Printer);
    m_answers = {answer};
    ExportacaoRelatorio(&m_form).exportar_pdf(report, path);

    QCOMPARE(m_shown.first().icon, QMessageBox::Warning);
    QCOMPARE(m_shown.first().text,
             QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"));
    // After No there is one box and no success message, and both the file and the report's
    // settings are as before.
    if (answer == QMessageBox::No) {
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(contentsOf(real), QByteArray("old pdf"));
        QCOMPARE(report.deviceType(), report::Report::DeviceType::Printer);
        return;
    }
    QCOMPARE(m_shown.size(), 2);
    QCOMPARE(m_shown[1].text, QStringLiteral("Relatório exportado com sucesso"));
    QVERIFY(contentsOf(real).startsWith("%PDF"));
    QCOMPARE(report.deviceType(), report::Report::DeviceType::PDFFile);
    // An accepted export leaves its settings on the report: the target name and no print dialog.
    QCOMPARE(report.textFileName(), path);
    QVERIFY(!report.showPrintDialog());
}

void TestExportacao::excelAsksBeforeReplacingAndRestoresTheCursor()
{
    const QString path = m_dir.filePath(QStringLiteral("excel.xlsx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ExportacaoRelatorio form(&m_form);
    m_answers = {QMessageBox::No};
    // The 3 is the number of columns to write, as the width of the header row confirms further
    // down.
    form.exportar_excel(relatorio(), path, 3);
    QCOMPARE(contentsOf(path), QByteArray("old"));

    m_answers = {QMessageBox::Yes};
    form.exportar_excel(relatorio(), path, 3, PurchaseSummaryQueries::tiposRelatorio());
    QCOMPARE(m_shown.last().text, QStringLiteral("Relatório exportado com sucesso"));
    // This operation names its sheet Sheet1, whereas the first sheet from exportar_excel2 is
    // called Relatório.
    const QJsonArray rows = testsupport::rowsOf(testsupport::readWorkbook(path), QStringLiteral("Sheet1"));
    QCOMPARE(rows.at(0).toArray().size(), 3);

    // More columns than fields: the failure goes on to the caller, the cursor is restored.
    m_answers = {QMessageBox::Yes};
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.exportar_excel(relatorio(), path, 99));
    // overrideCursor() is null when no override is left, so the wait cursor must be removed on the
    // exception's path as well.
    QVERIFY(!QApplication::overrideCursor());
}

// QTEST_MAIN creates the QApplication before the fixture, which the QWidget member m_form needs in
// order to be constructed.
QTEST_MAIN(TestExportacao)
#include "tst_exportacao.moc"
