// Exports from the preview of a long report, as a user runs them: the export dialog opens
// while pages are still laid out, "&Salvar" shows the stage and the page or row reached in a
// progress dialog, and Esc there stops the export at once, leaving the previous file byte
// for byte and nothing beside it. On each backend, for the workbook and the PDF; and the
// report window's own printing, which lays every page out before its print dialog.
#include "platform/db/Database.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/CreateForm.h"
#include "platform/ui/DateField.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/MessageBoxes.h"
#include "report_framework/TF_Preview.h"
#include "report_framework/TF_RelatorioExportar.h"
#include "reports/purchase_summary/TF_RResumo_Compras_Animais.h"
#include "tests/support/Child.h"
#include "tests/report/Tools.h"
#include "tests/support/ModalWatch.h"
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <memory>

using testsupport::child;
using testsupport::ModalWatch;
using testsupport::TestErp;
using testsupport::whenModal;

namespace {

// The file of an earlier run, to be found as it was when a run is stopped.
const QByteArray Previous("the file of an earlier run\n");

bool writePrevious(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(Previous) == Previous.size();
}

// The progress dialog of an export or a print under way, shown or not yet; null when none is.
const QProgressDialog *outputProgress()
{
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("OutputProgress"))
            return qobject_cast<const QProgressDialog *>(w);
    return nullptr;
}

// The report window, shown, on two years of all the companies; null when it never showed.
std::unique_ptr<TF_RResumo_Compras_Animais> twoYearsForm()
{
    std::unique_ptr<TF_RResumo_Compras_Animais> form(ui::createForm<TF_RResumo_Compras_Animais>(nullptr));
    form->Show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    form->DBLookupComboBox1->setKeyValue(0.0);
    form->KelvorDateTimeEdit1->setDate(QDate(2024, 1, 1));
    form->KelvorDateTimeEdit2->setDate(QDate(2025, 12, 31));
    return form;
}

} // namespace

class TestPreviewExportProgress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void cancelledExportKeepsThePreviousFile_data();
    void cancelledExportKeepsThePreviousFile();
    void printFromTheWindow_data();
    void printFromTheWindow();

private:
    std::unique_ptr<TestErp> m_erp;
    std::unique_ptr<db::Database> m_base;
    QStringList m_failures;
    QStringList m_messages;
};

void TestPreviewExportProgress::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestPreviewExportProgress::init()
{
    QFETCH_GLOBAL(QString, backend);
    m_failures.clear();
    m_messages.clear();
    ui::GuardedHandler::install([this](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            m_failures << QString::fromUtf8(e.what());
        }
    });
    ui::MessageBoxes::setInterceptor([this](const ui::MessageBoxes::Shown &shown) {
        m_messages << shown.text;
        return QMessageBox::Yes; // replace the previous file
    });
    TestErp::Options options;
    options.demo = true;
    options.data.months = 24; // long enough that the export is stopped half-way
    m_erp = std::make_unique<TestErp>(backend, options);
    QVERIFY2(m_erp->isValid(), qPrintable(m_erp->errorText()));
    m_base = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_base->attach(m_erp->handle());
}

void TestPreviewExportProgress::cleanup()
{
    ui::MessageBoxes::setInterceptor(nullptr);
    m_base.reset();
    m_erp.reset();
    ui::GuardedHandler::uninstall();
}

void TestPreviewExportProgress::cancelledExportKeepsThePreviousFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("stage");
    // Two years' rows are written in a fraction of a second, on a quiet machine before the
    // progress could be seen at the writing stage: the workbook is stopped at whatever stage
    // shows first (the preview's last pages, the statement or the rows).
    QTest::newRow("workbook") << 0 << "resumo.xlsx"
                              << "resumo.xlsx"
                              << "";
    // Stopped while the preview's last pages are laid out from its own cursor: the preview
    // lays the rest out afterwards from that same cursor, which the cancellation must spare.
    QTest::newRow("workbook while the pages are laid out") << 0 << "resumo.xlsx"
                                                           << "resumo.xlsx"
                                                           << "Gerando página";
    QTest::newRow("pdf") << 1 << "resumo"
                         << "resumo.pdf"
                         << "Gravando página";
}

