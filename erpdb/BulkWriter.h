#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace erpdb {

class ErpConnection;

// Buffers rows per table and writes them as multi-row INSERTs: one statement per few
// hundred rows keeps a million-line load to minutes on both backends. Values are SQL
// literals already (numbers, quoted texts, NULL), built by the generator from its own data.
class BulkWriter {
public:
    explicit BulkWriter(ErpConnection &connection, int rowsPerStatement = 500);
    ~BulkWriter();

    void declare(const QString &table, const QStringList &columns);
    void add(const QString &table, const QStringList &literals);
    void flush();

    qint64 rowCount(const QString &table) const { return m_counts.value(table); }

    static QString text(const QString &value);
    static QString money(qint64 hundredths);
    static QString decimal(qint64 units, int decimals);

private:
    struct Table {
        QString head;
        QStringList rows;
    };
    void flush(Table &table);

    ErpConnection &m_connection;
    int m_rowsPerStatement;
    QMap<QString, Table> m_tables;
    QMap<QString, qint64> m_counts;
};

} // namespace erpdb
