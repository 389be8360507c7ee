/*
 * Paints an icon-over-text button in two layers: the style draws an empty panel, then the icon and
 * caption go on top as one block centred in the height. A button with no icon, or with another
 * button style, is left wholly to QToolButton. Both layers start from the same style option, so
 * they agree on the pressed and hover states.
 */
#include "ToolBarButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

namespace ui {

ToolBarButton::ToolBarButton(QWidget *parent) : QToolButton(parent)
{}

void ToolBarButton::paintEvent(QPaintEvent *event)
{
    if (toolButtonStyle() != Qt::ToolButtonTextUnderIcon || icon().isNull()) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // A copy, because the second layer still needs the full option. With text and icon left in,
    // the style would draw them as well.
    QStyleOptionToolButton panel = option;
    panel.text.clear();
    panel.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, panel);
    paintGlyphAndCaption(painter, option);
}

void ToolBarButton::paintGlyphAndCaption(QPainter &painter, const QStyleOptionToolButton &option)
{
    const QSize glyph = iconSize();
    const int captionHeight = fontMetrics().height();
    const int top = std::max(0, (height() - glyph.height() - captionHeight) / 2);
    QPoint shift;
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));

    const QIcon::Mode mode = !isEnabled()                               ? QIcon::Disabled
                             : (option.state & QStyle::State_MouseOver) ? QIcon::Active
                                                                        : QIcon::Normal;
    const QRect glyphRect(QPoint((width() - glyph.width()) / 2, top) + shift, glyph);
    painter.drawPixmap(glyphRect, icon().pixmap(glyph, devicePixelRatio(), mode));

    int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                             : Qt::TextHideMnemonic;
    // bottom() is the glyph's last row, hence the + 1; shift.y() comes off because translated()
    // adds it back. A 12-pixel glyph at top 0 puts the caption at row 12, or 13 when pressed with
    // a shift of 1.
    const QRect captionRect = QRect(0, glyphRect.bottom() + 1 - shift.y(), width(), captionHeight).translated(shift);
    style()->drawItemText(&painter, captionRect, flags, option.palette, isEnabled(), text(), QPalette::ButtonText);
}

} // namespace ui