void TestPreviewExportProgress::cancelledExportKeepsThePreviousFile()
{
    QFETCH(int, format);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, stage);
    QFETCH_GLOBAL(QString, backend);
    if (format == 0 && backend != QLatin1String("sqlite"))
        QSKIP("PostgreSQL hands the rows over whole: two years' workbook is written before its progress "
              "may show (0.3 s), on a quiet machine nothing is left to stop");
    QTemporaryDir out;
    QVERIFY(writePrevious(out.filePath(written)));
    const std::unique_ptr<TF_RResumo_Compras_Animais> form = twoYearsForm();
    QVERIFY(form);
    // The preview's own pages are slowed a little until the export dialog opens, so that the
    // dialog opens while pages are still being laid out however fast the layout is; not after.
    // To be stopped at the pages, the export's pages are kept slow until their stage shows,
    // whatever the machine's speed.
    bool pagesShown = !stage.startsWith(QStringLiteral("Gerando página"));
    bool dialogOpened = false;
    form->PP_Relatorio.report().setProgressHandler([&pagesShown, &dialogOpened](int) {
        const QProgressDialog *progress = outputProgress();
        if (!progress && !dialogOpened)
            QThread::msleep(5);
        if (!progress || pagesShown)
            return;
        pagesShown = progress->isVisible() && progress->labelText().startsWith(QStringLiteral("Gerando página"));
        QThread::msleep(25);
    });

    bool generatingWhenOpened = false;
    QStringList seen;
    std::unique_ptr<ModalWatch> exporting, progress;
    const auto preview = whenModal<TF_Preview>(
        QStringLiteral("the preview"), [](TF_Preview *p) { return p->executed(); },
        [&](TF_Preview *p) {
            exporting = whenModal<TF_RelatorioExportar>(
                QStringLiteral("the export dialog"), nullptr, [&](TF_RelatorioExportar *dialog) {
                    dialogOpened = true;
                    generatingWhenOpened = p->ppViewer1->isGenerating();
                    progress = whenModal<QProgressDialog>(
                        QStringLiteral("the export's progress"),
                        [&](QProgressDialog *d) {
                            seen << d->labelText();
                            return d->isVisible() && d->labelText().startsWith(stage);
                        },
                        [](QProgressDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
                    dialog->cxComboFormaExportar->setCurrentIndex(format);
                    dialog->caminho->setText(out.filePath(typed));
                    child<QToolButton>(dialog, "B_Localiza")->click();
                    QVERIFY2(progress->done(), qPrintable(progress->failure()));
                    child<QToolButton>(dialog, "B_Sair")->click();
                });
            p->Exportar1->trigger();
            QVERIFY2(exporting->done(), qPrintable(exporting->failure()));
            // The preview goes on to its last page: a failure there would drop every page.
            QTRY_VERIFY_WITH_TIMEOUT(!p->ppViewer1->isGenerating(), 120000);
            QVERIFY(p->ppViewer1->pageCount() > 0);
            child<QToolButton>(p, "B_Sair")->click();
        });
    child<QToolButton>(form.get(), "B_Visualiza")->click();
    QVERIFY2(preview->done(), qPrintable(preview->failure()));
    form->PP_Relatorio.report().setProgressHandler(nullptr);

    // The dialog did not wait for the pages.
    QVERIFY(generatingWhenOpened);
    // The stages as they came: the preview's last pages, then the writing, counted.
    QVERIFY2(!seen.filter(stage).isEmpty(), qPrintable(seen.join(QLatin1Char('|'))));
    // Stopped, not failed: no error and no "exported" message.
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
    QVERIFY2(m_messages.filter(QStringLiteral("sucesso")).isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    QVERIFY2(m_messages.filter(QStringLiteral("Erro")).isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    QFile file(out.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), Previous);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
}

void TestPreviewExportProgress::printFromTheWindow_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("stopped while the pages are laid out") << true;
    QTest::newRow("printed to a file") << false;
}

// "Imprime" of the report window lays every page out before its print dialog can offer
// them: that part shows its stage in the progress dialog, and Esc there stops it with no
// print dialog, no pages kept and the file of an earlier print as it was; let run, the pages
// reach the print dialog and the file it names. Each page is made to take 25 ms (until the
// pages' stage has been seen, when it is not to be stopped), so the dialog's delay (0.3 s)
// passes during the layout on any machine, however fast or loaded.
void TestPreviewExportProgress::printFromTheWindow()
{
    QFETCH(bool, cancel);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("resumo.pdf"));
    QVERIFY(writePrevious(pdf));
    const std::unique_ptr<TF_RResumo_Compras_Animais> form = twoYearsForm();
    QVERIFY(form);
    QPrinter &printer = form->PP_Relatorio.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    // The stage each page saw on the progress, once it was on screen. A print to be stopped
    // keeps its pages slow, so the layout is still going when Esc comes.
    QStringList seen;
    bool pagesSeen = false;
    form->PP_Relatorio.report().setProgressHandler([&seen, &pagesSeen, cancel](int) {
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (progress && progress->isVisible()) {
            seen << progress->labelText();
            pagesSeen = pagesSeen || seen.last().startsWith(QStringLiteral("Gerando página"));
        }
        if (!pagesSeen || cancel)
            QThread::msleep(25);
    });
    std::unique_ptr<ModalWatch> stop;
    if (cancel) {
        stop = whenModal<QProgressDialog>(
            QStringLiteral("the pages' progress"),
            [](QProgressDialog *d) { return d->labelText().startsWith(QStringLiteral("Gerando página")); },
            [&seen](QProgressDialog *d) {
                seen << d->labelText();
                QTest::keyClick(d, Qt::Key_Escape);
            });
    }
    bool printDialogShown = false;
    const auto printDialog = whenModal<QPrintDialog>(QStringLiteral("the print dialog"), nullptr, [&](QPrintDialog *d) {
        printDialogShown = true;
        cancel ? d->reject() : d->accept();
    });
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    form->PP_Relatorio.report().setProgressHandler(nullptr);

    // The rows' first steps may come first on a loaded machine, and show as the reading.
    const QString stages = seen.join(QLatin1Char('|'));
    QVERIFY2(!seen.filter(QRegularExpression(QStringLiteral("^Gerando página \\d+$"))).isEmpty(), qPrintable(stages));
    QVERIFY2(seen.filter(QRegularExpression(QStringLiteral("^(Lendo os dados|Gerando página \\d+)$"))).size()
                 == seen.size(),
             qPrintable(stages));
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('|'))));
    QVERIFY(form->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("resumo.pdf")});
    if (cancel) {
        QVERIFY2(stop->done(), qPrintable(stop->failure()));
        QVERIFY(!printDialogShown);
        QVERIFY(!form->PP_Relatorio.report().isGenerated());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), Previous);
        return;
    }
    QVERIFY2(printDialog->done(), qPrintable(printDialog->failure()));
    const report::Document &doc = form->PP_Relatorio.report().document();
    QVERIFY(doc.isComplete());
    QVERIFY(doc.pageCount() > seen.size());
    QCOMPARE(tools::pdfPages(pdf), doc.pageCount());
    const QString last = tools::pdfText(pdf, doc.pageCount(), doc.pageCount());
    const QString pages = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(doc.pageCount());
    QVERIFY2(last.contains(QStringLiteral("Página %1 de %1").arg(pages)), qPrintable(last));
    QVERIFY2(last.contains(QStringLiteral("Total Geral")), qPrintable(last));
}

QTEST_MAIN(TestPreviewExportProgress)
#include "tst_preview_export_progress.moc"
