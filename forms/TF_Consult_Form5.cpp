/*
 * Extends TF_Single_Form5 with a table-driven row of tool buttons, a print dialog made on first
 * request, and sorting by a clicked grid title. CliqueTitulo takes the query behind a grid, has
 * withOrderBy replace the order in its entries, and reopens it. withOrderBy works on the entries
 * alone and also serves the title sort of PesquisaDialog.
 */
#include "TF_Consult_Form5.h"

#include "TDBGrid.h"
#include "TDataSource.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/Query.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/HourglassGuard.h"
#include "platform/ui/ToolBarStrip.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

namespace {

// One row per button, in tool bar order. The member pointer lets the constructor's loop store each
// button in its own field.
struct ButtonDef {
    QToolButton *TF_Consult_Form5::*member;
    const char *name;
    const char *caption;
    const char *hint;
    ui::Glyphs::Kind glyph;
    bool toolTip;
    bool visible;
};

// Left 74, 139, 204, 269 after the 8-pixel divider that follows B_Sair.
const ButtonDef kButtons[] = {
    {&TF_Consult_Form5::B_Localiza, "B_Localiza", "&Localizar", "Localiza um registro", ui::Glyphs::Kind::Search, false,
     true},
    {&TF_Consult_Form5::b_detalhe, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado",
     ui::Glyphs::Kind::Details, true, true},
    {&TF_Consult_Form5::b_imprime, "b_imprime", "&Imprime", "Imprimir os dados da consulta", ui::Glyphs::Kind::Print,
     true, true},
    {&TF_Consult_Form5::b_grafico, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta", ui::Glyphs::Kind::Chart,
     true, false},
};

} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    Panel_ToolBar->addSeparator(8); // ToolButton1
    for (const ButtonDef &def : kButtons) {
        QToolButton *button = Panel_ToolBar->addButton(QString::fromLatin1(def.name), QString::fromUtf8(def.caption),
                                                       QString::fromUtf8(def.hint), ui::Glyphs::icon(def.glyph, 12));
        // The hint has arrived as a tool tip; for these buttons it moves to the status tip. It
        // must be copied before the tool tip is cleared.
        if (!def.toolTip) {
            button->setStatusTip(button->toolTip());
            button->setToolTip(QString());
        }
        button->setVisible(def.visible);
        this->*def.member = button;
    }
    // Has to follow the loop, which is where B_Localiza gets its value.
    ui::connectGuarded(B_Localiza, &QToolButton::clicked, this, &TF_Consult_Form5::B_LocalizaClick);
}

TF_Consult_Form5::~TF_Consult_Form5()
{
    // The dialog works on the printer, so it goes first. Both are null if printing was never
    // requested, and delete accepts that.
    delete m_printDialog;
    delete m_printer;
}

QPrintDialog *TF_Consult_Form5::PrintDialog1()
{
    if (!m_printDialog) {
        m_printer = new QPrinter;
        m_printDialog = new QPrintDialog(m_printer, this);
    }
    return m_printDialog;
}

void TF_Consult_Form5::B_LocalizaClick()
{
    // The control that had the focus finishes its edit and runs its exit handling.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

QStringList TF_Consult_Form5::withOrderBy(QStringList entries, const QString &fieldName)
{
    // The last marker counts. In the entries SELECT, WHERE marker, condition, ORDER BY marker,
    // ORDER BY A, it is at index 3: that entry and all after it go, and the marker and the new
    // order are appended.
    qsizetype marker = -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).contains(OrderByMarker))
            marker = i;
    if (marker >= 0)
        entries.erase(entries.begin() + marker, entries.end());
    else
        entries.append(WhereMarker);
    entries.append(OrderByMarker);
    entries.append(QStringLiteral("ORDER BY ") + db::SqlQuoting::identifier(fieldName));
    return entries;
}

void TF_Consult_Form5::CliqueTitulo(TDBGrid *grid, int column)
{
    ui::HourglassGuard hourglass;
    TDataSource *source = grid ? grid->dataSource() : nullptr;
    db::Query *query = source ? source->query() : nullptr;
    if (!query)
        return;
    // Read the name before setSql: once the query is closed the source reports no columns and the
    // name would be empty.
    const QString fieldName = grid->columnFieldName(column);
    query->setSql(withOrderBy(query->sql(), fieldName)); // closes the query; parameters stay
    // Empties the grid while the query is closed, so that a failing open() does not leave it with
    // stale rows.
    source->refresh();
    query->open();
    source->refresh();
}
