/*
 * Runs a statement with named parameters and presents its rows through a current-row position.
 * Opening checks that each parameter is bound, frees the connection from other readers, and then
 * goes through libpq when rows are wanted on PostgreSQL under a pump, or through QSqlQuery
 * otherwise. The rows are either all placed in m_rows, with m_row moving over them, or streamed,
 * with m_rows holding just the current row and m_row staying at 0. Either way the end is m_row
 * reaching the size of m_rows. While open, the query is registered with its Database, and close()
 * undoes that.
 */
#include "Query.h"

#include "Database.h"
#include "DatabaseError.h"
#include "Dialect.h"
#include "ParameterScanner.h"
#include "PostgresStatement.h"
#include "StatementPump.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace db {

namespace {

// Parameter names ignore case: ":id" and ":ID" share one entry, in line with the comparison in
// paramNames().
QString keyOf(const QString &name)
{
    return name.toUpper();
}

QString messageOf(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// SQLite keeps dates as text, and Qt's driver reports such a column as text: the type the
// statement declares for it (followed through sub-selects by SQLite) tells a date apart.
QMetaType declaredSqliteType(const QSqlQuery &query, int column)
{
    const QVariant handle = query.result()->handle();
    // Other drivers put a different pointer in the handle, so the type name is checked before the
    // cast.
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return {};
    auto *statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    // SQLite gives null for an expression such as COUNT(*), which has no declared type; the
    // invalid type returned then makes the caller fall back on the driver's.
    const char *declared = statement ? sqlite3_column_decltype(statement, column) : nullptr;
    const QByteArray type = QByteArray(declared ? declared : "").trimmed().toUpper();
    if (type == "DATE")
        return QMetaType(QMetaType::QDate);
    if (type == "DATETIME" || type == "TIMESTAMP")
        return QMetaType(QMetaType::QDateTime);
    return {};
}

} // namespace

Query::Query(const QString &databaseAlias) : m_alias(databaseAlias)
{}

Query::~Query()
{
    // Also takes this query off its Database's list, which would otherwise keep a dangling
    // pointer.
    close();
}

void Query::setSql(const QStringList &entries)
{
    close();
    m_sql = entries;
    // Values survive for the names the new text still uses.
    QMap<QString, Param> kept;
    // paramNames() reads m_sql, so the new text must already be in place. Going from ":A, :B" to
    // ":A, :C" keeps the value of A, drops B and enters C as unbound.
    for (const QString &name : paramNames()) {
        const QString key = keyOf(name);
        kept.insert(key, m_params.value(key));
    }
    m_params = kept;
}

void Query::setSql(const QString &text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::setStatement(const QString &resourceBase)
{
    // An unknown alias throws while the argument is evaluated, before the present SQL is touched.
    setSql(statementText(resourceBase, database()->dialect()));
}

QStringList Query::paramNames() const
{
    QStringList names;
    for (const QString &name : scanNamedParameters(sqlText()).occurrences)
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    return names;
}

void Query::setFloat(const QString &name, double value)
{
    m_params[keyOf(name)] = {QVariant(value), true};
}

void Query::setDate(const QString &name, const QDate &value)
{
    // An invalid date is bound as a typed null, so it passes the check for unbound parameters.
    m_params[keyOf(name)] = {value.isValid() ? QVariant(value) : QVariant(QMetaType(QMetaType::QDate)), true};
}

void Query::setText(const QString &name, const QString &value)
{
    m_params[keyOf(name)] = {QVariant(value), true};
}

void Query::setInteger(const QString &name, qint64 value)
{
    m_params[keyOf(name)] = {QVariant(value), true};
}

void Query::setNull(const QString &name)
{
    // A null counts as bound; leaving the parameter unset would make open() and exec() refuse.
    m_params[keyOf(name)] = {QVariant(QMetaType(QMetaType::QString)), true};
}

QVariant Query::paramValue(const QString &name) const
{
    return m_params.value(keyOf(name)).value;
}

Database *Query::database() const
{
    Database *database = Database::find(m_alias);
    if (!database)
        throw DatabaseError(QStringLiteral("Banco de dados '%1' não encontrado.").arg(m_alias));
    return database;
}

void Query::open()
{
    close();
    runAndCollect(true);
}

void Query::exec()
{
    // The first close() drops an earlier result; the last one ends the active state and the
    // registration that runAndCollect() leaves behind.
    close();
    runAndCollect(false);
    close();
}

// False means that preparing or executing failed, with the reason left in the query's lastError().
bool Query::prepareBindAndRun(QSqlQuery &query, const ScannedSql &scanned) const
{
    const bool postgres = database()->dialect() == Dialect::Postgres;
    if (!query.prepare(postgres ? scanned.numbered : scanned.positional))
        return false;
    // One value per marker, in marker order: a name used twice is bound twice.
    for (const QString &name : scanned.occurrences)
        query.addBindValue(m_params.value(keyOf(name)).value);
    return query.exec();
}

void Query::runAndCollect(bool wantRows)
{
    Database *database = this->database();
    // The unbound check comes before freeConnection(), so a refused statement does not disturb the
    // queries already reading from this connection.
    const ScannedSql scanned = scanNamedParameters(sqlText());
    for (const QString &name : scanned.occurrences)
        if (!m_params.value(keyOf(name)).bound)
            throw DatabaseError(QStringLiteral("O parâmetro :%1 não recebeu valor.").arg(name));

    // QPSQL reads a forward-only result row by row and drops what is left of it when another
    // statement runs on the connection, and a stream holds the connection until its end.
    database->freeConnection(this);
    const QSqlDatabase connection = database->connection();
    StatementPump *pump = StatementPump::runningOn(connection.connectionName());
    // Only a running pump needs libpq's asynchronous path; exec() asks for no rows and therefore
    // goes through QSqlQuery below.
    if (wantRows && pump && database->dialect() == Dialect::Postgres) {
        QVariantList values;
        for (const QString &name : scanned.occurrences)
            values << m_params.value(keyOf(name)).value;
        if (m_uniDirectional) {
            // A row at a time: a million rows held as values would take gigabytes.
            m_stream = std::make_unique<PostgresStatement::Stream>(connection, scanned.numbered, values, *pump);
            m_columns = m_stream->columns();
            startStreaming();
        } else {
            PostgresStatement::Result result = PostgresStatement::run(connection, scanned.numbered, values, *pump);
            m_columns = std::move(result.columns);
            m_rows = std::move(result.rows);
            m_cursorEmpty = m_rows.isEmpty();
        }
        m_active = true;
        m_row = 0;
        m_openOn = database;
        database->registerOpenQuery(this);
        return;
    }

    auto cursor = std::make_unique<QSqlQuery>(connection);
    QSqlQuery &query = *cursor;
    query.setForwardOnly(true);
    // Without parameters the text goes as it is: PostgreSQL cannot prepare every statement (SET).
    const bool ran = scanned.occurrences.isEmpty() ? query.exec(scanned.positional) : prepareBindAndRun(query, scanned);
    if (!ran)
        throw DatabaseError(messageOf(query.lastError()));

    if (wantRows && query.isSelect()) {
        // The columns must be known before any row is read: collect() and cursorRow() size their
        // rows by m_columns.
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) {
            m_columns.append(record.fieldName(i));
            const QMetaType declared = declaredSqliteType(query, i);
            m_types.append(declared.isValid() ? declared : record.field(i).metaType());
        }
        if (m_uniDirectional) {
            m_cursor = std::move(cursor);
            startStreaming();
        } else {
            collect(query);
        }
    }
    m_active = true;
    m_row = 0;
    m_openOn = database;
    database->registerOpenQuery(this);
}

// Fetches the first row at once, so eof() and the fields are right straight after opening.
// m_cursorEmpty is settled here and stays, because m_rows is empty again once the rows have run
// out.
void Query::startStreaming()
{
    m_cursorEnded = false;
    m_streaming = true;
    m_given = 0;
    fetch();
    m_cursorEmpty = m_rows.isEmpty();
}

void Query::collect(QSqlQuery &query)
{
    const int columns = int(m_columns.size());
    while (query.next()) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = query.value(i);
        m_rows.append(std::move(row));
    }
    // A failing function in a row surfaces only here, after the loop stops early.
    if (query.lastError().isValid()) {
        // A result that broke off is discarded whole, so no partial set of rows can pass for a
        // complete one.
        m_columns.clear();
        m_types.clear();
        m_rows.clear();
        throw DatabaseError(messageOf(query.lastError()));
    }
}

