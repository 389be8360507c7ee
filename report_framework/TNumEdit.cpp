/*
 * A line edit for numbers whose text is the only store of the value: Value parses it and SetValue
 * writes it. A typed character runs through typeKey, where the filter steps share one QChar by
 * reference; a step that sets it to 0 has consumed the key, and the later steps leave it alone.
 * While the box has the focus it shows plain text for editing; without it, paintEvent draws the
 * formatted number itself. Leaving the box checks the range and takes the focus back when the
 * value is outside it.
 */
#include "TNumEdit.h"

#include "platform/report/DisplayFormat.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cmath>
#include <limits>

TNumEdit::TNumEdit(QWidget *owner) : QLineEdit(owner)
{
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
}

void TNumEdit::setNumberLocale(const QLocale &locale)
{
    // Read before the switch, as the text still uses the old separator: "1,5" read with a dot
    // locale would give 15.
    const long double v = Value();
    m_locale = locale;
    setText(plainText(v));
}

QChar TNumEdit::decimalSeparator() const
{
    const QString sep = m_locale.decimalPoint();
    return sep.isEmpty() ? QLatin1Char('.') : sep.front();
}

QString TNumEdit::formatted(long double value, bool grouping) const
{
    const QString digits
        = report::DisplayFormat::formatNumber(double(std::fabs(value)), FDecimals, FDecimals, grouping, 1, m_locale);
    // A small negative that rounds to zero loses its sign: -0.004 with two decimals gives "0.00",
    // not "-0.00".
    const bool zero = !digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return value < 0 && !zero ? QStringLiteral("-") + digits : digits;
}

QString TNumEdit::plainText(long double value) const
{
    return formatted(value, false);
}

QString TNumEdit::groupedText(long double value) const
{
    return formatted(value, true);
}

QString TNumEdit::displayedText() const
{
    return FShowSeparator ? groupedText(Value()) : plainText(Value());
}

// Reads loosely: characters other than digits and the first separator are skipped, so with a comma
// as separator "1.234,56" gives 1234.56. The starting "0" makes an empty text 0 and ",5" 0.5. A
// minus counts only as the first character, and a lone "-" is plain 0.
long double TNumEdit::ParseText(const QString &text) const
{
    const QChar sep = decimalSeparator();
    QString accumulator = QStringLiteral("0");
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (digit || (c == sep && !accumulator.contains(sep)))
            accumulator += c;
    }
    if (accumulator.endsWith(sep))
        accumulator.chop(1);
    // The accumulator holds digits and at most one separator: it converts unless its digits
    // go beyond the largest double, and then the number is infinite, never 0.
    bool ok = false;
    long double value = QLocale::c().toDouble(QString(accumulator).replace(sep, QLatin1Char('.')), &ok);
    if (!ok)
        value = std::numeric_limits<long double>::infinity();
    if (accumulator != QLatin1String("0") && text.startsWith(QLatin1Char('-')))
        value = -value;
    return value;
}

long double TNumEdit::Value() const
{
    // A text equal to the object name counts as 0; parsed, a box named "NumEdit1" showing its name
    // would give 1.
    if (!objectName().isEmpty() && text() == objectName())
        return 0;
    return ParseText(text());
}

