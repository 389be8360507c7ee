/*
 * Loads the purchases behind one printed number and lets the user sort, group, filter, copy and
 * export them. abrir() clears the old rows, prepares the statement and runs ler() under a
 * LongStatement; ler() appends each row to DS_Compras and publishes in batches, so the grid grows
 * while reading goes on. Afterwards the header's sort indicator and the bar's controls hold the
 * wanted arrangement, and rearrange() gathers both into one request to DS_Compras, without running
 * the statement again.
 */
#include "TF_ComprasDoResumo.h"

#include "PurchaseRowsBar.h"

#include "forms/TDBGrid.h"
#include "platform/db/Database.h"
#include "platform/db/StatementPump.h"
#include "platform/i18n/ModuleLocale.h"
#include "platform/report/DisplayFormat.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/ToolBarStrip.h"
#include "report_framework/ExportarExcel2.h"
#include "report_framework/LongStatement.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr const char *Caption = "Compras do Resumo";
constexpr QLatin1String Money("#,0.00;-#,0.00");
constexpr QLatin1String Heads("#,0;-#,0");
constexpr QLatin1String Weight("#,0.000;-#,0.000");
// Rows read reach the grid this often while the statement is still giving them.
constexpr int PublishEveryMs = 100;

} // namespace

TF_ComprasDoResumo::TF_ComprasDoResumo(QWidget *parent)
    : TF_Consult_Form5(parent), Q_Compras(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_ComprasDoResumo"));
    setWindowTitle(QString::fromUtf8(Caption));
    resize(1100, 560);
    // The consultation buttons of the base have nothing to do here.
    for (QToolButton *b : {B_Localiza, b_detalhe, b_imprime})
        b->hide();
    B_Exportar = Panel_ToolBar->addButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                          QStringLiteral("Exportar as compras listadas"),
                                          ui::Glyphs::icon(ui::Glyphs::Kind::Export));
    ui::connectGuarded(B_Exportar, &QToolButton::clicked, this, &TF_ComprasDoResumo::B_ExportarClick);

    DS_Compras = new PurchaseRows(this);
    Bar_Linhas = new PurchaseRowsBar(this);
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(DS_Compras);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Columns fit what is on screen: measuring a thousand rows read back from the spool in
    // another order would hold the window.
    DBGrid1->horizontalHeader()->setResizeContentsPrecision(0);
    DBGrid1->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 means no sorted column: the rows stand in the order the statement gave them until
    // a title is clicked.
    DBGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The filter sees the grid's key presses before the grid does, which lets eventFilter() put
    // its own copy in place of the item view's.
    DBGrid1->installEventFilter(this);
    ui::connectGuarded(DBGrid1, &TDBGrid::titleClick, this, &TF_ComprasDoResumo::DBGrid1TitleClick);
    Bar_Linhas->setGrid(DBGrid1);
    Bar_Linhas->setChanged([this] { rearrange(); });
    L_Totais = new QLabel(this);
    L_Totais->setObjectName(QStringLiteral("L_Totais"));
    L_Totais->setContentsMargins(8, 4, 8, 4);
    QFont bold = L_Totais->font();
    bold.setBold(true);
    L_Totais->setFont(bold);
    clientLayout()->addWidget(Bar_Linhas);
    clientLayout()->addWidget(DBGrid1, 1);
    clientLayout()->addWidget(L_Totais);
}

TF_ComprasDoResumo::~TF_ComprasDoResumo() = default;

void TF_ComprasDoResumo::abrir(const SummaryParameters &parameters, const DrillDown::Filter &filter)
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(QString::fromUtf8(Caption), filter.descricao));
    DS_Compras->clear();
    // The arrow of an earlier sort would be false for new rows, and rearrange() would read it back
    // as a wanted sort.
    DBGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    DrillDown::prepare(Q_Compras, parameters, filter);
    // Read once from start to end into the spool: no copy of the rows is kept by the query.
    Q_Compras.setUniDirectional(true);
    L_Totais->clear();
    Bar_Linhas->showReading(0);
    // Stays true while ler() runs and is cleared on both ways out, so a cancelled or failed
    // statement does not leave the window marked as loading.
    m_loading = true;
    try {
        LongStatement statement(this, Q_Compras.database());
        statement.run([this] { ler(); });
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
    // ler() publishes only when its interval has passed, so the rows appended since its last
    // publish, or all of them in a quick read, reach the grid here.
    DS_Compras->publish();
    DBGrid1->resizeColumnsToContents();
    if (DS_Compras->rowCount() > 0)
        DBGrid1->setCurrentIndex(DS_Compras->index(0, 0));
    L_Totais->setText(textoTotais(DS_Compras->totais()));
    Bar_Linhas->showListed(DS_Compras->totais().linhas, DS_Compras->totais().linhas);
}

