/*
 * Turns a named preset into a first and last date, both included, and gives its untranslated name.
 * The result depends only on the arguments, as the caller supplies today.
 */
#include "PeriodPresets.h"

#include <QtGlobal>

namespace ui {

PeriodPresets::Period PeriodPresets::period(Preset preset, const QDate &today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    switch (preset) {
    case Preset::EsteMes:
        // Going to the next month and one day back finds the last day whatever the month's length:
        // 15 February in a leap year gives 1 to 29 February.
        return {monthStart, monthStart.addMonths(1).addDays(-1)};
    case Preset::MesPassado:
        // addMonths crosses the year: 10 January gives 1 to 31 December of the year before.
        return {monthStart.addMonths(-1), monthStart.addDays(-1)};
    case Preset::Ultimos30Dias:
        return {today.addDays(-29), today};
    case Preset::AnoAteHoje:
        return {QDate(today.year(), 1, 1), today};
    }
    // Reached only by a value outside the enum.
    return {today, today};
}

const char *PeriodPresets::name(Preset preset)
{
    switch (preset) {
    case Preset::EsteMes:
        return QT_TRANSLATE_NOOP("PeriodPresets", "Este mês");
    case Preset::MesPassado:
        return QT_TRANSLATE_NOOP("PeriodPresets", "Mês passado");
    case Preset::Ultimos30Dias:
        return QT_TRANSLATE_NOOP("PeriodPresets", "Últimos 30 dias");
    case Preset::AnoAteHoje:
        return QT_TRANSLATE_NOOP("PeriodPresets", "Ano até hoje");
    }
    return "";
}

} // namespace ui
