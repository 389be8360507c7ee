/*
 * Computes each row from its number, so only the totals and the current row are held. The
 * constructor passes over all rows once, because every row carries the grand total and must find
 * it complete; after that first and next move m_row and makeRow rebuilds the current values.
 */
#include "GeneratedPipeline.h"

GeneratedPipeline::GeneratedPipeline(int dates, int perDate)
    : m_dates(dates), m_perDate(perDate), m_fields(fixture::relatorioFields())
{
    for (qint64 row = 0; row < rowCount(); ++row) {
        const fixture::Line l = line(row);
        m_all.add(l);
        m_sexes[l.sexo].add(l);
    }
    first();
}

// With 40 rows a date, row 85 has d = 2 and i = 5: heads is 10 + (14 + 15) % 40 = 39, weight is 39
// * 480 = 18720, and the odd i makes it MACHO.
fixture::Line GeneratedPipeline::line(qint64 row) const
{
    const int d = int(row / m_perDate);
    const int i = int(row % m_perDate);
    const qint64 heads = 10 + (d * 7 + i * 3) % 40;
    const double weight = heads * (480.0 + (i % 5) * 10.5);
    return fixture::Line{QDate(2023, 3, 1).addDays(d).toString(Qt::ISODate),
                         i % 2 == 0 ? "FEMEA" : "MACHO",
                         heads,
                         weight,
                         weight * 19.85,
                         heads * 12.5,
                         heads * 31.0};
}

void GeneratedPipeline::first()
{
    m_row = 0;
    makeRow();
}

void GeneratedPipeline::next()
{
    if (eof())
        return;
    ++m_row;
    makeRow();
}

void GeneratedPipeline::makeRow()
{
    m_current.clear();
    if (eof())
        return;
    // The day's total is made at the first row of a date and reused for the others, which relies
    // on rows being visited in order.
    if (m_row % m_perDate == 0) {
        m_day = fixture::Totals();
        for (qint64 r = m_row; r < m_row + m_perDate; ++r)
            m_day.add(line(r));
    }
    m_current = fixture::relatorioRow(QStringLiteral("1 - FRIGORIFICO MODELO LTDA"), QStringLiteral("NORVA_DEMO"),
                                      line(m_row), m_day, m_all);
}

QVariant GeneratedPipeline::value(const QString &field) const
{
    return value(int(m_fields.indexOf(field.toUpper())));
}

QVariant GeneratedPipeline::value(int fieldIndex) const
{
    // An unknown name arrives as -1 and, past the end, the row is empty; both give a null
    // QVariant.
    return fieldIndex >= 0 && fieldIndex < m_current.size() ? m_current.at(fieldIndex) : QVariant();
}

void GeneratedPipeline::fillSub(report::MemoryPipeline &sub) const
{
    sub.setFields(fixture::subRelatorioFields());
    for (auto it = m_sexes.begin(); it != m_sexes.end(); ++it)
        sub.addRow(fixture::subRow(it.key(), it.value(), m_all));
}
