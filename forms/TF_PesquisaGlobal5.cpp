/*
 * Runs a modal lookup that wraps the caller's SQL with an initial order, opens it and lets the
 * user narrow it by column, operator and letter case. ROWID stays in the data but is hidden in the
 * grid and left out of the column choice. After a search the number of rows decides what happens:
 * one row is confirmed at once, several keep the dialog open on the first, none leaves it waiting.
 * Tag carries from Open to FormShow whether the search is offered and so where the focus starts.
 */
#include "TF_PesquisaGlobal5.h"

#include "MenuShortcuts.h"
#include "TDBGrid.h"
#include "TDataSource.h"
#include "TF_Consult_Form5.h"
#include "platform/db/Database.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/HourglassGuard.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// DefaultOperator of Open is a 1-based position in this list, so the order must stay. It differs
// from the list of TF_PesquisaGlobal2: here 1 selects Iniciado and 3 selects Contendo, there 1
// selects Contendo.
const char *const kOperadores[] = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};

QRadioButton *radio(QWidget *panel, const char *name, const char *caption, int top)
{
    auto *button = new QRadioButton(QString::fromUtf8(caption), panel);
    button->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(9);
    font.setBold(true);
    button->setFont(font);
    button->setGeometry(435, top, 100, 16);
    return button;
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : PesquisaDialog(Look{QSize(540, 438), 65, "&Localizar", 54}, parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    Panel_ToolBar->addSeparator(8); // ToolButton2
    Panel_ToolBar->addSeparator(1); // Panel2
    B_Localiza = Panel_ToolBar->addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                          QStringLiteral("Localiza um registro"));
    // Starts disabled because the search word is empty; Word_SearchChange enables the button as
    // soon as there is text and disables it when the text is gone.
    B_Localiza->setEnabled(false);
    B_Tabela = Panel_ToolBar->addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), QString());
    B_Tabela->hide();

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(2, 8, 145, 21);
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setGeometry(152, 8, 81, 21);
    for (const char *operador : kOperadores)
        ComboBox2->addItem(QString::fromUtf8(operador));
    Word_Search->setGeometry(237, 7, 196, 21);
    RadioMaiuscula = radio(Panel1, "RadioMaiuscula", "&Maiúsculas", 4);
    RadioMinuscula = radio(Panel1, "RadioMinuscula", "Mi&núsculas", 20);
    RadioIdentico = radio(Panel1, "RadioIdentico", "&Idêntico", 36);
    RadioMaiuscula->setChecked(true);

    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar"));
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    menuShortcuts()->setPopupMenu(this, PopupMenu1);
    menuShortcuts()->setPopupMenu(Word_Search, PopupMenu2);
    setTabOrder(Word_Search, DBGrid1);
    Word_Search->setFocus();

    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_LocalizaClick);
    ui::connectGuarded(Localizar1, &QAction::triggered, this, &TF_PesquisaGlobal5::Localizar1Click);
    ui::connectGuarded(Word_Search, &QLineEdit::textChanged, this, &TF_PesquisaGlobal5::Word_SearchChange);
    ui::connectGuarded(DBGrid1, &TDBGrid::titleClick, this, &TF_PesquisaGlobal5::DBGrid1TitleClick);
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString &OrderField)
{
    // Closes the query when Open is left by any path. valueOf at the end is evaluated before that,
    // while the confirmed row can still be read.
    const auto closeQuery = qScopeGuard([this] {
        Query.close();
        DataSource1->refresh();
    });
    Query.setSql(LookupSql::wrapped(SQL, OrderField));
    {
        ui::HourglassGuard hourglass;
        openQuery();
    }
    const bool searching = Style == pgWordSearch;
    B_Localiza->setVisible(searching);
    Panel1->setVisible(searching);
    Pesquisar1->setEnabled(searching);
    if (searching) {
        ComboBox1->clear();
        // Remembers where ROWID stands, in any letter case; -1 means that the query has no such
        // column and nothing is removed.
        int rowid = -1;
        const QStringList names = Query.fieldNames();
        for (int i = 0; i < names.size(); ++i) {
            ComboBox1->addItem(names.at(i));
            if (names.at(i).toUpper() == QLatin1String("ROWID"))
                rowid = i;
        }
        // Must come before the removal. With the columns ROWID, CODIGO, NOME and DefaultField 3,
        // index 2 selects NOME; removing item 0 then moves the selection to index 1, still NOME.
        // Selecting after the removal would find only the indexes 0 and 1.
        ComboBox1->setCurrentIndex(DefaultField - 1); // the count includes ROWID
        if (rowid >= 0)
            ComboBox1->removeItem(rowid);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    // Set before runModal because FormShow reads it to choose between the search word and the
    // grid.
    Tag = searching ? 1 : 0;
    if (!runModal())
        return QVariant();
    return valueOf(ResultField);
}

QString TF_PesquisaGlobal5::Predicado(const QString &operador, const QString &valor) const
{
    return predicado(operador, valor);
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    searchWhere(ComboBox1->currentText(), RadioMaiuscula->isChecked(), RadioMinuscula->isChecked(),
                ComboBox2->currentText());
    chooseSingleMatch();
}

// Acts on the result of the search just made. No rows: it returns and the user can try another
// word. One row: it confirms as if OK had been clicked. Several rows: it raises Abort, so the
// callers' remaining steps are skipped.
void TF_PesquisaGlobal5::chooseSingleMatch()
{
    if (Query.isEmpty())
        return;
    if (Query.recordCount() > 1) {
        // Several rows: the first stays current and the keys that led here do no more.
        DBGrid1->setCurrentIndex(DataSource1->index(0, DBGrid1->selectedIndex()));
        throw ui::Abort();
    }
    B_OKClick();
}

void TF_PesquisaGlobal5::Localizar1Click()
{
    B_LocalizaClick();
    // Not reached when the search finds several rows, since Abort leaves B_LocalizaClick first.
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    sortByTitle(column);
}

// Hides the column in the view only. DataSource1 keeps it, so the column numbers of the data do
// not shift, in line with DefaultField, which counts ROWID too.
void TF_PesquisaGlobal5::QueryAfterOpen()
{
    for (int c = 0; c < DataSource1->fieldCount(); ++c)
        if (DataSource1->fieldName(c).toUpper() == QLatin1String("ROWID"))
            DBGrid1->setColumnHidden(c, true);
}

void TF_PesquisaGlobal5::FormShow()
{
    if (Tag == 1) {
        Word_Search->setFocus();
        // Selecting the word left from an earlier use lets the first key typed replace it.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}
