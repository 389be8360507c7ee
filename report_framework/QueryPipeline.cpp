#include "QueryPipeline.h"

#include "platform/db/Query.h"

// A closed query reads as an empty one: a report on it prints its empty bands.
QStringList QueryPipeline::fieldNames() const
{
    return m_query.isActive() ? m_query.fieldNames() : QStringList();
}

void QueryPipeline::first()
{
    if (m_query.isActive())
        m_query.first();
}

void QueryPipeline::next()
{
    if (m_query.isActive())
        m_query.next();
}

bool QueryPipeline::eof() const
{
    return !m_query.isActive() || m_query.eof();
}

QVariant QueryPipeline::value(const QString &field) const
{
    if (eof() || !m_query.hasField(field))
        return {};
    return m_query.field(field).value();
}

QVariant QueryPipeline::value(int fieldIndex) const
{
    if (eof() || fieldIndex < 0 || fieldIndex >= m_query.fieldCount())
        return {};
    return m_query.field(fieldIndex).value();
}
