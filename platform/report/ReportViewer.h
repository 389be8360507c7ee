#pragma once

#include <QElapsedTimer>
#include <QScrollArea>

#include <exception>
#include <functional>

class QTimer;

namespace report {

class Document;
class Report;
class PageCanvas;

// The screen device: one page at a time in a scroll area, zoomed to the page width, the
// whole page or a percentage, with page navigation; or continuous pages, every page one after
// the other and as many a row as fit the width, scrolled through from the first page to the
// last. printToDevices() starts a generation
// and shows page 1 as soon as it is laid out; the other pages are laid out a slice at a
// time from the event loop, so the window repaints and takes keys meanwhile. Navigating to
// a page not laid out yet waits for it; hiding the viewer stops the generation.
class ReportViewer : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };
    static constexpr int DeadSpace = 30; // pixels of background around the page

    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    void setReport(Report *report);
    // Hears a failure of the pages laid out from the event loop, after they are dropped.
    void setFailureHandler(std::function<void(std::exception_ptr)> handler) { m_failureHandler = std::move(handler); }
    Report *report() const { return m_report; }

    void printToDevices();
    bool isGenerating() const;
    void stopGeneration();   // drops the pages of an unfinished generation
    void finishGeneration(); // lays out the remaining pages now
    void print();            // the printer, through its dialog
    // While held, the event loop lays out no page: a statement that lets the event loop run
    // from inside the database (a cooperative drill-down) must not have the report's cursor
    // read on the same connection meanwhile.
    void holdGeneration(bool held) { m_held = held; }

    int absolutePageNo() const { return m_page; }
    int pageCount() const;
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void gotoPage(int page); // clamped to the pages there are

    // Continuous pages: the current page is then the one the reader is at, the row that holds
    // the upper part of the view; a page clicked becomes current. Navigation shows a page's top.
    void setContinuous(bool continuous);
    bool isContinuous() const { return m_continuous; }
    // The current page's top and foot, as the page keys know them: with one page shown, the
    // ends of the scroll bar; with continuous pages, the current page's row.
    bool atPageTop() const;
    bool atPageBottom() const;
    void scrollToPageTop();
    void scrollToPageBottom();
    // The page under a point of the viewport; 0 over the background.
    int pageAt(QPoint viewportPos) const;

    ZoomSetting zoomSetting() const { return m_zoomSetting; }
    int zoomPercentage() const { return m_zoomPercentage; }
    void setZoomSetting(ZoomSetting setting);
    void setZoomPercentage(int percent); // also selects ZoomSetting::Percentage
    double pixelsPerMm() const { return m_pixelsPerMm; }

    QString status() const { return m_status; }

    // The zoom as a percentage of the paper's real size, whatever the zoom setting.
    double effectivePercentage() const;
    // Zooms to percent keeping the point of the page under viewportPos where it is.
    void zoomAt(int percent, QPoint viewportPos);

    // Millimetres from the paper's top left of a point of the viewport: of the page under it,
    // else of the current page.
    QPointF pagePoint(QPoint viewportPos) const;
    // The viewport point that shows a point of the current page.
    QPoint viewportPoint(QPointF pagePoint) const;
    // Scrolls the shown page so that rect (mm) is visible.
    void ensureVisible(const QRectF &rect);

    // Marks drawn over the pages: search matches (page, rect in mm), the current one, and the
    // line the user picked.
    void setHighlights(const QVector<QPair<int, QRectF>> &highlights, int current = -1);
    void setSelection(int page, const QRectF &rect);
    void clearSelection() { setSelection(0, QRectF()); }

    // Where the reader is: the page and both scroll positions.
    struct Position {
        int page = 0;
        int horizontal = 0;
        int vertical = 0;
    };
    Position position() const;
    void setPosition(const Position &position);

signals:
    void pageChanged(int page);
    void statusChanged(const QString &status);
    void pageClicked(QPointF pagePoint);
    void pageDoubleClicked(QPointF pagePoint);
    // Ctrl+wheel: steps up (positive) or down, at a point of the viewport.
    void zoomWheel(int steps, QPoint viewportPos);
    // A generation ended: every page laid out, or a failure (already handed to the error
    // handler) or a stop left no pages.
    void generationFinished(bool complete);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setStatus(const QString &status);
    void showPage(int page);
    void relayout();
    double zoomPixelsPerMm(QSizeF paper) const;
    void layOutGrid(const Document *doc);
    void followScroll();
    void followTopPage();
    void makeCurrent(int page);
    void scrollTo(int vertical);
    int pageTopValue() const;
    int pageBottomValue() const;
    QRect shownPageRect(int page) const;
    QPointF pagePointOn(int page, QPoint viewportPos) const;
    QPoint viewportPointOn(int page, QPointF pagePoint) const;
    void updateMarks();
    void layOutSlice();
    void layOutUntil(int pages);
    void generationStep();
    void endGeneration(bool complete);
    void showStatus();

    Report *m_report = nullptr;
    PageCanvas *m_canvas = nullptr;
    int m_page = 0;
    ZoomSetting m_zoomSetting = ZoomSetting::PageWidth;
    int m_zoomPercentage = 100;
    double m_pixelsPerMm = 1;
    QString m_status;
    QVector<QPair<int, QRectF>> m_highlights;
    int m_currentHighlight = -1;
    int m_selectionPage = 0;
    QRectF m_selection;
    int m_wheelRemainder = 0;
    QTimer *m_generation = nullptr;
    int m_wanted = 0; // the page asked for while it is not laid out yet
    bool m_held = false;
    bool m_continuous = false;
    bool m_navigating = false; // a scroll made by navigation keeps the page it went to
    std::function<void(std::exception_ptr)> m_failureHandler;
};

} // namespace report
