// The export dialog on the offscreen platform, its nested dialogs answered by timers and
// its messages by a recorder: the empty-path message and focus, ".pdf" always appended,
// the save dialog's default extension, a cancelled save dialog, Esc, the hidden base form,
// and the summary's own formats (the workbook as printed, the PDF with the chart page) read
// back by openpyxl and pdftotext.
#include "platform/db/Database.h"
#include "platform/files/DocumentsFolder.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBoxes.h"
#include "report_framework/TF_Print_Form5.h"
#include "report_framework/TF_RelatorioExportar.h"
#include "reports/purchase_summary/SummaryExportFormats.h"
#include "reports/purchase_summary/SummaryRun.h"
#include "../report/Tools.h"
#include "tests/support/Child.h"
#include "tests/support/TestErp.h"
#include "tests/support/WorkbookReader.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using testsupport::child;
using testsupport::TestErp;
using ui::MessageBoxes;

namespace {
// One period shared by the run, the extra formats and the plain PDF printed for comparison. The
// page count in summaryFormatsWriteTheirFiles holds only while those three cover the same dates.
const QDate From(2024, 1, 1);
const QDate To(2024, 1, 31);
} // namespace

// Drives the export dialog by clicking its real buttons, then checks three traces: the files in
// m_out, the messages in m_shown and the dialog's own fields. The database and the report run are
// built once in initTestCase and shared by the tests, while init() empties the folder and the
// message list before each data row. A test therefore starts from openDialog() with no file to
// overwrite, and a modal box never waits for a person.
class TestExportDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensOnExcelWithAnEmptyPathAndAHiddenBaseForm();
    void emptyPathAsksForOneAndFocusesIt();
    void typedPathsAndFormats_data();
    void typedPathsAndFormats();
    void saveDialogPathAndCancel();
    void saveDialogOffersTheFormat_data();
    void saveDialogOffersTheFormat();
    void escapeClosesWithoutExporting();
    void summaryFormatsWriteTheirFiles_data();
    void summaryFormatsWriteTheirFiles();

private:
    std::unique_ptr<TF_RelatorioExportar> openDialog();
    // Lists plain file names without folders or hidden entries. Comparing it with a one-element
    // list proves both that the expected file exists and that no second visible one was written.
    QStringList files() const { return QDir(m_out.path()).entryList(QDir::Files); }

    QTemporaryDir m_dir;
    QTemporaryDir m_out;
    // Members are destroyed in reverse order, so the run goes first, then the database attached to
    // the ERP's handle, and the ERP last. Keep this declaration order.
    std::unique_ptr<TestErp> m_erp;
    std::unique_ptr<db::Database> m_base;
    std::unique_ptr<SummaryRun> m_run;
    // Messages since the last init(), oldest first; last() is therefore the outcome of the latest
    // click.
    QList<MessageBoxes::Shown> m_shown;
};

void TestExportDialog::initTestCase()
{
    TestErp::Options options;
    options.demo = true;
    m_erp = std::make_unique<TestErp>(QStringLiteral("sqlite"), options);
    // A failed check returns from here, and Qt Test then skips the test functions, so none of them
    // meets a null m_run.
    QVERIFY2(m_erp->isValid(), qPrintable(m_erp->errorText()));
    m_base = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_base->attach(m_erp->handle());
    // The run receives no connection as an argument, only its filter and period, so the named
    // database is attached before it is built.
    m_run = std::make_unique<SummaryRun>(0, From, To);
}

void TestExportDialog::init()
{
    m_shown.clear();
    // Every question answered No (no viewer is started), every message acknowledged.
    MessageBoxes::setInterceptor([this](const MessageBoxes::Shown &shown) {
        m_shown << shown;
        // The conditional binds last: Question or Warning gives No, other icons give Ok. Warning
        // belongs with the questions because the overwrite question carries that icon.
        return shown.icon == QMessageBox::Question || shown.icon == QMessageBox::Warning ? QMessageBox::No
                                                                                         : QMessageBox::Ok;
    });
    // The list is a snapshot, so removing files while looping is fine. Without this, a second row
    // writing rel.pdf would meet the overwrite question, be answered No and leave the old file to
    // be mistaken for a new one.
    for (const QString &file : files())
        QFile::remove(m_out.filePath(file));
}

