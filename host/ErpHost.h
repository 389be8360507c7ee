#pragma once

#include "HostOptions.h"

#include <QTextStream>

#include <memory>

class ModuleLibrary;

namespace db {
class Handle;
class Query;
} // namespace db

// Plays the ERP host's part: opens the ERP database, sets the session's working company,
// leaves the hand-off rows, loads the module and drives its entry points in order.
class ModuleLibrary;

class ErpHost {
public:
    ErpHost(const HostOptions &options, QTextStream &log);
    int run(); // exit status: 0 on success
    // The session as the module expects to find it: working company and hand-off rows.
    void prepareSession(db::Handle &handle);

private:
    void runWithDatabase();
    std::unique_ptr<db::Handle> openDatabase() const;
    void runCatalog();
    void requireDisplay();
    void showReport(ModuleLibrary &module);
    void setWorkingCompany(db::Query &query, double empresa);
    void writeHandOffRows(db::Query &query, const db::Handle &handle);
    void tryIt(ModuleLibrary &module);
    void runBatchExport(ModuleLibrary &module, const db::Handle &handle, const QString &de, const QString &ate);

    HostOptions m_options;
    QTextStream &m_log;
    int m_status = 0;
};
