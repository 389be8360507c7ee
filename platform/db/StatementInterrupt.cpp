/*
 * Takes the native connection out of the Qt driver on construction, so that interrupt() needs only
 * pointers made ready beforehand. Without a valid native handle both stay null and interrupt()
 * does nothing.
 */
#include "StatementInterrupt.h"

#include "Handle.h"

#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace db {

StatementInterrupt::StatementInterrupt(const Handle &handle)
{
    const QVariant native = handle.connection().driver()->handle();
    if (!native.isValid() || !native.data())
        return;
    // The variant holds the connection pointer itself, so its data is a pointer to that pointer.
    if (handle.dialect() == Dialect::Sqlite)
        m_sqlite = *static_cast<sqlite3 *const *>(native.constData());
    else if (PGconn *connection = *static_cast<PGconn *const *>(native.constData()))
        m_cancel = PQgetCancel(connection);
}

StatementInterrupt::~StatementInterrupt()
{
    if (m_cancel)
        PQfreeCancel(m_cancel);
}

void StatementInterrupt::interrupt() const noexcept
{
    if (m_sqlite)
        sqlite3_interrupt(m_sqlite);
    if (m_cancel) {
        char error[256];
        PQcancel(m_cancel, error, int(sizeof error));
    }
}

} // namespace db
