#pragma once

#include "DemoDataGenerator.h"

#include <QMap>
#include <QString>
#include <functional>

namespace erpdb {

struct BuildOptions {
    bool demo = false; // catalogue and generated activity
    DemoOptions data;
};

// Creates the reference ERP database at a URL: schemas, tables, routines and indexes, and
// with `demo` the catalogue and generated activity. On SQLite the folder must be new or
// empty; on PostgreSQL the database must exist and hold no objects. Anything else is
// refused before a single object is created. Throws db::DatabaseError.
class ErpDatabaseBuilder {
public:
    using Progress = std::function<void(const QString &)>;

    static void create(const QString &url, const BuildOptions &options, const Progress &progress = {});

    // Rows per generated table of the last create in this process (for the tool's summary).
    static QMap<QString, qint64> lastCounts();

private:
    static void refuseUnlessEmpty(const QString &url);
    static void ensureRole(const QString &url);
};

} // namespace erpdb
