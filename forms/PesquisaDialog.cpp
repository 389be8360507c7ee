/*
 * Builds the common frame of a lookup dialog and turns its buttons, popup items and double clicks
 * into a result or a search. The OK and cancel paths end in done(), which lets runModal return,
 * and the chosen row is then read through valueOf. Searching and title sorting rewrite the entries
 * of Query and reopen it through openQuery, so the grid is up to date before the QueryAfterOpen
 * hook runs. Query needs its database before a search, because the dialect and the collation are
 * read from it.
 */
#include "PesquisaDialog.h"

#include "MenuShortcuts.h"
#include "TDBGrid.h"
#include "TDataSource.h"
#include "TF_Consult_Form5.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/HourglassGuard.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

PesquisaDialog::PesquisaDialog(const Look &look, QWidget *parent) : QDialog(parent)
{
    setFont(ui::FormFont::msSansSerif(11));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Panel_ToolBar = new ui::ToolBarStrip(this);
    B_OK = Panel_ToolBar->addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), QString());
    B_Cancela = Panel_ToolBar->addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), QString());
    for (QToolButton *b : {B_OK, B_Cancela})
        b->setFixedWidth(look.buttonWidth);
    column->addWidget(Panel_ToolBar);

    // Panel1 gets no layout here, so a derived dialog has to place Word_Search itself. The fixed
    // height leaves spare height to the grid, which is added with a stretch of 1.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(look.panelHeight);
    column->addWidget(Panel1);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));

    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DataSource1 = new TDataSource(this);
    DataSource1->setDataSet(&Query);
    DBGrid1->setDataSource(DataSource1);
    column->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    Pesquisar1 = PopupMenu1->addAction(QString::fromUtf8(look.pesquisarCaption));
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    PopupMenu1->addSeparator(); // N1
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    PopupMenu2 = new QMenu(this);
    m_shortcuts = new MenuShortcuts(this);
    // Enter, Esc and F3 reach PopupMenu1 while the focus is in the grid. A key typed in
    // Word_Search is looked up from there through Panel1 to the dialog, and finds a menu only if
    // one is set on that path.
    m_shortcuts->setPopupMenu(DBGrid1, PopupMenu1);

    ui::connectGuarded(B_OK, &QToolButton::clicked, this, &PesquisaDialog::B_OKClick);
    ui::connectGuarded(B_Cancela, &QToolButton::clicked, this, &PesquisaDialog::B_CancelaClick);
    ui::connectGuarded(DBGrid1, &QAbstractItemView::doubleClicked, this, &PesquisaDialog::DBGrid1DblClick);
    ui::connectGuarded(Pesquisar1, &QAction::triggered, this, &PesquisaDialog::Pesquisar1Click);
    ui::connectGuarded(OK1, &QAction::triggered, this, &PesquisaDialog::OK1Click);
    ui::connectGuarded(Cancela1, &QAction::triggered, this, &PesquisaDialog::Cancela1Click);

    resize(look.client);
}

// The buttons' popup twins and the double click end here too. done() hides the dialog without
// closing Query, so valueOf still works after runModal has returned.
void PesquisaDialog::B_OKClick()
{
    done(QDialog::Accepted);
}

void PesquisaDialog::B_CancelaClick()
{
    done(QDialog::Rejected);
}

void PesquisaDialog::DBGrid1DblClick()
{
    B_OKClick();
}

void PesquisaDialog::OK1Click()
{
    B_OKClick();
}

void PesquisaDialog::Cancela1Click()
{
    B_CancelaClick();
}

void PesquisaDialog::Pesquisar1Click()
{
    searchClick();
}

void PesquisaDialog::openQuery()
{
    // On failure the model is reset before the error goes on to the caller, so the grid does not
    // keep showing rows the query no longer holds. QueryAfterOpen is then skipped.
    try {
        Query.open();
    } catch (...) {
        DataSource1->refresh();
        throw;
    }
    // The refresh comes first so that the hook finds the columns rebuilt and the first row
    // current.
    DataSource1->refresh();
    QueryAfterOpen();
}

void PesquisaDialog::searchWhere(const QString &column, bool upper, bool lower, const QString &operador)
{
    ui::HourglassGuard hourglass;
    // Upper wins when both flags are set; with neither, the word is compared as typed.
    const auto letterCase = upper   ? LookupSql::LetterCase::Upper
                            : lower ? LookupSql::LetterCase::Lower
                                    : LookupSql::LetterCase::AsTyped;
    const QString condition = LookupSql::condition(column, letterCase, operador, Word_Search->text(),
                                                   Query.database()->dialect(), Query.database()->foldingCollation());
    Query.setSql(LookupSql::withCondition(Query.sql(), condition));
    openQuery();
}

void PesquisaDialog::sortByTitle(int column)
{
    ui::HourglassGuard hourglass;
    // Entries ahead of the last ORDER BY marker are kept, so a search condition placed there
    // survives the sort.
    Query.setSql(TF_Consult_Form5::withOrderBy(Query.sql(), DBGrid1->columnFieldName(column)));
    openQuery();
}

QString PesquisaDialog::predicado(const QString &operador, const QString &valor) const
{
    return LookupSql::predicado(operador, valor, Query.database()->dialect());
}

QVariant PesquisaDialog::valueOf(int resultField) const
{
    // Result fields count from 1 and columns from 0: with 3 fields, 3 reads column 2, while 4
    // fails and the message names index 3. A closed query has no fields, so every number fails.
    // Without a current row the result is a null QVariant, not an error.
    const int column = resultField - 1;
    if (column < 0 || column >= DataSource1->fieldCount())
        throw db::DatabaseError(QStringLiteral("Campo de índice %1 inexistente.").arg(column));
    return DataSource1->value(DBGrid1->currentRow(), column);
}

bool PesquisaDialog::runModal()
{
    return exec() == QDialog::Accepted;
}

void PesquisaDialog::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, such as a restore after minimising, and
    // must not run FormShow again. The hook cannot be called from the constructor, where a derived
    // override is not yet reachable.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::GuardedHandler::run([this] { FormShow(); });
}
