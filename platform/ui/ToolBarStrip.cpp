/*
 * Builds a white strip of fixed height whose buttons fill a row from the left. The constructor
 * puts a single stretch into the row, and buttons and separators are inserted before it, so they
 * stand in the order of the calls. Buttons are found again by object name through the widget tree;
 * no separate list is kept.
 */
#include "ToolBarStrip.h"

#include "FormFont.h"
#include "HouseColours.h"
#include "ToolBarButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

ToolBarStrip::ToolBarStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_ToolBar"));
    setFixedHeight(Height);
    // A child widget does not paint its palette's Window colour unless this is on.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // These 5 pixels and the row's 30 leave 2 of the 37 for the rule.
    column->addSpacing(5);
    auto *bar = new QWidget(this);
    bar->setFixedHeight(30);
    m_row = new QHBoxLayout(bar);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addStretch(1);
    column->addWidget(bar);
    auto *rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Bevel_Panel"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    column->addWidget(rule);
}

QToolButton *ToolBarStrip::addButton(const QString &objectName, const QString &caption, const QString &hint,
                                     const QIcon &glyph)
{
    auto *b = new ToolBarButton(this);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(ButtonWidth, ButtonHeight);
    b->setToolButtonStyle(glyph.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    if (!glyph.isNull()) {
        b->setIcon(glyph);
        b->setIconSize(QSize(12, 12));
    }
    b->setFont(FormFont::msSansSerif(11, true));
    // Navy while usable; a disabled button keeps the style's greyed caption.
    QPalette pal = b->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::ButtonText, Navy);
    b->setPalette(pal);
    // count() - 1 is the stretch's index, so the first button goes in at 0 and the second at 1.
    m_row->insertWidget(m_row->count() - 1, b);
    return b;
}

QToolButton *ToolBarStrip::button(const QString &objectName) const
{
    // The search is recursive, which it must be since the row's own widget is the buttons' parent.
    // An unknown name gives null.
    return findChild<QToolButton *>(objectName);
}

void ToolBarStrip::addSeparator(int width)
{
    m_row->insertSpacing(m_row->count() - 1, width);
}

} // namespace ui
