#pragma once

#include <QWidget>

namespace report {

class Document;

// The viewer's inner widget: the background with one page drawn on it.
class PageCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PageCanvas(QWidget *parent = nullptr);

    void show(const Document *doc, int pageIndex, double pixelsPerMm, int margin);
    QRect pageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Document *m_doc = nullptr;
    int m_pageIndex = -1;
    double m_pixelsPerMm = 1;
    int m_margin = 0;
};

} // namespace report
