/*
 * Runs a modal lookup over SQL passed to Open, which wraps the text, opens it and only then shows
 * the dialog. The columns of the opened query fill the first combo box, so the user can search by
 * any of them. A search hands the chosen column, letter case and operator to the inherited
 * searchWhere, and a title click goes to the inherited sortByTitle. Open returns one value of the
 * confirmed row, or a null QVariant on cancel, and closes the query either way.
 */
#include "TF_PesquisaGlobal2.h"

#include "MenuShortcuts.h"
#include "TDBGrid.h"
#include "TDataSource.h"
#include "TF_Consult_Form5.h"
#include "platform/db/Database.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/HourglassGuard.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// The order is part of Open's contract, because DefaultOperator is a 1-based position in this
// list: 1 selects Contendo and 4 selects =. The displayed text is also what searchWhere receives
// as operator, so changing a caption changes the argument as well.
const char *const kOperadores[] = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};

QRadioButton *radio(QWidget *panel, const char *name, const char *caption, int left)
{
    auto *button = new QRadioButton(QString::fromUtf8(caption), panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 28, 100, 17);
    return button;
}

} // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : PesquisaDialog(Look{QSize(705, 440), 76, "&Pesquisar", 51}, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setWindowTitle(QStringLiteral("Pesquisa"));
    Panel_ToolBar->addSeparator(8); // ToolButton1
    B_Tabela = Panel_ToolBar->addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), QString());
    B_Tabela->hide();

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(2, 3, 145, 21);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(150, 3, 81, 21);
    QFont bold = ComboBox2->font();
    bold.setBold(true);
    ComboBox2->setFont(bold);
    for (const char *operador : kOperadores)
        ComboBox2->addItem(QString::fromUtf8(operador));
    Word_Search->setGeometry(234, 3, 196, 21);
    RadioMaiuscula = radio(Panel1, "RadioMaiuscula", "&Maiúsculas", 9);
    RadioMinuscula = radio(Panel1, "RadioMinuscula", "Mi&núsculas", 110);
    RadioIdentico = radio(Panel1, "RadioIdentico", "&Idêntico", 216);
    RadioMaiuscula->setChecked(true);
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setGeometry(350, 27, 81, 21);

    Localizar1 = PopupMenu2->addAction(QStringLiteral("&Localizar"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    menuShortcuts()->setPopupMenu(this, PopupMenu1);
    menuShortcuts()->setPopupMenu(Panel1, PopupMenu2);
    setTabOrder(Word_Search, DBGrid1);

    ui::connectGuarded(B_Pesquisa, &QToolButton::clicked, this, &TF_PesquisaGlobal2::B_PesquisaClick);
    ui::connectGuarded(Localizar1, &QAction::triggered, this, &TF_PesquisaGlobal2::Localizar1Click);
    ui::connectGuarded(DBGrid1, &TDBGrid::titleClick, this, &TF_PesquisaGlobal2::DBGrid1TitleClick);
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    // Closes the query on every way out, also when opening it throws. The return value is computed
    // before the guard runs, so valueOf still reads an open query.
    const auto closeQuery = qScopeGuard([this] {
        Query.close();
        DataSource1->refresh();
    });
    Query.setSql(LookupSql::wrapped(SQL));
    {
        // The inner block ends the hourglass before runModal, otherwise the wait cursor would stay
        // for as long as the dialog is open.
        ui::HourglassGuard hourglass;
        openQuery();
    }
    const bool searching = Style == pgWordSearch;
    B_Pesquisa->setVisible(searching);
    Panel1->setVisible(searching);
    Pesquisar1->setEnabled(searching);
    if (searching) {
        // The dialog can be opened repeatedly with different SQL, so the columns of the previous
        // query are dropped first. fieldNames is read after openQuery for the same reason: the
        // names must belong to the new text.
        ComboBox1->clear();
        ComboBox1->addItems(Query.fieldNames());
        // Both defaults count from 1 while the combo boxes count from 0, so DefaultField 2 selects
        // index 1. A default of 0 becomes -1, which leaves the box without a selection.
        ComboBox1->setCurrentIndex(DefaultField - 1);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    if (!runModal())
        return QVariant();
    return valueOf(ResultField);
}

QString TF_PesquisaGlobal2::Predicado(const QString &operador, const QString &valor) const
{
    return predicado(operador, valor);
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    // Two flags carry three choices: with RadioIdentico checked both are false.
    searchWhere(ComboBox1->currentText(), RadioMaiuscula->isChecked(), RadioMinuscula->isChecked(),
                ComboBox2->currentText());
}

void TF_PesquisaGlobal2::Localizar1Click()
{
    B_PesquisaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column)
{
    sortByTitle(column);
}

void TF_PesquisaGlobal2::FormShow()
{
    // Open hides Panel1 when no search is offered. The edit inside it is then not visible, and the
    // focus is left where it is.
    if (Word_Search->isVisible() && Word_Search->isEnabled())
        Word_Search->setFocus();
}
