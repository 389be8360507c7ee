// The report base form: the click guard, the Enter rule, Esc, and the three languages.
#include "platform/ui/CreateForm.h"
#include "report_framework/TF_Print_Form5.h"

#include "platform/i18n/Localizer.h"
#include "platform/i18n/ModuleTranslator.h"
#include "platform/ui/DateField.h"
#include "platform/ui/GuardedHandler.h"
#include "tests/support/Child.h"
#include "tests/support/ModalWatch.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

using testsupport::child;
using testsupport::whenModal;

namespace {

// A report window as a derived form builds one: two edits and a memo below the tool bar,
// and one handler serving both buttons, as the purchase summary binds them.
class ReportForm : public TF_Print_Form5 {
public:
    // Qt's default tab order is the order of creation, so Enter is expected to go from first to
    // second to memo. The form is their parent and deletes them.
    explicit ReportForm(QWidget *owner) : TF_Print_Form5(owner)
    {
        setCaption("Relatorio de teste");
        first = new QLineEdit(this);
        first->setObjectName("first");
        first->setGeometry(110, 60, 100, 22);
        second = new QLineEdit(this);
        second->setObjectName("second");
        second->setGeometry(110, 90, 100, 22);
        memo = new QPlainTextEdit(this);
        memo->setObjectName("memo");
        memo->setGeometry(110, 120, 200, 60);
        // editingFinished comes when the edit loses focus or on Enter, so the place of this entry
        // in events shows whether the edit was left before a handler ran.
        connect(first, &QLineEdit::editingFinished, this, [this] { events << "exit " + first->text(); });
        // Goes through the same virtual handler as B_Visualiza; only the sender tells the two
        // buttons apart.
        setOnClick(B_Imprime, [this](QToolButton *sender) { B_VisualizaClick(sender); });
    }

    void B_VisualizaClick(QToolButton *sender) override
    {
        TF_Print_Form5::B_VisualizaClick(sender);
        // Recorded before whileRunning is called, so a run that then throws still counts.
        events << "run " + sender->objectName();
        senders << sender;
        if (whileRunning)
            whileRunning();
    }

