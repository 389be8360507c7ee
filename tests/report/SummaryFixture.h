/*
 * Turns a list of detail lines into rows for two pipelines: one row per line, repeating the totals
 * of its date and of the whole, and one row per sex. The lines come from a fixed formula, so every
 * run lays out the same numbers. Filling takes two passes, since each row needs totals that are
 * complete only after the last line has been added. Field lists and row builders are matched by
 * position alone, so a column added, moved or removed in one must change in the other at the same
 * place.
 */
#pragma once

// Rows shaped like the results of Q_Relatorio and Q_Sub_Relatorio, typed as SQLite returns
// them (dates as ISO text, whole numbers as integers), for the summary's layout tests.

#include "platform/report/MemoryPipeline.h"

#include <QDate>

namespace fixture {

inline QStringList relatorioFields()
{
    // The 37 names follow the order of the values in relatorioRow: the report's parameters and the
    // line's own figures first, then the _DATA totals of the date, then the _GERAL totals. The
    // averages do not keep one order from block to block, so check each name against its value
    // when editing.
    return QStringList{"P_EMPRESA",
                       "P_DATA_INICIAL",
                       "P_DATA_FINAL",
                       "DATA_EMISSAO",
                       "SEXO",
                       "UNIDADE_COMPRA",
                       "QUANTIDADE",
                       "PESO",
                       "VALOR_TOTAL",
                       "COMISSAO",
                       "MEDIA_PESO",
                       "MEDIA_PRECO",
                       "MEDIA_ARROBA",
                       "FRETE",
                       "PRECO_MEDIO_FRETE",
                       "PRECO_MEDIO_COMISSAO",
                       "TRIM(USER)",
                       "PESO_TOTAL_DATA",
                       "VALOR_TOTAL_DATA",
                       "QUANTIDADE_TOTAL_DATA",
                       "FRETE_TOTAL_DATA",
                       "COMISSAO_TOTAL_DATA",
                       "PRECO_MEDIO_FRETE_DATA",
                       "MEDIA_PRECO_TOTAL_DATA",
                       "PRECO_MEDIO_COMISSAO_DATA",
                       "MEDIA_ARROBA_TOTAL_DATA",
                       "MEDIA_PESO_TOTAL_DATA",
                       "VALOR_TOTAL_GERAL",
                       "QUANTIDADE_GERAL",
                       "PESO_GERAL",
                       "FRETE_GERAL",
                       "COMISSAO_GERAL",
                       "MEDIA_PRECO_GERAL",
                       "PRECO_MEDIO_COMISSAO_GERAL",
                       "MEDIA_ARROBA_GERAL",
                       "MEDIA_PESO_GERAL",
                       "PRECO_MEDIO_FRETE_GERAL"};
}

inline QStringList subRelatorioFields()
{
    // The 22 names follow the values in subRow. The order is not that of relatorioFields: here
    // MEDIA_PRECO comes before MEDIA_PESO, and the grand totals stand between the sums and the
    // averages of the sex.
    return QStringList{"SEXO",
                       "UNIDADE_COMPRA",
                       "QUANTIDADE",
                       "PESO",
                       "VALOR_TOTAL",
                       "COMISSAO",
                       "FRETE",
                       "VALOR_TOTAL_GERAL",
                       "QUANTIDADE_GERAL",
                       "PESO_GERAL",
                       "FRETE_GERAL",
                       "COMISSAO_GERAL",
                       "MEDIA_PRECO",
                       "MEDIA_PESO",
                       "MEDIA_ARROBA",
                       "PRECO_MEDIO_FRETE",
                       "PRECO_MEDIO_COMISSAO",
                       "MEDIA_PRECO_GERAL",
                       "PRECO_MEDIO_COMISSAO_GERAL",
                       "MEDIA_ARROBA_GERAL",
                       "MEDIA_PESO_GERAL",
                       "PRECO_MEDIO_FRETE_GERAL"};
}

// One detail line of Q_Relatorio; per-date and grand totals are passed in as the statement
// would repeat them on every row.
struct Line {
    QString date; // ISO
    QString sexo;
    qint64 quantidade;
    double peso;
    double valor;
    double comissao;
    double frete;
};

// Running sums for one group of lines: a date, a sex or the whole list. Only sums are kept; the
// row builders divide them, so averages are weighted by heads or weight. With 10 heads weighing
// 4800 and 13 weighing 6376.5, the mean is 11176.5 / 23, about 485.93, not the 485.25 halfway
// between 480 and 490.5.
struct Totals {
    qint64 quantidade = 0;
    double peso = 0, valor = 0, comissao = 0, frete = 0;
    void add(const Line &l)
    {
        quantidade += l.quantidade;
        peso += l.peso;
        valor += l.valor;
        comissao += l.comissao;
        frete += l.frete;
    }
    QVariant div(double a, double b) const { return b == 0 ? QVariant() : QVariant(a / b); }
};

// The line, its date and the whole each need a nonzero quantity and weight, since both are used as
// divisors here without a check; a zero would put an infinity or a NaN into the row.
inline QVector<QVariant> relatorioRow(const QString &empresa, const QString &user, const Line &l, const Totals &day,
                                      const Totals &all)
{
    // Rounds to two decimals, halves away from zero. It is applied to the finished result, so a
    // price of 19.856 times 15 gives 297.84, where rounding the price first would give 297.90.
    auto money = [](double v) { return QVariant(std::round(v * 100) / 100); };
    // The period is fixed to March 2023 whatever dates the lines carry. The line's mean weight is
    // rounded, but those of the date and of the whole are left in full, so a layout has to format
    // them itself.
    return QVector<QVariant>{empresa,
                             QString("2023-03-01"),
                             QString("2023-03-31"),
                             l.date,
                             l.sexo,
                             QString("K"),
                             QVariant(l.quantidade),
                             l.peso,
                             money(l.valor),
                             money(l.comissao),
                             money(l.peso / l.quantidade),
                             money(l.valor / l.peso),
                             money(l.valor / l.peso * 15),
                             money(l.frete),
                             money(l.frete / l.quantidade),
                             money(l.comissao / l.quantidade),
                             user,
                             day.peso,
                             money(day.valor),
                             QVariant(day.quantidade),
                             money(day.frete),
                             money(day.comissao),
                             money(day.frete / day.quantidade),
                             money(day.valor / day.peso),
                             money(day.comissao / day.quantidade),
                             money(day.valor / day.peso * 15),
                             day.peso / day.quantidade,
                             money(all.valor),
                             QVariant(all.quantidade),
                             all.peso,
                             money(all.frete),
                             money(all.comissao),
                             money(all.valor / all.peso),
                             money(all.comissao / all.quantidade),
                             money(all.valor / all.peso * 15),
                             all.peso / all.quantidade,
                             money(all.frete / all.quantidade)};
}

inline QVector<QVariant> subRow(const QString &sexo, const Totals &s, const Totals &all)
{
    auto money = [](double v) { return QVariant(std::round(v * 100) / 100); };
    // Both mean weights, of the sex and of the whole, stay unrounded, while money values and the
    // other averages have two decimals.
    return QVector<QVariant>{sexo,
                             QString("K"),
                             QVariant(s.quantidade),
                             s.peso,
                             money(s.valor),
                             money(s.comissao),
                             money(s.frete),
                             money(all.valor),
                             QVariant(all.quantidade),
                             all.peso,
                             money(all.frete),
                             money(all.comissao),
                             money(s.valor / s.peso),
                             s.peso / s.quantidade,
                             money(s.valor / s.peso * 15),
                             money(s.frete / s.quantidade),
                             money(s.comissao / s.quantidade),
                             money(all.valor / all.peso),
                             money(all.comissao / all.quantidade),
                             money(all.valor / all.peso * 15),
                             all.peso / all.quantidade,
                             money(all.frete / all.quantidade)};
}

// Fills both pipelines from detail lines sorted by date and sex.
inline void fill(report::MemoryPipeline &relatorio, report::MemoryPipeline &sub, const QVector<Line> &lines,
                 const QString &empresa = QStringLiteral("1 - FRIGORIFICO MODELO LTDA"),
                 const QString &user = QStringLiteral("NORVA_DEMO"))
{
    relatorio.setFields(relatorioFields());
    sub.setFields(subRelatorioFields());
    Totals all;
    // Indexing a QMap with a new key inserts a Totals of zeros, so the first line of a date or sex
    // needs no special case.
    QMap<QString, Totals> days, sexes;
    for (const Line &l : lines) {
        all.add(l);
        days[l.date].add(l);
        sexes[l.sexo].add(l);
    }
    // Rows keep the order of the lines given; nothing is sorted here, so lines of one date must
    // already stand together for a report that groups by date. An empty list leaves both pipelines
    // with fields and no rows.
    for (const Line &l : lines)
        relatorio.addRow(relatorioRow(empresa, user, l, days[l.date], all));
    // QMap walks its keys in ascending order, so FEMEA comes before MACHO whichever appears first
    // in the lines.
    for (auto it = sexes.begin(); it != sexes.end(); ++it)
        sub.addRow(subRow(it.key(), it.value(), all));
}

// n dates of perDate lines each, alternating FEMEA and MACHO, from 2023-03-01.
inline QVector<Line> lines(int dates, int perDate)
{
    QVector<Line> out;
    const QDate start(2023, 3, 1);
    for (int d = 0; d < dates; ++d) {
        for (int i = 0; i < perDate; ++i) {
            const qint64 heads = 10 + (d * 7 + i * 3) % 40;
            // The weight per head runs from 480 to 522 in steps of 10.5 and starts again every
            // five lines, so mean weights differ between lines.
            const double weight = heads * (480.0 + (i % 5) * 10.5);
            // Values are given in the member order of Line. Price per weight, commission and
            // freight per head are constant, so their averages come out as 19.85, 12.5 and 31 for
            // any group, which makes a wrong column easy to spot. Each date starts again with
            // FEMEA, so one line per date yields no MACHO at all.
            out.append(Line{start.addDays(d).toString(Qt::ISODate), i % 2 == 0 ? "FEMEA" : "MACHO", heads, weight,
                            weight * 19.85, heads * 12.5, heads * 31.0});
        }
    }
    return out;
}

} // namespace fixture
