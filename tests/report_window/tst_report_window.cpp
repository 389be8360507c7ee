// The purchase-summary window on both backends: the company list, the period check, the
// preview and printing through the printer path, a database failure while running, and
// dates typed into the period as a user types them.
#include "tests/report/Tools.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/i18n/ModuleLocale.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/CreateForm.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/files/DocumentsFolder.h"
#include "platform/ui/DateField.h"
#include "platform/ui/DatePopup.h"
#include "platform/ui/MessageBoxes.h"
#include "report_framework/TF_Preview.h"
#include "reports/purchase_summary/TF_RResumo_Compras_Animais.h"
#include "tests/support/Child.h"
#include "tests/support/ModalWatch.h"
#include "tests/support/PurchaseFixture.h"
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using testsupport::child;
using testsupport::ModalWatch;
using testsupport::TestErp;
using testsupport::whenModal;

namespace {

// Two slaughter days of company 1 and one of company 2 (which is not permitted).
QString purchases()
{
    // Company 1 buys 10 animals on 4 March and 5 on 5 March, company 2 buys 7 on 4 March. The
    // quantities differ, so a result of 7 can only come from company 2. The last amount is weight
    // times price: 4500 x 10 = 45000.
    return fixture::catalogue() + fixture::simpleOrder(1, 1, "2024-03-04", 10, "4500", "10", "45000")
           + fixture::simpleOrder(2, 1, "2024-03-05", 5, "2000", "10", "20000")
           + fixture::simpleOrder(3, 2, "2024-03-04", 7, "3000", "10", "30000");
}

// What one preview showed, read while it was open.
struct PreviewSeen {
    // Stays false when no preview came up, which some tests expect.
    bool opened = false;
    int page = 0;
    int pages = 0;
    // The caption of ppLabel16 in the report, for example 04/03/2024 a 05/03/2024.
    QString period;
};

// Closes the next preview once it has generated its pages, noting what it showed. The
// watch ends with the returned object.
std::unique_ptr<ModalWatch> closePreviewWhenShown(PreviewSeen &seen)
{
    // The preview is modal, so the click that opens it returns only after it is closed. The watch
    // therefore has to exist before the click, and the result it writes to has to outlive it.
    // Waiting until the viewer has stopped generating makes the page count final.
    return whenModal<TF_Preview>(
        QStringLiteral("the preview"),
        [](TF_Preview *preview) { return preview->executed() && !preview->ppViewer1->isGenerating(); },
        [&seen](TF_Preview *preview) {
            // Everything is read before the click on B_Sair, while the preview and its report are
            // still open.
            seen.opened = true;
            seen.page = preview->ppViewer1->absolutePageNo();
            seen.pages = preview->ppViewer1->pageCount();
            seen.period = preview->ppViewer1->report()->caption("ppLabel16");
            child<QToolButton>(preview, "B_Sair")->click();
        });
}

// Many more priced lines on the first order, so that its statement runs long.
QString manyLines(int count)
{
    // The recursive part counts from 1 to count, and each number becomes one line of lot 1 with id
    // 1000 + i: a count of 3 gives the ids 1001 to 1003. Because they all hang on lot 1, a period
    // without that lot stays quick to run.
    return QStringLiteral("INSERT INTO norva_pec.lote_abate_preco (id_lote_abate_preco, id_lote_abate, "
                          "quantidade_acerto, peso_liquido, peso, valor_unitario, tipo_peso, id_classificacao_pesagem) "
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                          "SELECT 1000 + i, 1, 1, 450, 450, 10, 'M', 1 FROM n")
        .arg(count);
}

// What happened while the statement ran, seen from inside it.
struct WhileRunning {
    // Set once B_Cancelar was found and visible.
    bool cancelOffered = false;
    // The value of botaoClicado() right after the second click, while the first run was still
    // going on.
    bool guardHeld = false;
};

// Once the window offers to cancel its statement: a second click on "&Visualiza" first
// (which must start nothing), then "Cancelar".
std::unique_ptr<QTimer> cancelWhenOffered(TF_RResumo_Compras_Animais *form, WhileRunning &seen)
{
    // The caller keeps the timer; destroying it ends the polling, even when the button never
    // showed.
    auto poll = std::make_unique<QTimer>();
    // The lambda holds the plain pointer because poll itself is moved out to the caller, while the
    // timer stays at the same address. The form and seen have to outlive the timer.
    QObject::connect(poll.get(), &QTimer::timeout, [timer = poll.get(), form, &seen] {
        // Looked up again at every tick, since the button may not exist yet or may still be
        // hidden.
        auto *cancel = form->findChild<QPushButton *>(QStringLiteral("B_Cancelar"));
        if (!cancel || !cancel->isVisible())
            return;
        // Stopped before the clicks, so that no later tick can click again.
        timer->stop();
        seen.cancelOffered = true;
        // The first click on this button is still being handled further up the stack, so this one
        // arrives in the middle of a run.
        QTest::mouseClick(child<QToolButton>(form, "B_Visualiza"), Qt::LeftButton);
        // Read before the cancel click, because the guard is let go when the run ends.
        seen.guardHeld = form->botaoClicado();
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    // The short interval catches the button soon after it appears, while the statement is still
    // running.
    poll->start(1);
    return poll;
}

// Answers the next print dialog: accept prints, reject cancels.
std::unique_ptr<ModalWatch> answerPrintDialog(bool accept)
{
    // No readiness condition is passed here, unlike for the preview, which has to finish its pages
    // first.
    return whenModal<QPrintDialog>(QStringLiteral("the print dialog"), nullptr,
                                   [accept](QPrintDialog *dialog) { accept ? dialog->accept() : dialog->reject(); });
}

// How the keyboard reaches the initial date field before typing.
enum class Entry { Tab, Enter, Click, CaretAt };

// The x of the gap before character `position` of the field's text.
int xOf(const ui::DateField *field, int position)
{
    // Measures the text in front of the position with the field's own font and adds it to the left
    // edge of the contents plus 2 pixels. For 15/12/2026 and position 3 it measures "15/" and
    // lands just before the month; position 0 gives the start of the text.
    QStyleOptionFrame option;
    option.initFrom(field);
    const QRect text = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    return text.left() + 2 + field->fontMetrics().horizontalAdvance(field->displayText().left(position));
}

} // namespace

// Lets the enum travel through the test table, which stores its cells as QVariant. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(Entry)

class TestReportWindow : public QObject {
    Q_OBJECT

private slots:
    // Every case runs on each backend.
    void initTestCase_data();
    void init();
    void cleanup();
    void equalDatesCoverOneDay();
    void invertedPeriodWarnsAndShowsNothing();
    void companyNotPermittedRunsForItsCode();
    void noWorkingCompanyMeansAll();
    void printAfterPreviewPrintsTheSameParameters();
    void databaseFailureGoesToThePresenter();
    void cancelledStatementLeavesTheWindowAsItWas();
    void typedDate_data();
    void typedDate();
    void calendarDropsDown_data();
    void calendarDropsDown();
    void typedPeriodReachesHeaderAndStatement_data();
    void typedPeriodReachesHeaderAndStatement();
    void printToFileNamesTheReport();
    void focusComesBackAfterThePreview_data();
    void focusComesBackAfterThePreview();
    void labelsClearOfTheirFieldsAndListShowsFocus();

private:
    // Opens the window on a fresh database with the purchases and the working company.
    void open(const QString &backend, const QString &workingCompany);
    void setPeriod(const QDate &from, const QDate &to);
    QSet<QString> reportColumn(const QString &column);

    // The window uses the database and the database uses this handle. Members are destroyed from
    // the last to the first, so the window goes before both, the same order as in cleanup.
    std::unique_ptr<TestErp> m_erp;
    std::unique_ptr<db::Database> m_base;
    std::unique_ptr<TF_RResumo_Compras_Animais> m_form;
    // The message boxes caught by the interceptor since init, in the order they came.
    QList<ui::MessageBoxes::Shown> m_messages;
    // The texts of the exceptions that reached the guarded handler since init.
    QStringList m_failures;
};

// A global table: each test function runs once per backend for each of its own rows, so with two
// backends the three rows of calendarDropsDown give six runs. Tests read the column with
// QFETCH_GLOBAL.
void TestReportWindow::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

// Runs before every row of every test, so messages and failures never carry over from one to the
// next.
void TestReportWindow::init()
{
    m_messages.clear();
    m_failures.clear();
    // Answers each message box with Ok without showing it; a real one would wait for a user and
    // block the test.
    ui::MessageBoxes::setInterceptor([this](const ui::MessageBoxes::Shown &shown) {
        m_messages << shown;
        return QMessageBox::Ok;
    });
    ui::GuardedHandler::install([this](std::exception_ptr failure) {
        try {
            // An exception_ptr can be read only by throwing it again and catching it by type.
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            m_failures << QString::fromUtf8(e.what());
        }
    });
}

// Goes from user to used: first the window, then the database object, then the test database whose
// handle it was attached to. The two hooks are removed last, so they still stand while the window
// is being destroyed; they capture this and must not outlive the test object.
void TestReportWindow::cleanup()
{
    m_form.reset();
    m_base.reset();
    m_erp.reset();
    ui::MessageBoxes::setInterceptor(nullptr);
    ui::GuardedHandler::uninstall();
}

// The steps depend on each other: the data, then the attached database, then the working company,
// and only then the window, which takes its company from the session when it opens. An empty
// workingCompany leaves the session without one.
void TestReportWindow::open(const QString &backend, const QString &workingCompany)
{
    m_erp = std::make_unique<TestErp>(backend);
    QVERIFY2(m_erp->isValid(), qPrintable(m_erp->errorText()));
    m_erp->exec(purchases());
    // Attached before the query and the window are made, as neither is told which database to use.
    m_base = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_base->attach(m_erp->handle());
    if (!workingCompany.isEmpty()) {
        db::Query set;
        set.setStatement(QStringLiteral(":/session/SetEmpresa"));
        set.setFloat(QStringLiteral("empresa"), workingCompany.toDouble());
        set.exec();
    }
    // Created without a parent, so m_form is the only owner.
    m_form.reset(ui::createForm<TF_RResumo_Compras_Animais>(nullptr));
    m_form->Show();
    // Clicks and focus need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // A new window starts with today in both fields, so tests that want the fixture's days set
    // them after this.
    QCOMPARE(child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit1")->date(), QDate::currentDate());
    QCOMPARE(child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit2")->date(), QDate::currentDate());
}

// Sets the dates directly, with no keys and no check of their order, so an inverted period can be
// set as well.
void TestReportWindow::setPeriod(const QDate &from, const QDate &to)
{
    child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit1")->setDate(from);
    child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit2")->setDate(to);
}

// Reads the rows of the window's own query after the preview has closed. The set drops duplicates,
// so many rows of one day give a single value.
QSet<QString> TestReportWindow::reportColumn(const QString &column)
{
    QSet<QString> values;
    db::Query &q = m_form->queries.Q_Relatorio;
    // The report has already moved through this query, so the reading has to go back to the first
    // row.
    for (q.first(); !q.eof(); q.next())
        values << q.field(column).asString();
    return values;
}

void TestReportWindow::equalDatesCoverOneDay()
{
    QFETCH_GLOBAL(QString, backend);
    open(backend, "1");
    QCOMPARE(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->currentText(),
             QString("1 - COMPRA POR ARROBA"));
    // Company 2 exists too, but it is not permitted and so is not listed.
    QCOMPARE(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->count(), 1);
    setPeriod(QDate(2024, 3, 4), QDate(2024, 3, 4));
    PreviewSeen seen;
    // Named and kept to the end of the test, because the watch stops when the returned object is
    // destroyed.
    const auto watch = closePreviewWhenShown(seen);
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Visualiza"), Qt::LeftButton);
    QVERIFY2(seen.opened, qPrintable(watch->failure()));
    QCOMPARE(seen.page, 1);
    QCOMPARE(seen.period, QString("04/03/2024 a 04/03/2024"));
    // The order of 5 March lies just outside the period, and the one of company 2 on the same day
    // is left out by the company.
    QCOMPARE(reportColumn("DATA_EMISSAO"), QSet<QString>{"2024-03-04"});
    QVERIFY(m_messages.isEmpty() && m_failures.isEmpty());
    QVERIFY(m_form->isVisible());
}

void TestReportWindow::invertedPeriodWarnsAndShowsNothing()
{
    QFETCH_GLOBAL(QString, backend);
    open(backend, "1");
    setPeriod(QDate(2024, 3, 5), QDate(2024, 3, 4));
    PreviewSeen seen;
    // Here the watch is there to prove that no preview comes up.
    const auto watch = closePreviewWhenShown(seen);
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Visualiza"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Imprime"), Qt::LeftButton);
    // Gives anything still queued by the two clicks its chance to run before the checks.
    QCoreApplication::processEvents();
    QVERIFY(!seen.opened);
    // One warning for each button, so previewing and printing both check the period.
    QCOMPARE(m_messages.size(), 2);
    QCOMPARE(m_messages.at(0).icon, QMessageBox::Warning);
    QCOMPARE(m_messages.at(0).text, QString("A Data inicial não pode ser maior que a final!"));
    QVERIFY(m_failures.isEmpty()); // the cancellation after the warning is silent
    QVERIFY(m_form->isVisible());
}

void TestReportWindow::companyNotPermittedRunsForItsCode()
{
    QFETCH_GLOBAL(QString, backend);
    open(backend, "2");
    // The list cannot show a company it does not contain, so nothing is selected and the text is
    // empty, yet the key keeps the code 2.
    QCOMPARE(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->currentIndex(), -1);
    QCOMPARE(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->currentText(), QString());
    QCOMPARE(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->keyValue().toDouble(), 2.0);
    setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    PreviewSeen seen;
    const auto watch = closePreviewWhenShown(seen);
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Visualiza"), Qt::LeftButton);
    QVERIFY2(seen.opened, qPrintable(watch->failure()));
    // The report runs for the key and not for the visible text, so it neither falls back to all
    // companies nor to the one listed.
    QCOMPARE(reportColumn("P_EMPRESA"), QSet<QString>{"2 - COMPRA POR QUILO"});
    QCOMPARE(reportColumn("QUANTIDADE"), QSet<QString>{"7"});
}

void TestReportWindow::noWorkingCompanyMeansAll()
{
    QFETCH_GLOBAL(QString, backend);
    open(backend, QString());
    // Key 0 stands for all companies. No entry is selected, which is why the placeholder shows.
    QCOMPARE(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->keyValue().toDouble(), 0.0);
    QCOMPARE(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->currentIndex(), -1);
    QCOMPARE(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->placeholderText(), QString("<Todas>"));
    setPeriod(QDate(2024, 3, 4), QDate(2024, 3, 5));
    PreviewSeen seen;
    const auto watch = closePreviewWhenShown(seen);
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Visualiza"), Qt::LeftButton);
    QVERIFY2(seen.opened, qPrintable(watch->failure()));
    QCOMPARE(reportColumn("P_EMPRESA"), QSet<QString>{"<Todas>"});
    // Three orders but two days, as the orders of 4 March from both companies share a date.
    QCOMPARE(reportColumn("DATA_EMISSAO").size(), 2);
}

void TestReportWindow::printAfterPreviewPrintsTheSameParameters()
{
    QFETCH_GLOBAL(QString, backend);
    open(backend, "1");
    setPeriod(QDate(2024, 3, 4), QDate(2024, 3, 5));
    PreviewSeen seen;
    const auto watch = closePreviewWhenShown(seen);
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Visualiza"), Qt::LeftButton);
    QVERIFY2(seen.opened, qPrintable(watch->failure()));

    QTemporaryDir out;
    const QString pdf = out.filePath("impresso.pdf");
    // Sends the window's own printer to a PDF file, so the normal print path runs without a
    // device. Set up before the clicks, since the dialog works on this printer.
    QPrinter &printer = m_form->PP_Relatorio.printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The cancelled dialog comes first, while the file cannot exist yet; after a real print its
    // absence could no longer be checked.
    auto answer = answerPrintDialog(false);
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Imprime"), Qt::LeftButton);
    QVERIFY2(answer->done(), qPrintable(answer->failure()));
    QVERIFY2(!QFile::exists(pdf), "a cancelled print dialog prints nothing");

    // Assigning a new watch destroys the one that has already answered.
    answer = answerPrintDialog(true);
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Imprime"), Qt::LeftButton);
    QVERIFY2(answer->done(), qPrintable(answer->failure()));
    QVERIFY(m_failures.isEmpty());
    // The same page count as in the preview, plus the period and company below, show that printing
    // used the same parameters.
    QCOMPARE(tools::pdfPages(pdf), seen.pages);
    const QString text = tools::pdfText(pdf);
    QVERIFY2(text.contains("04/03/2024 a 05/03/2024"), qPrintable(text));
    QVERIFY2(text.contains("COMPRA POR ARROBA"), qPrintable(text));
}

void TestReportWindow::databaseFailureGoesToThePresenter()
{
    QFETCH_GLOBAL(QString, backend);
    open(backend, "1");
    // Dropped after the window has opened, so that opening succeeds and only the report's
    // statement fails.
    m_erp->exec("DROP TABLE norva_pec.acerto");
    setPeriod(QDate(2024, 3, 4), QDate(2024, 3, 4));
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Visualiza"), Qt::LeftButton);
    // Exactly one: the failure is neither swallowed nor reported twice.
    QCOMPARE(m_failures.size(), 1);
    // Each backend words the error in its own way, so only the table's name is looked for, in
    // upper or lower case.
    QVERIFY2(m_failures.first().contains("acerto", Qt::CaseInsensitive), qPrintable(m_failures.first()));
    QVERIFY(m_form->isVisible());
    // The click guard has to be released when an exception ends the click, or later clicks would
    // be dropped.
    QVERIFY(!m_form->botaoClicado());
}

void TestReportWindow::cancelledStatementLeavesTheWindowAsItWas()
{
    QFETCH_GLOBAL(QString, backend);
    open(backend, "1");
    // With 150000 more lines the statement runs long enough for the window to offer its cancel
    // button.
    m_erp->exec(manyLines(150000));
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    setPeriod(from, to);
    WhileRunning running;
    PreviewSeen seen;
    {
        // The block ends the timer and this watch before the second run, which gets a watch of its
        // own.
        const auto cancel = cancelWhenOffered(m_form.get(), running);
        const auto watch = closePreviewWhenShown(seen);
        QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Visualiza"), Qt::LeftButton);
        // If the second click had been queued instead of dropped, its run would start here and be
        // noticed.
        QCoreApplication::processEvents();
    }
    QVERIFY(running.cancelOffered);
    QVERIFY(running.guardHeld);
    QVERIFY(!seen.opened); // neither the cancelled run nor the dropped second click previewed
    // A cancellation by the user counts neither as a failure nor as something to warn about.
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join('\n')));
    QVERIFY(m_messages.isEmpty());
    QVERIFY(m_form->isVisible());
    QVERIFY(!m_form->botaoClicado());
    QCOMPARE(child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit1")->date(), from);
    QCOMPARE(child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit2")->date(), to);
    QCOMPARE(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->keyValue().toDouble(), 1.0);
    // The cancel button is gone from the window, not merely hidden.
    QVERIFY(!m_form->findChild<QPushButton *>(QStringLiteral("B_Cancelar")));

    // Usable: the next run of a short period previews as usual.
    setPeriod(QDate(2024, 3, 5), QDate(2024, 3, 5));
    // seen.opened is still false from the check above, so it can turn true only through this run.
    // The day chosen has none of the added lines and is quick.
    const auto watch = closePreviewWhenShown(seen);
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Visualiza"), Qt::LeftButton);
    QVERIFY2(seen.opened, qPrintable(watch->failure()));
    QVERIFY(m_failures.isEmpty() && m_messages.isEmpty());
}

// Each row starts from a date, reaches the field in one way, types keys and leaves with Tab or
// Enter. The rows cover full dates, short forms, changes to one part, and input that has to be
// refused.
void TestReportWindow::typedDate_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<int>("position"); // where the click lands, in characters
    // The text <backspace> is a marker for that one key; any other value is typed character by
    // character.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("leaveKey");
    // The field's text after leaving it, with underscores for places left blank.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message"); // empty: the field is left in one step

    // Day, month and year all differ from what most rows type, so a part that was not replaced
    // shows up.
    const QDate dec15(2026, 12, 15);
    const QString notADate("'%1' não é uma data válida");
    const int tab = Qt::Key_Tab, enter = Qt::Key_Return;
    QTest::newRow("tab, slashes") << dec15 << Entry::Tab << 0 << "01/01/2024" << tab << "01/01/2024"
                                  << "";
    // The separators are put in by the field: 01012024 becomes 01/01/2024.
    QTest::newRow("tab, digits only") << dec15 << Entry::Tab << 0 << "01012024" << enter << "01/01/2024"
                                      << "";
    QTest::newRow("enter, slashes") << dec15 << Entry::Enter << 0 << "31/01/2024" << enter << "31/01/2024"
                                    << "";
    // The click lands inside the day, but the whole date is replaced: the first click into the
    // field selects all of it.
    QTest::newRow("click on the day") << dec15 << Entry::Click << 1 << "01012024" << tab << "01/01/2024"
                                      << "";
    QTest::newRow("click on the month") << dec15 << Entry::Click << 4 << "01/01/2024" << tab << "01/01/2024"
                                        << "";
    QTest::newRow("click after the year") << dec15 << Entry::Click << 10 << "01012024" << enter << "01/01/2024"
                                          << "";
    // While typing, the field passes through 29/02 of a common year, so the date may be judged
    // only when it is complete.
    QTest::newRow("leap day from a common year")
        << QDate(2023, 1, 31) << Entry::Tab << 0 << "29022024" << tab << "29/02/2024"
        << "";
    // Position 6 is just before the year. Typing overwrites in place, so 15/12 stays and 2026
    // becomes 2024.
    QTest::newRow("caret on the year overwrites it") << dec15 << Entry::CaretAt << 6 << "2024" << tab << "15/12/2024"
                                                     << "";
    // 01 overwrites the month, the typed slash moves over the one already there, and 2025
    // overwrites the year; the day 15 stays.
    QTest::newRow("caret on the month, slash steps over")
        << dec15 << Entry::CaretAt << 3 << "01/2025" << tab << "15/01/2025"
        << "";
    // A slash after a single digit closes that part with a leading zero: 5/2/ becomes 05/02/.
    QTest::newRow("d/m/yyyy") << dec15 << Entry::Tab << 0 << "5/2/2024" << tab << "05/02/2024"
                              << "";
    QTest::newRow("dd/m/yyyy") << dec15 << Entry::Tab << 0 << "29/2/2024" << enter << "29/02/2024"
                               << "";
    QTest::newRow("d/mm/yyyy, clicked") << dec15 << Entry::Click << 3 << "1/12/2025" << tab << "01/12/2025"
                                        << "";
    // A year of two digits is completed on leaving: 24 becomes 2024, and 99 in the row of the last
    // century becomes 1999.
    QTest::newRow("d/m/yy") << dec15 << Entry::Tab << 0 << "5/2/24" << tab << "05/02/2024"
                            << "";
    QTest::newRow("dd/mm/yy, last century") << dec15 << Entry::Tab << 0 << "31/12/99" << enter << "31/12/1999"
                                            << "";
    // The short form is completed first and judged afterwards, so both the field and the message
    // show 30/02/2024.
    QTest::newRow("d/m/yy, no such day") << dec15 << Entry::Tab << 0 << "30/2/24" << tab << "30/02/2024"
                                         << notADate.arg("30/02/2024");
    QTest::newRow("no such day") << dec15 << Entry::Tab << 0 << "31/02/2024" << tab << "31/02/2024"
                                 << notADate.arg("31/02/2024");
    QTest::newRow("zeros") << dec15 << Entry::Click << 4 << "00000000" << enter << "00/00/0000"
                           << notADate.arg("00/00/0000");
    // Four digits fill day and month; the blank year is shown in the message just as in the field.
    QTest::newRow("half typed") << dec15 << Entry::Tab << 0 << "0101" << tab << "01/01/____"
                                << notADate.arg("01/01/____");
    // Backspace on the selected date clears all of it. An empty field has its own message, which
    // asks for a date instead of calling the text invalid.
    QTest::newRow("emptied") << dec15 << Entry::Tab << 0 << "<backspace>" << tab << "__/__/____"
                             << "Informe uma data no formato dd/mm/aaaa.";
}

void TestReportWindow::typedDate()
{
    QFETCH(QDate, start);
    QFETCH(Entry, entry);
    QFETCH(int, position);
    QFETCH(QString, keys);
    QFETCH(int, leaveKey);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    QFETCH_GLOBAL(QString, backend);
    open(backend, "1");
    // Keyboard focus is given only to the active window.
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    ui::DateField *field = child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit1");
    field->setDate(start);
    // The company list has the focus when the window opens, and Tab and Enter below start from it.
    QTRY_VERIFY(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->hasFocus());
    switch (entry) {
    case Entry::Tab:
        QTest::keyClick(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1"), Qt::Key_Tab);
        break;
    case Entry::Enter:
        // Enter moves on to the next field just as Tab does.
        QTest::keyClick(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1"), Qt::Key_Return);
        break;
    case Entry::Click:
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(xOf(field, position), field->height() / 2));
        break;
    case Entry::CaretAt: // a second click places the caret
        // The first click selects the whole text wherever it lands; only the next one sets the
        // caret.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(xOf(field, 0), field->height() / 2));
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(xOf(field, position), field->height() / 2));
        // Checked at once, so an error in the computed x shows up here and not as a wrong date
        // later.
        QCOMPARE(field->cursorPosition(), position);
        break;
    }
    QVERIFY(field->hasFocus());
    if (keys == "<backspace>")
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, keys);
    QTest::keyClick(field, Qt::Key(leaveKey));

