/*
 * Filters the wheel events of the viewer's viewport and turns the page when the scroll bar is
 * already at its end in the wheel's direction.
 */
#include "PageFlowWheel.h"

#include "platform/report/ReportViewer.h"

#include <QScrollBar>
#include <QWheelEvent>

PageFlowWheel::PageFlowWheel(report::ReportViewer *viewer) : QObject(viewer), m_viewer(viewer)
{
    viewer->viewport()->installEventFilter(this);
}

bool PageFlowWheel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    const int delta = wheel->angleDelta().y();
    // Continuous pages scroll on by themselves.
    if ((wheel->modifiers() & Qt::ControlModifier) || delta == 0 || m_viewer->isContinuous())
        return false;
    QScrollBar *bar = m_viewer->verticalScrollBar();
    const int page = m_viewer->absolutePageNo();
    // On a page that fits the view, minimum and maximum coincide, so each downward notch turns a
    // page; on the last page the event goes on to the viewer.
    if (delta < 0 && bar->value() >= bar->maximum() && page < m_viewer->pageCount()) {
        m_viewer->nextPage();
        bar->setValue(bar->minimum());
        // Consumed, so the same notch does not also scroll the new page.
        return true;
    }
    if (delta > 0 && bar->value() <= bar->minimum() && page > 1) {
        m_viewer->priorPage();
        bar->setValue(bar->maximum());
        return true;
    }
    return QObject::eventFilter(watched, event);
}
