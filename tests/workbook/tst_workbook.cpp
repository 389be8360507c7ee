// The workbook of exportar_excel2, read back by openpyxl (a reader that did not write it):
// sheet names, header of field names, cells typed by the field's type, nulls, no rows, and
// the summary's own rows on both backends.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "report_framework/ExportarExcel2.h"
#include "reports/purchase_summary/PurchaseSummaryQueries.h"
#include "tests/support/PurchaseFixture.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestErp.h"
#include "tests/support/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

using testsupport::TestErp;

using testsupport::cellOf;
using testsupport::readWorkbook;
using testsupport::rowsOf;

// The tests share nothing but the temporary folder. Each one opens its own database, so any of
// them can be run alone.
class TestWorkbook : public QObject {
    Q_OBJECT

private slots:
    void cellsFollowTheFieldTypes();
    void queryWithoutRowsGivesOnlyTheHeader();
    void existingFileIsReplaced();
    void summaryRowsMatchTheStatement_data();
    void summaryRowsMatchTheStatement();
    void failureGivesTheSystemsReason_data();
    void failureGivesTheSystemsReason();
    void failureHalfWayKeepsThePreviousWorkbook();
    void emptySheetsFollowTheReport();
    void datesKeepTheirWallClockInAnyTimeZone();

private:
    QTemporaryDir m_dir;
};

