/*
 * Drives a numeric edit box as a user would, with key events, the clipboard and the mouse, and
 * checks its text, caret, selection, value, beeps and focus. QTest runs init before each test or
 * table row and cleanup after it, so each case starts from a new form. The form also holds a plain
 * line edit, which gives the focus somewhere to go: grouping and the range check show when the box
 * is left. The two table-driven tests read their rows, by column name, from the _data function of
 * the same name.
 */
#include "platform/i18n/ModuleLocale.h"
#include "report_framework/TNumEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <limits>

// Comma as decimal separator, period as thousands separator, Decimals 2, ShowSeparator on.
class NumEditTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keySequences_data();
    void keySequences();
    void leavingShowsGroupedAndEnteringSelectsPlain();
    void parseText_data();
    void parseText();
    void pasteOfAnEndlessNumberIsRefused();
    void zeroDecimalsRejectsTheSeparator();
    void outOfRangeKeepsTheFocus();
    void invertedRangeFailsEveryValue();
    void clickSelectsAllThenPlacesTheCaret();

private:
    // Owns the two widgets below as their Qt parent; both pointers are good only from init to
    // cleanup.
    QWidget *m_form = nullptr;
    TNumEdit *m_edit = nullptr;
    QLineEdit *m_other = nullptr;
};

void NumEditTest::init()
{
    m_form = new QWidget;
    auto *layout = new QVBoxLayout(m_form);
    m_edit = new TNumEdit(m_form);
    // The expected texts use a comma for decimals and a period for thousands, so the box is given
    // the module's locale explicitly.
    m_edit->setNumberLocale(i18n::ModuleLocale::locale());
    m_other = new QLineEdit(m_form);
    layout->addWidget(m_edit);
    layout->addWidget(m_other);
    m_form->show();
    m_form->activateWindow();
    // A widget has the keyboard focus only in the active window; without this wait the hasFocus
    // checks could time out.
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void NumEditTest::cleanup()
{
    // Deletes the box and the line edit too, as children of the form.
    delete m_form;
    m_form = nullptr;
}

void NumEditTest::keySequences_data()
{
    QTest::addColumn<QString>("start"); // text when the box is entered
    QTest::addColumn<int>("caret");     // -1: all selected, as on entering
    QTest::addColumn<QString>("keys");  // typed characters; '\b' is Backspace
    QTest::addColumn<QString>("expected");
    // Refused keys, counted over the whole key string.
    QTest::addColumn<int>("beeps");

    QTest::newRow("type 1234,5") << "" << -1 << "1234,5"
                                 << "1234,5" << 0;
    // The thousands separator, when typed, enters the decimal one: 7, period, 5 gives 7,5 without
    // a beep.
    QTest::newRow("period types a comma") << "" << -1 << "7.5"
                                          << "7,5" << 0;
    QTest::newRow("second comma inserts nothing") << "12,34" << 5 << ","
                                                  << "12,34" << 0;
    // The caret went to just after the comma: the 9 takes the first decimal's place.
    QTest::newRow("second comma jumps after the first") << "12,34" << 5 << ",9"
                                                        << "12,93" << 0;
    // Caret 4 is behind the second decimal, so there is no digit to replace and the key is
    // refused.
    QTest::newRow("no third decimal at the end") << "1,23" << 4 << "4"
                                                 << "1,23" << 1;
    // Caret 3 stands between the 2 and the 3; the 9 overwrites the 3, which keeps the decimals at
    // two.
    QTest::newRow("digit inside the decimals replaces") << "1,23" << 3 << "9"
                                                        << "1,29" << 0;
    QTest::newRow("backspace inside the decimals") << "1,23" << 3 << "\b"
                                                   << "1,3" << 0;
    // A comma after the 1 would leave four decimals, 1,2345; the box drops the 45 and does not
    // beep.
    QTest::newRow("comma cuts to two decimals") << "12345" << 1 << ","
                                                << "1,23" << 0;
    // The minus acts on the whole number, wherever the caret stands.
    QTest::newRow("minus toggles on") << "25" << 1 << "-"
                                      << "-25" << 0;
    QTest::newRow("minus toggles off") << "-25" << 2 << "-"
                                       << "25" << 0;
    QTest::newRow("minus on empty types it") << "" << -1 << "-3"
                                             << "-3" << 0;
    // Zero has no sign to turn: the key is swallowed, but it is not an error, hence no beep.
    QTest::newRow("minus on zero does nothing") << "0,00" << 2 << "-"
                                                << "0,00" << 0;
    // A digit at caret 0 would come before the sign, as 7-25.
    QTest::newRow("nothing before the minus") << "-25" << 0 << "7"
                                              << "-25" << 1;
    QTest::newRow("letters, spaces and Enter beep") << "5" << 1 << "a \r"
                                                    << "5" << 3;
    // 308 nines hold in a double; a 309th would make the number infinite.
    QTest::newRow("digit past the largest number beeps") << QString(308, '9') << 308 << "9" << QString(308, '9') << 1;
    // A 1 before 308 nines is about 2e308, above the largest double of about 1.8e308, so the check
    // has to cover insertion at any caret, not just at the end.
    QTest::newRow("digit in front of the largest number beeps")
        << QString(308, '9') << 0 << "1" << QString(308, '9') << 1;
}

void NumEditTest::keySequences()
{
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, beeps);

    // Focus comes first because entering the box selects its text; start text and caret are set
    // afterwards, so that entering cannot undo them.
    m_edit->setFocus();
    QTRY_VERIFY(m_edit->hasFocus());
    m_edit->setText(start);
    if (caret < 0)
        m_edit->selectAll();
    else
        m_edit->setCursorPosition(caret);
    // Created after the setup, so that it counts the beeps of the typed keys alone.
    QSignalSpy beeped(m_edit, &TNumEdit::beeped);
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(m_edit, Qt::Key_Backspace);
        else if (c == QLatin1Char('\r'))
            QTest::keyClick(m_edit, Qt::Key_Return);
        else
            QTest::keyClicks(m_edit, QString(c));
    }
    QCOMPARE(m_edit->text(), expected);
    QCOMPARE(beeped.size(), beeps);
}

