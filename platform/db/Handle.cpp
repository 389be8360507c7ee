#include "Handle.h"

#include "Conninfo.h"
#include "DatabaseError.h"
#include "Session.h"
#include "SqliteFunctions.h"
#include "platform/files/NativeName.h"
#include "platform/files/ProtectedFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

const QStringList kErpSchemas = {
    QStringLiteral("norva"),     QStringLiteral("norva_fis"), QStringLiteral("norva_pec"),
    QStringLiteral("norva_mat"), QStringLiteral("norva_ven"), QStringLiteral("norva_fin"),
};

QSet<Handle *> &liveHandles()
{
    static QSet<Handle *> handles;
    return handles;
}

QString nextConnectionName()
{
    static int counter = 0;
    return QStringLiteral("erp-handle-%1").arg(++counter);
}

bool isPostgresUri(const QString &url)
{
    return url.startsWith(QStringLiteral("postgresql://")) || url.startsWith(QStringLiteral("postgres://"));
}

void execOrThrow(QSqlQuery &query, const QString &sql)
{
    if (!query.exec(sql))
        throw DatabaseError(query.lastError().databaseText().isEmpty() ? query.lastError().text()
                                                                       : query.lastError().databaseText());
}

QString osUserName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return user.isEmpty() ? QStringLiteral("norva") : user;
}

// The folder's name as the file system holds it, so that a name that is not UTF-8 still
// finds its folder; made absolute so that the files can be named in URIs.
QByteArray nativeFolder(const QString &folder)
{
    QByteArray native = files::encodeName(folder);
    if (!native.startsWith('/'))
        native = QFile::encodeName(QDir::currentPath()) + '/' + native;
    return native;
}

bool isFolder(const QByteArray &native)
{
    struct stat status {};
    return ::stat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// SQLite takes file names as bytes only through URIs ("%E9" is the byte 0xE9); a plain
// bound name would travel as UTF-16 text and lose any byte that is not UTF-8.
// SQLite's default page cache is 2 MB a schema, and eight here. The report's long statements
// read their pages through indexes, mostly once, and the operating system caches the files, so
// 256 KB a schema costs them no time and keeps a ten-year export's peak 10 MB lower. Main's
// size does not bound the sorts below 250 of main's pages (1 MB each, six at once in the
// report's statement); smaller pages for the empty main (2 KB) took 3 MB more off but cost the
// ten-year exports 9 to 13 % more processor time in the extra runs to write and merge.
void limitPageCache(QSqlQuery &query, const QString &schema)
{
    execOrThrow(query, QStringLiteral("PRAGMA %1.cache_size = -256").arg(schema));
}

QString sqliteUri(const QByteArray &nativeFile)
{
    return QStringLiteral("file://") + QString::fromLatin1(nativeFile.toPercentEncoding("/"));
}

void openSqlite(QSqlDatabase &connection, const QString &folder, QList<QByteArray> &databaseFiles)
{
    const QByteArray native = nativeFolder(folder);
    if (!isFolder(native))
        throw DatabaseError(QStringLiteral("A pasta %1 não existe.").arg(folder));
    if (::access((native + "/norva.db").constData(), F_OK) != 0)
        throw DatabaseError(QStringLiteral("A pasta %1 não é um banco de dados do ERP (falta norva.db).").arg(folder));

    connection.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    connection.setDatabaseName(QStringLiteral(":memory:"));
    if (!connection.open())
        throw DatabaseError(connection.lastError().text());

    QSqlQuery query(connection);
    for (const QString &schema : kErpSchemas) {
        const QByteArray file = native + '/' + schema.toLatin1() + ".db";
        if (::access(file.constData(), F_OK) != 0)
            continue;
        query.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + schema);
        query.addBindValue(sqliteUri(file));
        if (!query.exec())
            throw DatabaseError(query.lastError().databaseText());
        databaseFiles.append(file);
        limitPageCache(query, schema);
    }
    limitPageCache(query, QStringLiteral("main"));
    limitPageCache(query, QStringLiteral("temp"));
    execOrThrow(query, QStringLiteral("CREATE TEMP TABLE erp_session (key TEXT PRIMARY KEY, value)"));
    query.finish();

    auto *handle = *static_cast<sqlite3 **>(connection.driver()->handle().data());
    const QByteArray user = osUserName().toUtf8();
    registerArithmetic(handle, user.constData());
    registerServerText(handle);
    registerSessionKey(handle);
    registerErpRoutines(handle);
}

