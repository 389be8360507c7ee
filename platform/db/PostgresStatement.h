#pragma once

#include "platform/db/DbExport.h"
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>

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
};

} // namespace db
