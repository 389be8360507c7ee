#include "ReportViewer.h"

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
    while (slice.elapsed() < SliceMs && doc.layOutNext()) {}
}

void ReportViewer::generationStep()
{
    if (m_held)
        return;
    try {
        layOutSlice();
    } catch (...) {
        // Laid out from the event loop, a failure has no caller to go back to: its pages go
        // and the failure goes to whoever shows the viewer.
        const std::exception_ptr failure = std::current_exception();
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
    if (m_wanted <= doc.pageCount())
        showPage(m_wanted);
    else
        showStatus();
}

void ReportViewer::endGeneration(bool complete)
{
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
    showPage(isGenerating() ? INT_MAX : pageCount());
}
void ReportViewer::gotoPage(int page)
{
    showPage(page);
}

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
    relayout();
    if (changed)
        verticalScrollBar()->setValue(0);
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
    m_zoomPercentage = std::max(1, percent);
    relayout();
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_zoomSetting != ZoomSetting::Percentage)
        relayout();
}

void ReportViewer::relayout()
{
    const Document *doc = m_report && m_report->isGenerated() ? &m_report->document() : nullptr;
    const QSizeF paper
        = doc ? doc->page.paperSize() : (m_report ? m_report->layout().page.paperSize() : QSizeF(210, 297));
    const QSize area = maximumViewportSize() - QSize(2 * DeadSpace, 2 * DeadSpace);
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        // The vertical bar will show, so fit inside what remains beside it.
        m_pixelsPerMm = std::max(1, area.width() - scrollBar) / paper.width();
        break;
    case ZoomSetting::WholePage:
        m_pixelsPerMm
            = std::min(std::max(1, area.width()) / paper.width(), std::max(1, area.height()) / paper.height());
        break;
    case ZoomSetting::Percentage:
        m_pixelsPerMm = logicalDpiX() / 25.4 * m_zoomPercentage / 100.0;
        break;
    }
    m_canvas->show(doc, doc ? m_page - 1 : -1, m_pixelsPerMm, DeadSpace);
    updateMarks();
}

double ReportViewer::effectivePercentage() const
{
    return m_pixelsPerMm / (logicalDpiX() / 25.4) * 100.0;
}

void ReportViewer::zoomAt(int percent, QPoint viewportPos)
{
    const QPointF anchor = pagePoint(viewportPos);
    setZoomPercentage(percent);
    const QPoint now = viewportPoint(anchor);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + now.x() - viewportPos.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + now.y() - viewportPos.y());
}

QPointF ReportViewer::pagePoint(QPoint viewportPos) const
{
    const QPoint onCanvas = m_canvas->mapFrom(viewport(), viewportPos);
    return QPointF(onCanvas - m_canvas->pageRect().topLeft()) / m_pixelsPerMm;
}

QPoint ReportViewer::viewportPoint(QPointF pagePoint) const
{
    const QPointF onCanvas = QPointF(m_canvas->pageRect().topLeft()) + pagePoint * m_pixelsPerMm;
    return m_canvas->mapTo(viewport(), onCanvas.toPoint());
}

void ReportViewer::ensureVisible(const QRectF &rect)
{
    const QPointF center = QPointF(m_canvas->pageRect().topLeft()) + rect.center() * m_pixelsPerMm;
    QScrollArea::ensureVisible(qRound(center.x()), qRound(center.y()), qRound(rect.width() * m_pixelsPerMm / 2) + 20,
                               qRound(rect.height() * m_pixelsPerMm / 2) + 40);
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
    PageCanvas::Marks marks;
    for (int i = 0; i < m_highlights.size(); ++i) {
        if (m_highlights.at(i).first != m_page)
            continue;
        if (i == m_currentHighlight)
            marks.current = m_highlights.at(i).second;
        else
            marks.found.append(m_highlights.at(i).second);
    }
    if (m_selectionPage == m_page)
        marks.selection = m_selection;
    m_canvas->setMarks(marks);
}

ReportViewer::Position ReportViewer::position() const
{
    return Position{m_page, horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void ReportViewer::setPosition(const Position &position)
{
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
                const QPointF at = pagePoint(m_canvas->mapTo(viewport(), mouse->position().toPoint()));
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
