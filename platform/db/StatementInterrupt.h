#pragma once

#include "platform/db/DbExport.h"

struct sqlite3;
struct pg_cancel;

namespace db {

class Handle;

// Stops whatever statement is running on a handle's connection, from a signal handler (a
// Ctrl+C during a batch export): the statement fails with the database's own
// "interrupted" or "canceling statement" error. Prepared while nothing runs, because what
// PostgreSQL needs for it cannot be made inside a signal handler.
class COMPRAS_DB_EXPORT StatementInterrupt {
public:
    explicit StatementInterrupt(const Handle &handle);
    ~StatementInterrupt();
    StatementInterrupt(const StatementInterrupt &) = delete;
    StatementInterrupt &operator=(const StatementInterrupt &) = delete;

    // Async-signal-safe: sqlite3_interrupt, or PQcancel with the cancel data made beforehand.
    void interrupt() const noexcept;

private:
    sqlite3 *m_sqlite = nullptr;
    pg_cancel *m_cancel = nullptr;
};

} // namespace db
