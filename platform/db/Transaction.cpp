/*
 * Runs a driver-level transaction on a database found by its alias, with m_open telling the
 * destructor whether there is still something to roll back.
 */
#include "Transaction.h"

#include "Database.h"
#include "DatabaseError.h"

#include <QSqlError>

namespace db {

namespace {
QString textOf(const QSqlError &error)
{
    // Prefers the database's own message and falls back to Qt's combined text when there is none.
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}
} // namespace

Transaction::Transaction(const QString &databaseAlias) : m_database(Database::find(databaseAlias))
{
    if (!m_database)
        throw DatabaseError(QStringLiteral("Banco de dados '%1' não encontrado.").arg(databaseAlias));
    // BEGIN goes by the driver, past Query: a cursor still reading would refuse it.
    m_database->freeConnection();
    QSqlDatabase connection = m_database->connection();
    if (!connection.transaction())
        throw DatabaseError(textOf(connection.lastError()));
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open && m_database->isOpen())
        m_database->connection().rollback();
}

void Transaction::commit()
{
    QSqlDatabase connection = m_database->connection();
    // When the commit fails, m_open stays true, so the destructor still rolls back.
    if (!connection.commit())
        throw DatabaseError(textOf(connection.lastError()));
    m_open = false;
}

} // namespace db
