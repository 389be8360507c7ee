#include "DateField.h"

#include "platform/i18n/Localizer.h"
#include "platform/i18n/ModuleLocale.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

namespace ui {

DateField::DateField(QWidget *parent) : QDateEdit(parent)
{
    setLocale(i18n::ModuleLocale::locale());
    setDisplayFormat(i18n::ModuleLocale::shortDateFormat());
    setCalendarPopup(true);

    auto *calendar = new QCalendarWidget(this);
    calendar->setLocale(locale());
    auto *foot = new QWidget(calendar);
    auto *row = new QHBoxLayout(foot);
    row->setContentsMargins(4, 2, 4, 2);
    m_today = new QPushButton(i18n::Localizer::currentText(QStringLiteral("cxSDatePopupToday"), QStringLiteral("Hoje")),
                              foot);
    m_today->setObjectName(QStringLiteral("Today"));
    row->addStretch(1);
    row->addWidget(m_today);
    row->addStretch(1);
    calendar->layout()->addWidget(foot);
    // As a click on today's day: the field takes the date and the calendar closes.
    connect(m_today, &QPushButton::clicked, calendar, [calendar] {
        const QDate today = QDate::currentDate();
        calendar->setSelectedDate(today);
        emit calendar->activated(today);
    });
    setCalendarWidget(calendar);
}

} // namespace ui