// A database created with the C character type folds only a to z in upper() and lower();
// an ICU collation folds every letter, as the module does on SQLite.
QString icuFoldingCollation(QSqlDatabase &connection)
{
    QSqlQuery query(connection);
    execOrThrow(query, QStringLiteral("SELECT count(*) FROM pg_collation WHERE collname = 'und-x-icu' AND "
                                      "collprovider = 'i'"));
    return query.next() && query.value(0).toInt() > 0 ? QStringLiteral("und-x-icu") : QString();
}

QString openPostgres(QSqlDatabase &connection, const QString &text)
{
    Conninfo conninfo = Conninfo::parse(text);
    if (conninfo.value(QStringLiteral("connect_timeout")).isEmpty())
        conninfo.setValue(QStringLiteral("connect_timeout"), QStringLiteral("10"));
    conninfo.configure(connection);
    if (!connection.open())
        throw DatabaseError(conninfo.redact(connection.lastError().databaseText().isEmpty()
                                                ? connection.lastError().text()
                                                : connection.lastError().databaseText()));
    QSqlQuery query(connection);
    execOrThrow(query, QStringLiteral("SET client_min_messages = warning"));
    return icuFoldingCollation(connection);
}

} // namespace

Dialect dialectOfUrl(const QString &url)
{
    if (url.startsWith(QStringLiteral("sqlite:")))
        return Dialect::Sqlite;
    if (url.startsWith(QStringLiteral("postgres:")) || isPostgresUri(url))
        return Dialect::Postgres;
    // Only the kind is named: the rest of an address we cannot read may hold a password.
    throw DatabaseError(QStringLiteral("Endereço de banco de dados desconhecido: %1 (use sqlite:PASTA, "
                                       "postgres:CONNINFO ou postgresql://...).")
                            .arg(url.contains(QLatin1Char(':')) ? url.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':')
                                                                : QStringLiteral("sem tipo")));
}

QString locationOfUrl(const QString &url)
{
    return isPostgresUri(url) ? url : url.section(QLatin1Char(':'), 1);
}

QString urlWithoutPassword(const QString &url)
{
    if (dialectOfUrl(url) != Dialect::Postgres)
        return url;
    return QStringLiteral("postgres:") + Conninfo::parse(locationOfUrl(url)).withoutPassword().toString();
}

Handle::Handle(const QString &url, Dialect dialect, Session *session, const QString &connectionName)
    : m_url(url), m_dialect(dialect), m_session(session), m_connectionName(connectionName)
{}

Handle *Handle::open(const QString &url, Session *session)
{
    const Dialect dialect = dialectOfUrl(url);
    const QString name = nextConnectionName();
    QList<QByteArray> databaseFiles;
    QString foldingCollation;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(
            dialect == Dialect::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
        try {
            if (!connection.isValid())
                throw DatabaseError(
                    QStringLiteral("O driver de banco de dados para %1 não está instalado.").arg(dialectName(dialect)));
            if (dialect == Dialect::Sqlite)
                openSqlite(connection, locationOfUrl(url), databaseFiles);
            else
                foldingCollation = openPostgres(connection, locationOfUrl(url));
        } catch (...) {
            if (dialect == Dialect::Sqlite && connection.isOpen())
                releaseErpRoutines(*static_cast<sqlite3 **>(connection.driver()->handle().data()));
            connection.close();
            connection = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
    }
    auto *handle = new Handle(url, dialect, session ? session : Session::current(), name);
    handle->m_files = databaseFiles;
    handle->m_foldingCollation = foldingCollation;
    for (const QByteArray &file : databaseFiles)
        files::ProtectedFiles::add(file);
    liveHandles().insert(handle);
    return handle;
}

Handle::~Handle()
{
    liveHandles().remove(this);
    for (const QByteArray &file : std::as_const(m_files))
        files::ProtectedFiles::remove(file);
    {
        QSqlDatabase connection = QSqlDatabase::database(m_connectionName, false);
        if (m_dialect == Dialect::Sqlite && connection.isOpen())
            releaseErpRoutines(*static_cast<sqlite3 **>(connection.driver()->handle().data()));
        connection.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Handle::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QString Handle::userName() const
{
    if (m_dialect == Dialect::Sqlite)
        return osUserName();
    QSqlQuery query(connection());
    if (!query.exec(QStringLiteral("SELECT current_user")) || !query.next())
        throw DatabaseError(query.lastError().databaseText());
    return query.value(0).toString();
}

Handle *Handle::fromOpaque(void *opaque)
{
    auto *candidate = static_cast<Handle *>(opaque);
    return liveHandles().contains(candidate) ? candidate : nullptr;
}

} // namespace db