    QLineEdit *first;
    QLineEdit *second;
    QPlainTextEdit *memo;
    QStringList events;
    QList<QToolButton *> senders;
    // Called inside the handler, while the click guard is held, to let a test act in the middle of
    // a run; when empty, the handler just returns.
    std::function<void()> whileRunning;
};

// Clicks a button as the user does: through the event queue.
void click(QToolButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Each test gets its own ReportForm, shown and active because many checks depend on real keyboard
// focus. Clicks and keys go in through QTest; what the handlers did is read back from the form's
// events and senders, and what they threw from m_failures.
class TestPrintForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void secondClickWhileRunningIsDropped();
    void clickAfterAFailureRunsAgain();
    void pendingEditExitsBeforeTheHandler();
    void oneHandlerServesBothButtons();
    void enterMovesOnInSingleLineEdits();
    void enterStartsANewLineInAMemo();
    void escapeDoesNothing();
    void toolBarFollowsTheLanguage_data();
    void toolBarFollowsTheLanguage();
    void switchWhileOpenRelabels();
    void dateFieldTextsFromTheLocalizerFile();
    void handlersForDerivedButtonsCloseAndSetUpThePrinter();

private:
    // Has no parent: init() creates it and cleanup() deletes it.
    ReportForm *m_form = nullptr;
    QStringList m_failures;
};

void TestPrintForm::init()
{
    m_failures.clear();
    // Must be in place before the first click. The callback captures this test object, so
    // cleanup() uninstalls it.
    ui::GuardedHandler::install([this](std::exception_ptr failure) {
        try {
            // Rethrowing is the way to reach the text inside an exception_ptr.
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            m_failures << QString::fromUtf8(e.what());
        }
    });
    // createForm() rather than plain new, so that FormCreate has run on the finished form.
    m_form = ui::createForm<ReportForm>(nullptr);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestPrintForm::cleanup()
{
    delete m_form;
    m_form = nullptr;
    ui::GuardedHandler::uninstall();
    // The language outlives the form, and switchWhileOpenRelabels() leaves Spanish selected;
    // without this reset the next test would not start with the Portuguese captions it expects.
    i18n::ModuleTranslator::setLanguage(1);
}

void TestPrintForm::secondClickWhileRunningIsDropped()
{
    // The first handler runs a nested loop, as the preview does; a click arrives meanwhile.
    bool secondDelivered = false;
    m_form->whileRunning = [&] {
        m_form->whileRunning = nullptr;
        // A failed QVERIFY leaves only this lambda; the loop then never runs, and the
        // secondDelivered check below fails the test.
        QVERIFY(m_form->botaoClicado());
        QEventLoop loop;
        // The timer fires once the nested loop runs, so the second click arrives with the first
        // handler still on the stack.
        QTimer::singleShot(0, &loop, [&] {
            click(child<QToolButton>(m_form, "B_Visualiza"));
            secondDelivered = true;
            loop.quit();
        });
        loop.exec();
    };
    click(child<QToolButton>(m_form, "B_Visualiza"));
    // Shows that the click was really sent; the single event below then means it was dropped.
    QVERIFY(secondDelivered);
    QCOMPARE(m_form->events, QStringList{"run B_Visualiza"});
    QVERIFY(m_failures.isEmpty());
    QVERIFY(!m_form->botaoClicado());
}

void TestPrintForm::clickAfterAFailureRunsAgain()
{
    m_form->whileRunning = [&] {
        m_form->whileRunning = nullptr;
        throw std::runtime_error("ORA-00942: table or view does not exist");
    };
    click(child<QToolButton>(m_form, "B_Visualiza"));
    QCOMPARE(m_failures, QStringList{"ORA-00942: table or view does not exist"});
    // The guard must be released on the way out of an exception too, or the next click would be
    // ignored.
    QVERIFY(!m_form->botaoClicado());
    click(child<QToolButton>(m_form, "B_Visualiza"));
    // Two entries, because the failing run was recorded before it threw.
    QCOMPARE(m_form->events, (QStringList{"run B_Visualiza", "run B_Visualiza"}));
}

void TestPrintForm::pendingEditExitsBeforeTheHandler()
{
    m_form->first->setFocus();
    QTRY_VERIFY(m_form->first->hasFocus());
    QTest::keyClicks(m_form->first, "12");
    // Starts as a non-null widget, so the nullptr expected below can only come from the hook
    // having run.
    QWidget *focusedWhileRunning = m_form->first;
    m_form->whileRunning = [&] { focusedWhileRunning = QApplication::focusWidget(); };
    click(child<QToolButton>(m_form, "B_Imprime"));
    // A click doesn't give a QToolButton focus by default, so the edit would keep it and its exit
    // would be missing. The form has to take the focus away first, which puts "exit 12" ahead of
    // the run.
    QCOMPARE(m_form->events, (QStringList{"exit 12", "run B_Imprime"}));
    // The hook refers to a local variable of this test, so it is dropped before that goes out of
    // scope.
    m_form->whileRunning = nullptr;
    QCOMPARE(focusedWhileRunning, nullptr);
    // Once the report is done the user goes on typing where they were.
    QTRY_VERIFY(m_form->first->hasFocus());
}

void TestPrintForm::oneHandlerServesBothButtons()
{
    click(child<QToolButton>(m_form, "B_Imprime"));
    click(child<QToolButton>(m_form, "B_Visualiza"));
    QCOMPARE(m_form->senders, (QList<QToolButton *>{child<QToolButton>(m_form, "B_Imprime"),
                                                    child<QToolButton>(m_form, "B_Visualiza")}));
}

void TestPrintForm::enterMovesOnInSingleLineEdits()
{
    m_form->first->setFocus();
    QTRY_VERIFY(m_form->first->hasFocus());
    QTest::keyClicks(m_form->first, "ab");
    QTest::keyClick(m_form->first, Qt::Key_Return);
    QVERIFY(m_form->second->hasFocus());
    QCOMPARE(m_form->first->text(), QString("ab"));
    // The keypad's Enter is a key code of its own, apart from Key_Return, and must move on as
    // well.
    QTest::keyClick(m_form->second, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(m_form->memo->hasFocus());
    QCOMPARE(m_form->second->text(), QString());
}

void TestPrintForm::enterStartsANewLineInAMemo()
{
    m_form->memo->setFocus();
    QTRY_VERIFY(m_form->memo->hasFocus());
    QTest::keyClicks(m_form->memo, "a");
    QTest::keyClick(m_form->memo, Qt::Key_Return);
    QTest::keyClicks(m_form->memo, "b");
    QCOMPARE(m_form->memo->toPlainText(), QString("a\nb"));
    QVERIFY(m_form->memo->hasFocus());
}

void TestPrintForm::escapeDoesNothing()
{
    m_form->first->setFocus();
    QTRY_VERIFY(m_form->first->hasFocus());
    QTest::keyClick(m_form->first, Qt::Key_Escape);
    // Sent to the form itself too, in case the edit had kept the first key press to itself.
    QTest::keyClick(m_form, Qt::Key_Escape);
    // Lets a close that was only queued take effect before the window is checked.
    QCoreApplication::processEvents();
    QVERIFY(m_form->isVisible());
    // A rejected QDialog also has the result 0, so it is the visibility check above that shows Esc
    // was ignored.
    QCOMPARE(m_form->result(), 0);
}

void TestPrintForm::toolBarFollowsTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Portuguese") << 1 << QStringList{"&Visualiza", "&Imprime", "E&xportar", "&Envia", "&Sair"}
                                << "Exibir o relatório em vídeo";
    QTest::newRow("Spanish") << 2 << QStringList{"&Ver", "&Imprime", "E&xportar", "&Envia", "&Salir"}
                             << "Vea el informe en video";
    QTest::newRow("English") << 3 << QStringList{"&View", "&Print", "E&xport", "&Send", "E&xit"}
                             << "View the report on video";
}

void TestPrintForm::toolBarFollowsTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QStringList, captions);
    QFETCH(QString, hint);
    i18n::ModuleTranslator::setLanguage(language);
    // Selected before the window opens.
    std::unique_ptr<TF_Print_Form5> base(ui::createForm<TF_Print_Form5>(nullptr));
    // Uses the base form itself, because ReportForm sets a caption of its own and would hide the
    // translated one.
    QCOMPARE((QStringList{child<QToolButton>(base.get(), "B_Visualiza")->text(),
                          child<QToolButton>(base.get(), "B_Imprime")->text(),
                          child<QToolButton>(base.get(), "B_Exportar")->text(),
                          child<QToolButton>(base.get(), "B_Envia")->text(),
                          child<QToolButton>(base.get(), "B_Sair")->text()}),
             captions);
    QCOMPARE(child<QToolButton>(base.get(), "B_Visualiza")->toolTip(), hint);
    const QStringList formCaption{"Relatorio", "Reporte", "Report"};
    // Languages count from 1 and the list from 0: language 3 reads entry 2, "Report".
    QCOMPARE(base->windowTitle(), formCaption.at(language - 1));
    // isHidden() tells whether the button itself was hidden. This form is never shown, so
    // isVisible() would be false for every button.
    QVERIFY(child<QToolButton>(base.get(), "B_Exportar")->isHidden()
            && child<QToolButton>(base.get(), "B_Envia")->isHidden());
}

