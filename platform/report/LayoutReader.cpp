/*
 * Turns a layout's JSON into a ReportLayout. Both entry points end in fromJson, which parses the
 * bytes and hands the root object to a Reader made for that one document. The Reader walks from
 * the page down through groups, bands and items, and keeps the named formats and the default font
 * as its own state, because the band and item steps look them up. An absent key takes a default. A
 * value that cannot be used throws std::runtime_error starting with the origin, so no half-read
 * layout is returned.
 */
#include "LayoutReader.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <stdexcept>

namespace report {

namespace {

// Holds what the nested read steps share. It serves one read: m_formats is added to and never
// emptied, so a second root would see the first one's formats.
class Reader {
public:
    explicit Reader(QString origin) : m_origin(std::move(origin)) {}

    ReportLayout read(const QJsonObject &root)
    {
        ReportLayout layout;
        layout.name = root.value(QLatin1String("name")).toString();
        layout.pipeline = root.value(QLatin1String("pipeline")).toString();
        layout.page = readPage(root.value(QLatin1String("page")).toObject());
        // Formats and the default font come before every band, since readItem and readBand resolve
        // against them at once. Read later, "money" would stay the bare word and fonts would start
        // from an empty default.
        const QJsonObject formats = root.value(QLatin1String("formats")).toObject();
        for (auto it = formats.begin(); it != formats.end(); ++it)
            m_formats.insert(it.key(), it.value().toString());
        m_defaultFont = readFont(root.value(QLatin1String("defaultFont")).toObject(), FontSpec());
        layout.pageHeader = readBand(root.value(QLatin1String("pageHeader")).toObject());
        for (const auto &g : root.value(QLatin1String("groups")).toArray())
            layout.groups.append(readGroup(g.toObject()));
        // Checked after the loop, so a fault inside any group is reported ahead of the group
        // count.
        if (layout.groups.size() > 1)
            fail(QStringLiteral("only one group level is supported"));
        layout.detail = readBand(root.value(QLatin1String("detail")).toObject());
        const QJsonObject summary = root.value(QLatin1String("summary")).toObject();
        layout.summary = readBand(summary);
        // The sub-report is nested in the summary object, not at the root. Without the key,
        // layout.subReport stays as constructed.
        if (summary.contains(QLatin1String("subReport")))
            layout.subReport = readSubReport(summary.value(QLatin1String("subReport")).toObject());
        layout.pageFooter = readBand(root.value(QLatin1String("pageFooter")).toObject());
        return layout;
    }

private:
    // Being noreturn lets callers such as readAlignment end on a failure without returning a
    // value.
    [[noreturn]] void fail(const QString &what) const
    {
        throw std::runtime_error(QStringLiteral("%1: %2").arg(m_origin, what).toStdString());
    }

    double number(const QJsonObject &o, const char *key, double fallback = 0) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        // Only an absent key gets the fallback, which is returned unchecked. An explicit null is
        // not undefined, so it goes on to measure and fails there.
        if (v.isUndefined())
            return fallback;
        return measure(v, QLatin1String(key));
    }

    // Every number of a layout is a size or a position in millimetres (or points) on a page:
    // a negative or unbounded one would place bands outside the page or never end a page.
    double measure(const QJsonValue &v, QLatin1String key) const
    {
        // isDouble refuses numbers written as strings: 12.5 passes, "12.5" does not. Zero is
        // accepted here, and callers that cannot use it, such as readFont, check for it
        // themselves.
        if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < 0)
            fail(QStringLiteral("\"%1\" must be a non-negative number").arg(key));
        return v.toDouble();
    }