void NumEditTest::leavingShowsGroupedAndEnteringSelectsPlain()
{
    m_edit->setFocus();
    QTRY_VERIFY(m_edit->hasFocus());
    m_edit->selectAll();
    QTest::keyClicks(m_edit, "1234,5");
    QSignalSpy exited(m_edit, &TNumEdit::exited);
    QTest::keyClick(m_edit, Qt::Key_Tab);
    QTRY_VERIFY(m_other->hasFocus());
    QCOMPARE(exited.size(), 1);
    // Leaving pads the typed 1234,5 to two decimals and groups it.
    QCOMPARE(m_edit->displayedText(), QString("1.234,50"));
    QCOMPARE(double(m_edit->Value()), 1234.5);
    m_edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(m_edit->hasFocus());
    // Entering again removes the grouping but keeps the padded decimal; the full selection lets
    // the next key replace the number.
    QCOMPARE(m_edit->text(), QString("1234,50"));
    QCOMPARE(m_edit->selectedText(), QString("1234,50"));
    // The caret keeps its place relative to the digits when the sign toggles.
    m_edit->setText("25");
    // Caret 1 is between the 2 and the 5; the new sign moves it to 2, still between the same
    // digits.
    m_edit->setCursorPosition(1);
    QTest::keyClicks(m_edit, "-");
    QCOMPARE(m_edit->cursorPosition(), 2);
}

void NumEditTest::parseText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("letters") << "abc" << 0.0;
    // A minus counts as the sign only in front; inside the number it is skipped like a letter.
    QTest::newRow("minus inside") << "12-3" << 123.0;
    QTest::newRow("negative fraction") << "-0,5" << -0.5;
    QTest::newRow("grouped") << "1.234,50" << 1234.5;
    // The first comma starts the decimals and the second is dropped, so the digits read on as
    // 1.23.
    QTest::newRow("second separator skipped") << "1,2,3" << 1.23;
    QTest::newRow("minus alone") << "-" << 0.0;
    const double infinity = std::numeric_limits<double>::infinity();
    QTest::newRow("beyond a double is infinite, not 0") << QString(400, '9') << infinity;
    QTest::newRow("and keeps its sign") << "-" + QString(400, '9') << -infinity;
}

void NumEditTest::parseText()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    m_edit->setText(text);
    QCOMPARE(double(m_edit->Value()), value);
}

