/*
 * Opens a Qt SQL connection under a name of its own and runs statements on it, turning failures
 * into DatabaseError. The object keeps only the name and dialect; each call looks the connection
 * up again by name. On SQLite the main database is in memory and the ERP schemas are attached
 * files, so the same schema-qualified table names work on both backends.
 */
#include "ErpConnection.h"

#include "SqlScript.h"
#include "platform/db/Conninfo.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace erpdb {

namespace {

// Names must differ, because Qt replaces an existing connection when one is added under the same
// name.
QString nextConnectionName()
{
    static int counter = 0;
    return QStringLiteral("erpdb-%1").arg(++counter);
}

QString errorText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace

const QStringList &ErpConnection::schemas()
{
    static const QStringList names = {
        QStringLiteral("norva"),     QStringLiteral("norva_fis"), QStringLiteral("norva_pec"),
        QStringLiteral("norva_mat"), QStringLiteral("norva_ven"), QStringLiteral("norva_fin"),
    };
    return names;
}

QString ErpConnection::location(const QString &url)
{
    return db::locationOfUrl(url);
}

ErpConnection::ErpConnection(const QString &url) : m_name(nextConnectionName()), m_dialect(db::dialectOfUrl(url))
{
    const bool sqlite = m_dialect == db::Dialect::Sqlite;
    QSqlDatabase connection
        = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), m_name);
    if (sqlite) {
        // Only a host for the attached files: a table created without a schema prefix would vanish
        // on close.
        connection.setDatabaseName(QStringLiteral(":memory:"));
    } else {
        db::Conninfo::parse(location(url)).configure(connection);
    }
    if (!connection.open()) {
        const QString text
            = db::Conninfo::redact(errorText(connection.lastError()), sqlite ? QString() : location(url));
        // Qt wants no live copy of the connection when its name is removed.
        connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw db::DatabaseError(text);
    }
    if (sqlite) {
        const QDir dir(location(url));
        for (const QString &schema : schemas()) {
            QSqlQuery attach(connection);
            // The path is bound, so quotes in a folder name need no escaping; the schema name
            // comes from the fixed list.
            attach.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + schema);
            attach.addBindValue(dir.absoluteFilePath(schema + QStringLiteral(".db")));
            if (!attach.exec())
                throw db::DatabaseError(errorText(attach.lastError()));
        }
    } else {
        exec(QStringLiteral("SET client_min_messages = warning"));
    }
}

ErpConnection::~ErpConnection()
{
    {
        QSqlDatabase connection = QSqlDatabase::database(m_name, false);
        connection.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ErpConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void ErpConnection::exec(const QString &statement)
{
    QSqlQuery query(database());
    if (!query.exec(statement))
        throw db::DatabaseError(errorText(query.lastError()));
}

void ErpConnection::runScript(const QString &script)
{
    // The first failing statement throws and stops the script; earlier ones stay unless the caller
    // began a transaction.
    for (const QString &statement : SqlScript::statements(script))
        exec(statement);
}

void ErpConnection::runResource(const QString &base)
{
    runScript(db::statementText(QStringLiteral(":/erpdb/sql/") + base, m_dialect));
}

QVariant ErpConnection::scalar(const QString &statement)
{
    QSqlQuery query(database());
    if (!query.exec(statement))
        throw db::DatabaseError(errorText(query.lastError()));
    // No row gives an invalid QVariant, which reads as 0 through toInt().
    return query.next() ? query.value(0) : QVariant();
}

// If an error prevents commit(), closing the connection discards the open transaction.
void ErpConnection::begin()
{
    exec(QStringLiteral("BEGIN"));
}

void ErpConnection::commit()
{
    exec(QStringLiteral("COMMIT"));
}

} // namespace erpdb
