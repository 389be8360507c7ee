// The rows a report keeps: every row reads back the same way, whether it is among the newest
// (kept decoded in memory) or long written to the temporary file: the kept columns with their
// values, the others null. Each value comes back exactly as it went: its type even when null,
// a null text apart from an empty one, a double's very bits.
#include "platform/report/RowSpool.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <cstring>
#include <limits>
#include <numeric>

using report::RowSpool;

namespace {

constexpr int Rows = 1500; // far more than the spool keeps decoded

RowSpool::Record written(int i)
{
    return {i, QStringLiteral("vendedor %1").arg(i), i * 2.5, QDate(2024, 1, 1).addDays(i % 28)};
}

// A spool that holds a value every Every rows, between rows long enough that most of them
// (Rows * Filler UTF-16 units, far over the bytes the spool holds back) go to the file.
constexpr int Every = 50;
constexpr int Filler = 60;

RowSpool::Record carrying(const QVariant &value, int i)
{
    return {i, i % Every == 0 ? value : QVariant(qint64(i) * 3), QStringLiteral("%1").arg(i, Filler, 10, QChar(u'·'))};
}

quint64 bitsOf(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double fromBits(quint64 bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// What tells got apart from expected, or nothing. QVariant's own == takes a null text for an
// empty one, a NaN for no value and two moments for one whatever their zones.
QString differenceOf(const QVariant &expected, const QVariant &got)
{
    if (got.metaType() != expected.metaType())
        return QStringLiteral("type %1 for %2")
            .arg(QString::fromLatin1(got.metaType().name()), QString::fromLatin1(expected.metaType().name()));
    if (got.isNull() != expected.isNull())
        return QStringLiteral("null %1 for %2").arg(int(got.isNull())).arg(int(expected.isNull()));
    bool same = got == expected;
    switch (expected.typeId()) {
    case QMetaType::Double:
        same = bitsOf(got.toDouble()) == bitsOf(expected.toDouble());
        break;
    case QMetaType::QString:
        same = same && got.toString().isNull() == expected.toString().isNull();
        break;
    case QMetaType::QByteArray:
        same = same && got.toByteArray().isNull() == expected.toByteArray().isNull();
        break;
    case QMetaType::QDateTime: {
        const QDateTime a = got.toDateTime(), b = expected.toDateTime();
        same = same && a.timeSpec() == b.timeSpec() && a.offsetFromUtc() == b.offsetFromUtc()
               && a.timeZone() == b.timeZone() && a.date() == b.date() && a.time() == b.time();
        break;
    }
    default:
        break;
    }
    return same ? QString() : QStringLiteral("%1 for %2").arg(got.toString(), expected.toString());
}

} // namespace

class RowSpoolTest : public QObject {
    Q_OBJECT
private slots:
    void everyRowReadsBackAsKept_data();
    void everyRowReadsBackAsKept();
    void valueReadsBackExactly_data();
    void valueReadsBackExactly();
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

void RowSpoolTest::valueReadsBackExactly_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("no value") << QVariant();
    for (const QMetaType::Type type :
         {QMetaType::Bool, QMetaType::Int, QMetaType::LongLong, QMetaType::Double, QMetaType::QString, QMetaType::QDate,
          QMetaType::QDateTime, QMetaType::QTime, QMetaType::QByteArray})
        QTest::addRow("null %s", QMetaType(type).name()) << QVariant(QMetaType(type));
    QTest::newRow("true") << QVariant(true);
    QTest::newRow("false") << QVariant(false);
    QTest::newRow("int min") << QVariant(std::numeric_limits<int>::min());
    QTest::newRow("int max") << QVariant(std::numeric_limits<int>::max());
    QTest::newRow("long long min") << QVariant(std::numeric_limits<qlonglong>::min());
    QTest::newRow("long long max") << QVariant(std::numeric_limits<qlonglong>::max());
    QTest::newRow("unsigned long long max") << QVariant(std::numeric_limits<qulonglong>::max());
    QTest::newRow("tenth plus fifth") << QVariant(0.1 + 0.2);
    QTest::newRow("negative zero") << QVariant(-0.0);
    QTest::newRow("quiet NaN") << QVariant(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("NaN with a payload") << QVariant(fromBits(0xfff0000000abcdefULL));
    QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity());
    QTest::newRow("minus infinity") << QVariant(-std::numeric_limits<double>::infinity());
    QTest::newRow("smallest denormal") << QVariant(std::numeric_limits<double>::denorm_min());
    QTest::newRow("largest double") << QVariant(std::numeric_limits<double>::max());
    QTest::newRow("null text in a value") << QVariant(QString());
    QTest::newRow("empty text") << QVariant(QStringLiteral(""));
    QTest::newRow("accents and beyond") << QVariant(QStringLiteral("Conceição, São João — 牛 🐄 ﬁ"));
    QTest::newRow("text with a NUL") << QVariant(QStringLiteral("a\0b"));
    QTest::newRow("lone surrogate") << QVariant(QString(QChar(0xd83d)));
    QTest::newRow("text longer than a block") << QVariant(QString(40000, QChar(u'ç')));
    QTest::newRow("leap day") << QVariant(QDate(2024, 2, 29));
    QTest::newRow("invalid date") << QVariant(QDate());
    QTest::newRow("julian day zero") << QVariant(QDate::fromJulianDay(0));
    const QDate day(2024, 10, 5);
    const QTime last(23, 59, 59, 999);
    QTest::newRow("moment in UTC") << QVariant(QDateTime(day, last, Qt::UTC));
    QTest::newRow("moment in local time") << QVariant(QDateTime(day, last, Qt::LocalTime));
    // Where the clock goes back, the second of two equal local times (under TZ=Europe/Berlin).
    QTest::newRow("moment in the hour that repeats") << QVariant(QDateTime::fromMSecsSinceEpoch(
        QDateTime(QDate(2024, 10, 27), QTime(1, 30), Qt::UTC).toMSecsSinceEpoch(), Qt::LocalTime));
    QTest::newRow("moment at an offset") << QVariant(QDateTime(day, last, Qt::OffsetFromUTC, -3 * 3600));
    QTest::newRow("moment in a zone") << QVariant(
        QDateTime(day, last, QTimeZone(QByteArrayLiteral("America/Sao_Paulo"))));
    QTest::newRow("invalid moment") << QVariant(QDateTime());
    QTest::newRow("time of day") << QVariant(QTime(13, 45, 1, 7));
    QTest::newRow("bytes") << QVariant(QByteArray("\0\xff\x80", 3));
    QTest::newRow("list of texts") << QVariant(QStringList{QStringLiteral("Ávila"), QString()});
}

// Every row, from the oldest in the file to the newest kept decoded, forward as a page is laid
// out again and then backward as a reader going back pages would. The record appended is
// compared afterwards too: writing a value must not change the caller's copy.
void RowSpoolTest::valueReadsBackExactly()
{
    QFETCH(QVariant, value);
    RowSpool spool(3, {0, 1, 2});
    QVector<RowSpool::Record> appended;
    for (int i = 0; i < Rows; ++i) {
        appended.append(carrying(value, i));
        spool.append(appended.constLast());
    }
    QVector<int> order(Rows);
    std::iota(order.begin(), order.end(), 0);
    for (int i = Rows - 1; i >= 0; i -= 7)
        order.append(i);
    for (const int i : order) {
        const RowSpool::Record row = spool.at(i);
        const RowSpool::Record expected = carrying(value, i);
        QCOMPARE(row.size(), 3);
        for (int column = 0; column < 3; ++column) {
            const QString difference = differenceOf(expected.at(column), row.at(column));
            const QString changed = differenceOf(expected.at(column), appended.at(i).at(column));
            QVERIFY2(difference.isEmpty() && changed.isEmpty(), qPrintable(QStringLiteral("row %1, column %2: %3%4")
                                                                               .arg(i)
                                                                               .arg(column)
                                                                               .arg(difference.left(200))
                                                                               .arg(changed.left(200))));
        }
    }
}

QTEST_GUILESS_MAIN(RowSpoolTest)
#include "RowSpoolTest.moc"