void NumEditTest::pasteOfAnEndlessNumberIsRefused()
{
    m_edit->setFocus();
    QTRY_VERIFY(m_edit->hasFocus());
    m_edit->setText("12");
    m_edit->setCursorPosition(2);
    QGuiApplication::clipboard()->setText(QString(400, '9'));
    QSignalSpy beeped(m_edit, &TNumEdit::beeped);
    // Ctrl+V types the control character 22, as the keyboard delivers it.
    const auto paste
        = [this] { QTest::sendKeyEvent(QTest::Click, m_edit, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier); };
    // The paste would make a number beyond a double: the text stays whole, not cut, with one beep.
    paste();
    QCOMPARE(m_edit->text(), QString("12"));
    QCOMPARE(beeped.size(), 1);
    QCOMPARE(double(m_edit->Value()), 12.0);
    // A paste that fits is taken.
    QGuiApplication::clipboard()->setText("34");
    // The refused paste left the caret at 2, so 34 lands behind 12.
    paste();
    QCOMPARE(m_edit->text(), QString("1234"));
}

void NumEditTest::zeroDecimalsRejectsTheSeparator()
{
    // With no decimals there is no place for a separator, so the comma beeps where it would be
    // taken with Decimals 2.
    m_edit->SetDecimals(0);
    m_edit->setFocus();
    QTRY_VERIFY(m_edit->hasFocus());
    m_edit->selectAll();
    QSignalSpy beeped(m_edit, &TNumEdit::beeped);
    QTest::keyClicks(m_edit, "3,");
    QCOMPARE(m_edit->text(), QString("3"));
    QCOMPARE(beeped.size(), 1);
}

void NumEditTest::outOfRangeKeepsTheFocus()
{
    m_edit->SetMinValue(1);
    m_edit->SetMaxValue(10);
    int calls = 0;
    m_edit->OnOutOfRange = [&](TNumEdit *sender) {
        QCOMPARE(sender, m_edit);
        ++calls;
    };
    m_edit->setFocus();
    QTRY_VERIFY(m_edit->hasFocus());
    // Setting 11 is accepted; the range is checked when Tab tries to leave.
    m_edit->SetValue(11);
    QSignalSpy exited(m_edit, &TNumEdit::exited);
    QTest::keyClick(m_edit, Qt::Key_Tab);
    QTRY_VERIFY(m_edit->hasFocus());
    QCOMPARE(calls, 1);
    // A refused exit emits no exited signal, so the count reaches 1 only with the second Tab
    // below.
    QCOMPARE(exited.size(), 0);
    QCOMPARE(m_edit->selectedText(), m_edit->text());

    // The maximum itself is in range.
    m_edit->SetValue(10);
    QTest::keyClick(m_edit, Qt::Key_Tab);
    QTRY_VERIFY(m_other->hasFocus());
    QCOMPARE(exited.size(), 1);
}

void NumEditTest::invertedRangeFailsEveryValue()
{
    m_edit->SetMinValue(5);
    m_edit->SetMaxValue(0);
    QSignalSpy beeped(m_edit, &TNumEdit::beeped);
    // With minimum 5 and maximum 0 nothing passes: 0 and 3 are below the minimum, 5 and 7 above
    // the maximum.
    for (double v : {0.0, 3.0, 5.0, 7.0}) {
        m_edit->setFocus();
        QTRY_VERIFY(m_edit->hasFocus());
        m_edit->SetValue(v);
        QTest::keyClick(m_edit, Qt::Key_Tab);
        // Lets pending events run before the focus is checked, so that a move still under way is
        // not missed.
        QTest::qWait(0);
        QTRY_VERIFY(m_edit->hasFocus());
    }
    QCOMPARE(beeped.size(), 4);
}

void NumEditTest::clickSelectsAllThenPlacesTheCaret()
{
    m_edit->SetValue(1234.5);
    // The focus must be elsewhere for the first click to count as entering, which selects all; the
    // second finds the box focused and just sets the caret.
    m_other->setFocus();
    QTRY_VERIFY(m_other->hasFocus());
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(5, m_edit->height() / 2));
    QTRY_VERIFY(m_edit->hasFocus());
    QCOMPARE(m_edit->selectedText(), QString("1234,50"));
    QTest::mouseClick(m_edit, Qt::LeftButton, {}, QPoint(m_edit->width() - 4, m_edit->height() / 2));
    QVERIFY(!m_edit->hasSelectedText());
}

QTEST_MAIN(NumEditTest)
#include "NumEditTest.moc"
