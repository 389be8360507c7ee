/*
 * Paints the button pictures with QPainter and keeps each finished icon in a table for the
 * process. icon looks up the picture and size and, on a miss, calls drawn, which prepares a scaled
 * painter and hands it to the shape function of that kind. The shape functions work in 24-grid
 * units and may rely on the pen and brush that drawn sets beforehand. release empties the table,
 * and a later icon call starts a new one.
 */
#include "Glyphs.h"

#include "HouseColours.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ui {

namespace {

// x is the left edge whichever way the triangle points; it is 7 wide and 14 high, centred on y =
// 12. Pen and brush are the caller's.
void triangle(QPainter &p, double x, bool left)
{
    QPainterPath path;
    if (left) {
        path.moveTo(x + 7, 5);
        path.lineTo(x, 12);
        path.lineTo(x + 7, 19);
    } else {
        path.moveTo(x, 5);
        path.lineTo(x + 7, 12);
        path.lineTo(x, 19);
    }
    path.closeSubpath();
    p.drawPath(path);
}

void printer(QPainter &p)
{
    // In colour, as the other enabled glyphs are: an all-grey printer reads as a disabled button.
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawRect(QRectF(7, 3, 10, 8));
    // Painted after the paper, which reaches down to 11, so the body starting at 10 covers its
    // lower edge and the sheet seems to stand in the printer.
    p.setBrush(Navy);
    p.drawRoundedRect(QRectF(3, 10, 18, 8), 2, 2);
    // The small lamp gets no outline; the pen is set again for the sheet below.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 190, 80));
    p.drawEllipse(QRectF(17, 12, 2.5, 2.5));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    // The printed sheet runs from 15 to 21 and the body ends at 18, so it has to be painted last
    // to show in front.
    p.drawRect(QRectF(7, 15, 10, 6));
    p.setPen(QPen(Navy, 1));
    p.drawLine(QLineF(9, 17.5, 15, 17.5));
}

void screen(QPainter &p)
{
    // No pen is set here: the shapes stay without outlines because drawn starts with NoPen. The
    // blue area lies 2 units inside the frame on each side.
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(2, 3, 20, 14), 1.5, 1.5);
    p.setBrush(QColor(120, 170, 230));
    p.drawRect(QRectF(4, 5, 16, 10));
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(10, 17, 4, 3));
    p.drawRect(QRectF(6, 20, 12, 2));
}

void sheetOut(QPainter &p)
{
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawRect(QRectF(4, 3, 11, 15));
    p.setPen(QPen(QColor(40, 130, 60), 1));
    // Gives text lines at y = 6, 9, 12 and 15, inside the sheet that ends at 18.
    for (int y = 6; y < 16; y += 3)
        p.drawLine(QPointF(6, y), QPointF(13, y));
    // Without this the arrow would be outlined in the green of the text lines.
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    QPainterPath arrow;
    // The arrow starts at x = 13, over the sheet whose right edge is 15, and its tip at 22 lies
    // outside, which makes it look as if it leaves the sheet.
    arrow.moveTo(13, 13);
    arrow.lineTo(18, 13);
    arrow.lineTo(18, 10);
    arrow.lineTo(22, 15);
    arrow.lineTo(18, 20);
    arrow.lineTo(18, 17);
    arrow.lineTo(13, 17);
    arrow.closeSubpath();
    p.drawPath(arrow);
}

void envelope(QPainter &p)
{
    p.setBrush(QColor(250, 240, 200));
    p.setPen(QPen(QColor(150, 120, 60), 1));
    p.drawRect(QRectF(3, 6, 18, 12));
    // The two lines run from the upper corners and meet at (12, 13) to form the flap.
    p.drawLine(QPointF(3, 6), QPointF(12, 13));
    p.drawLine(QPointF(21, 6), QPointF(12, 13));
}

