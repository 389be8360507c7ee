#pragma once

#include <QToolButton>

class QPainter;
class QStyleOptionToolButton;

namespace ui {

// A speed button of the tool-bar strip: the glyph above a bold caption in 65 x 26 pixels.
// Qt's styles pad an icon-above-text button for larger buttons and centre the caption in
// what is left, which in 26 pixels cuts the caption's descenders and the underline of its
// Alt letter. This button stacks glyph and caption tightly, centred together, and leaves
// the panel, the hover and the focus mark to the style.
class ToolBarButton : public QToolButton {
    Q_OBJECT
public:
    explicit ToolBarButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintGlyphAndCaption(QPainter &painter, const QStyleOptionToolButton &option);
};

} // namespace ui
