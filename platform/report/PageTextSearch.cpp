#include "PageTextSearch.h"

#include <algorithm>
#include <utility>

namespace report {

namespace {
constexpr double SameLine = 0.5; // mm
}

QString PageTextSearch::fold(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

QVector<QVector<int>> PageTextSearch::readingOrder(const Page &page)
{
    // "Within half a millimetre" is not transitive, so it cannot be a sort's comparison: the
    // texts are sorted by top first, then cut into lines where a top lies further than that
    // below the line's first, and each line is sorted left to right. Ties fall to the index,
    // so both orders are strict and the result does not depend on the sort.
    QVector<int> byTop(page.texts.size());
    for (int i = 0; i < byTop.size(); ++i)
        byTop[i] = i;
    const auto key = [&page](int index, auto coordinate) {
        return std::pair{coordinate(page.texts.at(index).rect), index};
    };
    const auto top = [](const QRectF &r) { return r.top(); };
    const auto left = [](const QRectF &r) { return r.left(); };
    std::sort(byTop.begin(), byTop.end(), [&](int a, int b) { return key(a, top) < key(b, top); });
    QVector<QVector<int>> out;
    double lineTop = 0;
    for (const int index : byTop) {
        const double textTop = page.texts.at(index).rect.top();
        if (out.isEmpty() || textTop - lineTop > SameLine) {
            out.append(QVector<int>());
            lineTop = textTop;
        }
        out.last().append(index);
    }
    for (QVector<int> &line : out)
        std::sort(line.begin(), line.end(), [&](int a, int b) { return key(a, left) < key(b, left); });
    return out;
}

QVector<PageTextSearch::Line> PageTextSearch::lines(const Page &page)
{
    QVector<Line> out;
    for (const QVector<int> &texts : readingOrder(page)) {
        Line line{page.texts.at(texts.first()).rect.top(), {}, {}};
        for (const int index : texts) {
            const QString &text = page.texts.at(index).text;
            if (text.isEmpty())
                continue;
            line.texts.append(index);
            line.text += (line.text.isEmpty() ? QString() : QStringLiteral(" ")) + text;
        }
        if (!line.texts.isEmpty())
            out.append(line);
    }
    return out;
}

QVector<PageTextSearch::Match> PageTextSearch::find(const Document &doc, const QString &term, int firstPage)
{
    QVector<Match> matches;
    const QString needle = fold(term.trimmed());
    if (needle.isEmpty())
        return matches;
    QVector<Hit> hits;
    for (int p = std::max(0, firstPage); p < doc.pageCount(); ++p) {
        const Page page = doc.content(p);
        hits.clear();
        findOnPage(page, p + 1, needle, hits);
        for (const Hit &hit : hits)
            matches.append(Match{hit.page, hit.rect, lineOf(page, hit.text)});
    }
    return matches;
}

void PageTextSearch::findOnPage(const Page &page, int pageNo, const QString &foldedTerm, QVector<Hit> &hits)
{
    if (foldedTerm.isEmpty())
        return;
    // Most pages hold no match: the texts are folded once, and only a page with a match pays
    // for sorting its lines.
    bool any = false;
    for (const PageText &t : page.texts) {
        if (fold(t.text).contains(foldedTerm)) {
            any = true;
            break;
        }
    }
    if (!any)
        return;
    for (const Line &line : lines(page)) {
        for (const int index : line.texts) {
            const PageText &t = page.texts.at(index);
            if (fold(t.text).contains(foldedTerm))
                hits.append(Hit{pageNo, index, t.rect});
        }
    }
}

QString PageTextSearch::lineOf(const Page &page, int text)
{
    for (const Line &line : lines(page)) {
        if (line.texts.contains(text))
            return line.text;
    }
    return QString();
}

} // namespace report