void door(QPainter &p)
{
    p.setBrush(QColor(150, 90, 40));
    p.drawRect(QRectF(6, 3, 11, 18));
    p.setBrush(QColor(240, 200, 60));
    p.drawEllipse(QPointF(14, 12), 1.3, 1.3);
}

void magnifier(QPainter &p)
{
    p.setBrush(QColor(200, 225, 250));
    p.setPen(QPen(Navy, 2));
    p.drawEllipse(QPointF(10, 10), 6, 6);
    // The handle is one thick line with round ends, painted over the rim of the lens.
    p.setPen(QPen(QColor(150, 90, 40), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
}

void sheetWithLines(QPainter &p)
{
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::darkGray, 1));
    p.drawRect(QRectF(5, 3, 14, 18));
    p.setPen(QPen(Navy, 1.5));
    for (int line = 0; line < 4; ++line) {
        // The lines fall at 7, 10.5, 14 and 17.5, within the sheet's 3 to 21.
        const double y = 7 + line * 3.5;
        p.drawLine(QPointF(8, y), QPointF(16, y));
    }
}

void bars(QPainter &p)
{
    // Top and height of each bar add up to 21 (12 + 9, 5 + 16, 9 + 12), so the bars share a
    // baseline; change both values together.
    p.setBrush(QColor(40, 130, 60));
    p.drawRect(QRectF(4, 12, 4, 9));
    p.setBrush(Navy);
    p.drawRect(QRectF(10, 5, 4, 16));
    p.setBrush(QColor(200, 60, 50));
    p.drawRect(QRectF(16, 9, 4, 12));
}

// Never destroyed at process exit: pixmaps outliving the application must not be freed then.
QHash<int, QIcon> *g_icons = nullptr;

// Declared ahead because icon calls it before its definition further down; both unnamed namespaces
// are the same one within a source file.
QIcon drawn(Glyphs::Kind kind, int size);

} // namespace

QIcon Glyphs::icon(Kind kind, int size)
{
    if (!g_icons)
        g_icons = new QHash<int, QIcon>;
    // The size fills the low 16 bits and the kind the bits above, so sizes must stay below 65536
    // to keep keys distinct. Prior (1) at size 24 gives 65536 + 24 = 65560.
    const int key = int(kind) << 16 | size;
    auto it = g_icons->constFind(key);
    if (it == g_icons->constEnd())
        it = g_icons->insert(key, drawn(kind, size));
    return *it;
}

void Glyphs::release()
{
    delete g_icons;
    // Back to null so that the next icon call builds a new table; a second release then deletes
    // null, which does nothing.
    g_icons = nullptr;
}

namespace {

QIcon drawn(Glyphs::Kind kind, int size)
{
    using Kind = Glyphs::Kind;
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 48 the factor is 2, so a shape 7 units wide covers 14 pixels.
    p.scale(size / 24.0, size / 24.0); // drawn on a 24-pixel grid
    // The paging arrows, the door, the screen and the bars depend on this starting state; the
    // other shapes set their own pens.
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    switch (kind) {
    case Kind::First:
        p.drawRect(QRectF(5, 5, 2.5, 14));
        triangle(p, 9, true);
        break;
    case Kind::Prior:
        triangle(p, 8, true);
        break;
    case Kind::Next:
        triangle(p, 9, false);
        break;
    case Kind::Last:
        triangle(p, 7, false);
        p.drawRect(QRectF(16.5, 5, 2.5, 14));
        break;
    case Kind::Exit:
        door(p);
        break;
    case Kind::Print:
        printer(p);
        break;
    case Kind::View:
        screen(p);
        break;
    case Kind::Export:
        sheetOut(p);
        break;
    case Kind::Mail:
        envelope(p);
        break;
    case Kind::Search:
        magnifier(p);
        break;
    case Kind::Details:
        sheetWithLines(p);
        break;
    case Kind::Chart:
        bars(p);
        break;
    }
    return QIcon(pm);
}

} // namespace

} // namespace ui
