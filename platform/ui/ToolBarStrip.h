#pragma once

#include <QIcon>
#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace ui {

// The white strip across the top of report windows, base forms and lookup dialogs: a
// 37-pixel panel holding a 5-pixel spacer and a 30-pixel row of flat 65 x 26 buttons with
// bold navy captions under their glyphs, and a rule underneath.
class ToolBarStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int Height = 37;
    static constexpr int ButtonWidth = 65;
    static constexpr int ButtonHeight = 26;

    explicit ToolBarStrip(QWidget *parent = nullptr);

    // objectName is the component name ("B_Visualiza"); caption may carry an & mnemonic.
    QToolButton *addButton(const QString &objectName, const QString &caption, const QString &hint,
                           const QIcon &glyph = QIcon());
    QToolButton *button(const QString &objectName) const;
    void addSeparator(int width = 8);

private:
    QHBoxLayout *m_row = nullptr;
};

} // namespace ui
