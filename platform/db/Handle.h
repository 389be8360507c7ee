#pragma once

#include "platform/db/DbExport.h"
#include "Dialect.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace db {

class Session;

// One open connection to the ERP database, owned by whoever opened it (the host). Its
// address is what the host passes to the module as the opaque database handle.
//
// URLs:  sqlite:DIR         one SQLite file per ERP schema in DIR, attached by schema name
//        postgres:CONNINFO  a libpq conninfo ("host=/tmp/x port=5432 dbname=erp user=u"), key/value
//                           or URI form ("postgres:postgresql://u@h/erp")
//        postgresql://...   a libpq URI as it stands (also postgres://...)
class COMPRAS_DB_EXPORT Handle {
public:
    // Opens the database; throws DatabaseError with a readable text when it cannot.
    static Handle *open(const QString &url, Session *session = nullptr);
    ~Handle(); // closes the connection

    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    Session *session() const { return m_session; }
    Dialect dialect() const { return m_dialect; }
    QString url() const { return m_url; }
    QString connectionName() const { return m_connectionName; }
    // A copy that shares the connection; drop it when done, never close it.
    QSqlDatabase connection() const;

    // The database user of this connection (the SQLite side has none: the OS login name).
    QString userName() const;

    // The collation whose upper() and lower() change every letter, whatever the database's
    // character type: "und-x-icu" on a PostgreSQL server built with ICU, empty otherwise
    // (SQLite's upper() and lower() are the module's own and already do).
    QString foldingCollation() const { return m_foldingCollation; }

    // Turns the opaque value that crossed the C ABI back into a handle, or null when it
    // is not one that this process opened and still holds open.
    static Handle *fromOpaque(void *opaque);

private:
    Handle(const QString &url, Dialect dialect, Session *session, const QString &connectionName);

    QString m_url;
    Dialect m_dialect;
    Session *m_session;
    QString m_connectionName;
    QString m_foldingCollation;
    QList<QByteArray> m_files; // SQLite: the attached schema files, which no output may replace
};

// Parses the URL kind; throws DatabaseError on an unknown kind.
COMPRAS_DB_EXPORT Dialect dialectOfUrl(const QString &url);
// The folder of a sqlite: URL, the conninfo of a PostgreSQL one.
COMPRAS_DB_EXPORT QString locationOfUrl(const QString &url);
// The URL as it may be shown or stored: a PostgreSQL conninfo is rebuilt without its password.
COMPRAS_DB_EXPORT QString urlWithoutPassword(const QString &url);

} // namespace db
