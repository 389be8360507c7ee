// The rows a report keeps: every row reads back the same way, whether it is among the newest
// (kept decoded in memory) or long written to the temporary file: the kept columns with their
// values, the others null.
#include "platform/report/RowSpool.h"

#include <QDate>
#include <QTest>

using report::RowSpool;

namespace {

constexpr int Rows = 1500; // far more than the spool keeps decoded

RowSpool::Record written(int i)
{
    return {i, QStringLiteral("vendedor %1").arg(i), i * 2.5, QDate(2024, 1, 1).addDays(i % 28)};
}

} // namespace

class RowSpoolTest : public QObject {
    Q_OBJECT
private slots:
    void everyRowReadsBackAsKept_data();
    void everyRowReadsBackAsKept();
};

void RowSpoolTest::everyRowReadsBackAsKept_data()
{
    QTest::addColumn<QVector<int>>("columns");
    QTest::newRow("every column") << QVector<int>{0, 1, 2, 3};
    QTest::newRow("first and third") << QVector<int>{0, 2};
    QTest::newRow("the date alone") << QVector<int>{3};
}

void RowSpoolTest::everyRowReadsBackAsKept()
{
    QFETCH(QVector<int>, columns);
    RowSpool spool(4, columns);
    for (int i = 0; i < Rows; ++i)
        spool.append(written(i));
    QCOMPARE(spool.count(), qint64(Rows));
    // The oldest, the last that went to the file, the newest: one shape.
    for (const int i : {0, 1, Rows / 2, Rows - 600, Rows - 1}) {
        const RowSpool::Record row = spool.at(i);
        QCOMPARE(row.size(), 4);
        for (int column = 0; column < 4; ++column) {
            const QVariant expected = columns.contains(column) ? written(i).at(column) : QVariant();
            QVERIFY2(
                row.at(column) == expected && row.at(column).isNull() == expected.isNull(),
                qPrintable(QStringLiteral("row %1, column %2: %3").arg(i).arg(column).arg(row.at(column).toString())));
        }
    }
}

QTEST_GUILESS_MAIN(RowSpoolTest)
#include "RowSpoolTest.moc"
