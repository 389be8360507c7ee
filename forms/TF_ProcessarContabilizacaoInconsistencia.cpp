/*
 * Lists recorded accounting inconsistencies in a grid and prints them as a report. The constructor
 * builds the grid and loads the report layout, but the data arrives in FormCreate, which sets the
 * captions and the statement and then calls reabrir. Printing runs no query of its own:
 * gerarRelatorio copies the rows held by DS_Inconsistencia into the memory pipeline Q_Relatorio,
 * which the report reads. The page therefore shows the rows loaded by the last reabrir.
 */
#include "TF_ProcessarContabilizacaoInconsistencia.h"

#include "forms/TDataSource.h"
#include "forms/TcxGrid.h"
#include "platform/i18n/ModuleLocale.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/PrinterDevice.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/HourglassGuard.h"
#include "platform/ui/ToolBarStrip.h"
#include "session/SessionUtilities.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Built on the first call and shared by all instances of the form. The third text of each entry is
// the field name in the dataset; CODIGO_EMPRESA is used again in the constructor for the footer
// count, so the two must agree.
const QVector<TcxGrid::Column> &columns()
{
    static const QVector<TcxGrid::Column> columns = {
        {QStringLiteral("cxGrid1DBTableView1CODIGO_EMPRESA"), QStringLiteral("Empresa"),
         QStringLiteral("CODIGO_EMPRESA"), 76},
        {QStringLiteral("cxGrid1DBTableView1DATA"), QStringLiteral("Data"), QStringLiteral("DATA"), 74},
        {QStringLiteral("cxGrid1DBTableView1CHAVE"), QStringLiteral("Chave"), QStringLiteral("CHAVE"), 69},
        {QStringLiteral("cxGrid1DBTableView1ESPECIE"), QStringLiteral("Espécie"), QStringLiteral("ESPECIE"), 126},
        {QStringLiteral("cxGrid1DBTableView1DOCUMENTO"), QStringLiteral("Documento"), QStringLiteral("DOCUMENTO"), 146},
        {QStringLiteral("cxGrid1DBTableView1DESCRICAO"), QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 0},
    };
    return columns;
}

// Turns a day number into text in the module's short date format; the time of day is dropped.
QString shortDate(double dayNumber)
{
    return fromDayNumber(dayNumber).date().toString(i18n::ModuleLocale::shortDateFormat());
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent), Relatorio(report::LayoutReader::fromFile(QStringLiteral(":/forms/Relatorio.layout")))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(885, 560);

    Panel_ToolBar->addSeparator(8); // ToolButton1
    B_Imprime = Panel_ToolBar->addButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                         QStringLiteral("Imprimir o relatório"),
                                         ui::Glyphs::icon(ui::Glyphs::Kind::Print, 12));
    DS_Inconsistencia = new TDataSource(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    DS_Inconsistencia->setDataSet(&Q_Inconsistencia);
    DS_Inconsistencia->setDateFields({QStringLiteral("DATA")});
    cxGrid1 = new TcxGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(DS_Inconsistencia, columns());
    cxGrid1->setFooterCount(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Total:"));
    clientLayout()->addWidget(cxGrid1);

    // The report knows its data by the pipeline name, so this text has to match the one used in
    // the layout. It gets the address of the member, which gerarRelatorio refills before each run.
    Relatorio.setPipeline(QStringLiteral("Q_Relatorio"), &Q_Relatorio);
    Relatorio.setTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    Relatorio.setLocale(i18n::ModuleLocale::locale());
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this,
                       &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);
}

// Needs to run once before the form is useful: the constructor leaves the query without a
// statement and both caption texts empty.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    TF_Single_Form5::FormCreate();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    // Both ends of the period are the server's current day, read here once. A later reabrir does
    // not renew the text.
    sPeriodoContabil = shortDate(DataHoraServidor()) + QStringLiteral(" a ") + shortDate(DataHoraServidor());
    // The statement must be in place before reabrir opens the query.
    Q_Inconsistencia.setStatement(QStringLiteral(":/forms/Q_Inconsistencia"));
    reabrir();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow()
{
    TF_Single_Form5::FormShow();
}

void TF_ProcessarContabilizacaoInconsistencia::reabrir()
{
    // The data source is refreshed after the close as well as after the open, so it follows both
    // states of the query. If the open throws, it has already been told that the old result is
    // gone.
    Q_Inconsistencia.close();
    DS_Inconsistencia->refresh();
    Q_Inconsistencia.open();
    DS_Inconsistencia->refresh();
}

// Fills the two captions that the layout addresses by name. gerarRelatorio calls it just before
// generating, since captions set later would miss the pages.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio.setCaption(QStringLiteral("pplbEmpresa"), sEmpresaContabil);
    Relatorio.setCaption(QStringLiteral("pplbPeriodo"), sPeriodoContabil);
}

const report::Document &TF_ProcessarContabilizacaoInconsistencia::gerarRelatorio()
{
    // The report reads the list's rows in the list's order (date, then kind).
    Q_Relatorio.setFields(DS_Inconsistencia->fieldCount() > 0 ? Q_Inconsistencia.fieldNames() : QStringList());
    // The rows are copied cell by cell in the column order of the data source, which has to match
    // the field names given to Q_Relatorio above. An empty list gives a report without rows, not
    // an error.
    QVector<QVector<QVariant>> rows;
    for (int r = 0; r < DS_Inconsistencia->rowCount(); ++r) {
        QVector<QVariant> row(DS_Inconsistencia->fieldCount());
        for (int c = 0; c < row.size(); ++c)
            row[c] = DS_Inconsistencia->value(r, c);
        rows.append(row);
    }
    Q_Relatorio.setRows(rows);
    RelatorioBeforePrint();
    // The reference comes straight from Relatorio and is not a copy, so callers should use it
    // while this form exists.
    return Relatorio.generate();
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // A pointer, because the document is obtained inside the block but used after it. The block
    // ends the hourglass before the printing starts, so the wait cursor covers only the
    // generation.
    const report::Document *pages = nullptr;
    {
        ui::HourglassGuard hourglass;
        pages = &gerarRelatorio();
    }
    report::PrinterDevice::print(*pages, Relatorio.title(), this);
}
