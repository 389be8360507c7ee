/*
 * Lays out one button for each entry of PeriodPresets::All and emits chosen with the two dates
 * when one is clicked. m_buttons runs parallel to All, so button and relabel find their way by the
 * same index.
 */
#include "PeriodPresetsRow.h"

#include "platform/i18n/ModuleTranslator.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ui {

namespace {
// Must equal the context marked in PeriodPresets::name, where the texts come from.
constexpr const char *Context = "PeriodPresets";
}

PeriodPresetsRow::PeriodPresetsRow(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (size_t i = 0; i < std::size(PeriodPresets::All); ++i) {
        const PeriodPresets::Preset preset = PeriodPresets::All[i];
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Preset%1").arg(i));
        // Otherwise Enter in a dialog could press a preset and overwrite the dates.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, preset] {
            // The date is read at the click, so a window left open past midnight counts from the
            // new day.
            const PeriodPresets::Period p = PeriodPresets::period(preset, QDate::currentDate());
            emit chosen(p.inicial, p.final_);
        });
        row->addWidget(b);
        m_buttons[i] = b;
    }
    // Only after the loop, since it uses every entry of m_buttons.
    relabel();
}

QPushButton *PeriodPresetsRow::button(PeriodPresets::Preset preset) const
{
    for (size_t i = 0; i < std::size(PeriodPresets::All); ++i) {
        if (PeriodPresets::All[i] == preset)
            return m_buttons[i];
    }
    return nullptr;
}

void PeriodPresetsRow::showEvent(QShowEvent *event)
{
    // Translates again at each showing, in case the language has changed since the last.
    relabel();
    QWidget::showEvent(event);
}

void PeriodPresetsRow::relabel()
{
    for (size_t i = 0; i < std::size(PeriodPresets::All); ++i)
        m_buttons[i]->setText(i18n::ModuleTranslator::translate(Context, PeriodPresets::name(PeriodPresets::All[i])));
}

} // namespace ui
