#pragma once

#include "platform/report/PageTextSearch.h"

#include <QObject>
#include <QVector>

class QTimer;

namespace report {
class Document;
class ReportViewer;
} // namespace report

// One search of the preview's pages, run a slice of pages per turn of the event loop so the
// window never waits for it. Pages still being laid out when the search reaches them are
// searched as they arrive; a new generation starts the search over.
class PageSearchRun : public QObject {
    Q_OBJECT
public:
    explicit PageSearchRun(report::ReportViewer *viewer, QObject *parent = nullptr);

    // Drops what was found and searches for term from page 1 (an empty term finds nothing).
    void start(const QString &term);
    void stop();
    // Searching, or waiting for pages that are still being laid out.
    bool isRunning() const { return m_running; }
    int pagesSearched() const { return m_next; }
    const QVector<report::PageTextSearch::Hit> &hits() const { return m_hits; }
    // The document the hits belong to (null when there is none).
    const report::Document *document() const { return m_document; }
    // Whether that document is still the report's (a failed generation drops it).
    bool documentAlive() const;

signals:
    void reset();
    void hitsAdded(int first, int last); // indexes into hits()
    void progressed();                   // more pages searched
    void finished();

private:
    void step();
    void resume();
    void forgetDroppedPages();
    const report::Document *currentDocument() const;

    report::ReportViewer *m_viewer;
    QTimer *m_slices = nullptr;
    QString m_term; // folded
    const report::Document *m_document = nullptr;
    QVector<report::PageTextSearch::Hit> m_hits;
    int m_next = 0; // 0-based: the next page to search
    bool m_running = false;
};
