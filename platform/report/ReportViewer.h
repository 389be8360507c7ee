#pragma once

#include <QScrollArea>

namespace report {

class Report;
class PageCanvas;

// The screen device: one page at a time in a scroll area, zoomed to the page width, the
// whole page or a percentage, with page navigation. It draws the report's cached pages;
// printToDevices() generates them (once per call) and shows the first page.
class ReportViewer : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };
    static constexpr int DeadSpace = 30; // pixels of background around the page

    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    void setReport(Report *report);
    Report *report() const { return m_report; }

    void printToDevices();
    void print(); // the printer, through its dialog

    int absolutePageNo() const { return m_page; }
    int pageCount() const;
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int page); // clamped to the pages there are

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    int zoomPercentage() const { return m_zoomPercentage; }
    void setZoomSetting(ZoomSetting setting);
    void setZoomPercentage(int percent); // also selects ZoomSetting::Percentage
    double pixelsPerMm() const { return m_pixelsPerMm; }

    QString status() const { return m_status; }

signals:
    void pageChanged(int page);
    void statusChanged(const QString &status);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setStatus(const QString &status);
    void showPage(int page);
    void relayout();

    Report *m_report = nullptr;
    PageCanvas *m_canvas = nullptr;
    int m_page = 0;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    double m_pixelsPerMm = 1;
    QString m_status;
};

} // namespace report
