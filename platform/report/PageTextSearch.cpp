#include "PageTextSearch.h"

#include <algorithm>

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

QVector<PageTextSearch::Line> PageTextSearch::lines(const Page &page)
{
    QVector<int> order(page.texts.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&page](int a, int b) {
        const QRectF &ra = page.texts.at(a).rect;
        const QRectF &rb = page.texts.at(b).rect;
        if (qAbs(ra.top() - rb.top()) > SameLine)
            return ra.top() < rb.top();
        return ra.left() < rb.left();
    });
    QVector<Line> out;
    for (const int index : order) {
        const PageText &t = page.texts.at(index);
        if (t.text.isEmpty())
            continue;
        if (out.isEmpty() || qAbs(out.last().top - t.rect.top()) > SameLine)
            out.append(Line{t.rect.top(), {}, {}});
        Line &line = out.last();
        line.texts.append(index);
        line.text += (line.text.isEmpty() ? QString() : QStringLiteral(" ")) + t.text;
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
