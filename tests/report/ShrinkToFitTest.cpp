// A value wider than its box is narrowed into it instead of running over the next column;
// a caption keeps its designed look.
#include "platform/report/MemoryPipeline.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace report;

namespace {

constexpr double PixelsPerMm = 8;
constexpr double BoxMm = 12; // far narrower than the text at 10 pt

// Columns of ink (darker than mid grey) from x on, in mm.
bool inkFrom(const QImage &page, double fromMm, double toMm)
{
    for (int x = int(fromMm * PixelsPerMm); x < std::min(page.width(), int(toMm * PixelsPerMm)); ++x)
        for (int y = 0; y < page.height(); ++y)
            if (qGray(page.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

class ShrinkToFitTest : public QObject {
    Q_OBJECT
private slots:
    void wideTextStaysInItsBox_data();
    void wideTextStaysInItsBox();
};

void ShrinkToFitTest::wideTextStaysInItsBox_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("shrinks");
    QTest::newRow("value, right") << int(ItemKind::DataText) << int(Qt::AlignRight) << true;
    QTest::newRow("value, left") << int(ItemKind::DataText) << int(Qt::AlignLeft) << true;
    QTest::newRow("page n of m") << int(ItemKind::SystemVariable) << int(Qt::AlignLeft) << true;
    QTest::newRow("caption") << int(ItemKind::Label) << int(Qt::AlignLeft) << false;
}

void ShrinkToFitTest::wideTextStaysInItsBox()
{
    QFETCH(int, kind);
    QFETCH(int, alignment);
    QFETCH(bool, shrinks);
    const QString wide = QStringLiteral("2.212.694.472,10");
    MemoryPipeline main;
    main.setFields({"V"});
    main.addRow({wide});
    ReportLayout l;
    l.name = "wide";
    l.pipeline = "main";
    ItemDef item;
    item.kind = ItemKind(kind);
    item.name = "v";
    item.field = "V";
    item.caption = wide;
    item.variable = SystemVariableKind::PageNofM;
    item.alignment = Qt::Alignment(alignment);
    item.font.pointSize = 10;
    item.rect = QRectF(40, 0, BoxMm, 0);
    l.detail = BandDef{"detail", 10, {}, {item}};
    Report r(l);
    r.setPipeline("main", &main);
    const Document &doc = r.generate();
    QImage page(int(120 * PixelsPerMm), int(40 * PixelsPerMm), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        PagePainter::paint(doc, 0, painter, PixelsPerMm);
    }
    const QRectF box = doc.content(0).texts.value(0).rect;
    QVERIFY(box.width() > 0);
    QVERIFY(inkFrom(page, box.left(), box.right())); // something is printed in the box
    // Half a millimetre of anti-aliasing either side.
    const bool outside = inkFrom(page, 0, box.left() - 0.5) || inkFrom(page, box.right() + 0.5, 120);
    QCOMPARE(outside, !shrinks);
}

QTEST_MAIN(ShrinkToFitTest)
#include "ShrinkToFitTest.moc"
