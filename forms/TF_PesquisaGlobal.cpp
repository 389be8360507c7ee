/*
 * Runs a modal lookup over a query whose text the caller has already put into Query. Open shows
 * the dialog, and FormShow opens the query, first filling the parameter WordSearch when the search
 * is offered. Each later search builds the pattern again in setParameter and reopens the same
 * text, so only the parameter changes. A title click instead replaces the query text and falls
 * back to the former one if the new one fails. On confirmation Open copies the current row to
 * Results, where GetResults finds it after the query is closed.
 */
#include "TF_PesquisaGlobal.h"

#include "MenuShortcuts.h"
#include "TDBGrid.h"
#include "TDataSource.h"
#include "platform/db/LetterCase.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/HourglassGuard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

#include <stdexcept>

namespace {

// One search mode. The pointer to member tells the constructor's loop which public field receives
// the button it creates, so a row of the table is enough to create, place and assign it.
struct ModeDef {
    QRadioButton *TF_PesquisaGlobal::*member;
    const char *name;
    const char *caption;
    const char *hint;
    int top;
};

const ModeDef kModes[] = {
    {&TF_PesquisaGlobal::RadioButton1, "RadioButton1", "Conteúdo",
     "Considera o conteúdo do campo para executar a pesquisa", 2},
    {&TF_PesquisaGlobal::RadioButton2, "RadioButton2", "Iniciado por",
     "Considera o início do campo para executar a pesquisa", 2},
    {&TF_PesquisaGlobal::RadioButton3, "RadioButton3", "Finalizado por",
     "Considera o final do campo para executar a pesquisa", 2},
};

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : PesquisaDialog(Look{QSize(426, 336), 76, "&Pesquisar", 62}, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    Panel_ToolBar->addSeparator(8); // ToolButton1
    B_Tabela = Panel_ToolBar->addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), QString());
    B_Tabela->hide();

    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(1, 4, 100, 16);
    QFont italic(QStringLiteral("Times New Roman"));
    italic.setPixelSize(11);
    italic.setItalic(true);
    int left = 100;
    for (const ModeDef &mode : kModes) {
        auto *button = new QRadioButton(QString::fromUtf8(mode.caption), Panel1);
        button->setObjectName(QString::fromLatin1(mode.name));
        button->setToolTip(QString::fromUtf8(mode.hint));
        button->setFont(italic);
        button->setGeometry(left, mode.top, 100, 20);
        left += 100;
        this->*mode.member = button;
    }
    // One mode must be checked from the start: setParameter tests only the first two buttons and
    // treats everything else as the third.
    RadioButton1->setChecked(true);
    Word_Search->setGeometry(1, 39, 311, 21);
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setGeometry(319, 39, 81, 21);

    Pesquisar2 = PopupMenu2->addAction(QStringLiteral("&Localizar"));
    Pesquisar2->setShortcut(QKeySequence(Qt::Key_Return));
    menuShortcuts()->setPopupMenu(Panel1, PopupMenu2); // the grid carries PopupMenu1; the form none

    ui::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, &TF_PesquisaGlobal::B_PesquisaClick);
    ui::connectGuarded(Pesquisar2, &QAction::triggered, this, &TF_PesquisaGlobal::Pesquisar2Click);
    ui::connectGuarded(DBGrid1, &TDBGrid::titleClick, this, &TF_PesquisaGlobal::DBGrid1TitleClick);
}

QVariant TF_PesquisaGlobal::Open()
{
    // Runs on every way out, including cancel and an exception. The row therefore has to be read
    // before Open returns, while the query is still open.
    const auto closeQuery = qScopeGuard([this] {
        Query.close();
        DataSource1->refresh();
    });
    if (!runModal())
        return QVariant();
    QVariant result = valueOf(ResultField);
    QVector<QVariant> row(DataSource1->fieldCount());
    for (int c = 0; c < row.size(); ++c)
        row[c] = DataSource1->value(DBGrid1->currentRow(), c);
    // Replaced only after a confirmation, so a cancelled Open leaves the row of the previous one
    // in place.
    Results = row;
    return result;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // Callers count columns from 1. With six columns, 1 to 6 are accepted and 6 reads position 5;
    // before any confirmed row Results is empty and every index throws.
    if (index < 1 || index > Results.size())
        throw std::out_of_range(
            QStringLiteral("GetResults: coluna %1 fora de 1 a %2.").arg(index).arg(Results.size()).toStdString());
    return Results.at(index - 1);
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        // The parameter has to hold a pattern before openQuery below. The word was just cleared,
        // but the mode buttons keep the choice of the last use.
        setParameter();
    }
    ui::HourglassGuard hourglass;
    Query.close();
    openQuery();
}

void TF_PesquisaGlobal::setParameter()
{
    // The word is upper-cased, trimmed and checked before the wildcards are added, so the percent
    // signs set here are not subject to that check. For the word ANA the three modes give %ANA%,
    // ANA% and %ANA.
    const QString word = LookupSql::checkedWord(LookupSql::trimmedValue(db::LetterCase::upper(Word_Search->text())));
    QString pattern;
    if (RadioButton1->isChecked())
        pattern = QLatin1Char('%') + word + QLatin1Char('%');
    else if (RadioButton2->isChecked())
        pattern = word + QLatin1Char('%');
    else
        pattern = QLatin1Char('%') + word;
    Query.setText(QStringLiteral("WordSearch"), pattern);
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    setParameter();
    ui::HourglassGuard hourglass;
    Query.close();
    openQuery();
}

void TF_PesquisaGlobal::Pesquisar2Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    OrdenaGrid(DBGrid1, column);
}

void TF_PesquisaGlobal::OrdenaGrid(TDBGrid *grid, int column)
{
    ui::HourglassGuard hourglass;
    TDataSource *source = grid->dataSource();
    db::Query *query = source ? source->query() : nullptr;
    if (!query)
        return;
    // Kept so that the catch block can put back exactly the text that was running before the
    // click.
    const QStringList before = query->sql();
    const QString text = before.join(QLatin1Char('\n')) + QLatin1Char('\n');
    query->setSql(QStringList{LookupSql::ordenaGrid(text, grid->columnFieldName(column))}); // parameters kept
    try {
        query->open();
        source->refresh();
    } catch (const std::exception &) {
        ui::MessageBoxes::error(this, QStringLiteral("Erro no filtro!"));
        query->setSql(before);
        query->open();
        source->refresh();
        // The user has already seen the message and the former list is open again; the exception
        // only stops whatever called this method from carrying on.
        throw ui::Abort();
    }
}
