#pragma once

#include "platform/db/DbExport.h"
#include "Dialect.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

namespace db {

class Handle;
class Query;
class Session;

// The database component that every query names by alias. It is closed, attached to a
// host's handle (sharing its connection, never closing it), or connected by itself from
// its parameter list, in which case afterConnect runs.
class COMPRAS_DB_EXPORT Database : public QObject {
    Q_OBJECT
public:
    explicit Database(const QString &alias, QObject *parent = nullptr);
    ~Database() override;

    QString alias() const { return m_alias; }

    // Parameter list: NAME=value lines; names compare case-insensitively, first line wins.
    QStringList params() const { return m_params; }
    void setParams(const QStringList &lines); // throws when attached or connected
    QString param(const QString &name) const; // empty when absent
    bool hasParam(const QString &name) const;

    // Adopts the process's current session; refuses a handle of another session with
    // "Database handle owned by a different session".
    void attach(Handle *handle);
    Handle *handle() const { return m_handle; }

    // Connects by itself: parameter "URL" names the database (as for Handle::open).
    void open();

    // Closes every open query on this database, then detaches or disconnects.
    void close();
    void closeDataSets();

    bool isOpen() const;
    Dialect dialect() const;
    QString foldingCollation() const; // Handle::foldingCollation
    QString userName() const;
    QSqlDatabase connection() const; // throws when closed

    // The database of that alias (case-insensitive), or null.
    static Database *find(const QString &alias);

    // Before another statement on the connection: on PostgreSQL an open cursor (but `except`)
    // reads its remaining rows first, as the connection gives one statement's rows at a time.
    void freeConnection(const Query *except = nullptr);

signals:
    void afterConnect(db::Database *database);

private:
    friend class Query;
    void registerOpenQuery(Query *query);
    void unregisterOpenQuery(Query *query);

    QString m_alias;
    QStringList m_params;
    Handle *m_handle = nullptr;    // borrowed: attached to the host's handle
    Handle *m_ownHandle = nullptr; // owned: connected by itself
    QList<Query *> m_openQueries;
};

} // namespace db
