/*
 * Creates a database for one test, has ErpDatabaseBuilder fill it, and removes it at the end.
 * create picks the URL by backend and opens m_fixture, the connection behind exec, execFile and
 * scalar; handle opens a second one for the code under test. A DatabaseError during construction
 * is kept in m_error instead of leaving the constructor, so a test asks isValid first.
 */
#include "TestErp.h"

#include "erpdb/ErpConnection.h"
#include "erpdb/ErpDatabaseBuilder.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QFile>
#include <QUuid>

namespace testsupport {

namespace {
const QLatin1String kPostgresCtypeC("postgres-ctype-c");
}

TestErp::TestErp(const QString &backend) : TestErp(backend, Options{})
{}

TestErp::TestErp(const QString &backend, const Options &options) : m_backend(backend)
{
    try {
        create(options);
    } catch (const db::DatabaseError &error) {
        m_error = error.text();
    }
}

TestErp::~TestErp()
{
    // Both connections are closed before the database they use is dropped.
    m_handle.reset();
    m_fixture.reset();
    // The name is set before CREATE DATABASE runs, so a construction that failed after that point
    // still has its database dropped. It stays empty on sqlite.
    if (!m_serverName.isEmpty()) {
        try {
            dropServerDatabase();
        } catch (const db::DatabaseError &error) {
            // An exception leaving a destructor would end the program, so a failed drop is only
            // logged.
            qWarning("TestErp: could not drop %s: %s", qPrintable(m_serverName), qPrintable(error.text()));
        }
    }
}

// Leaves the query at its end, so a caller that wants a row afterwards must move it again.
int TestErp::rowCount(db::Query &query)
{
    int rows = 0;
    for (query.first(); !query.eof(); query.next())
        ++rows;
    return rows;
}

QStringList TestErp::backends()
{
    // postgres-ctype-c is not listed, so a test that needs it must name it.
    return {QStringLiteral("sqlite"), QStringLiteral("postgres")};
}

db::Dialect TestErp::dialect() const
{
    // The prefix also matches postgres-ctype-c. Any other name, even an unknown one, gives Sqlite.
    return m_backend.startsWith(QLatin1String("postgres")) ? db::Dialect::Postgres : db::Dialect::Sqlite;
}

void TestErp::create(const Options &options)
{
    if (m_backend == QLatin1String("sqlite")) {
        if (!m_dir.isValid())
            throw db::DatabaseError(QStringLiteral("no temporary folder for the test database"));
        m_url = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("erp"));
    } else if (m_backend == QLatin1String("postgres") || m_backend == kPostgresCtypeC) {
        m_server = qEnvironmentVariable("COMPRAS_PG");
        if (m_server.isEmpty())
            throw db::DatabaseError(QStringLiteral("COMPRAS_PG is not set: PostgreSQL tests need the server that "
                                                   "./test starts (or scripts/pg-cluster)"));
        // The process id keeps parallel test programs apart, and the 12 hex digits keep apart
        // several databases within one program.
        m_serverName = QStringLiteral("erp_test_%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        {
            // A database is created from a session on another one, here postgres. PostgreSQL
            // accepts a differing encoding or locale only with template0, and the braces close
            // this session before the build starts.
            erpdb::ErpConnection admin(QStringLiteral("postgres:") + m_server + QStringLiteral(" dbname=postgres"));
            // Servers are often initialised with the C locale, whose character type knows only
            // the letters a-z; the cluster of the tests is not, so such a database is made here.
            admin.exec(QStringLiteral("CREATE DATABASE ") + m_serverName
                       + (m_backend == kPostgresCtypeC ? QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8' "
                                                                        "LC_COLLATE 'C' LC_CTYPE 'C'")
                                                       : QString()));
        }
        m_url = QStringLiteral("postgres:") + m_server + QStringLiteral(" dbname=") + m_serverName;
    } else {
        throw db::DatabaseError(QStringLiteral("unknown backend %1").arg(m_backend));
    }
    erpdb::BuildOptions build;
    build.demo = options.demo;
    build.data = options.data;
    erpdb::ErpDatabaseBuilder::create(m_url, build);
    // Opened after the build, so a non-null m_fixture means that the build went through.
    m_fixture = std::make_unique<erpdb::ErpConnection>(m_url);
}

void TestErp::dropServerDatabase()
{
    erpdb::ErpConnection admin(QStringLiteral("postgres:") + m_server + QStringLiteral(" dbname=postgres"));
    // FORCE ends sessions that are still connected, which would otherwise make the drop fail.
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverName));
}

db::Handle *TestErp::handle()
{
    // After a failed construction nothing is opened and the caller gets a null pointer.
    if (!m_handle && isValid())
        m_handle.reset(db::Handle::open(m_url));
    return m_handle.get();
}

void TestErp::exec(const QString &script)
{
    if (!m_fixture)
        throw db::DatabaseError(QStringLiteral("test database not created: ") + m_error);
    m_fixture->runScript(script);
}

void TestErp::execFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DatabaseError(QStringLiteral("fixture file %1 not found").arg(path));
    exec(QString::fromUtf8(file.readAll()));
}

QVariant TestErp::scalar(const QString &statement)
{
    if (!m_fixture)
        throw db::DatabaseError(QStringLiteral("test database not created: ") + m_error);
    return m_fixture->scalar(statement);
}

} // namespace testsupport
