#include "ErpDatabaseBuilder.h"

#include "BulkWriter.h"
#include "ErpConnection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"

#include <QDir>
#include <QFileInfo>
#include <QVariant>

namespace erpdb {

namespace {

QMap<QString, qint64> &counts()
{
    static QMap<QString, qint64> last;
    return last;
}

const QStringList kCountedTables = {
    QStringLiteral("norva_pec.ordem_compra_gado"),
    QStringLiteral("norva_pec.acerto"),
    QStringLiteral("norva_mat.nota_entrada"),
    QStringLiteral("norva_pec.lote_abate_preco"),
    QStringLiteral("norva_ven.conta_corrente_entidade"),
    QStringLiteral("norva_pec.recebimento_gado"),
};

} // namespace

void ErpDatabaseBuilder::create(const QString &url, const BuildOptions &options, const Progress &progress)
{
    auto say = [&](const QString &text) {
        if (progress)
            progress(text);
    };
    refuseUnlessEmpty(url);
    if (db::dialectOfUrl(url) == db::Dialect::Sqlite && !QDir().mkpath(ErpConnection::location(url)))
        throw db::DatabaseError(QStringLiteral("Não foi possível criar a pasta %1.").arg(ErpConnection::location(url)));

    ErpConnection connection(url);
    const bool sqlite = connection.dialect() == db::Dialect::Sqlite;
    if (sqlite) {
        for (const QString &schema : ErpConnection::schemas())
            connection.exec(QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(schema));
    }
    say(QStringLiteral("criando tabelas e rotinas"));
    connection.begin();
    connection.runResource(QStringLiteral("schema"));
    connection.runResource(QStringLiteral("routines"));
    connection.runResource(QStringLiteral("messages"));
    connection.commit();
    if (!sqlite) {
        ensureRole(url);
        // The report's layered statements are planned with row estimates far above what the
        // period yields; JIT compilation then costs seconds for a query that runs in a
        // fraction of one. An ERP database serves short statements: JIT stays off.
        connection.exec(QStringLiteral(
            "DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET jit = off', current_database()); END $$"));
    }

    counts().clear();
    if (options.demo) {
        say(QStringLiteral("gerando dados de demonstração"));
        connection.begin();
        connection.runResource(QStringLiteral("catalogue"));
        connection.runResource(QStringLiteral("pendencias"));
        BulkWriter writer(connection);
        DemoDataGenerator(options.data).generate(writer);
        connection.commit();
        for (const QString &table : kCountedTables)
            counts()[table] = writer.rowCount(table);
    }
    // Indexes after the load: building them once is far cheaper than maintaining them row by row.
    say(QStringLiteral("criando índices"));
    connection.runResource(QStringLiteral("indexes"));
}

QMap<QString, qint64> ErpDatabaseBuilder::lastCounts()
{
    return counts();
}

void ErpDatabaseBuilder::refuseUnlessEmpty(const QString &url)
{
    if (db::dialectOfUrl(url) == db::Dialect::Sqlite) {
        const QString folder = ErpConnection::location(url);
        if (folder.isEmpty())
            throw db::DatabaseError(QStringLiteral("Informe a pasta do banco: sqlite:PASTA."));
        const QFileInfo info(folder);
        if (info.exists() && !info.isDir())
            throw db::DatabaseError(QStringLiteral("%1 existe e não é uma pasta; nada foi criado.").arg(folder));
        if (info.exists()
            && !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            throw db::DatabaseError(
                QStringLiteral("A pasta %1 já contém arquivos; o banco de referência só é criado em uma pasta nova "
                               "ou vazia. Nada foi alterado.")
                    .arg(folder));
        return;
    }
    ErpConnection connection(url);
    const qint64 objects
        = connection
              .scalar(QStringLiteral(
                  "SELECT (SELECT count(*) FROM pg_namespace WHERE nspname NOT IN ('public', 'information_schema') "
                  "AND nspname NOT LIKE 'pg\\_%') + (SELECT count(*) FROM pg_class c JOIN pg_namespace n ON "
                  "n.oid = c.relnamespace WHERE n.nspname = 'public') + (SELECT count(*) FROM pg_proc p JOIN "
                  "pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'public')"))
              .toLongLong();
    if (objects > 0)
        throw db::DatabaseError(QStringLiteral("O banco de dados %1 já contém outros objetos (%2); o banco de "
                                               "referência só é criado em um banco vazio. Nada foi alterado.")
                                    .arg(connection.scalar(QStringLiteral("SELECT current_database()")).toString())
                                    .arg(objects));
}

void ErpDatabaseBuilder::ensureRole(const QString &url)
{
    ErpConnection connection(url);
    const bool exists
        = connection.scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = 'norva_user'")).toInt() > 0;
    if (!exists) {
        try {
            connection.exec(QStringLiteral("CREATE ROLE norva_user NOLOGIN"));
        } catch (const db::DatabaseError &) {
            // Another database of the same server may have created it meanwhile; roles are
            // cluster-wide. Only a role that still does not exist is a failure.
            if (connection.scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = 'norva_user'")).toInt()
                == 0)
                throw;
        }
    }
    // The module enables the role on connections it opens itself; the owner must hold it.
    // PostgreSQL enables a role by membership: a NOLOGIN role has no use for a password, and
    // one sent in an ALTER ROLE would travel and be logged in the clear.
    connection.exec(QStringLiteral("GRANT norva_user TO CURRENT_USER"));
    QStringList schemas = ErpConnection::schemas();
    schemas << QStringLiteral("pkg_acerto") << QStringLiteral("pkg_param_ordem_compra_gado")
            << QStringLiteral("pkg_norva") << QStringLiteral("pkg_erro")
            << QStringLiteral("pkg_inconsistencia_contabil");
    for (const QString &schema : schemas) {
        connection.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO norva_user").arg(schema));
        connection.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO norva_user")
                            .arg(schema));
    }
}

} // namespace erpdb
