#pragma once

#include "platform/report/DataPipeline.h"

#include <QCoreApplication>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>

namespace previewfixture {

// Rows that take a moment each, so the pages are still being laid out while a test reads.
class UnhurriedRows final : public report::DataPipeline {
public:
    explicit UnhurriedRows(report::DataPipeline &rows) : m_rows(rows) {}
    QStringList fieldNames() const override { return m_rows.fieldNames(); }
    void first() override { m_rows.first(); }
    void next() override
    {
        QThread::usleep(1000);
        m_rows.next();
    }
    bool eof() const override { return m_rows.eof(); }
    QVariant value(const QString &field) const override { return m_rows.value(field); }
    QVariant value(int fieldIndex) const override { return m_rows.value(fieldIndex); }

private:
    report::DataPipeline &m_rows;
};

// One turn of the wheel (120 a notch; negative scrolls down) over the middle of a viewport.
inline void wheel(QWidget *viewport, int delta)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
}

} // namespace previewfixture