    QCOMPARE(field->displayText(), shown);
    // fromString gives a null date for texts such as 31/02/2024 or 01/01/____, so a refused field
    // has to hold no date rather than its old one.
    QCOMPARE(field->date(), QDate::fromString(shown, i18n::ModuleLocale::shortDateFormat()));
    QCOMPARE(field->hasDate(), message.isEmpty());
    // An accepted date lets the focus go on to the final date; a refused one keeps it in the field
    // so that it can be corrected.
    QWidget *expectedFocus
        = message.isEmpty() ? static_cast<QWidget *>(child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit2")) : field;
    QCOMPARE(QApplication::focusWidget(), expectedFocus);
    QStringList texts;
    for (const auto &m : m_messages)
        texts << m.text;
    // Comparing the whole list also catches a second warning caused by the focus coming back to
    // the field.
    QCOMPARE(texts, message.isEmpty() ? QStringList() : QStringList{message});
}

void TestReportWindow::calendarDropsDown_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Alt+Down") << "alt-down";
    QTest::newRow("F4") << "f4";
    QTest::newRow("arrow button") << "mouse";
}

void TestReportWindow::calendarDropsDown()
{
    QFETCH(QString, how);
    QFETCH_GLOBAL(QString, backend);
    open(backend, "1");
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    ui::DateField *field = child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit2");
    // A leap day far from today, so a calendar that opened on the current date would be noticed.
    field->setDate(QDate(2024, 2, 29));
    field->setFocus(Qt::TabFocusReason);
    if (how == "alt-down")
        QTest::keyClick(field, Qt::Key_Down, Qt::AltModifier);
    else if (how == "f4")
        QTest::keyClick(field, Qt::Key_F4);
    else
        QTest::mouseClick(field->dropDownButton(), Qt::LeftButton);
    // The field uses the same popup each time, so this pointer also serves for the second opening
    // below.
    ui::DatePopup *popup = field->popup();
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->calendar()->selectedDate(), QDate(2024, 2, 29));
    QCOMPARE(popup->todayButton()->text(), QString("Hoje"));
    // Esc closes it and changes nothing; the day picked with Enter becomes the field's date.
    QTest::keyClick(popup->calendar(), Qt::Key_Escape);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(field->displayText(), QString("29/02/2024"));
    field->showPopup();
    QTRY_VERIFY(popup->isVisible());
    // Selecting a day only marks it in the calendar; the field takes it when Enter is pressed.
    popup->calendar()->setSelectedDate(QDate(2024, 1, 31));
    // Sent to the part of the calendar that holds the focus, since the keys are handled there.
    QTest::keyClick(popup->calendar()->focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!popup->isVisible());
    QCOMPARE(field->date(), QDate(2024, 1, 31));
    // The picked date is selected: a correction typed right after replaces it.
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, "02/02/2024");
    // The field has not been left yet: its date already follows a complete entry.
    QCOMPARE(field->date(), QDate(2024, 2, 2));
    QVERIFY(m_messages.isEmpty());
}

