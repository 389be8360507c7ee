// The workbook of exportar_excel, read back by openpyxl, with the whole test process under
// the users' locale (pt_BR.UTF-8): values typed by their text in the module's formats, the
// first N fields, the header written with the first record, columns grown to fit.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "report_framework/ExportarExcel.h"
#include "tests/support/TestErp.h"
#include "tests/support/WorkbookReader.h"

#include <QTemporaryDir>
#include <QTest>

#include <clocale>

using testsupport::cellOf;
using testsupport::readWorkbook;
using testsupport::rowsOf;
using testsupport::TestErp;

// The slots share one SQLite database, opened in initTestCase, and one temporary folder that is
// removed along with the object.
class TestExportarExcel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void valuesAreTypedByTheirText_data();
    void valuesAreTypedByTheirText();
    void firstColumnsOnly();
    void tooManyColumnsFail();
    void noRecordsGiveNoCells();
    void columnsGrowToFit();

private:
    // Runs the statement, exports its first colunas fields to a new file and returns the rows read
    // back from it. With 0 no field is cut off, which the callers that pass 0 rely on.
    QJsonArray export1(const QString &select, int colunas, const QVector<TipoCampo> &tipos = {});

    QTemporaryDir m_dir;
    // Declared before m_base, so it is destroyed after it: m_base is attached to the handle this
    // object gives out.
    std::unique_ptr<TestErp> m_erp;
    std::unique_ptr<db::Database> m_base;
    int m_files = 0;
};

void TestExportarExcel::initTestCase()
{
    // The decimal comma and the day-first dates expected below depend on this locale. setlocale
    // returns null if it is not installed, and a failure here keeps the other tests from running.
    QVERIFY2(std::setlocale(LC_ALL, "pt_BR.UTF-8"), "the pt_BR.UTF-8 locale is missing (scripts/install-deps)");
    m_erp = std::make_unique<TestErp>(QStringLiteral("sqlite"));
    QVERIFY2(m_erp->isValid(), qPrintable(m_erp->errorText()));
    m_base = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_base->attach(m_erp->handle());
}

QJsonArray TestExportarExcel::export1(const QString &select, int colunas, const QVector<TipoCampo> &tipos)
{
    db::Query query;
    query.setSql(select);
    query.open();
    // The counter gives each call its own file, e1.xlsx, e2.xlsx and so on, so no data row reads
    // back the workbook of another.
    const QString path = m_dir.filePath(QStringLiteral("e%1.xlsx").arg(++m_files));
    exportarExcel(query, path, colunas, tipos);
    return rowsOf(readWorkbook(path), QStringLiteral("Sheet1"));
}

void TestExportarExcel::valuesAreTypedByTheirText_data()
{
    // The literal is pasted into the SQL as it stands, so texts bring their own quotes. The type
    // is the kind the reader reports, or "none" where there is no cell.
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("value");
    // The value is text in the database but is written as the number 123, so its leading zeros are
    // lost.
    QTest::newRow("leading zeros") << "'00123'"
                                   << "number" << QVariant(123);
    // Read with the day first: 5 March, not 3 May.
    QTest::newRow("short date") << "'05/03/2023'"
                                << "date" << QVariant(QStringLiteral("2023-03-05T00:00:00"));
    QTest::newRow("decimal comma") << "'1,5'"
                                   << "number" << QVariant(1.5);
    QTest::newRow("decimal point is no number here") << "'1.5'"
                                                     << "text" << QVariant(QStringLiteral("1.5"));
    QTest::newRow("thousands separator is no number") << "'1.234,5'"
                                                      << "text" << QVariant(QStringLiteral("1.234,5"));
    QTest::newRow("iso date is text") << "'2023-03-05'"
                                      << "text" << QVariant(QStringLiteral("2023-03-05"));
    QTest::newRow("float value") << "2.25"
                                 << "number" << QVariant(2.25);
    QTest::newRow("words") << "'Macho'"
                           << "text" << QVariant(QStringLiteral("Macho"));
    QTest::newRow("infinity is text") << "'inf'"
                                      << "text" << QVariant(QStringLiteral("inf"));
    // The invalid QVariant also switches off the comparison of values in the test.
    QTest::newRow("null") << "NULL"
                          << "none" << QVariant();
}