void TestExportDialog::cleanup()
{
    // The recorder captures this fixture, so it is taken out before a later message could reach
    // it.
    MessageBoxes::setInterceptor({});
}

// Returns a shown and active dialog owned by the caller. It holds plain pointers into m_run, so it
// must not outlive the run; the tests keep it in a local variable.
std::unique_ptr<TF_RelatorioExportar> TestExportDialog::openDialog()
{
    auto dialog = std::make_unique<TF_RelatorioExportar>();
    dialog->Q_Registro = &m_run->queries().Q_Relatorio;
    dialog->ppRelatorio = &m_run->report();
    dialog->TiposRegistro = PurchaseSummaryQueries::tiposRelatorio();
    // These two extra formats become combo entries 2 and 3, after Excel (0) and PDF (1). The data
    // rows address formats by those indexes.
    dialog->FormatosExtras = SummaryExportFormats::of(0, From, To);
    dialog->show();
    // A widget reports keyboard focus only inside the active window, and the offscreen platform
    // has no window manager to activate one.
    QApplication::setActiveWindow(dialog.get());
    return dialog;
}

void TestExportDialog::opensOnExcelWithAnEmptyPathAndAHiddenBaseForm()
{
    // A QPointer turns null when its object is destroyed. The inner block ends the dialog's life,
    // so the last check proves that the hidden base form goes with it.
    QPointer<TF_Print_Form5> hidden;
    {
        auto dialog = openDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Exportar"));
        QCOMPARE(dialog->cxComboFormaExportar->currentText(), QStringLiteral("Excel"));
        QStringList formats;
        for (int i = 0; i < dialog->cxComboFormaExportar->count(); ++i)
            formats << dialog->cxComboFormaExportar->itemText(i);
        // Order matters as much as content, since other tests select a format by its position in
        // this list.
        QCOMPARE(formats, (QStringList{"Excel", "PDF", "Excel (como impresso)", "PDF com gráfico"}));
        QCOMPARE(child<QToolButton>(dialog.get(), "B_Localiza")->text(), QStringLiteral("&Salvar"));
        // isHidden() is true for a widget hidden itself, not merely inside an invisible parent, so
        // it shows that these two buttons were put away on purpose.
        QVERIFY(dialog->b_detalhe->isHidden() && dialog->b_imprime->isHidden());
        QVERIFY(dialog->caminho->text().isEmpty());
        hidden = dialog->F_Print_Form5;
        QVERIFY(hidden);
        QVERIFY(!hidden->isVisible());
    }
    QVERIFY(!hidden);
}

void TestExportDialog::emptyPathAsksForOneAndFocusesIt()
{
    auto dialog = openDialog();
    // Focus starts elsewhere, so finding it on the path field later proves that the message
    // handling moved it.
    dialog->cxComboFormaExportar->setFocus();
    // click() runs the handler before it returns, so the recorded message can be checked on the
    // next line without waiting.
    child<QToolButton>(dialog.get(), "B_Localiza")->click();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown[0].icon, QMessageBox::Information);
    QCOMPARE(m_shown[0].text,
             QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
    QTRY_VERIFY(dialog->caminho->hasFocus());
    QVERIFY(files().isEmpty());
}

void TestExportDialog::typedPathsAndFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("PDF gets .pdf") << 1 << "rel"
                                   << "rel.pdf";
    // The suffix is added without looking at the name: rel.pdf becomes rel.pdf.pdf. Only a name
    // typed by hand behaves so; one picked in the save dialog is covered by
    // saveDialogOffersTheFormat.
    QTest::newRow("PDF appends even after .pdf") << 1 << "rel.pdf"
                                                 << "rel.pdf.pdf";
    QTest::newRow("Excel keeps the name as typed") << 0 << "planilha"
                                                   << "planilha";
}

