/*
 * Runs a statement on the libpq connection inside a Qt database connection, waiting in short
 * slices so that the caller's pump keeps running and can ask for a cancellation. Both ways in,
 * run() and Stream, send the text with its values, wait for a result and turn each cell into a
 * typed QVariant. A connection carries one statement at a time, so each path takes results until
 * libpq returns null before it reports a failure or the end. Stream keeps the connection between
 * calls, and its m_ended flag tells whether results are still owed.
 */
#include "PostgresStatement.h"

#include "DatabaseError.h"
#include "StatementPump.h"

#include <QDate>
#include <QSqlDriver>

#include <libpq-fe.h>
#include <poll.h>

#include <memory>
#include <vector>

namespace db {

namespace {

// Type oids of pg_type, as the driver reads them.
enum Oid : unsigned {
    BoolOid = 16,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
    NumericOid = 1700,
};
// The longest sleep, in milliseconds, between two looks at the pump while the server sends
// nothing.
constexpr int WaitMs = 40;

QByteArray asText(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::Double:
        // 17 significant digits bring any double back unchanged: 0.1 goes out as
        // 0.10000000000000001 and reads back as the same number.
        return QByteArray::number(value.toDouble(), 'g', 17);
    default:
        return value.toString().toUtf8();
    }
}

// Relies on the text result format that send() asks for. A null keeps the type of its column, and
// the values are copied out of the result, so a row outlives it.
QVariant converted(const PGresult *result, int row, int column)
{
    const unsigned type = PQftype(result, column);
    const bool null = PQgetisnull(result, row, column);
    const char *text = PQgetvalue(result, row, column);
    switch (type) {
    case BoolOid:
        return null ? QVariant(QMetaType(QMetaType::Bool)) : QVariant(text[0] == 't');
    case Int8Oid:
        return null ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(QByteArray(text).toLongLong());
    case Int2Oid:
    case Int4Oid:
    case OidOid:
        return null ? QVariant(QMetaType(QMetaType::Int)) : QVariant(QByteArray(text).toInt());
    case Float4Oid:
    case Float8Oid:
    case NumericOid:
        return null ? QVariant(QMetaType(QMetaType::Double)) : QVariant(QByteArray(text).toDouble());
    case DateOid:
        return null ? QVariant(QMetaType(QMetaType::QDate))
                    : QVariant(QDate::fromString(QString::fromLatin1(text), Qt::ISODate));
    default:
        return null ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QString::fromUtf8(text));
    }
}

struct ResultDeleter {
    void operator()(PGresult *r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// Copies the text, so the result may be cleared afterwards. Without a result the connection's own
// last error is used.
QString serverMessage(PGconn *connection, const PGresult *result)
{
    const char *text = result ? PQresultErrorMessage(result) : PQerrorMessage(connection);
    return QString::fromUtf8(text).trimmed();
}

// Only requests the cancellation. The statement still ends through PQgetResult, normally with an
// error result, so the caller must go on taking results.
void cancelOnServer(PGconn *connection)
{
    PGcancel *cancel = PQgetCancel(connection);
    if (!cancel)
        return;
    char error[256];
    PQcancel(cancel, error, int(sizeof error));
    PQfreeCancel(cancel);
}

void waitForResult(PGconn *connection, StatementPump *pump)
{
    // Without a pump PQgetResult itself waits.
    if (!pump)
        return;
    // The request goes out once, although the pump may report the interruption on every turn until
    // the server's answer arrives.
    bool cancelSent = false;
    while (PQisBusy(connection)) {
        pollfd socket{PQsocket(connection), POLLIN, 0};
        ::poll(&socket, 1, WaitMs);
        // Reads what has arrived without blocking, whether poll saw data or timed out; PQisBusy
        // changes only through this call.
        if (!PQconsumeInput(connection))
            return; // the failure comes with the result
        pump->pumpWhenDue();
        if (pump->interrupting() && !cancelSent) {
            cancelOnServer(connection);
            cancelSent = true;
        }
    }
}

PGconn *nativeOf(const QSqlDatabase &connection)
{
    const QVariant native = connection.driver()->handle();
    // The variant holds the PGconn pointer itself, hence the double indirection. The connection
    // stays the driver's and must not be finished here.
    PGconn *pg = native.isValid() && native.data() ? *static_cast<PGconn *const *>(native.constData()) : nullptr;
    if (!pg)
        throw DatabaseError(QStringLiteral("Conexão PostgreSQL indisponível."));
    return pg;
}

// Sends the statement with its values as text.
void send(PGconn *pg, const QString &numbered, const QVariantList &values)
{
    // Owns the bytes that the pointers refer to, so it must live until PQsendQueryParams returns.
    std::vector<QByteArray> texts;
    std::vector<const char *> pointers;
    texts.reserve(size_t(values.size()));
    for (const QVariant &value : values) {
        texts.push_back(value.isNull() ? QByteArray() : asText(value));
        // A null pointer is SQL NULL; a pointer to an empty array would send an empty text
        // instead.
        pointers.push_back(value.isNull() ? nullptr : texts.back().constData());
    }
    const QByteArray sql = numbered.toUtf8();
    if (!PQsendQueryParams(pg, sql.constData(), int(pointers.size()), nullptr, pointers.data(), nullptr, nullptr, 0))
        throw DatabaseError(serverMessage(pg, nullptr));
}

QStringList columnsOf(const PGresult *result)
{
    QStringList columns;
    for (int c = 0; c < PQnfields(result); ++c)
        columns << QString::fromUtf8(PQfname(result, c));
    return columns;
}

} // namespace

PostgresStatement::Result PostgresStatement::run(const QSqlDatabase &connection, const QString &numbered,
                                                 const QVariantList &values, StatementPump &pump)
{
    PGconn *pg = nativeOf(connection);
    send(pg, numbered, values);
    waitForResult(pg, &pump);

    Result out;
    QString failure;
    // Every result is taken, so the connection is free for the next statement.
    while (ResultPtr result{PQgetResult(pg)}) {
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            // The first failure is the one reported, and only after the loop: throwing here would
            // leave results on the connection.
            if (failure.isEmpty())
                failure = serverMessage(pg, result.get());
            continue;
        }
        // Only the first result with columns is kept; a plain command leaves the output empty.
        if (status != PGRES_TUPLES_OK || !out.columns.isEmpty())
            continue;
        const int columns = PQnfields(result.get());
        out.columns = columnsOf(result.get());
        const int rows = PQntuples(result.get());
        out.rows.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            QVector<QVariant> row(columns);
            for (int c = 0; c < columns; ++c)
                row[c] = converted(result.get(), r, c);
            out.rows.append(std::move(row));
        }
    }
    if (!failure.isEmpty())
        throw DatabaseError(failure);
    return out;
}

