#pragma once

#include "tests/report/SummaryFixture.h"

#include "platform/report/DataPipeline.h"

// The summary's rows made as they are read, the way a statement's cursor gives them: a
// report of any length without the benchmark itself holding its rows. Same lines as
// fixture::lines(dates, perDate).
class GeneratedPipeline final : public report::DataPipeline {
public:
    GeneratedPipeline(int dates, int perDate);

    QStringList fieldNames() const override { return m_fields; }
    void first() override;
    void next() override;
    bool eof() const override { return m_row >= qint64(m_dates) * m_perDate; }
    QVariant value(const QString &field) const override;
    QVariant value(int fieldIndex) const override;

    qint64 rowCount() const { return qint64(m_dates) * m_perDate; }
    // The sub-report's rows: one per sex, over every line.
    void fillSub(report::MemoryPipeline &sub) const;

private:
    fixture::Line line(qint64 row) const;
    void makeRow();

    int m_dates;
    int m_perDate;
    QStringList m_fields;
    fixture::Totals m_all;
    QMap<QString, fixture::Totals> m_sexes;
    qint64 m_row = 0;
    fixture::Totals m_day;
    QVector<QVariant> m_current;
};
