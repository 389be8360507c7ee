#pragma once

#include "DataPipeline.h"

#include <QVector>

namespace report {

// Rows held in memory: fixtures of tests and the benchmark's generated data.
class MemoryPipeline final : public DataPipeline {
public:
    MemoryPipeline() = default;
    explicit MemoryPipeline(QStringList fields) : m_fields(std::move(fields)) {}

    void setFields(const QStringList &fields);
    void setRows(QVector<QVector<QVariant>> rows);
    void addRow(QVector<QVariant> row); // in field order; short rows are padded with nulls
    void clear()
    {
        m_rows.clear();
        m_row = 0;
    }
    int rowCount() const { return int(m_rows.size()); }

    QStringList fieldNames() const override { return m_fields; }
    void first() override { m_row = 0; }
    void next() override;
    bool eof() const override { return m_row >= m_rows.size(); }
    QVariant value(const QString &field) const override;
    QVariant value(int fieldIndex) const override;

private:
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;
    qsizetype m_row = 0;
};

} // namespace report
