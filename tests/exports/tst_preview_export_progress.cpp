// Exports from the preview of a long report, as a user runs them: the export dialog opens
// while pages are still laid out, "&Salvar" shows the stage and the page or row reached in a
// progress dialog, and Esc there stops the export at once, leaving the previous file byte
// for byte and nothing beside it. On each backend, for the workbook and the PDF.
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
#include "tests/support/ModalWatch.h"
#include "tests/support/TestErp.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using testsupport::child;
using testsupport::ModalWatch;
using testsupport::TestErp;
using testsupport::whenModal;

class TestPreviewExportProgress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void cancelledExportKeepsThePreviousFile_data();
    void cancelledExportKeepsThePreviousFile();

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
    const QByteArray previous("the file of an earlier export\n");
    {
        QFile file(out.filePath(written));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(previous);
    }
    std::unique_ptr<TF_RResumo_Compras_Animais> form(ui::createForm<TF_RResumo_Compras_Animais>(nullptr));
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    child<ui::LookupComboBox>(form.get(), "DBLookupComboBox1")->setKeyValue(0.0);
    child<ui::DateField>(form.get(), "KelvorDateTimeEdit1")->setDate(QDate(2024, 1, 1));
    child<ui::DateField>(form.get(), "KelvorDateTimeEdit2")->setDate(QDate(2025, 12, 31));

    bool generatingWhenOpened = false;
    QStringList seen;
    std::unique_ptr<ModalWatch> exporting, progress;
    const auto preview = whenModal<TF_Preview>(
        QStringLiteral("the preview"), [](TF_Preview *p) { return p->executed(); },
        [&](TF_Preview *p) {
            exporting = whenModal<TF_RelatorioExportar>(
                QStringLiteral("the export dialog"), nullptr, [&](TF_RelatorioExportar *dialog) {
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
    QCOMPARE(file.readAll(), previous);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
}

QTEST_MAIN(TestPreviewExportProgress)
#include "tst_preview_export_progress.moc"