void TestPrintForm::switchWhileOpenRelabels()
{
    QCOMPARE(child<QToolButton>(m_form, "B_Sair")->text(), QString("&Sair"));
    i18n::ModuleTranslator::setLanguage(3);
    // The open form must relabel itself during setLanguage(); no event loop runs in between.
    QCOMPARE(child<QToolButton>(m_form, "B_Sair")->text(), QString("E&xit"));
    QCOMPARE(child<QToolButton>(m_form, "B_Imprime")->toolTip(), QString("Print the report"));
    // The derived window's own caption is not in the base's table.
    QCOMPARE(m_form->windowTitle(), QString("Relatorio de teste"));
    i18n::ModuleTranslator::setLanguage(2);
    QCOMPARE(child<QToolButton>(m_form, "B_Sair")->text(), QString("&Salir"));
    QCOMPARE(child<QToolButton>(m_form, "B_Sair")->toolTip(), QString("Cierre la ventana"));
}

void TestPrintForm::dateFieldTextsFromTheLocalizerFile()
{
    // Built with no localizer current, so it shows the built-in text.
    ui::DateField plain;
    QCOMPARE(plain.todayButton()->text(), QString("Hoje"));

    QTemporaryDir dir;
    QFile ini(dir.filePath("traducaodevexpress.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[English]\ncxSDatePopupToday=Today\n[Spanish]\ncxSDatePopupToday=Hoy\n");
    // Closing flushes the text to disk before the localizer reads the file.
    ini.close();
    i18n::Localizer localizer;
    QVERIFY(localizer.loadFromFile(ini.fileName()));
    localizer.setLanguageIndex(1); // the file's second language, as the database module selects
    localizer.setActive(true);
    i18n::Localizer::setCurrent(&localizer);
    ui::DateField translated;
    // The localizer is a local object, so it must not stay current. The field keeps "Hoy", the
    // text it was built with.
    i18n::Localizer::setCurrent(nullptr);
    QCOMPARE(translated.todayButton()->text(), QString("Hoy"));

    // The button works like a click on today's day.
    translated.setDate(QDate(2020, 1, 2));
    translated.todayButton()->click();
    QCOMPARE(translated.date(), QDate::currentDate());
}

void TestPrintForm::handlersForDerivedButtonsCloseAndSetUpThePrinter()
{
    // The base binds no button to these two; a derived form that adds a closing or a
    // printer set-up button binds it to them.
    QPrintDialog *shown = nullptr;
    // Set up before the call, because the dialog is modal and B_ConfiguraClick() returns only
    // after it closes; the Esc sent here is what closes it.
    const auto setUp = whenModal<QPrintDialog>(QStringLiteral("the printer set-up"), nullptr, [&](QPrintDialog *d) {
        shown = d;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    m_form->B_ConfiguraClick(nullptr);
    QVERIFY2(setUp->done(), qPrintable(setUp->failure()));
    // The dialog shown must be the form's own PrintDialog1, not one made for the occasion.
    QCOMPARE(shown, child<QPrintDialog>(m_form, "PrintDialog1"));
    QVERIFY(m_form->isVisible());
    m_form->ToolButton6Click(nullptr);
    QVERIFY(!m_form->isVisible());
}

QTEST_MAIN(TestPrintForm)
#include "tst_print_form.moc"