void TestExportDialog::typedPathsAndFormats()
{
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    auto dialog = openDialog();
    dialog->cxComboFormaExportar->setCurrentIndex(format);
    dialog->caminho->setText(m_out.filePath(typed));
    child<QToolButton>(dialog.get(), "B_Localiza")->click();
    QCOMPARE(files(), QStringList{written});
    // The dialog stays open for another export.
    QVERIFY(dialog->isVisible());
    // For Excel the last box is the offer to open the workbook, which the recorder answers with
    // No; the PDF ends with a plain acknowledgement.
    QCOMPARE(m_shown.last().text, format == 1
                                      ? QStringLiteral("Relatório exportado com sucesso")
                                      : QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"));
}

void TestExportDialog::saveDialogPathAndCancel()
{
    auto dialog = openDialog();
    const QString chosen = m_out.filePath(QStringLiteral("escolhido"));
    // The timer is armed before the click because click() blocks in the save dialog's own event
    // loop, and the timer fires inside that loop. The captured locals are still alive then.
    QTimer::singleShot(0, dialog.get(), [&] {
        dialog->SaveDialog1->selectFile(chosen);
        // QFileDialog makes accept() protected while QDialog has it public. The call is virtual,
        // so the file dialog's version still runs and settles the chosen name.
        static_cast<QDialog *>(dialog->SaveDialog1)->accept();
    });
    dialog->b_arquivo->click();
    // The save dialog's default extension.
    QCOMPARE(dialog->caminho->text(), chosen + QStringLiteral(".xlsx"));

    // Cancelling must leave the field as the first choice set it.
    QTimer::singleShot(0, dialog.get(), [&] { dialog->SaveDialog1->reject(); });
    dialog->b_arquivo->click();
    QCOMPARE(dialog->caminho->text(), chosen + QStringLiteral(".xlsx"));

    // Changing the format does not rewrite the path already in the field, so the PDF export
    // appends to escolhido.xlsx and yields escolhido.xlsx.pdf.
    dialog->cxComboFormaExportar->setCurrentIndex(1);
    child<QToolButton>(dialog.get(), "B_Localiza")->click();
    QCOMPARE(files(), QStringList{QStringLiteral("escolhido.xlsx.pdf")});
}

void TestExportDialog::saveDialogOffersTheFormat_data()
{
    QTest::addColumn<int>("format"); // 0 Excel, 1 PDF, 2 workbook as printed, 3 PDF with the chart
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("path"); // what the field shows afterwards
    QTest::addColumn<QString>("written");
    QTest::newRow("PDF, a bare name") << 1 << "rel"
                                      << "rel"
                                      << "rel.pdf";
    // For a PDF the field drops the suffix and the export puts it back: rel.pdf is shown as rel
    // and written as rel.pdf, not rel.pdf.pdf.
    QTest::newRow("PDF, with its suffix") << 1 << "rel.pdf"
                                          << "rel"
                                          << "rel.pdf";
    QTest::newRow("Excel, a bare name") << 0 << "rel"
                                        << "rel.xlsx"
                                        << "rel.xlsx";
    QTest::newRow("Excel, with its suffix") << 0 << "rel.xlsx"
                                            << "rel.xlsx"
                                            << "rel.xlsx";
    QTest::newRow("As printed, a bare name") << 2 << "rel"
                                             << "rel.xlsx"
                                             << "rel.xlsx";
    QTest::newRow("PDF with the chart, with its suffix") << 3 << "rel.pdf"
                                                         << "rel"
                                                         << "rel.pdf";
}

void TestExportDialog::saveDialogOffersTheFormat()
{
    QFETCH(int, format);
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QFETCH(QString, written);
    auto dialog = openDialog();
    dialog->cxComboFormaExportar->setCurrentIndex(format);
    // Odd indexes, 1 and 3, are the PDF formats; 0 and 2 are workbooks.
    const QString suffix = format % 2 == 1 ? "pdf" : "xlsx";
    QString offered, filter;
    QTimer::singleShot(0, dialog.get(), [&] {
        // The offer is read before selectFile() replaces it. value(0) gives an empty string when
        // nothing is selected, so the comparison below fails cleanly.
        offered = dialog->SaveDialog1->selectedFiles().value(0);
        filter = dialog->SaveDialog1->selectedNameFilter();
        dialog->SaveDialog1->selectFile(m_out.filePath(chosen));
        static_cast<QDialog *>(dialog->SaveDialog1)->accept();
    });
    dialog->b_arquivo->click();
    // The report's name with the format's suffix, in the documents folder.
    QCOMPARE(offered, QDir(files::DocumentsFolder::path()).filePath(dialog->ppRelatorio->title() + "." + suffix));
    QVERIFY2(filter.endsWith("(*." + suffix + ")"), qPrintable(filter));
    QCOMPARE(dialog->caminho->text(), m_out.filePath(path));
    child<QToolButton>(dialog.get(), "B_Localiza")->click();
    QCOMPARE(files(), QStringList{written});
}

void TestExportDialog::escapeClosesWithoutExporting()
{
    auto dialog = openDialog();
    dialog->caminho->setText(m_out.filePath(QStringLiteral("nada")));
    dialog->caminho->setFocus();
    // exec() makes the dialog modal, and a change of modality takes effect only when a window is
    // shown again, hence the hide first.
    dialog->hide();
    QTimer::singleShot(0, dialog.get(), [&] {
        // Runs inside exec(), after the dialog has been shown anew, so it is activated again
        // before the key is sent.
        QApplication::setActiveWindow(dialog.get());
        QTest::keyClick(dialog->caminho, Qt::Key_Escape);
    });
    // The code 99 differs from Rejected, so a dead Esc key fails the comparison instead of hanging
    // the test. With the dialog as context, the timer dies with it.
    QTimer::singleShot(5000, dialog.get(), [&] { dialog->done(99); }); // only if Esc did nothing
    QCOMPARE(dialog->exec(), int(QDialog::Rejected));
    QVERIFY(files().isEmpty());
    QVERIFY(m_shown.isEmpty());
}

void TestExportDialog::summaryFormatsWriteTheirFiles_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("message");
    QTest::newRow("as printed, the name as typed") << 2 << "impresso.xlsx"
                                                   << "impresso.xlsx"
                                                   << "Exportação concluída! \r\nDeseja visualizar a planilha?";
    QTest::newRow("with the chart, .pdf appended") << 3 << "grafico"
                                                   << "grafico.pdf"
                                                   << "Relatório exportado com sucesso";
}