    PageSetup readPage(const QJsonObject &o) const
    {
        PageSetup page;
        // An absent size, or one that is not a string, means A4. Any other text has to match one
        // of the two papers, whatever its case.
        const QString size = o.value(QLatin1String("size")).toString(QStringLiteral("A4"));
        if (size.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
            page.size = QPageSize::A4;
        else if (size.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
            page.size = QPageSize::Letter;
        else
            fail(QStringLiteral("unknown paper \"%1\"").arg(size));
        // Portrait is the result for every value other than exactly "landscape", including none.
        page.orientation = o.value(QLatin1String("orientation")).toString() == QLatin1String("landscape")
                               ? QPageLayout::Landscape
                               : QPageLayout::Portrait;
        const QJsonArray m = o.value(QLatin1String("margins")).toArray();
        // Without margins, or with an empty array, PageSetup keeps its own. Otherwise all four
        // must be given, because their meaning comes from their position.
        if (!m.isEmpty()) {
            if (m.size() != 4)
                fail(QStringLiteral("margins are left, top, right, bottom"));
            page.marginLeft = measure(m[0], QLatin1String("margins"));
            page.marginTop = measure(m[1], QLatin1String("margins"));
            page.marginRight = measure(m[2], QLatin1String("margins"));
            page.marginBottom = measure(m[3], QLatin1String("margins"));
        }
        return page;
    }

    // Lays the keys present in o over base, a copy the caller's font is not affected by. Chained,
    // this gives inheritance from default font to band to item: with a default of size 10, a band
    // that sets bold and an item that sets size 8, the item prints at 8, bold, in the default
    // family.
    FontSpec readFont(const QJsonObject &o, FontSpec base) const
    {
        if (o.contains(QLatin1String("family")))
            base.family = o.value(QLatin1String("family")).toString();
        // The inherited size is the fallback, so the test below covers it as well as a size given
        // here.
        base.pointSize = number(o, "size", base.pointSize);
        if (base.pointSize <= 0)
            fail(QStringLiteral("a font of size 0"));
        base.bold = o.value(QLatin1String("bold")).toBool(base.bold);
        base.italic = o.value(QLatin1String("italic")).toBool(base.italic);
        if (o.contains(QLatin1String("color"))) {
            const QString name = o.value(QLatin1String("color")).toString();
            // "windowText" names the screen's text colour, which has no meaning on paper: print it black.
            base.color = name == QLatin1String("windowText") ? QColor(Qt::black) : QColor::fromString(name);
            // A colour that is empty or not a string also ends here, because it yields an invalid
            // QColor.
            if (!base.color.isValid())
                fail(QStringLiteral("unknown colour \"%1\"").arg(name));
        }
        return base;
    }

    Qt::Alignment readAlignment(const QString &text) const
    {
        if (text.isEmpty() || text == QLatin1String("left"))
            return Qt::AlignLeft;
        if (text == QLatin1String("right"))
            return Qt::AlignRight;
        if (text == QLatin1String("center"))
            return Qt::AlignHCenter;
        fail(QStringLiteral("unknown alignment \"%1\"").arg(text));
    }

    // A name missing from the table is taken as the picture itself, so an item may write "money"
    // or "#,0.00" directly. A misspelt name is therefore not reported; it passes through as a
    // picture.
    QString resolveFormat(const QString &name) const { return m_formats.value(name, name); }

    ItemDef readItem(const QJsonObject &o, const FontSpec &bandFont) const
    {
        ItemDef item;
        item.name = o.value(QLatin1String("name")).toString();
        // Tested first because the later messages of this method identify the item by its name.
        if (item.name.isEmpty())
            fail(QStringLiteral("an item without a name"));
        item.rect = QRectF(number(o, "left"), number(o, "top"), number(o, "width"), number(o, "height"));
        item.font = readFont(o.value(QLatin1String("font")).toObject(), bandFont);
        item.alignment = readAlignment(o.value(QLatin1String("align")).toString());
        item.autoSize = o.value(QLatin1String("autoSize")).toBool(false);
        item.wordWrap = o.value(QLatin1String("wordWrap")).toBool(false);
        item.format = resolveFormat(o.value(QLatin1String("format")).toString());
        // The first key found decides the kind, in the order label, field, line, variable: an item
        // with both "label" and "field" becomes a Label and its field is not read. For "line" the
        // presence of the key is enough, whatever its value.
        if (o.contains(QLatin1String("label"))) {
            item.kind = ItemKind::Label;
            item.caption = o.value(QLatin1String("label")).toString();
        } else if (o.contains(QLatin1String("field"))) {
            item.kind = ItemKind::DataText;
            item.field = o.value(QLatin1String("field")).toString();
        } else if (o.contains(QLatin1String("line"))) {
            item.kind = ItemKind::Line;
            item.lineWeight = number(o, "weight", 0.75);
        } else if (o.contains(QLatin1String("variable"))) {
            item.kind = ItemKind::SystemVariable;
            const QString v = o.value(QLatin1String("variable")).toString();
            if (v == QLatin1String("printDateTime"))
                item.variable = SystemVariableKind::PrintDateTime;
            else if (v == QLatin1String("pageNofM"))
                item.variable = SystemVariableKind::PageNofM;
            else if (v == QLatin1String("pageNumber"))
                item.variable = SystemVariableKind::PageNumber;
            else
                fail(QStringLiteral("unknown system variable \"%1\" in %2").arg(v, item.name));
        } else {
            fail(QStringLiteral("item %1 is neither label, field, line nor variable").arg(item.name));
        }
        return item;
    }

    // An absent band arrives as an empty object and gives a band of height 0 with no name and no
    // items, so callers pass optional bands without testing for them.
    BandDef readBand(const QJsonObject &o) const
    {
        BandDef band;
        band.name = o.value(QLatin1String("name")).toString();
        band.height = number(o, "height");
        band.beforePrint = o.value(QLatin1String("beforePrint")).toString();
        // The band's font is completed from the default one first, then serves as the base of each
        // item's font.
        const FontSpec bandFont = readFont(o.value(QLatin1String("font")).toObject(), m_defaultFont);
        for (const auto &v : o.value(QLatin1String("items")).toArray())
            band.items.append(readItem(v.toObject(), bandFont));
        return band;
    }

    GroupDef readGroup(const QJsonObject &o) const
    {
        GroupDef g;
        g.name = o.value(QLatin1String("name")).toString();
        g.breakField = o.value(QLatin1String("breakField")).toString();
        // An absent break field and an empty one are refused alike.
        if (g.breakField.isEmpty())
            fail(QStringLiteral("group %1 has no break field").arg(g.name));
        // Groups are kept together unless the layout says otherwise, while reprinting the header
        // has to be asked for.
        g.keepTogether = o.value(QLatin1String("keepTogether")).toBool(true);
        g.reprintHeader = o.value(QLatin1String("reprintHeader")).toBool(false);
        g.header = readBand(o.value(QLatin1String("header")).toObject());
        g.footer = readBand(o.value(QLatin1String("footer")).toObject());
        return g;
    }

    // Its bands go through the same readBand, so they share the report's default font and named
    // formats.
    SubReportDef readSubReport(const QJsonObject &o) const
    {
        SubReportDef s;
        s.name = o.value(QLatin1String("name")).toString();
        s.pipeline = o.value(QLatin1String("pipeline")).toString();
        s.left = number(o, "left");
        s.top = number(o, "top");
        s.width = number(o, "width");
        s.title = readBand(o.value(QLatin1String("title")).toObject());
        s.detail = readBand(o.value(QLatin1String("detail")).toObject());
        s.summary = readBand(o.value(QLatin1String("summary")).toObject());
        return s;
    }

    QString m_origin;
    // Format name to picture, filled by read before the first band.
    QHash<QString, QString> m_formats;
    FontSpec m_defaultFont;
};

} // namespace

ReportLayout LayoutReader::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    return fromJson(file.readAll(), path);
}

ReportLayout LayoutReader::fromJson(const QByteArray &json, const QString &origin)
{
    // The origin is only used to label errors; fromFile passes the path, so messages name the
    // file.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (doc.isNull() || !doc.isObject())
        throw std::runtime_error(
            QStringLiteral("%1: %2 at offset %3").arg(origin, error.errorString()).arg(error.offset).toStdString());
    // A fresh Reader for each call keeps formats and fonts from carrying over between layouts.
    return Reader(origin).read(doc.object());
}

} // namespace report