QVector<QVariant> Query::cursorRow() const
{
    QVector<QVariant> row(m_columns.size());
    for (int i = 0; i < row.size(); ++i)
        row[i] = m_cursor->value(i);
    return row;
}

// Leaves in m_rows either the next row or nothing, which is the end. With two rows, opening gives
// the first, one next() the second, and another next() empties m_rows and sets m_cursorEnded. Rows
// read ahead come first, as they precede whatever the source could still give.
void Query::fetch()
{
    m_rows.clear();
    if (!m_ahead.empty()) {
        m_rows.append(std::move(m_ahead.front()));
        m_ahead.pop_front();
        ++m_given;
        return;
    }
    if (m_cursor && m_cursor->next()) {
        m_rows.append(cursorRow());
        ++m_given;
        return;
    }
    if (m_stream) {
        QVector<QVariant> row;
        bool more = false;
        try {
            more = m_stream->next(row);
        } catch (...) {
            m_stream.reset();
            // The end is recorded before the error goes on, so a later next() does not read again.
            m_cursorEnded = true;
            throw;
        }
        if (more) {
            m_rows.append(std::move(row));
            ++m_given;
            return;
        }
        m_stream.reset();
    }
    // The message is taken before the cursor that holds it is destroyed. After a read-ahead there
    // is no cursor, and the error kept from that time is raised here, behind the last good row.
    const QString error = m_cursor && m_cursor->lastError().isValid() ? messageOf(m_cursor->lastError()) : m_aheadError;
    m_cursor.reset();
    m_aheadError.clear();
    m_cursorEnded = true;
    if (!error.isEmpty())
        throw DatabaseError(error);
}

