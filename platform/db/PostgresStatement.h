#pragma once

#include "platform/db/DbExport.h"
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>

struct pg_conn;
struct pg_result;

namespace db {

class StatementPump;

// One statement on a QPSQL connection through libpq's asynchronous calls, for a caller that
// must keep pumping while the server works (StatementPump) and may cancel it (PQcancel).
// Parameters go as text for the server to type from their context, as the driver's prepared
// statements leave them; values come back converted as the driver converts them (NUMERIC and
// floats as double, integers, DATE as QDate, the rest as text), so the results are the same
// numbers either way.
class COMPRAS_DB_EXPORT PostgresStatement {
public:
    struct Result {
        QStringList columns;
        QList<QVector<QVariant>> rows;
    };

    // `numbered` holds the markers $1, $2, ..., one per value. Throws DatabaseError with the
    // server's message, or after a cancellation with its "canceling statement" message.
    static Result run(const QSqlDatabase &connection, const QString &numbered, const QVariantList &values,
                      StatementPump &pump);

    // The same statement's rows a row at a time as the server sends them (libpq's single-row
    // mode): what is held is one row, however many the statement gives, where run() holds them
    // all twice over (the server's text and the values). The connection is the stream's until
    // its rows end or it is dropped, which cancels what is left of the statement.
    class Stream {
    public:
        // Waits for the first row or the end as run() waits for the result.
        Stream(const QSqlDatabase &connection, const QString &numbered, const QVariantList &values,
               StatementPump &pump);
        ~Stream();
        Stream(const Stream &) = delete;
        Stream &operator=(const Stream &) = delete;

        const QStringList &columns() const { return m_columns; }
        // The next row; false at the end. While the server is still sending, waits with the
        // pump running on the connection then, if any. Throws DatabaseError with the server's
        // message.
        bool next(QVector<QVariant> &row);

    private:
        bool take(QVector<QVariant> &row);
        void finish();

        QString m_connectionName;
        pg_conn *m_pg = nullptr;
        pg_result *m_pending = nullptr; // the first row, not given yet
        QStringList m_columns;
        bool m_ended = false;
    };
};

} // namespace db
