#include "StatementPump.h"

#include "Database.h"
#include "Dialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace db {

namespace {

// Virtual-machine steps between two looks at the clock: a few microseconds of work.
constexpr int StepsBetweenLooks = 1000;
// The work between two turns of the event loop, by the clock: on a machine loaded several
// times over, a turn of the thread's own 20 ms (40 ms before: the drill-down's reading then
// took up to 45 ms of its own in one turn) is stretched by the waits for a processor but
// still leaves the window answering in a tenth of a second.
constexpr qint64 PumpEveryMs = 20;

StatementPump *g_running = nullptr;

} // namespace

StatementPump::StatementPump(const Database *database, Pump pump) : m_pump(std::move(pump))
{
    if (g_running || !database || !database->isOpen())
        return;
    const QSqlDatabase connection = database->connection();
    m_connectionName = connection.connectionName();
    if (database->dialect() == Dialect::Sqlite) {
        const QVariant native = connection.driver()->handle();
        if (!native.isValid() || !native.data())
            return;
        m_sqlite = *static_cast<sqlite3 *const *>(native.constData());
        sqlite3_progress_handler(m_sqlite, StepsBetweenLooks, &StatementPump::onProgress, this);
    }
    m_active = true;
    m_sinceLast.start();
    g_running = this;
}

StatementPump::~StatementPump()
{
    if (!m_active)
        return;
    if (m_sqlite)
        sqlite3_progress_handler(m_sqlite, 0, nullptr, nullptr);
    g_running = nullptr;
}

StatementPump *StatementPump::runningOn(const QString &connectionName)
{
    return g_running && g_running->m_connectionName == connectionName ? g_running : nullptr;
}

void StatementPump::pumpWhenDue()
{
    if (m_pumping || m_sinceLast.elapsed() < PumpEveryMs)
        return;
    m_pumping = true;
    // Nothing may unwind through the database's own frames.
    try {
        m_pump();
    } catch (...) {
        m_cancelled = true;
    }
    m_pumping = false;
    m_sinceLast.start();
}

int StatementPump::onProgress(void *self)
{
    auto *pump = static_cast<StatementPump *>(self);
    pump->pumpWhenDue();
    return pump->interrupting() ? 1 : 0;
}

StatementPump::Uninterruptible::Uninterruptible(StatementPump *pump) : m_pump(pump)
{
    if (m_pump)
        ++m_pump->m_uninterruptible;
}

StatementPump::Uninterruptible::~Uninterruptible()
{
    if (m_pump)
        --m_pump->m_uninterruptible;
}

} // namespace db
