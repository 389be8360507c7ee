#pragma once

#include "platform/report/DataPipeline.h"

namespace db {
class Query;
}

// A report pipeline over a query: the report reads the query's rows as they are; opening,
// binding and closing stay with the query's owner.
class QueryPipeline final : public report::DataPipeline {
public:
    explicit QueryPipeline(db::Query &query) : m_query(query) {}

    QStringList fieldNames() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &field) const override;
    QVariant value(int fieldIndex) const override;

private:
    db::Query &m_query;
};