void TestExportDialog::summaryFormatsWriteTheirFiles()
{
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, message);
    auto dialog = openDialog();
    dialog->cxComboFormaExportar->setCurrentIndex(format);
    dialog->caminho->setText(m_out.filePath(typed));
    child<QToolButton>(dialog.get(), "B_Localiza")->click();
    QCOMPARE(files(), QStringList{written});
    QCOMPARE(m_shown.last().text, message);
    const QString file = m_out.filePath(written);
    if (format == 2) {
        const QJsonObject book = testsupport::readWorkbook(file);
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray(),
                 (QJsonArray{QStringLiteral("Resumo"), QStringLiteral("Gráfico"), QStringLiteral("Comparação")}));
        QVERIFY(QJsonDocument(testsupport::rowsOf(book, QStringLiteral("Resumo"))).toJson().contains("Total Geral"));
    } else {
        const QString plain = m_out.filePath(QStringLiteral("plain.pdf"));
        // A second run of the same period is printed without the chart as a yardstick. If it has 3
        // pages, the exported file must have 4, with the chart's title on page 4. It is written
        // after the files() check, so it does not disturb that list.
        const int pages = SummaryRun(0, From, To).summary().renderPdf(plain);
        QCOMPARE(tools::pdfPages(file), pages + 1);
        QVERIFY(tools::pdfText(file, pages + 1, pages + 1).contains(QStringLiteral("Preço médio por arroba")));
    }
    // Asked again, the file is kept when the user says No.
    const QDateTime before = QFileInfo(file).lastModified();
    child<QToolButton>(dialog.get(), "B_Localiza")->click();
    // The question is still the last message, so answering No brought no success text after it.
    QCOMPARE(m_shown.last().text,
             QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"));
    QCOMPARE(QFileInfo(file).lastModified(), before);
}

QTEST_MAIN(TestExportDialog)
#include "tst_export_dialog.moc"
