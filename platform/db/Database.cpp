/*
 * Keeps a process-wide list of databases by alias and serves each one's queries through a single
 * handle, either attached by a host or opened from the parameters. At most one of the two is set:
 * attach() closes whatever is open first, and open() returns early when something is. Parameters
 * can change only while closed. The dialect, user and connection accessors go through
 * activeHandle(), which throws when neither handle exists. Open queries are listed here so that
 * close() can shut them before the handle goes.
 */
#include "Database.h"

#include "Conninfo.h"
#include "DatabaseError.h"
#include "Handle.h"
#include "Query.h"
#include "Session.h"

namespace db {

namespace {

QList<Database *> &registry()
{
    static QList<Database *> databases;
    return databases;
}

QString nameOf(const QString &line)
{
    // Only the name is trimmed; param() returns the value as written. " Server Name = x=1" gives
    // the name "Server Name" and the value " x=1".
    return line.section(QLatin1Char('='), 0, 0).trimmed();
}

} // namespace

Database::Database(const QString &alias, QObject *parent) : QObject(parent), m_alias(alias)
{
    registry().append(this);
}

Database::~Database()
{
    close();
    registry().removeAll(this);
}

void Database::setParams(const QStringList &lines)
{
    if (isOpen())
        throw DatabaseError(QStringLiteral("Os parâmetros de um banco de dados aberto não podem ser alterados."));
    m_params = lines;
}

bool Database::hasParam(const QString &name) const
{
    for (const QString &line : m_params)
        if (line.contains(QLatin1Char('=')) && nameOf(line).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString Database::param(const QString &name) const
{
    for (const QString &line : m_params)
        if (line.contains(QLatin1Char('=')) && nameOf(line).compare(name, Qt::CaseInsensitive) == 0)
            return line.section(QLatin1Char('='), 1);
    return {};
}

void Database::attach(Handle *handle)
{
    if (!handle)
        throw DatabaseError(QStringLiteral("Handle de banco de dados inválido."));
    // Both checks come before close(), so a refused handle leaves the present connection as it
    // was.
    if (handle->session() != Session::current())
        throw DatabaseError(QStringLiteral("Database handle owned by a different session"));
    close();
    m_handle = handle;
}

void Database::open()
{
    if (isOpen())
        return;
    QString url = param(QStringLiteral("SERVER NAME"));
    // A PASSWORD line, even with an empty value, replaces the address's own password. The prefix
    // test comes first because dialectOfUrl() throws on unknown kinds.
    if (url.startsWith(QStringLiteral("postgres")) && dialectOfUrl(url) == Dialect::Postgres
        && hasParam(QStringLiteral("PASSWORD"))) {
        Conninfo conninfo = Conninfo::parse(locationOfUrl(url));
        conninfo.setValue(QStringLiteral("password"), param(QStringLiteral("PASSWORD")));
        url = QStringLiteral("postgres:") + conninfo.toString();
    }
    m_ownHandle = Handle::open(url);
    try {
        emit afterConnect(this);
    } catch (...) {
        // A failing afterConnect handler leaves the database closed, and the caller still gets the
        // handler's exception.
        close();
        throw;
    }
}

void Database::closeDataSets()
{
    // Closing unregisters, so work on a copy.
    const QList<Query *> open = m_openQueries;
    for (Query *query : open)
        query->close();
}

void Database::close()
{
    // Queries must close while their handle still exists.
    closeDataSets();
    m_handle = nullptr; // borrowed: forget it, never close it
    delete m_ownHandle;
    m_ownHandle = nullptr;
}

bool Database::isOpen() const
{
    return m_handle || m_ownHandle;
}

static Handle *activeHandle(const Database *database, Handle *attached, Handle *own)
{
    if (attached)
        return attached;
    if (own)
        return own;
    throw DatabaseError(QStringLiteral("O banco de dados %1 não está conectado.").arg(database->alias()));
}

Dialect Database::dialect() const
{
    return activeHandle(this, m_handle, m_ownHandle)->dialect();
}

QString Database::foldingCollation() const
{
    return activeHandle(this, m_handle, m_ownHandle)->foldingCollation();
}

QString Database::userName() const
{
    return activeHandle(this, m_handle, m_ownHandle)->userName();
}

QSqlDatabase Database::connection() const
{
    return activeHandle(this, m_handle, m_ownHandle)->connection();
}

Database *Database::find(const QString &alias)
{
    // With duplicate aliases the database created first is found.
    for (Database *database : registry())
        if (database->m_alias.compare(alias, Qt::CaseInsensitive) == 0)
            return database;
    return nullptr;
}

void Database::freeConnection(const Query *except)
{
    // dialect() throws when closed, so this call needs an open database.
    if (dialect() != Dialect::Postgres)
        return;
    for (Query *open : m_openQueries) {
        if (open != except)
            open->readAhead();
    }
}

void Database::registerOpenQuery(Query *query)
{
    if (!m_openQueries.contains(query))
        m_openQueries.append(query);
}

void Database::unregisterOpenQuery(Query *query)
{
    m_openQueries.removeAll(query);
}

} // namespace db