void TestReportWindow::typedPeriodReachesHeaderAndStatement_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("period"); // empty: refused before running
    QTest::addColumn<QStringList>("days");
    // The final date is typed without slashes, to show that the header and the statement get the
    // date and not the typed text.
    QTest::newRow("both days") << "04/03/2024"
                               << "05032024"
                               << "04/03/2024 a 05/03/2024" << QStringList{"2024-03-04", "2024-03-05"};
    QTest::newRow("the second day") << "05032024"
                                    << "05/03/2024"
                                    << "05/03/2024 a 05/03/2024" << QStringList{"2024-03-05"};
    // Typed with slashes because the test puts this text unchanged into the message it expects.
    QTest::newRow("no such final day") << "01/02/2024"
                                       << "31/02/2024"
                                       << "" << QStringList{};
}

void TestReportWindow::typedPeriodReachesHeaderAndStatement()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, period);
    QFETCH(QStringList, days);
    open(backend, "1");
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTRY_VERIFY(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->hasFocus());
    // Goes through the fields by keyboard alone, so both dates pass the same entry and exit checks
    // as for a user.
    QTest::keyClick(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1"), Qt::Key_Tab);
    QTest::keyClicks(child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit1"), from);
    QTest::keyClick(child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit1"), Qt::Key_Tab);
    QTest::keyClicks(child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit2"), to);
    // Alt+V straight from the field being typed in: the click guard's exit check runs.
    PreviewSeen seen;
    const auto watch = closePreviewWhenShown(seen);
    // The shortcut does not move the focus out of the field, so the final date has not been
    // checked by leaving it.
    QTest::keyClick(child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit2"), Qt::Key_V, Qt::AltModifier);
    // The mnemonic presses the button as a click animated over a moment.
    QTRY_VERIFY(seen.opened || !m_messages.isEmpty() || !m_failures.isEmpty());
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(seen.opened, !period.isEmpty());
    if (period.isEmpty()) {
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.first().text, QString("'%1' não é uma data válida").arg(to));
        // The refused field keeps the focus, ready for a correction.
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget *>(child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit2")));
        // The report was refused before running, so there are no rows to read.
        return;
    }
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(seen.period, period);
    // A set has no order, so the values are sorted; written as year, month and day, they sort by
    // date.
    QStringList bound = reportColumn("DATA_EMISSAO").values();
    bound.sort();
    QCOMPARE(bound, days);
}

// The print dialog offers the report by name in the documents folder; the PDF's title is
// the report's caption.
void TestReportWindow::printToFileNamesTheReport()
{
    QFETCH_GLOBAL(QString, backend);
    open(backend, "1");
    setPeriod(QDate(2024, 3, 4), QDate(2024, 3, 5));
    QTemporaryDir out;
    const QString pdf = out.filePath("impresso.pdf");
    QString offered;
    // The line edit called filename belongs to Qt's own dialog. The watch waits until it exists,
    // as the answer reads and changes it.
    const auto answer = whenModal<QPrintDialog>(
        QStringLiteral("the print dialog"),
        [](QPrintDialog *dialog) { return dialog->findChild<QLineEdit *>(QStringLiteral("filename")) != nullptr; },
        [&](QPrintDialog *dialog) {
            auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            // Read before it is replaced by a path in the temporary directory, which also keeps
            // the test from writing into the documents folder.
            offered = fileName->text();
            fileName->setText(pdf);
            dialog->accept();
        });
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Imprime"), Qt::LeftButton);
    QVERIFY2(answer->done(), qPrintable(answer->failure()));
    QVERIFY(m_failures.isEmpty());
    QCOMPARE(offered, QDir(files::DocumentsFolder::path()).filePath("Resumo de Compra de Animais.pdf"));
    const QString info = tools::pdfInfo(pdf);
    QVERIFY2(info.contains(QRegularExpression("Title: +Resumo de Compra de Animais\\n")), qPrintable(info));
}

void TestReportWindow::focusComesBackAfterThePreview_data()
{
    QTest::addColumn<int>("field"); // 0: company, 1 and 2: the dates
    QTest::newRow("company") << 0;
    QTest::newRow("initial date") << 1;
    QTest::newRow("final date") << 2;
}

void TestReportWindow::focusComesBackAfterThePreview()
{
    QFETCH(int, field);
    QFETCH_GLOBAL(QString, backend);
    open(backend, "1");
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    setPeriod(QDate(2024, 3, 4), QDate(2024, 3, 4));
    // The order has to match the numbers in the test's table.
    QWidget *const fields[] = {child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1"),
                               child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit1"),
                               child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit2")};
    fields[field]->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(fields[field]->hasFocus());
    PreviewSeen seen;
    const auto watch = closePreviewWhenShown(seen);
    // The tool bar's buttons take no focus: the field typed in keeps it up to the click.
    QTest::mouseClick(child<QToolButton>(m_form.get(), "B_Visualiza"), Qt::LeftButton);
    // Without a preview the focus would never have left, and the check below would prove nothing.
    QVERIFY(seen.opened);
    // Waits for the value, because the focus returns only once the window is active again after
    // the preview closes.
    QTRY_COMPARE(QApplication::focusWidget(), fields[field]);
}

// With the fallback font the labels end left of their fields, and the list that has the
// focus on opening shows the style's focus mark (gone once the focus moves on).
void TestReportWindow::labelsClearOfTheirFieldsAndListShowsFocus()
{
    QFETCH_GLOBAL(QString, backend);
    open(backend, "1");
    const QList<QPair<QLabel *, QWidget *>> labels{
        {m_form->Empresa, child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")},
        {m_form->Label1, child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit1")}};
    for (const auto &[label, field] : labels) {
        // The label has to end before its field begins, or the two would overlap.
        QVERIFY2(label->geometry().right() < field->x(), qPrintable(label->text()));
        // The position alone is not enough: a text wider than its label would be cut off although
        // the label clears the field.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    }
    QVERIFY(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->hasFocus());
    // Taken while the list has the focus. The second picture differs only in that, so two equal
    // pictures would mean that no focus mark is drawn.
    const QImage focused = child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->grab().toImage();
    child<ui::DateField>(m_form.get(), "KelvorDateTimeEdit1")->setFocus(Qt::OtherFocusReason);
    QVERIFY(!child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->hasFocus());
    QVERIFY(child<ui::LookupComboBox>(m_form.get(), "DBLookupComboBox1")->grab().toImage() != focused);
}

// Creates the application object before the test object, as widgets cannot exist without it.
QTEST_MAIN(TestReportWindow)
#include "tst_report_window.moc"
