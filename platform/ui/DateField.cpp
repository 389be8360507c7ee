#include "DateField.h"

#include "PeriodPresetsRow.h"

#include "platform/i18n/Localizer.h"
#include "platform/i18n/ModuleLocale.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

namespace ui {

namespace {

// The calendar sizes itself without its layout; the rows below the month grid add to it.
class CalendarWithFoot : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;
    QVector<QWidget *> extra; // rows below the month grid
    QSize sizeHint() const override { return withFoot(QCalendarWidget::sizeHint()); }
    QSize minimumSizeHint() const override { return withFoot(QCalendarWidget::minimumSizeHint()); }

private:
    QSize withFoot(QSize size) const
    {
        for (const QWidget *w : extra) {
            size.rheight() += w->sizeHint().height();
            size.setWidth(std::max(size.width(), w->sizeHint().width()));
        }
        return size;
    }
};

} // namespace

DateField::DateField(QWidget *parent) : QDateEdit(parent)
{
    setLocale(i18n::ModuleLocale::locale());
    setDisplayFormat(i18n::ModuleLocale::shortDateFormat());
    setCalendarPopup(true);

    auto *calendar = new CalendarWithFoot(this);
    calendar->setLocale(locale());
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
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
    m_presets = new PeriodPresetsRow(calendar);
    calendar->layout()->addWidget(m_presets);
    connect(m_presets, &PeriodPresetsRow::chosen, this, [this, calendar](const QDate &inicial, const QDate &final_) {
        calendar->window()->hide();
        emit periodChosen(inicial, final_);
    });
    calendar->extra = {foot, m_presets};
    // As a click on today's day: the field takes the date and the calendar closes.
    connect(m_today, &QPushButton::clicked, calendar, [calendar] {
        const QDate today = QDate::currentDate();
        calendar->setSelectedDate(today);
        emit calendar->activated(today);
    });
    setCalendarWidget(calendar);
}

} // namespace ui