PostgresStatement::Stream::Stream(const QSqlDatabase &connection, const QString &numbered, const QVariantList &values,
                                  StatementPump &pump)
    : m_connectionName(connection.connectionName()), m_pg(nativeOf(connection))
{
    send(m_pg, numbered, values);
    // libpq accepts single-row mode only between sending the statement and taking its first
    // result.
    if (!PQsetSingleRowMode(m_pg)) {
        finish();
        throw DatabaseError(serverMessage(m_pg, nullptr));
    }
    waitForResult(m_pg, &pump);
    ResultPtr first{PQgetResult(m_pg)};
    const ExecStatusType status = first ? PQresultStatus(first.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
        const QString failure = serverMessage(m_pg, first.get());
        first.reset();
        // The destructor does not run when a constructor throws, so the connection is freed here.
        finish();
        throw DatabaseError(failure);
    }
    m_columns = columnsOf(first.get());
    // In single-row mode each row comes as PGRES_SINGLE_TUPLE, and a closing PGRES_TUPLES_OK
    // without rows marks the end. Getting that one first means an empty result, whose columns are
    // still known.
    if (status == PGRES_TUPLES_OK) // no row
        finish();
    else
        m_pending = first.release();
}

PostgresStatement::Stream::~Stream()
{
    // Does nothing when the first row was already handed over, since PQclear accepts null.
    PQclear(m_pending);
    if (m_ended)
        return;
    // Rows nobody will read: the server stops sending them, and those on the way are dropped.
    cancelOnServer(m_pg);
    finish();
}

void PostgresStatement::Stream::finish()
{
    // Every result is taken, so the connection is free for the next statement.
    while (ResultPtr rest{PQgetResult(m_pg)}) {}
    m_ended = true;
}

bool PostgresStatement::Stream::take(QVector<QVariant> &row)
{
    ResultPtr result{m_pending};
    // Ownership has moved to the local pointer; left set, the member would be cleared a second
    // time by the destructor.
    m_pending = nullptr;
    if (!result) {
        // The pump is looked up anew for each row, because the one given to the constructor may no
        // longer be running.
        waitForResult(m_pg, StatementPump::runningOn(m_connectionName));
        result.reset(PQgetResult(m_pg));
    }
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_SINGLE_TUPLE) {
        row.resize(PQnfields(result.get()));
        for (int c = 0; c < row.size(); ++c)
            row[c] = converted(result.get(), 0, c);
        return true;
    }
    const QString failure = status == PGRES_TUPLES_OK ? QString() : serverMessage(m_pg, result.get());
    result.reset();
    // Drains before throwing, so after an error the stream counts as ended and next() returns
    // false.
    finish();
    if (!failure.isEmpty())
        throw DatabaseError(failure);
    return false;
}

bool PostgresStatement::Stream::next(QVector<QVariant> &row)
{
    // After the end the connection may already serve another statement, whose results take() would
    // steal.
    return !m_ended && take(row);
}

} // namespace db