// Moves the remaining rows into memory and lets go of the connection. The current row in m_rows is
// untouched and m_cursorEnded stays false, so next() carries on from m_ahead. An error is stored
// instead of thrown, because it would otherwise hit the statement that needs the connection and
// not the reader of these rows.
void Query::readAhead()
{
    if (m_stream) {
        QVector<QVariant> row;
        try {
            while (m_stream->next(row))
                m_ahead.push_back(row);
        } catch (const DatabaseError &e) {
            m_aheadError = QString::fromUtf8(e.what());
        }
        m_stream.reset();
    }
    if (!m_cursor)
        return;
    while (m_cursor->next())
        m_ahead.push_back(cursorRow());
    if (m_cursor->lastError().isValid())
        m_aheadError = messageOf(m_cursor->lastError());
    m_cursor.reset();
}

// May be called repeatedly, and on a query that was never opened. The SQL, the parameter values
// and the unidirectional setting are kept, so the query can be opened again as it is.
void Query::close()
{
    m_cursor.reset();
    m_stream.reset();
    m_ahead.clear();
    m_aheadError.clear();
    m_streaming = false;
    m_cursorEnded = false;
    m_cursorEmpty = true;
    if (m_openOn)
        m_openOn->unregisterOpenQuery(this);
    m_openOn = nullptr;
    m_active = false;
    m_columns.clear();
    m_types.clear();
    m_rows.clear();
    m_row = 0;
}

void Query::first()
{
    m_row = 0;
    // A cursor past its first row cannot go back: the statement runs again.
    if (m_streaming && (m_cursorEnded || m_given > 1)) {
        close();
        runAndCollect(true);
    }
}

void Query::next()
{
    if (m_streaming) {
        if (!m_cursorEnded)
            fetch();
        return;
    }
    // Stops one past the last row: with three rows m_row goes 0, 1, 2, 3, and at 3 eof() is true.
    if (m_row < m_rows.size())
        ++m_row;
}

bool Query::isEmpty() const
{
    return m_uniDirectional ? m_cursorEmpty : m_rows.isEmpty();
}

int Query::recordCount() const
{
    if (m_uniDirectional)
        throw DatabaseError(QStringLiteral("Consulta unidirecional não tem contagem de registros."));
    return int(m_rows.size());
}

bool Query::eof() const
{
    // Holds for a closed query too, where both sides are 0.
    return m_row >= m_rows.size();
}

// When two columns share a name, the first one wins; -1 means there is none.
int Query::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Query::hasField(const QString &name) const
{
    return columnIndex(name) >= 0;
}

Field Query::field(int index) const
{
    if (!m_active || index < 0 || index >= m_columns.size())
        throw DatabaseError(QStringLiteral("Campo de índice %1 inexistente.").arg(index));
    // Past the last row the field exists with an invalid value; only a closed query or a wrong
    // index throws.
    const QVariant value = m_row < m_rows.size() ? m_rows.at(m_row).at(index) : QVariant();
    return Field(m_columns.at(index), value);
}

QVariant Query::cell(int row, int column) const
{
    if (m_uniDirectional)
        throw DatabaseError(QStringLiteral("Consulta unidirecional não tem acesso a linhas por posição."));
    // Unlike field(), a position outside the result gives an invalid value instead of an error.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return QVariant();
    return m_rows.at(row).at(column);
}

QMetaType Query::fieldType(int column) const
{
    return column >= 0 && column < m_types.size() ? m_types.at(column) : QMetaType();
}

Field Query::field(const QString &name) const
{
    const int index = columnIndex(name);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return field(index);
}

} // namespace db