void TestExportarExcel::valuesAreTypedByTheirText()
{
    QFETCH(QString, literal);
    QFETCH(QString, type);
    QFETCH(QVariant, value);
    // CHAVE is never null, so the record still has a cell when VALOR is NULL, and the row count
    // stays at 2: the header and one record.
    const QJsonArray rows = export1(QStringLiteral("SELECT 'k' AS CHAVE, %1 AS VALOR").arg(literal), 0);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(cellOf(rows, 0, 1), (QJsonArray{QStringLiteral("text"), QStringLiteral("VALOR")}));
    // An empty cell is no cell at all to a reader.
    const QJsonArray cell = cellOf(rows, 1, 1);
    QCOMPARE(cell.isEmpty() ? QStringLiteral("none") : cell.at(0).toString(), type);
    if (!value.isNull())
        QCOMPARE(cell.at(1).toVariant(), value);
}

void TestExportarExcel::firstColumnsOnly()
{
    const QJsonArray rows = export1(QStringLiteral("SELECT 1 AS A, 2 AS B, 3 AS C"), 2);
    QCOMPARE(rows.at(0).toArray().size(), 2);
    QCOMPARE(cellOf(rows, 1, 1), (QJsonArray{QStringLiteral("number"), 2}));
    // A date typed field reads in the short date format, so it becomes a date.
    const QJsonArray dates
        = export1(QStringLiteral("SELECT '2024-03-10' AS DIA, 'x' AS T"), 1, {TipoCampo::Date, TipoCampo::Text});
    // Without a declared type the same form of date stays text, as the row "iso date is text"
    // shows.
    QCOMPARE(cellOf(dates, 1, 0), (QJsonArray{QStringLiteral("date"), QStringLiteral("2024-03-10T00:00:00")}));
}

void TestExportarExcel::tooManyColumnsFail()
{
    const QString path = m_dir.filePath(QStringLiteral("demais.xlsx"));
    db::Query query;
    query.setSql(QStringLiteral("SELECT 1 AS A"));
    query.open();
    // Two columns are asked of a query with one field. The export must throw, and must leave no
    // file at the path.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, exportarExcel(query, path, 2));
    QVERIFY(!QFile::exists(path));
}

void TestExportarExcel::noRecordsGiveNoCells()
{
    const QString path = m_dir.filePath(QStringLiteral("vazia.xlsx"));
    db::Query query;
    // In SQLite WHERE 0 is false for every row, so the query opens with its field but no record.
    query.setSql(QStringLiteral("SELECT 1 AS A WHERE 0"));
    query.open();
    exportarExcel(query, path, 0);
    const QJsonObject book = readWorkbook(path);
    QCOMPARE(book.value(QStringLiteral("sheets")).toArray(), QJsonArray{QStringLiteral("Sheet1")});
    // The sheet exists but lacks even the header row, unlike a workbook from exportarExcel2.
    QVERIFY(rowsOf(book, QStringLiteral("Sheet1")).isEmpty());
}

void TestExportarExcel::columnsGrowToFit()
{
    const QString path = m_dir.filePath(QStringLiteral("larguras.xlsx"));
    db::Query query;
    // A: a header of 13 characters (wider than 8.43) -> 16; B: short header, a 20-character
    // value -> 30; C: all narrow, left at the default.
    query.setSql(QStringLiteral("SELECT 1 AS CABECALHO_12C, 'vinte caracteres aqu' AS B, 'x' AS C "
                                "UNION ALL SELECT 2, 'curto', NULL"));
    query.open();
    exportarExcel(query, path, 0);
    const QJsonObject widths
        = readWorkbook(path).value(QStringLiteral("widths")).toObject().value(QStringLiteral("Sheet1")).toObject();
    // Only columns with a width of their own are listed; C keeps the default and has no entry.
    QCOMPARE(widths.keys(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // The library stores a width with the padding spreadsheet programs add to it.
    QVERIFY2(qAbs(widths.value(QStringLiteral("A")).toDouble() - 16.71) < 0.01,
             qPrintable(QString::number(widths.value(QStringLiteral("A")).toDouble())));
    // The value of the second record, 'curto', is shorter and must not shrink the 30 that the
    // first one set; 30 is stored as 30.71.
    QVERIFY2(qAbs(widths.value(QStringLiteral("B")).toDouble() - 30.71) < 0.01,
             qPrintable(QString::number(widths.value(QStringLiteral("B")).toDouble())));
}

QTEST_GUILESS_MAIN(TestExportarExcel)
#include "tst_exportar_excel.moc"
