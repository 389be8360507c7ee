#include "PageSearchRun.h"

#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {
// Pages searched per turn of the event loop: well under what a user notices as a stall, and
// the window's own work (painting, keys) runs in between. While pages are laid out, the
// layout's slice runs in the same turn, so the search takes less of it.
constexpr int SliceMs = 15;
constexpr int SliceBesideLayoutMs = 6;
} // namespace

PageSearchRun::PageSearchRun(report::ReportViewer *viewer, QObject *parent) : QObject(parent), m_viewer(viewer)
{
    m_slices = new QTimer(this);
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, [this] { step(); });
    // Pages laid out after the search reached the end so far are searched as they come.
    connect(m_viewer, &report::ReportViewer::statusChanged, this, [this] { resume(); });
    connect(m_viewer, &report::ReportViewer::generationFinished, this, [this] {
        forgetDroppedPages();
        resume();
    });
}

bool PageSearchRun::documentAlive() const
{
    return m_document && m_document == currentDocument();
}

void PageSearchRun::forgetDroppedPages()
{
    // A generation that failed or was stopped took its pages, and the hits' lines with them.
    if (!m_document || documentAlive())
        return;
    m_document = nullptr;
    m_hits.clear();
    m_next = 0;
    emit reset();
}

const report::Document *PageSearchRun::currentDocument() const
{
    report::Report *r = m_viewer->report();
    return r && r->isGenerated() ? &r->document() : nullptr;
}

void PageSearchRun::start(const QString &term)
{
    stop();
    m_term = report::PageTextSearch::fold(term.trimmed());
    m_hits.clear();
    m_hits.squeeze();
    m_next = 0;
    m_document = currentDocument();
    emit reset();
    if (m_term.isEmpty())
        return;
    m_running = true;
    m_slices->start();
}

void PageSearchRun::stop()
{
    m_slices->stop();
    m_running = false;
}

void PageSearchRun::resume()
{
    if (!m_running || m_slices->isActive())
        return;
    m_slices->start();
}

void PageSearchRun::step()
{
    if (currentDocument() != m_document || !m_document) {
        // The pages were dropped or generated again: what was found is no longer there.
        m_document = currentDocument();
        m_hits.clear();
        m_next = 0;
        emit reset();
        if (!m_document) {
            m_slices->stop(); // until pages come again
            return;
        }
    }
    const int before = int(m_hits.size());
    const int budget = m_viewer->isGenerating() ? SliceBesideLayoutMs : SliceMs;
    QElapsedTimer slice;
    slice.start();
    while (m_next < m_document->pageCount() && slice.elapsed() < budget) {
        report::PageTextSearch::findOnPage(m_document->content(m_next), m_next + 1, m_term, m_hits);
        ++m_next;
    }
    if (m_hits.size() > before)
        emit hitsAdded(before, int(m_hits.size()) - 1);
    emit progressed();
    if (m_next < m_document->pageCount())
        return;
    // Caught up with the layout: wait for its next pages, or end with the last one.
    m_slices->stop();
    if (m_document->isComplete()) {
        m_running = false;
        emit finished();
    }
}
