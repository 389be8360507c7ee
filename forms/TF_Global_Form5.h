#pragma once

#include <QDialog>

class QVBoxLayout;

namespace ui {
class ToolBarStrip;
}

// The root of the module's forms: the white tool-bar strip across the top and nothing else.
// Derived forms add their buttons to the strip and their controls to the client area below it.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    ui::ToolBarStrip *Panel_ToolBar = nullptr;

    // Where a derived form lays out its controls, below the strip.
    QVBoxLayout *clientLayout() const { return m_client; }

private:
    QVBoxLayout *m_client = nullptr;
};
