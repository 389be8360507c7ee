#include "DateField.h"

#include "DatePopup.h"
#include "MessageBoxes.h"
#include "PeriodPresetsRow.h"

#include "platform/i18n/ModuleLocale.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

namespace ui {

namespace {

constexpr QChar Blank = QLatin1Char('_');

// The window losing and regaining the keyboard (a message box, another window, the
// calendar) is no move out of the field.
bool leavesTheField(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

DateField::DateField(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;") + Blank);

    m_dropDown = new QToolButton(this);
    m_dropDown->setObjectName(QStringLiteral("DropDown"));
    m_dropDown->setArrowType(Qt::DownArrow);
    m_dropDown->setFocusPolicy(Qt::NoFocus);
    m_dropDown->setCursor(Qt::ArrowCursor);
    connect(m_dropDown, &QToolButton::clicked, this, &DateField::showPopup);

    m_popup = new DatePopup(this);
    connect(m_popup, &DatePopup::picked, this, [this](const QDate &picked) {
        setDate(picked);
        setFocus(Qt::OtherFocusReason);
        // A full mask takes no typing at its end: the picked date is selected, so what the
        // user types next replaces it as after entering the field.
        selectAll();
    });
    m_presets = new PeriodPresetsRow(m_popup);
    m_popup->layout()->addWidget(m_presets);
    connect(m_presets, &PeriodPresetsRow::chosen, this, [this](const QDate &inicial, const QDate &final_) {
        m_popup->hide();
        emit periodChosen(inicial, final_);
    });
    connect(this, &QLineEdit::textChanged, this, [this] { m_complained = false; });
}

QDate DateField::date() const
{
    return QDate::fromString(displayText(), i18n::ModuleLocale::shortDateFormat());
}

void DateField::setDate(const QDate &date)
{
    if (date.isValid())
        setText(date.toString(i18n::ModuleLocale::shortDateFormat()));
    else
        clear();
}

QPushButton *DateField::todayButton() const
{
    return m_popup->todayButton();
}

void DateField::showPopup()
{
    m_popup->popUpUnder(this, date());
}

bool DateField::isEmptyMask() const
{
    for (const QChar c : displayText())
        if (c.isDigit())
            return false;
    return true;
}

QString DateField::refusal() const
{
    if (isEmptyMask())
        return QStringLiteral("Informe uma data no formato dd/mm/aaaa.");
    return QStringLiteral("'%1' não é uma data válida").arg(displayText());
}

bool DateField::confirmDate()
{
    completeYear();
    if (hasDate())
        return true;
    if (!m_complained) {
        QScopedValueRollback<bool> checking(m_checking, true);
        setFocus(Qt::OtherFocusReason);
        complain();
    }
    return false;
}

void DateField::complain()
{
    m_complained = true;
    MessageBoxes::warning(this, refusal());
}

void DateField::keyPressEvent(QKeyEvent *event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (altDown || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        showPopup();
        return;
    }
    if (event->text() == QStringLiteral("/") && closeShortSection())
        return;
    QLineEdit::keyPressEvent(event);
}

bool DateField::closeShortSection()
{
    // "5/" means day 05, as any date field reads it; so does "2/" for the month.
    const int caret = cursorPosition();
    if (hasSelectedText() || (caret != 1 && caret != 4))
        return false;
    const QChar digit = displayText().at(caret - 1);
    if (!digit.isDigit())
        return false;
    QString text = displayText();
    text[caret - 1] = QLatin1Char('0');
    text[caret] = digit;
    setText(text);
    setCursorPosition(caret + 2);
    return true;
}

void DateField::completeYear()
{
    // "05/02/24": the year of that century nearest to today, as users of two-digit years mean.
    static const QRegularExpression shortYear(QStringLiteral("^(\\d\\d/\\d\\d/)(\\d\\d)%1%1$").arg(Blank));
    const QRegularExpressionMatch m = shortYear.match(displayText());
    if (!m.hasMatch())
        return;
    const int thisYear = QDate::currentDate().year();
    int year = thisYear - thisYear % 100 + m.captured(2).toInt();
    if (year > thisYear + 50)
        year -= 100;
    else if (year <= thisYear - 50)
        year += 100;
    setText(m.captured(1) + QString::number(year));
}

void DateField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason)
        m_selectOnClick = true; // the press that brought the focus would place the caret
    else if (leavesTheField(event->reason()))
        selectAll();
}

void DateField::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnClick) {
        m_selectOnClick = false;
        selectAll();
    }
}

void DateField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_selectOnClick = false;
    if (leavesTheField(event->reason()))
        completeYear();
    if (m_checking || !leavesTheField(event->reason()) || hasDate())
        return;
    QScopedValueRollback<bool> checking(m_checking, true);
    // Back first, so the message returns the keyboard here and not to where it was going.
    setFocus(Qt::OtherFocusReason);
    complain();
}

void DateField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int side = height() - 4;
    m_dropDown->setGeometry(width() - side - 2, 2, side, side);
    setTextMargins(0, 0, side, 0);
}

} // namespace ui