void TNumEdit::SetValue(long double value)
{
    setText(plainText(value));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetDecimals(quint8 decimals)
{
    const long double v = Value();
    FDecimals = decimals;
    setText(plainText(v));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::SetAlignment(Qt::Alignment alignment)
{
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::SetShowSeparator(bool show)
{
    if (show == FShowSeparator)
        return;
    FShowSeparator = show;
    update();
}

void TNumEdit::reject(QChar &key)
{
    QApplication::beep();
    emit beeped();
    key = QChar(0);
}

bool TNumEdit::wholeTextSelected() const
{
    return selectedText().size() == text().size() && (text().isEmpty() || selectionStart() == 0);
}

void TNumEdit::FilterKey(QChar &key)
{
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = decimalSeparator();
    const ushort code = key.unicode();
    // Codes 3, 8, 22 and 24 are the control characters of Ctrl+C, Backspace, Ctrl+V and Ctrl+X;
    // without them the filter would block deleting and the clipboard.
    const bool accepted = code == 3 || code == 8 || code == 22 || code == 24 || key == QLatin1Char(',')
                          || key == QLatin1Char('-') || key == QLatin1Char('.') || key == decimalSeparator()
                          || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
    if (!accepted) {
        reject(key);
        return;
    }
    // Nothing may be typed in front of the minus sign.
    if (Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && key != QLatin1Char('-')) {
        reject(key);
        return;
    }
    if (key == decimalSeparator() && FDecimals == 0)
        reject(key);
}

void TNumEdit::ToggleSign(QChar &key)
{
    // A minus typed over a full selection or into an empty box goes on as an ordinary character
    // and starts a new number.
    if (wholeTextSelected())
        return;
    const int position = cursorPosition();
    const int before = int(text().size());
    const long double v = Value();
    if (v > 0)
        setText(QStringLiteral("-") + text());
    else if (v < 0)
        setText(text().mid(1));
    // setText moves the cursor to the end, so its place is worked out again: with the cursor at 1
    // in "12", the minus gives "-12" and 1 + 3 - 2 = 2, still between the digits.
    setCursorPosition(position + int(text().size()) - before);
    key = QChar(0);
}

void TNumEdit::HandleDecimalSeparator(QChar &key)
{
    const bool whole = wholeTextSelected();
    const qsizetype at = text().indexOf(decimalSeparator());
    if (at >= 0 && !whole) {
        setCursorPosition(int(at) + 1);
        key = QChar(0);
        return;
    }
    const int position = cursorPosition();
    // Cuts the tail so that the separator about to be typed leaves at most FDecimals digits after
    // it: with two decimals and the cursor at 2, "12345" becomes "1234" and then "12,34".
    if (!whole && position + FDecimals < text().size()) {
        setText(text().left(position + FDecimals));
        setCursorPosition(position);
    }
}

void TNumEdit::LimitDecimals(QChar &key)
{
    if (key.unicode() == 8)
        return;
    const int p = int(text().indexOf(decimalSeparator())) + 1; // 1-based, 0 when absent
    const int position = cursorPosition();
    const int length = int(text().size());
    // Only a full set of decimals with the cursor among them needs care: in "12,34" with two
    // decimals p is 3, and 5 - 3 is not below 2.
    if (p == 0 || position < p || length - p < FDecimals || hasSelectedText())
        return;
    if (position < length) {
        // Typing inside the decimals pushes out the last digit: 5 typed at position 3 of "12,34"
        // gives "12,3" and then "12,53". At the end there is nothing to push out, so the key is
        // refused.
        setText(text().left(length - 1));
        setCursorPosition(position);
    } else {
        reject(key);
    }
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const QString before = text();
    const int cursor = cursorPosition();
    typeKey(event);
    // A key or a paste that would leave a number too large for the box is refused like any
    // other rejected key: the text stays as it was.
    if (!std::isfinite(ParseText(text()))) {
        setText(before);
        setCursorPosition(cursor);
        QChar refused;
        reject(refused);
    }
}

void TNumEdit::typeKey(QKeyEvent *event)
{
    const QString typed = event->text();
    // Keys that type nothing (arrows, Home, Delete) are the edit box's own business.
    if (typed.size() != 1 || event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar key = typed.front();
    if (key.unicode() != 0)
        FilterKey(key);
    if (key == QLatin1Char('-'))
        ToggleSign(key);
    if (key == decimalSeparator())
        HandleDecimalSeparator(key);
    if (key.unicode() != 0)
        LimitDecimals(key);
    // A box without sideways scrolling refuses a character it has no room for.
    if (key.unicode() != 0 && !fits(key))
        reject(key);
    if (key.unicode() == 0) {
        event->accept();
        return;
    }
    if (key == typed.front()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers(), QString(key));
    QLineEdit::keyPressEvent(&replaced);
}

namespace {
// The whole window losing or regaining the focus (another window, a pop-up menu) is not a
// move between the window's controls: the box stays the window's active control.
bool windowFocusChange(const QFocusEvent *event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}
} // namespace

bool TNumEdit::fits(QChar key) const
{
    // Control characters (backspace, clipboard keys) insert nothing.
    if (key.unicode() < 32 || !FLimitToWidth)
        return true;
    QString after = text();
    if (hasSelectedText())
        after.replace(selectionStart(), selectedText().size(), key);
    else
        after.insert(cursorPosition(), key);
    // The box does not scroll sideways: what it holds must fit its visible width.
    return fontMetrics().horizontalAdvance(after) <= textRoom();
}

int TNumEdit::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    constexpr int InnerMargin = 2; // the line edit's own space on each side of the text
    return contents.width() - margins.left() - margins.right() - 2 * InnerMargin - 1; // 1: the caret
}

int TNumEdit::widthFor(const QString &text) const
{
    // The part of the width that is not text room is kept: a box 100 wide with room for 89 needs
    // 100 - 89 + 60 = 71 for a text 60 wide.
    return width() - textRoom() + fontMetrics().horizontalAdvance(text);
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    // Coming back from another window or a pop-up skips the reformatting and the selecting, and
    // does not emit entered again.
    if (windowFocusChange(event) && m_activeControl) {
        QLineEdit::focusInEvent(event);
        return;
    }
    m_activeControl = true;
    setText(plainText(Value()));
    QLineEdit::focusInEvent(event);
    emit entered();
    selectAll();
    m_selectOnClick = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // The click that brought the focus selects everything; later clicks place the caret.
    if (m_selectOnClick) {
        m_selectOnClick = false;
        selectAll();
    }
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    m_selectOnClick = false;
    // While its window stays visible, the box remains the active control: no range check and no
    // exited. When the window is hidden, the full exit below runs.
    if (windowFocusChange(event) && window()->isVisible()) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    m_activeControl = false;
    // A refused value ends the exit here: the base class does not see the focus-out and exited is
    // not emitted, because ValidateRange brings the focus back.
    if (!ValidateRange())
        return;
    QLineEdit::focusOutEvent(event);
    update();
    emit exited();
}

bool TNumEdit::ValidateRange()
{
    // Both limits at 0 mean that no range is set.
    if (FMinValue == 0 && FMaxValue == 0)
        return true;
    const long double v = Value();
    if (FMinValue <= v && v <= FMaxValue)
        return true;
    if (OnOutOfRange) {
        OnOutOfRange(this);
    } else {
        QApplication::beep();
        emit beeped();
    }
    selectAll();
    // The focus is still moving away; take it back once the move is done.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    return false;
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    // The base class paints the text being edited. Without the focus displayedText is drawn
    // instead, so the grouping separators appear on screen without being written into text().
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).adjusted(2, 0, -2, 0);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.setClipRect(r);
    painter.drawText(r, int(FAlignment | Qt::AlignVCenter), displayedText());
}
