/*
 * Gives callers one report's pages, rows and fonts, passing layout and row reading to a
 * ReportGenerator. Pages are counted as layOutNext() lays them out, and content() has a page drawn
 * again on request, keeping the last one.
 */
#include "Document.h"

#include "PageTextSearch.h"
#include "ReportGenerator.h"

#include <algorithm>

namespace report {

Document::Document(Report &report) : generatedAt(QDateTime::currentDateTime())
{
    m_generator = std::make_unique<ReportGenerator>(report, *this);
}

// Defined here because the unique_ptr needs the complete ReportGenerator to delete it.
Document::~Document() = default;

bool Document::layOutNext(Page *content)
{
    return m_generator->layOutNext(content);
}

void Document::layOutAll()
{
    while (layOutNext()) {}
}

bool Document::isComplete() const
{
    return m_generator->isComplete();
}

int Document::pageCount() const
{
    return m_generator->pageCount();
}

QVariant Document::value(Rows rows, qint64 row, const QString &field) const
{
    return m_generator->value(rows == Rows::Sub, row, field);
}

qint64 Document::rowsRead(Rows rows) const
{
    return m_generator->rowsRead(rows == Rows::Sub);
}

qint64 Document::stateBytes() const
{
    return m_generator->stateBytes();
}

Page Document::content(int pageIndex) const
{
    const int total = pageCount();
    // The total is part of the key: a page drawn as "1 of 3" is out of date once a fourth page is
    // laid out.
    if (pageIndex != m_cachedIndex || total != m_cachedTotal) {
        m_cached = m_generator->content(pageIndex, total);
        m_cachedIndex = pageIndex;
        m_cachedTotal = total;
    }
    return m_cached;
}

quint16 Document::fontIndex(const FontSpec &font)
{
    // Equal fonts share one entry, and new ones go at the end, so indexes already given out keep
    // their meaning.
    for (qsizetype i = 0; i < fonts.size(); ++i) {
        if (fonts[i] == font)
            return quint16(i);
    }
    fonts.append(font);
    return quint16(fonts.size() - 1);
}

QStringList Document::texts(int pageIndex) const
{
    const Page page = content(pageIndex);
    QStringList out;
    for (const QVector<int> &line : PageTextSearch::readingOrder(page))
        for (const int index : line)
            out << page.texts.at(index).text;
    return out;
}

} // namespace report
