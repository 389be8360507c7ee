#pragma once

#include "platform/db/DbExport.h"
#include <QElapsedTimer>
#include <QString>

#include <functional>

struct sqlite3;

namespace db {

class Database;

// Keeps the caller's thread answering while a long statement runs on a database: every few
// tens of milliseconds the statement hands the thread to the pump (which lets the event loop
// run), and cancel(), called from inside the pump, makes the statement fail at once. One
// pump per process at a time; a second one while the first lives stays inactive.
//
// SQLite calls back from inside the statement (its progress handler). PostgreSQL's driver
// would wait for the server inside one blocking call, so while a pump is active Query runs
// its statements on PostgreSQL through libpq's asynchronous calls (PostgresStatement).
class COMPRAS_DB_EXPORT StatementPump {
public:
    using Pump = std::function<void()>;

    // Inactive without a database (null) or on one that is not open.
    StatementPump(const Database *database, Pump pump);
    ~StatementPump();
    StatementPump(const StatementPump &) = delete;
    StatementPump &operator=(const StatementPump &) = delete;

    bool active() const { return m_active; }
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    // Whether a statement running now is to fail: cancelled, and not inside a stretch whose
    // statement must survive a cancellation (see Uninterruptible).
    bool interrupting() const { return m_cancelled && m_uninterruptible == 0; }

    // While one lives, a cancellation no longer makes the running statement fail: the caller
    // stops between two of its own steps instead. For a cursor someone else reads on after
    // the cancelled work, such as the preview's pages laid out ahead of an export.
    class Uninterruptible {
    public:
        explicit Uninterruptible(StatementPump *pump);
        ~Uninterruptible();
        Uninterruptible(const Uninterruptible &) = delete;
        Uninterruptible &operator=(const Uninterruptible &) = delete;

    private:
        StatementPump *m_pump;
    };

    // The active pump for statements on that connection, or null.
    static StatementPump *runningOn(const QString &connectionName);
    // Runs the pump when its interval has passed; never throws.
    void pumpWhenDue();

private:
    static int onProgress(void *self);

    bool m_active = false;
    QString m_connectionName;
    sqlite3 *m_sqlite = nullptr;
    Pump m_pump;
    QElapsedTimer m_sinceLast;
    bool m_cancelled = false;
    bool m_pumping = false;
    int m_uninterruptible = 0;
};

} // namespace db
