#include "ReportViewer.h"

#include "PageCanvas.h"
#include "PrinterDevice.h"
#include "Report.h"

#include <QCoreApplication>
#include <QScrollBar>

namespace report {

ReportViewer::ReportViewer(QWidget *parent) : QScrollArea(parent)
{
    m_canvas = new PageCanvas;
    setWidget(m_canvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
}

ReportViewer::~ReportViewer() = default;

void ReportViewer::setReport(Report *report)
{
    m_report = report;
    m_page = 0;
    relayout();
}

int ReportViewer::pageCount() const
{
    return m_report && m_report->isGenerated() ? m_report->pageCount() : 0;
}

void ReportViewer::printToDevices()
{
    if (!m_report)
        return;
    int generated = 0;
    m_report->setProgressHandler([this, &generated](int page) {
        generated = page;
        setStatus(QStringLiteral("Gerando página %1").arg(page));
        // Let the status strip repaint on long reports without taking user input meanwhile.
        if (page % 10 == 1)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    try {
        m_report->generate();
    } catch (...) {
        m_report->setProgressHandler(nullptr);
        setStatus(QString());
        throw;
    }
    m_report->setProgressHandler(nullptr);
    m_page = 0;
    showPage(1);
}

void ReportViewer::print()
{
    if (!m_report)
        return;
    if (!m_report->isGenerated())
        m_report->generate();
    PrinterDevice::print(m_report->document(), m_report->title(), this);
}

void ReportViewer::firstPage() { showPage(1); }
void ReportViewer::priorPage() { showPage(m_page - 1); }
void ReportViewer::nextPage() { showPage(m_page + 1); }
void ReportViewer::lastPage() { showPage(pageCount()); }
void ReportViewer::gotoPage(int page) { showPage(page); }

void ReportViewer::showPage(int page)
{
    const int count = pageCount();
    if (count == 0)
        return;
    page = std::clamp(page, 1, count);
    const bool changed = page != m_page;
    m_page = page;
    relayout();
    if (changed)
        verticalScrollBar()->setValue(0);
    setStatus(Report::pageNofM(m_page, count));
    if (changed)
        emit pageChanged(m_page);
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
    const QSizeF paper = doc ? doc->page.paperSize()
                             : (m_report ? m_report->layout().page.paperSize() : QSizeF(210, 297));
    const QSize area = maximumViewportSize() - QSize(2 * DeadSpace, 2 * DeadSpace);
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    switch (m_zoomSetting) {
    case ZoomSetting::PageWidth:
        // The vertical bar will show, so fit inside what remains beside it.
        m_pixelsPerMm = std::max(1, area.width() - scrollBar) / paper.width();
        break;
    case ZoomSetting::WholePage:
        m_pixelsPerMm = std::min(std::max(1, area.width()) / paper.width(), std::max(1, area.height()) / paper.height());
        break;
    case ZoomSetting::Percentage:
        m_pixelsPerMm = logicalDpiX() / 25.4 * m_zoomPercentage / 100.0;
        break;
    }
    m_canvas->show(doc, doc ? m_page - 1 : -1, m_pixelsPerMm, DeadSpace);
}

void ReportViewer::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(m_status);
}

} // namespace report
