/*
 * Watches the whole application for top-level widgets being hidden and quits the event loop when a
 * deferred check finds none visible.
 */
#include "LastWindowWatcher.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

LastWindowWatcher::LastWindowWatcher(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool LastWindowWatcher::anyWindowVisible()
{
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

bool LastWindowWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
        && !m_checkPending) {
        // Checked once the hiding is over: a window may hide one and show another.
        m_checkPending = true;
        // Queued to run after the current event; m_checkPending folds several hides into one
        // check.
        QMetaObject::invokeMethod(this, &LastWindowWatcher::check, Qt::QueuedConnection);
    }
    // False lets the event continue to its receiver.
    return false;
}

void LastWindowWatcher::check()
{
    m_checkPending = false;
    if (!anyWindowVisible())
        QCoreApplication::quit();
}
