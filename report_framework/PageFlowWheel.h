#pragma once

#include <QObject>

namespace report {
class ReportViewer;
}

// The wheel reads on across pages: turned down at the foot of a page it shows the next page
// from its top, turned up at the head of a page the previous one from its foot, as a reader
// of continuous pages expects. Ctrl+wheel (zoom) is left to the viewer.
class PageFlowWheel : public QObject {
    Q_OBJECT

public:
    explicit PageFlowWheel(report::ReportViewer *viewer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    report::ReportViewer *m_viewer;
};
