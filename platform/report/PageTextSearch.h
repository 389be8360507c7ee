#pragma once

#include "Document.h"

#include <QRectF>
#include <QString>
#include <QVector>

namespace report {

// Searching the text of generated pages the way a reader types: case and accents do not
// count ("femea" finds "FEMEA", "comissao" finds "Comissão").
class PageTextSearch {
public:
    struct Match {
        int page = 0;     // 1-based
        QRectF rect;      // the text item that holds the match, mm from the paper's top left
        QString lineText; // the printed line the item belongs to, in reading order
    };

    // Lower case without diacritics, for comparing what was typed with what was printed.
    static QString fold(const QString &text);

    // One match per text item that contains the term, by page, then top to bottom, then left
    // to right. Pages from firstPage (0-based) on, so pages laid out later can be added.
    static QVector<Match> find(const Document &doc, const QString &term, int firstPage = 0);

    // A match without its line's text, for searches that may find a match on every line of
    // ten thousand pages: the line is read again from the page when it is shown.
    struct Hit {
        int page = 0; // 1-based
        int text = 0; // index into the page's texts
        QRectF rect;
    };
    // The hits of one page (1-based pageNo) for an already folded term, in reading order.
    static void findOnPage(const Page &page, int pageNo, const QString &foldedTerm, QVector<Hit> &hits);
    // The printed line that holds one of the page's texts.
    static QString lineOf(const Page &page, int text);

    // The printed lines of a page: texts whose tops agree within half a millimetre, left to
    // right, joined by a blank.
    struct Line {
        double top = 0;
        QVector<int> texts; // indexes into the page's texts
        QString text;
    };
    static QVector<Line> lines(const Page &page);
    // The indexes of all of a page's texts, empty ones included, one vector per printed line
    // as lines() groups them: the one reading order of a page (search, tests, diagnostics).
    static QVector<QVector<int>> readingOrder(const Page &page);
};

} // namespace report
