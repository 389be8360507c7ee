/*
 * Turns lists of SQL literals into INSERT statements and sends them over the connection. declare()
 * sets a table's statement head, add() collects row tuples behind it, and a full buffer is sent at
 * once. Declare a table before adding to it, and call flush() at the end, because the destructor
 * writes nothing.
 */
#include "BulkWriter.h"

#include "ErpConnection.h"

namespace erpdb {

BulkWriter::BulkWriter(ErpConnection &connection, int rowsPerStatement)
    : m_connection(connection), m_rowsPerStatement(rowsPerStatement)
{}

BulkWriter::~BulkWriter() = default;

void BulkWriter::declare(const QString &table, const QStringList &columns)
{
    m_tables[table].head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
}

void BulkWriter::add(const QString &table, const QStringList &literals)
{
    Table &target = m_tables[table];
    target.rows << QLatin1Char('(') + literals.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Counted on buffering, so rowCount() includes rows not yet sent.
    ++m_counts[table];
    if (target.rows.size() >= m_rowsPerStatement)
        flush(target);
}

void BulkWriter::flush()
{
    for (Table &table : m_tables)
        flush(table);
}

void BulkWriter::flush(Table &table)
{
    // A head with no tuples would not be valid SQL.
    if (table.rows.isEmpty())
        return;
    m_connection.exec(table.head + table.rows.join(QStringLiteral(",\n")));
    table.rows.clear();
}

QString BulkWriter::text(const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString BulkWriter::money(qint64 hundredths)
{
    return decimal(hundredths, 2);
}

QString BulkWriter::decimal(qint64 units, int decimals)
{
    const bool negative = units < 0;
    // Padding to decimals + 1 digits keeps a zero before the point: -5 with 2 decimals becomes
    // 005, then 0.05, then -0.05.
    const QString digits = QString::number(negative ? -units : units).rightJustified(decimals + 1, QLatin1Char('0'));
    QString result
        = decimals > 0 ? digits.left(digits.size() - decimals) + QLatin1Char('.') + digits.right(decimals) : digits;
    return negative ? QLatin1Char('-') + result : result;
}

} // namespace erpdb
