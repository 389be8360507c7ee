#include "HourglassGuard.h"

#include <QApplication>
#include <QCursor>

namespace ui {

HourglassGuard::HourglassGuard()
{
    // Without a GUI application (batch export) there is no cursor to change.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_active = true;
    }
}

HourglassGuard::~HourglassGuard()
{
    if (m_active)
        QApplication::restoreOverrideCursor();
}

} // namespace ui
