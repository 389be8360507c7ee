/*
 * Joins a month calendar and a centred button row in one popup that reports a single date. The
 * calendar's signals and the today button all lead to pick, which closes the popup and then emits
 * picked. popUpUnder sets the selection, size and place before the popup is shown. Escape, Alt+Up
 * and F4 close it without emitting anything.
 */
#include "DatePopup.h"

#include "platform/i18n/Localizer.h"
#include "platform/i18n/ModuleLocale.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ui {

DatePopup::DatePopup(QWidget *field) : QFrame(field, Qt::Popup)
{
    setObjectName(QStringLiteral("DatePopup"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    m_calendar->setLocale(i18n::ModuleLocale::locale());
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    column->addWidget(m_calendar);

    auto *foot = new QWidget(this);
    m_buttons = new QHBoxLayout(foot);
    m_buttons->setContentsMargins(4, 2, 4, 2);
    // Both stretches must be in the row before the first addButton call, which inserts just ahead
    // of the last item: with only the stretches the count is 2, so the button lands at index 1.
    m_buttons->addStretch(1);
    m_buttons->addStretch(1);
    column->addWidget(foot);

    m_today = addButton(QStringLiteral("Today"),
                        i18n::Localizer::currentText(QStringLiteral("cxSDatePopupToday"), QStringLiteral("Hoje")));
    connect(m_today, &QPushButton::clicked, this, [this] { pick(QDate::currentDate()); });
    connect(m_calendar, &QCalendarWidget::activated, this, &DatePopup::pick);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DatePopup::pick);
}

QPushButton *DatePopup::addButton(const QString &objectName, const QString &text)
{
    auto *button = new QPushButton(text, m_buttons->parentWidget());
    button->setObjectName(objectName);
    // Between the two stretches: the row stays centred as it grows.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

void DatePopup::popUpUnder(QWidget *field, const QDate &current)
{
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    // The placement below uses width() and height(), so the size must be settled before the popup
    // is shown.
    adjustSize();
    QPoint at = field->mapToGlobal(QPoint(0, field->height()));
    if (const QScreen *screen = field->screen()) {
        const QRect room = screen->availableGeometry();
        // Flips above the field when there is no room below: with room.bottom() at 1079, a field
        // ending at 1000 and a popup 200 high, 1200 is past the edge.
        if (at.y() + height() > room.bottom())
            at.setY(field->mapToGlobal(QPoint(0, 0)).y() - height());
        // The inner qMax keeps the upper bound from falling below the lower one, so a popup wider
        // than the screen starts at its left edge.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - width())));
    }
    move(at);
    show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DatePopup::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || (event->key() == Qt::Key_Up && event->modifiers() & Qt::AltModifier)
        || event->key() == Qt::Key_F4) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

void DatePopup::pick(const QDate &date)
{
    // Hidden first, so receivers of picked find the popup already closed.
    hide();
    emit picked(date);
}

} // namespace ui
