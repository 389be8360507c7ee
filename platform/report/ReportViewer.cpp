/*
 * Shows a report's pages on a canvas in a scroll area, one at a time or as a grid of rows, while
 * they are still being laid out. printToDevices starts a zero-interval timer and lays out page 1
 * itself; generationStep adds a slice of pages per turn until the document is complete or fails.
 * An active timer is what counts as generating, so endGeneration stops it before showing the final
 * state. Navigation goes through showPage, which lays out and scrolls, while makeCurrent only
 * follows the reader; m_navigating keeps navigation's own scrolls from reaching makeCurrent.
 */
#include "ReportViewer.h"

#include "Document.h"
#include "PageCanvas.h"
#include "PrinterDevice.h"
#include "Report.h"

#include <QCoreApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <climits>
#include <utility>

namespace report {

namespace {
// How long one turn of the event loop lays out pages: with the search's share of the same turn
// it stays under 30 ms, so a key typed meanwhile is seen at once; a page takes about a
// millisecond, so the turns themselves still cost little.
constexpr int SliceMs = 15;
} // namespace

ReportViewer::ReportViewer(QWidget *parent) : QScrollArea(parent)
{
    m_canvas = new PageCanvas;
    setWidget(m_canvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    m_canvas->installEventFilter(this);
    m_generation = new QTimer(this);
    m_generation->setInterval(0);
    connect(m_generation, &QTimer::timeout, this, [this] { generationStep(); });
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(Report *report)
{
    // Must come before the pointer changes, so that an unfinished generation drops the pages of
    // the old report and not of the new one.
    stopGeneration();
    m_report = report;
    m_page = 0;
    relayout();
}

int ReportViewer::pageCount() const
{
    return m_report && m_report->isGenerated() ? m_report->pageCount() : 0;
}

bool ReportViewer::isGenerating() const
{
    return m_generation->isActive();
}

void ReportViewer::printToDevices()
{
    if (!m_report)
        return;
    stopGeneration();
    m_page = 0;
    m_wanted = 1;
    try {
        // The timer runs before page 1 is laid out, so showPage and showStatus already see a
        // generation in progress. A failure here goes to the caller as the exception, without the
        // failure handler or generationFinished.
        m_report->startGeneration();
        m_generation->start();
        layOutUntil(1);
    } catch (...) {
        m_generation->stop();
        m_report->discardPages();
        setStatus(QString());
        relayout();
        throw;
    }
    // A report that fits in what was just laid out ends here, without waiting for a turn of the
    // event loop.
    if (m_report->document().isComplete())
        endGeneration(true);
}

void ReportViewer::layOutUntil(int pages)
{
    Document &doc = m_report->document();
    while (doc.pageCount() < pages && doc.layOutNext()) {}
    if (m_page == 0 && doc.pageCount() > 0)
        showPage(1);
}

void ReportViewer::layOutSlice()
{
    Document &doc = m_report->document();
    QElapsedTimer slice;
    slice.start();
    // The clock is read before each page, so a slice can overrun by the time of its last page but
    // never starts one after the limit.
    while (slice.elapsed() < SliceMs && doc.layOutNext()) {}
}

void ReportViewer::generationStep()
{
    // The timer stays active while held, so isGenerating() remains true and layout resumes on the
    // first turn after release.
    if (m_held)
        return;
    try {
        layOutSlice();
    } catch (...) {
        // Laid out from the event loop, a failure has no caller to go back to: its pages go
        // and the failure goes to whoever shows the viewer.
        const std::exception_ptr failure = std::current_exception();
        // The pages go before endGeneration, whose relayout must no longer find them. The status
        // is set after it, because endGeneration empties the strip.
        m_report->discardPages();
        endGeneration(false);
        // The strip tells why the pages went, beside the failure's own message.
        setStatus(QStringLiteral("Geração interrompida por uma falha; nenhuma página foi mantida."));
        if (m_failureHandler)
            m_failureHandler(failure);
        return;
    }
    const Document &doc = m_report->document();
    if (doc.isComplete()) {
        endGeneration(true);
        return;
    }
    if (m_continuous)
        relayout(); // the pages laid out join the rows as they come
    // Also runs when the wanted page is already shown: showPage then neither scrolls nor emits
    // pageChanged, and only refreshes the layout and the count in the status.
    if (m_wanted <= doc.pageCount())
        showPage(m_wanted);
    else
        showStatus();
}

void ReportViewer::endGeneration(bool complete)
{
    // With the timer stopped, showPage clamps instead of waiting. After lastPage() m_wanted is
    // INT_MAX, so a report of 12 pages ends on page 12.
    m_generation->stop();
    if (complete) {
        // Pages drawn with the count so far are drawn again with the total.
        showPage(std::max(1, std::min(m_wanted, pageCount())));
        m_canvas->update();
    } else {
        m_page = 0;
        setStatus(QString());
        relayout();
    }
    emit generationFinished(complete);
}

void ReportViewer::stopGeneration()
{
    if (!isGenerating())
        return;
    m_generation->stop();
    if (m_report)
        m_report->discardPages();
    m_page = 0;
    relayout();
    emit generationFinished(false);
}

void ReportViewer::finishGeneration()
{
    if (!isGenerating())
        return;
    try {
        // INT_MAX is beyond any page count, so the loop ends only when layOutNext() has nothing
        // more to lay out.
        layOutUntil(INT_MAX);
    } catch (...) {
        m_report->discardPages();
        endGeneration(false);
        throw;
    }
    endGeneration(true);
}

void ReportViewer::hideEvent(QHideEvent *event)
{
    QScrollArea::hideEvent(event);
    // A window closed while its report is laid out stops it; one minimised keeps on.
    if (!event->spontaneous())
        stopGeneration();
}

void ReportViewer::print()
{
    if (!m_report)
        return;
    finishGeneration();
    if (!m_report->isGenerated())
        m_report->generate();
    PrinterDevice::print(m_report->document(), m_report->title(), this);
}

void ReportViewer::firstPage()
{
    showPage(1);
}
void ReportViewer::priorPage()
{
    showPage(m_page - 1);
}
void ReportViewer::nextPage()
{
    showPage(m_page + 1);
}
void ReportViewer::lastPage()
{
    // During a generation the last page is not known yet; INT_MAX stays in m_wanted until
    // endGeneration cuts it to the final count.
    showPage(isGenerating() ? INT_MAX : pageCount());
}
void ReportViewer::gotoPage(int page)
{
    showPage(page);
}

// Pages count from 1. Out of range requests are clamped, so priorPage() on page 1 stays there,
// except that a page beyond the count during a generation is remembered in m_wanted.
void ReportViewer::showPage(int page)
{
    const int count = pageCount();
    if (count == 0)
        return;
    if (isGenerating() && page > count) {
        // Shown once laid out; meanwhile the status counts the pages.
        m_wanted = page;
        showStatus();
        return;
    }
    page = std::clamp(page, 1, count);
    m_wanted = page;
    const bool changed = page != m_page;
    m_page = page;
    // The layout is refreshed before scrolling, since the page's top is computed from the grid and
    // the scroll range. pageChanged comes last, when page, layout and status agree.
    relayout();
    if (changed)
        scrollToPageTop();
    showStatus();
    if (changed)
        emit pageChanged(m_page);
}

void ReportViewer::showStatus()
{
    const int count = pageCount();
    if (!isGenerating()) {
        setStatus(Report::pageNofM(m_page, count));
        return;
    }
    setStatus(QStringLiteral("%1…   Gerando página %2").arg(Report::pageNofM(m_page, count)).arg(count));
}

void ReportViewer::setZoomSetting(ZoomSetting setting)
{
    m_zoomSetting = setting;
    relayout();
}

void ReportViewer::setZoomPercentage(int percent)
{
    m_zoomSetting = ZoomSetting::Percentage;
    // At least 1, because pagePointOn divides by the scale that comes from this percentage.
    m_zoomPercentage = std::max(1, percent);
    relayout();
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Continuous pages fill the width with as many a row as fit, at any zoom.
    if (m_zoomSetting != ZoomSetting::Percentage || m_continuous)
        relayout();
}

// Recomputes the scale and hands the pages to the canvas again. Without a generated document the
// scale still comes from the layout's paper, or from 210 x 297 mm without a report, and the canvas
// gets page index -1.
void ReportViewer::relayout()
{
    const Document *doc = m_report && m_report->isGenerated() ? &m_report->document() : nullptr;
    const QSizeF paper
        = doc ? doc->page.paperSize() : (m_report ? m_report->layout().page.paperSize() : QSizeF(210, 297));
    m_pixelsPerMm = zoomPixelsPerMm(paper);
    if (m_continuous)
        layOutGrid(doc);
    else
        m_canvas->show(doc, doc ? m_page - 1 : -1, m_pixelsPerMm, DeadSpace);
    updateMarks();
}

double ReportViewer::zoomPixelsPerMm(QSizeF paper) const
{
    // The maximum viewport size does not depend on which scroll bars show now, so a bar appearing
    // cannot change the zoom that made it appear. For PageWidth, 900 pixels less 60 of dead space
    // and a 15 pixel bar leave 825, or about 3.93 pixels per mm on 210 mm paper.
    const QSize area = maximumViewportSize() - QSize(2 * DeadSpace, 2 * DeadSpace);
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        // The vertical bar will show, so fit inside what remains beside it.
        return std::max(1, area.width() - scrollBar) / paper.width();
    case ZoomSetting::WholePage:
        return std::min(std::max(1, area.width()) / paper.width(), std::max(1, area.height()) / paper.height());
    case ZoomSetting::Percentage:
        break;
    }
    // At 96 dpi, 100 percent is 96 / 25.4, about 3.78 pixels per mm.
    return logicalDpiX() / 25.4 * m_zoomPercentage / 100.0;
}

void ReportViewer::setContinuous(bool continuous)
{
    if (continuous == m_continuous)
        return;
    m_continuous = continuous;
    if (continuous) {
        // The rows of ten thousand pages are taller than a widget may be: the canvas stays
        // the viewport's size and draws the rows from the scroll bars' positions.
        takeWidget();
        // takeWidget() leaves the canvas without an owner, so the viewport becomes its parent.
        // Changing the parent hides a widget, hence the setVisible(true) below.
        m_canvas->setParent(viewport());
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_canvas->setVisible(true);
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidget(m_canvas);
    }
    relayout();
    scrollToPageTop();
    horizontalScrollBar()->setValue(0);
}

void ReportViewer::layOutGrid(const Document *doc)
{
    // A copy, because showGrid replaces the canvas's grid and the old one is compared further
    // down.
    const PageGrid before = m_canvas->grid();
    const QSize page = doc ? QSize(qRound(doc->page.paperSize().width() * m_pixelsPerMm),
                                   qRound(doc->page.paperSize().height() * m_pixelsPerMm))
                           : QSize();
    const QSize view = viewport()->size();
    // Ranges clamped here move no page: the rows changed, not the reader.
    const bool navigating = std::exchange(m_navigating, true);
    const PageGrid grid(page, 0, doc ? doc->pageCount() : 0,
                        PageGrid::columnsFor(view.width(), page.width(), DeadSpace), DeadSpace);
    m_canvas->setGeometry(viewport()->rect());
    m_canvas->showGrid(doc, grid, m_pixelsPerMm);
    const QSize size = grid.size();
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, size.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    // Another zoom or width moves every page: the reader stays at the current page's top.
    if (doc && (before.pageSize() != page || before.columns() != grid.columns()))
        scrollToPageTop();
    // Needed even when no bar moved, as the canvas has a new grid. m_navigating is still set, so
    // only the offset is updated and the current page stays.
    followScroll();
    m_navigating = navigating;
}

void ReportViewer::scrollContentsBy(int dx, int dy)
{
    if (m_continuous)
        followScroll();
    else
        QScrollArea::scrollContentsBy(dx, dy);
}

void ReportViewer::followScroll()
{
    const int spare = viewport()->width() - m_canvas->grid().size().width();
    // A grid narrower than the view is centred by a negative offset: 700 pixels in a view of 1000
    // leave 300 spare and give -150.
    m_canvas->setOffset(QPoint(spare > 0 ? -spare / 2 : horizontalScrollBar()->value(), verticalScrollBar()->value()));
    if (!m_navigating)
        followTopPage();
}

void ReportViewer::followTopPage()
{
    const PageGrid &grid = m_canvas->grid();
    if (grid.count() == 0 || m_page == 0)
        return;
    // The line that a page shown from its top, alone or among small ones, has in its upper half.
    const int reach = std::min(viewport()->height() / 2, grid.pageSize().height() / 2 + PageGrid::Gap);
    const int row = grid.rowAt(verticalScrollBar()->value() + reach);
    // The current page changes only when its row does, so a page clicked in the middle of a row
    // stays current. Otherwise the row's first page is taken: row 2 of three columns starts at
    // page 2 * 3 + 1 = 7.
    if (grid.rowOf(m_page - 1) != row)
        makeCurrent(row * grid.columns() + 1);
}

// Unlike showPage this does not scroll, which would pull the reader back to the page's top.
// m_wanted moves along, or the next generationStep would return to the page wanted before.
void ReportViewer::makeCurrent(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    m_wanted = page;
    showStatus();
    emit pageChanged(m_page);
}

void ReportViewer::scrollTo(int vertical)
{
    // The old value is put back rather than false, since layOutGrid calls this with the flag
    // already set.
    const bool navigating = std::exchange(m_navigating, true);
    verticalScrollBar()->setValue(vertical);
    m_navigating = navigating;
}

int ReportViewer::pageTopValue() const
{
    if (!m_continuous || m_page == 0)
        return 0;
    const PageGrid &grid = m_canvas->grid();
    const int row = grid.rowOf(m_page - 1);
    // Capped at the bar's maximum: the last rows may be unable to reach the top of the view, and
    // atPageTop() must still become true for them.
    return row == 0 ? 0 : std::min(grid.rowTop(row) - PageGrid::Gap, verticalScrollBar()->maximum());
}

int ReportViewer::pageBottomValue() const
{
    const QScrollBar *bar = verticalScrollBar();
    if (!m_continuous || m_page == 0)
        return bar->maximum();
    const PageGrid &grid = m_canvas->grid();
    const int row = grid.rowOf(m_page - 1);
    if (row >= grid.rows() - 1)
        return bar->maximum();
    const int foot = grid.rowTop(row) + grid.pageSize().height() + PageGrid::Gap;
    // A row from 2000 to 2800 in a view 600 high gives 2200 plus the gap. When the row and its
    // gaps fit the view, this is not below the top value, so a page at its top is also at its
    // bottom.
    return std::clamp(foot - viewport()->height(), 0, bar->maximum());
}

bool ReportViewer::atPageTop() const
{
    return verticalScrollBar()->value() <= pageTopValue();
}

bool ReportViewer::atPageBottom() const
{
    return verticalScrollBar()->value() >= pageBottomValue();
}

void ReportViewer::scrollToPageTop()
{
    scrollTo(pageTopValue());
}

void ReportViewer::scrollToPageBottom()
{
    scrollTo(pageBottomValue());
}

int ReportViewer::pageAt(QPoint viewportPos) const
{
    const int index = m_canvas->pageAt(m_canvas->mapFrom(viewport(), viewportPos));
    return index < 0 || index >= pageCount() ? 0 : index + 1;
}

QRect ReportViewer::shownPageRect(int page) const
{
    return m_continuous ? m_canvas->pageRect(page - 1) : m_canvas->pageRect();
}

double ReportViewer::effectivePercentage() const
{
    return m_pixelsPerMm / (logicalDpiX() / 25.4) * 100.0;
}

void ReportViewer::zoomAt(int percent, QPoint viewportPos)
{
    const int under = m_continuous ? pageAt(viewportPos) : 0;
    const int page = under > 0 ? under : m_page;
    // The anchor is in millimetres on the page, which the zoom leaves unchanged. If it moves from
    // x 400 to 460, the bar advances by 60 to bring it back, as far as the range allows.
    const QPointF anchor = pagePointOn(page, viewportPos);
    setZoomPercentage(percent);
    const QPoint now = viewportPointOn(page, anchor);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + now.x() - viewportPos.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + now.y() - viewportPos.y());
}

QPointF ReportViewer::pagePoint(QPoint viewportPos) const
{
    const int under = m_continuous ? pageAt(viewportPos) : 0;
    return pagePointOn(under > 0 ? under : m_page, viewportPos);
}

QPoint ReportViewer::viewportPoint(QPointF pagePoint) const
{
    return viewportPointOn(m_page, pagePoint);
}

QPointF ReportViewer::pagePointOn(int page, QPoint viewportPos) const
{
    const QPoint onCanvas = m_canvas->mapFrom(viewport(), viewportPos);
    return QPointF(onCanvas - shownPageRect(page).topLeft()) / m_pixelsPerMm;
}

QPoint ReportViewer::viewportPointOn(int page, QPointF pagePoint) const
{
    const QPointF onCanvas = QPointF(shownPageRect(page).topLeft()) + pagePoint * m_pixelsPerMm;
    return m_canvas->mapTo(viewport(), onCanvas.toPoint());
}

void ReportViewer::ensureVisible(const QRectF &rect)
{
    const QPointF center = QPointF(shownPageRect(m_page).topLeft()) + rect.center() * m_pixelsPerMm;
    const int xMargin = qRound(rect.width() * m_pixelsPerMm / 2) + 20;
    const int yMargin = qRound(rect.height() * m_pixelsPerMm / 2) + 40;
    if (!m_continuous) {
        QScrollArea::ensureVisible(qRound(center.x()), qRound(center.y()), xMargin, yMargin);
        return;
    }
    // The canvas is the viewport: a point is brought into it by moving the bars by its distance
    // from the view's edges, margins included.
    const QPoint at = center.toPoint();
    // With position 900, margin 120 and extent 1000 the bar advances by 20. The near edge is
    // tested first, so a rect larger than the view shows its left or top edge.
    auto bring = [](QScrollBar *bar, int position, int margin, int extent) {
        if (position - margin < 0)
            bar->setValue(bar->value() + position - margin);
        else if (position + margin > extent)
            bar->setValue(bar->value() + position + margin - extent);
    };
    const bool navigating = std::exchange(m_navigating, true);
    bring(horizontalScrollBar(), at.x(), xMargin, viewport()->width());
    bring(verticalScrollBar(), at.y(), yMargin, viewport()->height());
    m_navigating = navigating;
}

void ReportViewer::setHighlights(const QVector<QPair<int, QRectF>> &highlights, int current)
{
    m_highlights = highlights;
    m_currentHighlight = current;
    updateMarks();
}

void ReportViewer::setSelection(int page, const QRectF &rect)
{
    m_selectionPage = page;
    m_selection = rect;
    updateMarks();
}

void ReportViewer::updateMarks()
{
    // The canvas picks the marks of the pages it draws.
    PageCanvas::Marks marks;
    marks.found = m_highlights;
    // An index outside the list, such as the default -1, leaves no match marked as current.
    if (m_currentHighlight >= 0 && m_currentHighlight < m_highlights.size()) {
        marks.currentPage = m_highlights.at(m_currentHighlight).first;
        marks.current = m_highlights.at(m_currentHighlight).second;
    }
    marks.selectionPage = m_selectionPage;
    marks.selection = m_selection;
    m_canvas->setMarks(marks);
}

ReportViewer::Position ReportViewer::position() const
{
    return Position{m_page, horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void ReportViewer::setPosition(const Position &position)
{
    // The page comes first, because moving to another page scrolls to its top and would overwrite
    // the saved positions.
    gotoPage(position.page);
    horizontalScrollBar()->setValue(position.horizontal);
    verticalScrollBar()->setValue(position.vertical);
}

void ReportViewer::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // A notch is 120; touch pads send less at a time, so whole notches are collected.
    m_wheelRemainder += event->angleDelta().y();
    // Three events of 50 give one step and leave 30. Division truncates towards zero, so -150
    // gives -1 and leaves -30.
    const int steps = m_wheelRemainder / 120;
    m_wheelRemainder %= 120;
    if (steps != 0)
        emit zoomWheel(steps, viewport()->mapFrom(this, mapFromGlobal(event->globalPosition().toPoint())));
    event->accept();
}

bool ReportViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvas && pageCount() > 0) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                const QPoint onViewport = m_canvas->mapTo(viewport(), mouse->position().toPoint());
                // Among continuous pages the one clicked becomes current: its lines are picked.
                if (const int under = pageAt(onViewport); m_continuous && under > 0)
                    makeCurrent(under);
                // Follows makeCurrent, so a receiver of the signals, which carry only the point,
                // finds its page in absolutePageNo().
                const QPointF at = pagePoint(onViewport);
                if (event->type() == QEvent::MouseButtonDblClick)
                    emit pageDoubleClicked(at);
                else
                    emit pageClicked(at);
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void ReportViewer::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

} // namespace report
