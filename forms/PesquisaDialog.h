#pragma once

#include "LookupSql.h"
#include "platform/db/Query.h"

#include <QDialog>
#include <QVariant>

class MenuShortcuts;
class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class TDBGrid;
class TDataSource;

namespace ui {
class ToolBarStrip;
}

// Whether a lookup offers only the grid or also the search controls.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// What the three generations of lookup dialog share: the tool bar with OK and Cancela, the
// search panel, the read-only grid over the dialog's query, and the popup menus whose
// shortcuts give Enter, Esc and F3 their meaning. Each generation lays out its own search
// panel and search.
class PesquisaDialog : public QDialog {
    Q_OBJECT
public:
    ui::ToolBarStrip *Panel_ToolBar = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Tabela = nullptr;
    QWidget *Panel1 = nullptr;
    QLineEdit *Word_Search = nullptr;
    TDBGrid *DBGrid1 = nullptr;
    TDataSource *DataSource1 = nullptr;
    db::Query Query;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;

    MenuShortcuts *menuShortcuts() const { return m_shortcuts; }

public slots:
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();

protected:
    struct Look {
        QSize client;
        int buttonWidth;
        const char *pesquisarCaption; // of Pesquisar1
        int panelHeight;
    };
    PesquisaDialog(const Look &look, QWidget *parent);

    // The search button's handler (B_Localiza or B_Pesquisa), run by "perform a click".
    virtual void searchClick() = 0;
    // After every opening of the query.
    virtual void QueryAfterOpen() {}
    // Runs when the dialog is shown.
    virtual void FormShow() {}

    void openQuery();
    // Generations 2 and 5: the condition after the WHERE marker, the order after the
    // ORDER BY marker, the query reopened.
    void searchWhere(const QString &column, bool upper, bool lower, const QString &operador);
    void sortByTitle(int column);
    QString predicado(const QString &operador, const QString &valor) const;
    // The value of the 1-based column of the current row; fails for a column out of range.
    QVariant valueOf(int resultField) const;
    // Shows the dialog modally; true on the OK result.
    bool runModal();

    void showEvent(QShowEvent *event) override;

private:
    MenuShortcuts *m_shortcuts = nullptr;
};
