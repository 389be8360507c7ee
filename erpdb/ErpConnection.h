#pragma once

#include "platform/db/Dialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace erpdb {

// erpdb's own connection to a reference ERP database, for building and filling it. Unlike
// the module's handles it creates what is missing: on SQLite it attaches (and so creates)
// one file per ERP schema in the folder.
class ErpConnection {
public:
    explicit ErpConnection(const QString &url);
    ~ErpConnection();
    ErpConnection(const ErpConnection &) = delete;
    ErpConnection &operator=(const ErpConnection &) = delete;

    db::Dialect dialect() const { return m_dialect; }
    QSqlDatabase database() const;

    void exec(const QString &statement);
    void runScript(const QString &script);
    // A resource script of this room, e.g. "schema" reads ":/erpdb/sql/schema.<dialect>.sql".
    void runResource(const QString &base);
    QVariant scalar(const QString &statement);

    void begin();
    void commit();

    static const QStringList &schemas();
    // The folder of a sqlite: URL or the conninfo of a postgres: URL.
    static QString location(const QString &url);

private:
    QString m_name;
    db::Dialect m_dialect;
};

} // namespace erpdb