void TF_ComprasDoResumo::ler()
{
    Q_Compras.open();
    // Looked up after the open, by connection name; it is null when no pump is running on this
    // connection, and the loop then reads on without looking for a cancel.
    db::StatementPump *pump = db::StatementPump::runningOn(Q_Compras.database()->connection().connectionName());
    QElapsedTimer shown;
    shown.start();
    bool sized = false;
    for (; !Q_Compras.eof(); Q_Compras.next()) {
        DS_Compras->append(Q_Compras);
        // The time is checked after a row is appended: with rows at 40, 90 and 130 ms, the third
        // one publishes all three and the clock restarts from there.
        if (shown.elapsed() >= PublishEveryMs) {
            DS_Compras->publish();
            // Columns are measured on the first batch only, which keeps them from shifting under
            // the user at each later one; abrir() measures once more at the end.
            if (!sized) {
                DBGrid1->resizeColumnsToContents();
                sized = true;
            }
            Bar_Linhas->showReading(DS_Compras->loaded());
            shown.restart();
        }
        // Rows already received (PostgreSQL gives them whole) are read between looks too.
        if (pump) {
            pump->pumpWhenDue();
            // The exception leaves the loop through abrir(), which clears m_loading and passes it
            // on, so the totals are not filled in for a partial read.
            if (pump->cancelled())
                throw ui::Abort();
        }
    }
}

void TF_ComprasDoResumo::rearrange()
{
    // Starts from a copy of the last request and overwrites the group, the filter and the sort
    // with what the controls show now.
    PurchaseRows::Arranjo a = DS_Compras->pedido();
    a.grupo = Bar_Linhas->agrupamento();
    a.filtro = Bar_Linhas->filtro();
    QHeaderView *titles = DBGrid1->horizontalHeader();
    a.coluna = titles->sortIndicatorSection();
    a.ordem = titles->sortIndicatorOrder();
    // A section beyond the model's columns cannot be sorted by, so it is turned into -1, no sorted
    // column.
    if (a.coluna >= DS_Compras->columnCount())
        a.coluna = -1;
    DS_Compras->arrange(
        a, [this](double done) { Bar_Linhas->showArranging(done); },
        [this] {
            // The totals line follows the listed rows, while the bar also gets the count of all
            // rows read, so the user sees how much the filter left out.
            const Totais &listed = DS_Compras->listados();
            Bar_Linhas->showListed(listed.linhas, DS_Compras->totais().linhas);
            L_Totais->setText(textoTotais(listed));
            // Subtotals are wider than the lines the columns were sized for.
            if (DS_Compras->arranjo().grupo != PurchaseRows::Agrupamento::Nenhum) {
                for (int c = 0; c < DS_Compras->columnCount(); ++c) {
                    // Columns only grow here: one of 80 pixels becomes 120 when a subtotal needs
                    // 120, but stays 80 when its contents need 60.
                    const int before = DBGrid1->columnWidth(c);
                    DBGrid1->resizeColumnToContents(c);
                    DBGrid1->setColumnWidth(c, std::max(before, DBGrid1->columnWidth(c)));
                }
            }
        });
}

QString TF_ComprasDoResumo::textoTotais(const Totais &t) const
{
    const QLocale locale = i18n::ModuleLocale::locale();
    // A total without a value shows as blank, which keeps it apart from a real zero.
    auto shown = [&](QLatin1String picture, const std::optional<double> &value) {
        return value ? report::DisplayFormat(picture, locale).format(*value) : QString();
    };
    const QString linhas = t.linhas == 1 ? QStringLiteral("1 linha") : QStringLiteral("%1 linhas").arg(t.linhas);
    // The first arg() call fills %1; the second takes five texts at once and fills %2 to %6 in
    // order, so the texts must keep the order of the markers.
    return QStringLiteral("%1    Cabeças: %2    Peso: %3    Valor: %4    Frete: %5    Comissão: %6")
        .arg(linhas)
        .arg(shown(Heads, t.cabecas), shown(Weight, t.peso), shown(Money, t.valor), shown(Money, t.frete),
             shown(Money, t.comissao));
}

void TF_ComprasDoResumo::DBGrid1TitleClick(int column)
{
    // The arrow is this window's to set: a new column sorts up, the same one again reverses.
    const PurchaseRows::Arranjo &now = DS_Compras->pedido();
    // Clicks on column 3 give ascending, descending, then ascending again; a click on column 5 in
    // between starts that column ascending.
    const Qt::SortOrder order
        = now.coluna == column && now.ordem == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // Must come before rearrange(), which takes the column and the order from the header, not from
    // this method.
    DBGrid1->horizontalHeader()->setSortIndicator(column, order);
    rearrange();
}

void TF_ComprasDoResumo::copiar()
{
    QList<int> rows;
    for (const QModelIndex &index : DBGrid1->selectionModel()->selectedRows())
        rows << index.row();
    // Without a selection the current row is copied; without a current row either, the clipboard
    // keeps what it had.
    if (rows.isEmpty() && DBGrid1->currentIndex().isValid())
        rows << DBGrid1->currentIndex().row();
    if (!rows.isEmpty())
        QGuiApplication::clipboard()->setText(DS_Compras->copyText(rows));
}

bool TF_ComprasDoResumo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        copiar();
        // Returning true ends the event here; otherwise the grid would handle the same shortcut
        // and could overwrite the clipboard with its own text.
        return true;
    }
    return TF_Consult_Form5::eventFilter(watched, event);
}

void TF_ComprasDoResumo::B_ExportarClick()
{
    // An empty std::function throws when called, so the button does nothing until setExportar()
    // has given a handler.
    if (m_exportar)
        m_exportar(Q_Compras, db::tiposDosCampos(QString::fromLatin1(DrillDown::Columns), Q_Compras.fieldNames()));
}
