#pragma once

#include <QDate>
#include <QString>

namespace ui {

// Periods a user asks for by name instead of typing two dates, counted from a given today.
class PeriodPresets {
public:
    enum class Preset { EsteMes, MesPassado, Ultimos30Dias, AnoAteHoje };
    static constexpr Preset All[] = {Preset::EsteMes, Preset::MesPassado, Preset::Ultimos30Dias, Preset::AnoAteHoje};

    struct Period {
        QDate inicial;
        QDate final_;
    };

    // "Este mês": the calendar month of today, first to last day; "Mês passado": the month
    // before; "Últimos 30 dias": today and the 29 days before; "Ano até hoje": 1 January to today.
    static Period period(Preset preset, const QDate &today);
    // The Portuguese name, the source text of its translations.
    static const char *name(Preset preset);
};

} // namespace ui
