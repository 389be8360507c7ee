#pragma once

#include "HostOptions.h"

#include <QTextStream>

class ModuleLibrary;

namespace db {
class Handle;
class Query;
}

// Plays the ERP host's part: opens the ERP database, sets the session's working company,
// leaves the hand-off rows, loads the module and drives its entry points in order.
class ModuleLibrary;

class ErpHost {
public:
    ErpHost(const HostOptions &options, QTextStream &log);
    int run(); // exit status: 0 on success

private:
    void runWithDatabase();
    void runCatalog();
    void requireDisplay();
    void showReport(ModuleLibrary &module);
    void prepareSession(db::Handle &handle);
    void setWorkingCompany(db::Query &query, double empresa);
    void writeHandOffRows(db::Query &query, const db::Handle &handle);
    void tryIt(ModuleLibrary &module);

    HostOptions m_options;
    QTextStream &m_log;
    int m_status = 0;
};
