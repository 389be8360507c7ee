#include "Document.h"

#include <algorithm>

namespace report {

quint16 Document::fontIndex(const FontSpec &font)
{
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        if (fonts[i] == font)
            return quint16(i);
    }
    fonts.append(font);
    return quint16(fonts.size() - 1);
}

QStringList Document::texts(int pageIndex) const
{
    QVector<const PageText *> sorted;
    for (const PageText &t : pages.at(size_t(pageIndex)).texts)
        sorted.append(&t);
    std::stable_sort(sorted.begin(), sorted.end(), [](const PageText *a, const PageText *b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 0.5)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageText *t : sorted)
        out << t->text;
    return out;
}

} // namespace report