void TestWorkbook::cellsFollowTheFieldTypes()
{
    // Declared first so that it is destroyed last: the database attached below uses its handle,
    // and the query runs on that database.
    TestErp erp(QStringLiteral("sqlite"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    db::Query query;
    // SQLite has no date type, so DIA arrives as plain text, and CODIGO looks like a number. The
    // list of types passed to the export, one for each field in order, decides what the cells
    // become.
    query.setSql(QStringLiteral("SELECT 1.5 AS VALOR, 7 AS CONTA, '2024-03-10' AS DIA, '00123' AS CODIGO "
                                "UNION ALL SELECT NULL, NULL, NULL, NULL"));
    query.open();
    const QString path = m_dir.filePath(QStringLiteral("tipos.xlsx"));
    exportarExcel2(query, path, {TipoCampo::Float, TipoCampo::Integer, TipoCampo::Date, TipoCampo::Text});
    // The export reads the query to its end and leaves it there; a caller that needs the records
    // again has to go back or reopen it.
    QVERIFY(query.eof());

    const QJsonObject book = readWorkbook(path);
    // Called without a number of sheets, the export adds one empty sheet after the report.
    QCOMPARE(book.value(QStringLiteral("sheets")).toArray(),
             (QJsonArray{QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
    const QJsonArray rows = rowsOf(book, QStringLiteral("Relatório"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).toArray(), (QJsonArray{QJsonArray{QStringLiteral("text"), QStringLiteral("VALOR")},
                                               QJsonArray{QStringLiteral("text"), QStringLiteral("CONTA")},
                                               QJsonArray{QStringLiteral("text"), QStringLiteral("DIA")},
                                               QJsonArray{QStringLiteral("text"), QStringLiteral("CODIGO")}}));
    QCOMPARE(cellOf(rows, 1, 0), (QJsonArray{QStringLiteral("number"), 1.5}));
    QCOMPARE(cellOf(rows, 1, 1), (QJsonArray{QStringLiteral("number"), 7}));
    QCOMPARE(cellOf(rows, 1, 2), (QJsonArray{QStringLiteral("date"), QStringLiteral("2024-03-10T00:00:00")}));
    // A text that looks like a number stays text.
    QCOMPARE(cellOf(rows, 1, 3), (QJsonArray{QStringLiteral("text"), QStringLiteral("00123")}));
    // Nulls: numbers 0, the date-time value 0, and an empty text cell.
    QCOMPARE(cellOf(rows, 2, 0), (QJsonArray{QStringLiteral("number"), 0}));
    QCOMPARE(cellOf(rows, 2, 1), (QJsonArray{QStringLiteral("number"), 0}));
    QCOMPARE(cellOf(rows, 2, 2).at(0).toString(), QStringLiteral("date"));
    // openpyxl reads the date-time value 0 as the time of day 00:00 of day 0.
    QCOMPARE(cellOf(rows, 2, 2).at(1).toString(), QStringLiteral("00:00:00"));
    QVERIFY(cellOf(rows, 2, 3).at(1).toString().isEmpty());
    QVERIFY(rowsOf(book, QStringLiteral("Sheet2")).isEmpty());
}

void TestWorkbook::queryWithoutRowsGivesOnlyTheHeader()
{
    TestErp erp(QStringLiteral("sqlite"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    PurchaseSummaryQueries queries;
    // No order was inserted, so the period matches nothing, but the open query still has its
    // fields.
    queries.abrirRelatorio(0, QDate(2024, 3, 1), QDate(2024, 3, 31));
    QVERIFY(queries.Q_Relatorio.isEmpty());
    const QString path = m_dir.filePath(QStringLiteral("vazio.xlsx"));
    exportarExcel2(queries.Q_Relatorio, path, PurchaseSummaryQueries::tiposRelatorio());
    const QJsonArray rows = rowsOf(readWorkbook(path), QStringLiteral("Relatório"));
    // The header comes from the fields and not from a first record, so it is written for an empty
    // result too.
    QCOMPARE(rows.size(), 1);
    // The report's full number of columns; a field added to the statement or taken out changes it.
    QCOMPARE(rows.at(0).toArray().size(), 37);
    // The field at index 16 is named after an expression, and the header must carry that name
    // unchanged.
    QCOMPARE(cellOf(rows, 0, 16).at(1).toString(), QStringLiteral("TRIM(USER)"));
}

void TestWorkbook::existingFileIsReplaced()
{
    const QString path = m_dir.filePath(QStringLiteral("antigo.xlsx"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The reader could not open these bytes as a workbook, so reading the file back works only if
    // the export replaced the whole content.
    old.write("not a workbook");
    old.close();
    TestErp erp(QStringLiteral("sqlite"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    db::Query query;
    query.setSql(QStringLiteral("SELECT 'novo' AS TEXTO"));
    query.open();
    exportarExcel2(query, path, {TipoCampo::Text});
    QCOMPARE(cellOf(rowsOf(readWorkbook(path), QStringLiteral("Relatório")), 1, 0).at(1).toString(),
             QStringLiteral("novo"));
}

void TestWorkbook::summaryRowsMatchTheStatement_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<bool>("declaredTypes");
    // With declared types each available backend has to give the same cells, whether or not it
    // returns typed values.
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend << true;
    // PostgreSQL returns typed values, so the types can come from the values themselves.
    QTest::newRow("postgres typed by values") << QStringLiteral("postgres") << false;
}

void TestWorkbook::summaryRowsMatchTheStatement()
{
    QFETCH(QString, backend);
    QFETCH(bool, declaredTypes);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    using namespace fixture;
    // Two orders, dated 10 and 11 March 2024, both inside the period opened below, so the sheet
    // should hold the header and two records.
    erp.exec(catalogue()
             + simpleOrder(1, 1, QStringLiteral("2024-03-10"), 1, QStringLiteral("450"), QStringLiteral("90"),
                           QStringLiteral("2700"), 2)
             + simpleOrder(2, 2, QStringLiteral("2024-03-11"), 2, QStringLiteral("900"), QStringLiteral("6"),
                           QStringLiteral("5400"), 1));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    PurchaseSummaryQueries queries;
    queries.abrirRelatorio(0, QDate(2024, 3, 1), QDate(2024, 3, 31));
    // Both postgres data rows use the same file name, so the second one writes over the workbook
    // of the first.
    const QString path = m_dir.filePath(backend + QStringLiteral("-resumo.xlsx"));
    // An empty list of types makes the export take each type from the values.
    exportarExcel2(queries.Q_Relatorio, path,
                   declaredTypes ? PurchaseSummaryQueries::tiposRelatorio() : QVector<TipoCampo>{});

    const QJsonArray rows = rowsOf(readWorkbook(path), QStringLiteral("Relatório"));
    QCOMPARE(rows.size(), 3);
    const QStringList columns = PurchaseSummaryQueries::colunas(QStringLiteral("Q_Relatorio"));
    // Checked before the cells, because col() turns a field name into a sheet column by its place
    // in this same list.
    for (int c = 0; c < columns.size(); ++c)
        QCOMPARE(cellOf(rows, 0, c).at(1).toString(), columns[c]);
    auto col = [&](const char *name) { return int(columns.indexOf(QString::fromLatin1(name))); };
    // The report was opened with 0 as its first argument, which selects no single company and is
    // shown as <Todas>.
    QCOMPARE(cellOf(rows, 1, col("P_EMPRESA")), (QJsonArray{QStringLiteral("text"), QStringLiteral("<Todas>")}));
    QCOMPARE(cellOf(rows, 1, col("DATA_EMISSAO")),
             (QJsonArray{QStringLiteral("date"), QStringLiteral("2024-03-10T00:00:00")}));
    // The end of the period is a parameter of the report, not a stored value, and must still
    // arrive as a date cell.
    QCOMPARE(cellOf(rows, 1, col("P_DATA_FINAL")),
             (QJsonArray{QStringLiteral("date"), QStringLiteral("2024-03-31T00:00:00")}));
    QCOMPARE(cellOf(rows, 1, col("SEXO")), (QJsonArray{QStringLiteral("text"), QStringLiteral("FEMEA")}));
    QCOMPARE(cellOf(rows, 1, col("MEDIA_PRECO")), (QJsonArray{QStringLiteral("number"), 90}));
    QCOMPARE(cellOf(rows, 2, col("MEDIA_ARROBA")), (QJsonArray{QStringLiteral("number"), 450}));
    // The grand total covers both orders, 2700 + 5400 = 8100, and stands in the record of a single
    // order.
    QCOMPARE(cellOf(rows, 2, col("VALOR_TOTAL_GERAL")), (QJsonArray{QStringLiteral("number"), 8100}));
}

void TestWorkbook::failureGivesTheSystemsReason_data()
{
    QTest::addColumn<QString>("target"); // in a folder of its own
    QTest::addColumn<QString>("fileSystem");
    // An errno value, not a text: the test asks strerror for the wording, so the expectation holds
    // in any language.
    QTest::addColumn<int>("reason");
    // The folders falta/pasta are never created, and the export must not create them itself. An
    // empty fileSystem means the ordinary temporary folder.
    QTest::newRow("missing folder") << "falta/pasta/x.xlsx"
                                    << "" << ENOENT;
    QTest::newRow("read-only file system") << "x.xlsx"
                                           << "read-only" << EROFS;
    QTest::newRow("full file system") << "x.xlsx"
                                      << "full" << ENOSPC;
}

void TestWorkbook::failureGivesTheSystemsReason()
{
    QFETCH(QString, target);
    QFETCH(QString, fileSystem);
    QFETCH(int, reason);
    TestErp erp(QStringLiteral("sqlite"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    db::Query query;
    // Enough rows that the archive cannot fit in what a full file system leaves.
    query.setSql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                "SELECT i AS N, 'linha ' || i AS TEXTO FROM n"));
    query.open();
    // The name of the data row becomes the folder name, so it must be valid as one and must not
    // contain a slash.
    const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    // Filled only for the rows that need a special file system. It lives until the end of the
    // function because the last check still looks at a path on it.
    std::optional<testsupport::SmallFileSystem> disk;
    if (!fileSystem.isEmpty()) {
        disk.emplace(folder, 256 * 1024);
        // A machine that cannot provide the small file system skips the row instead of failing it.
        if (!disk->isValid())
            QSKIP(qPrintable(disk->errorText()));
        // The disk is filled or made read-only before the export starts, so the export itself is
        // what meets the error.
        QVERIFY(fileSystem == QStringLiteral("full") ? disk->fill(4096) : disk->makeReadOnly());
    }
    const QString path = folder + QLatin1Char('/') + target;
    QString failure;
    // If nothing is thrown, failure stays empty and the first check after the block fails.
    try {
        exportarExcel2(query, path, {TipoCampo::Integer, TipoCampo::Text});
    } catch (const std::runtime_error &e) {
        failure = QString::fromUtf8(e.what());
    }
    // In the user's language: the text the C library gives in this process's locale.
    QVERIFY2(failure.contains(QString::fromLocal8Bit(std::strerror(reason))), qPrintable(failure));
    // The message must also name the file as the caller gave it, so that the user can tell which
    // path was refused.
    QVERIFY2(failure.contains(path), qPrintable(failure));
    // On the full file system the error can come after writing has begun; even then no partial
    // file may remain under the target name.
    QVERIFY(!QFile::exists(path));
}

void TestWorkbook::failureHalfWayKeepsThePreviousWorkbook()
{
    TestErp erp(QStringLiteral("sqlite"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    const QString path = m_dir.filePath(QStringLiteral("anterior.xlsx"));
    db::Query good;
    good.setSql(QStringLiteral("SELECT '2024-03-10' AS DIA"));
    good.open();
    // A complete workbook comes first; its bytes are the reference for the comparison after the
    // failed export.
    exportarExcel2(good, path, {TipoCampo::Date});
    QFile previous(path);
    QVERIFY(previous.open(QIODevice::ReadOnly));
    const QByteArray bytes = previous.readAll();
    // Closed so that the same object can open the path again later and read from the start
    // whatever file is there by then.
    previous.close();

    // The second row holds a date nobody can read: the export stops there.
    db::Query bad;
    bad.setSql(QStringLiteral("SELECT '2024-03-11' AS DIA UNION ALL SELECT 'not a date'"));
    bad.open();
    // The first record is valid, so the failure comes when the export is already under way and not
    // while it checks its arguments.
    QVERIFY_THROWS_EXCEPTION(std::exception, exportarExcel2(bad, path, {TipoCampo::Date}));
    QVERIFY(previous.open(QIODevice::ReadOnly));
    QCOMPARE(previous.readAll(), bytes);
    // Hidden files are listed too, so a temporary file left beside the target with "anterior" in
    // its name would show up here.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("anterior")),
             QStringList{QStringLiteral("anterior.xlsx")});
}

void TestWorkbook::emptySheetsFollowTheReport()
{
    TestErp erp(QStringLiteral("sqlite"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    db::Query query;
    query.setSql(QStringLiteral("SELECT 1 AS N"));
    query.open();
    const QString path = m_dir.filePath(QStringLiteral("folhas.xlsx"));
    // The last argument is the number of empty sheets after the report: 3 gives Sheet2 to Sheet4,
    // as the report itself counts as the first.
    exportarExcel2(query, path, {TipoCampo::Integer}, 3);
    QCOMPARE(readWorkbook(path).value(QStringLiteral("sheets")).toArray(),
             (QJsonArray{QStringLiteral("Relatório"), QStringLiteral("Sheet2"), QStringLiteral("Sheet3"),
                         QStringLiteral("Sheet4")}));
}

// Where midnight fell in a daylight-saving gap (Brazil, 4 November 2018) the local day began at
// 01:00; a date or a date and time the database holds is written as it stands, whatever the
// process's time zone.
void TestWorkbook::datesKeepTheirWallClockInAnyTimeZone()
{
    const QByteArray zone = qgetenv("TZ");
    // Asked for separately, because qgetenv returns an empty value both for a variable that is
    // empty and for one that is not set.
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // The variable alone is not enough: tzset makes the C library read it again, here and after it
    // is put back.
    qputenv("TZ", "America/Sao_Paulo");
    ::tzset();
    TestErp erp(QStringLiteral("sqlite"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    db::Query query;
    // Covers a plain date, a time after a space, and a time after a T with a fraction. The type
    // Date is declared for both columns and must not cut off the time.
    query.setSql(QStringLiteral("SELECT '2018-11-04' AS DIA, '2018-11-04 00:30:00' AS MOMENTO "
                                "UNION ALL SELECT '2018-11-05', '2018-11-05T13:45:30.500'"));
    query.open();
    const QString path = m_dir.filePath(QStringLiteral("fuso.xlsx"));
    exportarExcel2(query, path, {TipoCampo::Date, TipoCampo::Date});
    // Put back before the cells are compared, because a failing QCOMPARE returns from the function
    // at once and would leave the changed zone to the tests that follow.
    if (hadZone)
        qputenv("TZ", zone);
    else
        qunsetenv("TZ");
    ::tzset();
    const QJsonArray rows = rowsOf(readWorkbook(path), QStringLiteral("Relatório"));
    QCOMPARE(cellOf(rows, 1, 0), (QJsonArray{QStringLiteral("date"), QStringLiteral("2018-11-04T00:00:00")}));
    // 00:30 lies inside the hour that was skipped, 00:00 to 01:00, so a conversion through local
    // time could not keep it.
    QCOMPARE(cellOf(rows, 1, 1), (QJsonArray{QStringLiteral("date"), QStringLiteral("2018-11-04T00:30:00")}));
    QCOMPARE(cellOf(rows, 2, 0), (QJsonArray{QStringLiteral("date"), QStringLiteral("2018-11-05T00:00:00")}));
    // The half second survives; the reader gives it in microseconds, so .500 comes back as
    // .500000.
    QCOMPARE(cellOf(rows, 2, 1), (QJsonArray{QStringLiteral("date"), QStringLiteral("2018-11-05T13:45:30.500000")}));
}

// Provides a main without a GUI application, so the tests need no display.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
