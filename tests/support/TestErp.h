#pragma once

#include "erpdb/DemoDataGenerator.h"
#include "platform/db/Dialect.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

namespace db {
class Handle;
class Query;
} // namespace db
namespace erpdb {
class ErpConnection;
}

namespace testsupport {

// A fresh reference ERP database for one test, removed again at the end: on "sqlite" a
// temporary folder, on "postgres" a new uniquely named database on the server named by
// COMPRAS_PG (which must be set: a PostgreSQL test fails without it, it never skips);
// "postgres-ctype-c" is the same with LC_COLLATE and LC_CTYPE C, as many servers are set up.
//
//   testsupport::TestErp erp(QStringLiteral("postgres"));
//   QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
//   erp.exec("INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'X')");
//   db::Database base("Data_Base"); base.attach(erp.handle());
class TestErp {
public:
    struct Options {
        bool demo = false;
        erpdb::DemoOptions data;
    };

    explicit TestErp(const QString &backend);
    TestErp(const QString &backend, const Options &options);
    ~TestErp();
    TestErp(const TestErp &) = delete;
    TestErp &operator=(const TestErp &) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    QString errorText() const { return m_error; }

    QString backend() const { return m_backend; }
    db::Dialect dialect() const;
    QString url() const { return m_url; }

    // The module-side handle on this database, opened on first use and kept to the end.
    db::Handle *handle();

    // Fixture SQL on a connection of its own (committed at once): one or more statements
    // separated by semicolons, plain literals that both backends read alike.
    void exec(const QString &script);
    void execFile(const QString &path);
    QVariant scalar(const QString &statement);

    static QStringList backends();
    // Rows of an open query, read from its first: also for a cursor, which has no count.
    static int rowCount(db::Query &query);

private:
    void create(const Options &options);
    void dropServerDatabase();

    QString m_backend;
    QString m_url;
    QString m_error;
    QString m_server;     // COMPRAS_PG
    QString m_serverName; // the PostgreSQL database created for this test
    QTemporaryDir m_dir;
    std::unique_ptr<erpdb::ErpConnection> m_fixture;
    std::unique_ptr<db::Handle> m_handle;
};

} // namespace testsupport
