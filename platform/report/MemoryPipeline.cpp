/*
 * Walks a row cursor over a table in memory; each row is fitted to the field list on entry, so
 * value only has to check the cursor and the field index.
 */
#include "MemoryPipeline.h"

namespace report {

void MemoryPipeline::setFields(const QStringList &fields)
{
    m_fields = fields;
    // Rows were sized for the old fields, so they go with them.
    m_rows.clear();
    m_row = 0;
}

void MemoryPipeline::setRows(QVector<QVector<QVariant>> rows)
{
    m_rows = std::move(rows);
    for (auto &row : m_rows)
        row.resize(m_fields.size());
    m_row = 0;
}

void MemoryPipeline::addRow(QVector<QVariant> row)
{
    // The cursor stays put, so a pipeline at its end has a current row again.
    row.resize(m_fields.size());
    m_rows.append(std::move(row));
}

void MemoryPipeline::next()
{
    if (m_row < m_rows.size())
        ++m_row;
}

QVariant MemoryPipeline::value(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return value(i);
    }
    return {};
}

QVariant MemoryPipeline::value(int fieldIndex) const
{
    if (eof() || fieldIndex < 0 || fieldIndex >= m_fields.size())
        return {};
    return m_rows[m_row][fieldIndex];
}

} // namespace report
