#pragma once

#include "TF_Global_Form5.h"

class MenuShortcuts;
class QAction;
class QKeyEvent;
class QMenu;
class QToolButton;

// A window with an exit button: "&Sair" in the tool bar, Esc through the form's popup menu,
// and Enter moving to the next control (key preview: the form sees every key first).
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

    // Derived forms call these first from their own handlers of the same name. FormCreate runs
    // once, after construction (ui::createForm).
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormDestroy();

    // The Enter rule; returns true when the key was consumed (the character discarded).
    virtual bool FormKeyPress(QWidget *focused, QKeyEvent *event);

    MenuShortcuts *menuShortcuts() const { return m_shortcuts; }

public slots:
    void B_SairClick();
    void Sair1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    MenuShortcuts *m_shortcuts = nullptr;
};
