#pragma once

#include <QRectF>
#include <QVector>
#include <QWidget>

class QPainter;

namespace report {

class Document;

// The viewer's inner widget: the background with one page drawn on it.
class PageCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PageCanvas(QWidget *parent = nullptr);

    void show(const Document *doc, int pageIndex, double pixelsPerMm, int margin);
    QRect pageRect() const;
    double pixelsPerMm() const { return m_pixelsPerMm; }

    // Rectangles in mm drawn over the page: found texts, the current one, a picked line.
    struct Marks {
        QVector<QRectF> found;
        QRectF current;
        QRectF selection;
    };
    void setMarks(const Marks &marks);
    const Marks &marks() const { return m_marks; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintMarks(QPainter &painter, QPointF origin);

    const Document *m_doc = nullptr;
    int m_pageIndex = -1;
    double m_pixelsPerMm = 1;
    int m_margin = 0;
    Marks m_marks;
};

} // namespace report
