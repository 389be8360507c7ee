/*
 * Gives derived windows a sizeable frame, an exit button, Escape as its shortcut and a key
 * preview. Both ways of leaving end in B_SairClick, which closes the window. FormCreate, FormShow
 * and FormDestroy are empty hooks for derived forms; only FormShow is called from here, by
 * showEvent.
 */
#include "TF_Single_Form5.h"

#include "MenuShortcuts.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/FormTextColour.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget *parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Both limits have to be reset, because setFixedSize in the base constructor set the minimum
    // and the maximum to the same size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); // sizeable border
    ui::FormTextColour::apply(this, Qt::black);

    B_Sair = Panel_ToolBar->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                      QStringLiteral("Fechar a tela"), ui::Glyphs::icon(ui::Glyphs::Kind::Exit, 12));
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));

    m_shortcuts = new MenuShortcuts(this);
    m_shortcuts->setPopupMenu(this, PopupMenu3);
    m_shortcuts->setKeyPreview([this](QWidget *focused, QKeyEvent *event) {
        // Stays false if FormKeyPress throws, so the key is then reported as not consumed.
        bool consumed = false;
        ui::GuardedHandler::run([&] { consumed = FormKeyPress(focused, event); });
        return consumed;
    });

    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, &TF_Single_Form5::B_SairClick);
    ui::connectGuarded(Sair1, &QAction::triggered, this, &TF_Single_Form5::Sair1Click);
}

void TF_Single_Form5::FormCreate()
{}

void TF_Single_Form5::FormShow()
{}

void TF_Single_Form5::FormDestroy()
{}

void TF_Single_Form5::showEvent(QShowEvent *event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. FormShow must not run again for those.
    if (!event->spontaneous())
        ui::GuardedHandler::run([this] { FormShow(); });
}

bool TF_Single_Form5::FormKeyPress(QWidget *focused, QKeyEvent *event)
{
    return ui::EnterAsTab::handleKey(this, focused, event);
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // Goes through the button instead of calling close, so Escape does nothing while B_Sair is
    // disabled.
    B_Sair->click();
}
