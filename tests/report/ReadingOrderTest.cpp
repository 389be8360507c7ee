// The one reading order of a page's texts, shared by the search and Document::texts: lines top
// to bottom, a text joining a line when its top is within half a millimetre of the line's
// first, each line left to right. The order must not depend on the order the texts were
// drawn in, even when tops drift by less than the tolerance from one text to the next.
#include "platform/report/PageTextSearch.h"

#include <QTest>

#include <algorithm>

using report::Page;
using report::PageText;
using report::PageTextSearch;

namespace {

struct Placed {
    double left;
    double top;
    const char *text;
};

Page pageOf(const QList<Placed> &texts)
{
    Page page;
    for (const Placed &t : texts)
        page.texts.append(PageText{QRectF(t.left, t.top, 10, 4), QString::fromLatin1(t.text), 0, 0});
    return page;
}

QStringList readAloud(const Page &page)
{
    QStringList out;
    for (const QVector<int> &line : PageTextSearch::readingOrder(page)) {
        QStringList words;
        for (const int index : line)
            words << page.texts.at(index).text;
        out << words.join(QLatin1Char(' '));
    }
    return out;
}

} // namespace

class ReadingOrderTest : public QObject {
    Q_OBJECT
private slots:
    void linesThenLeftToRight_data();
    void linesThenLeftToRight();
};

void ReadingOrderTest::linesThenLeftToRight_data()
{
    QTest::addColumn<QList<Placed>>("texts");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("two lines") << QList<Placed>{{50, 20, "d"}, {0, 10, "a"}, {0, 20, "c"}, {50, 10.3, "b"}}
                               << QStringList{"a b", "c d"};
    // 0.4 mm steps: each text is within the tolerance of the previous one, not of the first.
    QTest::newRow("drifting tops") << QList<Placed>{{30, 0, "c"}, {20, 0.4, "b"}, {10, 0.8, "f"}, {0, 1.2, "e"}}
                                   << QStringList{"b c", "e f"};
    QTest::newRow("same place") << QList<Placed>{{5, 5, "first"}, {5, 5, "second"}, {5, 5, "third"}}
                                << QStringList{"first second third"};
    QTest::newRow("empty texts keep their place")
        << QList<Placed>{{40, 0, ""}, {0, 0, "x"}, {20, 9, ""}} << QStringList{"x ", ""};
}

void ReadingOrderTest::linesThenLeftToRight()
{
    QFETCH(QList<Placed>, texts);
    QFETCH(QStringList, lines);
    QCOMPARE(readAloud(pageOf(texts)), lines);
    // Any drawing order reads the same, save texts at the very same place, which keep theirs.
    QList<Placed> reversed(texts.rbegin(), texts.rend());
    if (QTest::currentDataTag() != QLatin1String("same place"))
        QCOMPARE(readAloud(pageOf(reversed)), lines);
}

QTEST_MAIN(ReadingOrderTest)
#include "ReadingOrderTest.moc"
