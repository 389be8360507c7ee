#include "TF_ComprasDoResumo.h"

#include "forms/TDBGrid.h"
#include "forms/TDataSource.h"
#include "platform/i18n/ModuleLocale.h"
#include "platform/report/DisplayFormat.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/HourglassGuard.h"
#include "platform/ui/ToolBarStrip.h"
#include "report_framework/ExportarExcel2.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char *Caption = "Compras do Resumo";
constexpr QLatin1String Money("#,0.00;-#,0.00");
constexpr QLatin1String Heads("#,0;-#,0");
constexpr QLatin1String Weight("#,0.000;-#,0.000");

// Field, title, display picture (empty: as the data source shows it).
struct Column {
    const char *field;
    const char *title;
    const QLatin1String *picture;
};
const Column Columns[] = {
    {"DATA_ABATE", "Data Abate", nullptr},
    {"EMPRESA", "Empresa", nullptr},
    {"ORDEM", "Ordem", nullptr},
    {"ACERTO", "Acerto", nullptr},
    {"NOTA", "Nota Fiscal", nullptr},
    {"LOTE", "Lote", nullptr},
    {"SEXO", "Sexo", nullptr},
    {"UNIDADE", "Unidade", nullptr},
    {"CABECAS", "Cabeças", &Heads},
    {"PESO", "Peso", &Weight},
    {"PRECO_UNITARIO", "Preço Unitário", &Money},
    {"VALOR", "Valor", &Money},
    {"FRETE", "Frete", &Money},
    {"COMISSAO", "Comissão", &Money},
};

} // namespace

TF_ComprasDoResumo::TF_ComprasDoResumo(QWidget *parent)
    : TF_Consult_Form5(parent), Q_Compras(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_ComprasDoResumo"));
    setWindowTitle(QString::fromUtf8(Caption));
    resize(1000, 520);
    // The consultation buttons of the base have nothing to do here.
    for (QToolButton *b : {B_Localiza, b_detalhe, b_imprime})
        b->hide();
    B_Exportar = Panel_ToolBar->addButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                          QStringLiteral("Exportar as compras listadas"),
                                          ui::Glyphs::icon(ui::Glyphs::Kind::Export));
    ui::connectGuarded(B_Exportar, &QToolButton::clicked, this, &TF_ComprasDoResumo::B_ExportarClick);

    DS_Compras = new TDataSource(this);
    DS_Compras->setDataSet(&Q_Compras);
    DS_Compras->setDateFields({QStringLiteral("DATA_ABATE")});
    for (const Column &c : Columns) {
        DS_Compras->setDisplayLabel(QString::fromLatin1(c.field), QString::fromUtf8(c.title));
        if (c.picture)
            DS_Compras->setDisplayFormat(QString::fromLatin1(c.field), *c.picture);
    }
    DBGrid1 = new TDBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Compras);
    ui::connectGuarded(DBGrid1, &TDBGrid::titleClick, this, &TF_ComprasDoResumo::DBGrid1TitleClick);
    L_Totais = new QLabel(this);
    L_Totais->setObjectName(QStringLiteral("L_Totais"));
    L_Totais->setContentsMargins(8, 4, 8, 4);
    QFont bold = L_Totais->font();
    bold.setBold(true);
    L_Totais->setFont(bold);
    clientLayout()->addWidget(DBGrid1, 1);
    clientLayout()->addWidget(L_Totais);
}

TF_ComprasDoResumo::~TF_ComprasDoResumo() = default;

void TF_ComprasDoResumo::abrir(const SummaryParameters &parameters, const DrillDown::Filter &filter)
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(QString::fromUtf8(Caption), filter.descricao));
    ui::HourglassGuard hourglass;
    DrillDown::prepare(Q_Compras, parameters, filter);
    DS_Compras->refresh();
    Q_Compras.open();
    DS_Compras->refresh();
    somar();
    L_Totais->setText(textoTotais());
}

void TF_ComprasDoResumo::somar()
{
    m_totais = Totais{};
    m_totais.linhas = Q_Compras.recordCount();
    const std::pair<const char *, std::optional<double> Totais::*> sums[] = {
        {"CABECAS", &Totais::cabecas}, {"PESO", &Totais::peso},         {"VALOR", &Totais::valor},
        {"FRETE", &Totais::frete},     {"COMISSAO", &Totais::comissao},
    };
    for (Q_Compras.first(); !Q_Compras.eof(); Q_Compras.next()) {
        for (const auto &[field, member] : sums) {
            const db::Field f = Q_Compras.field(QString::fromLatin1(field));
            if (!f.value().isNull())
                m_totais.*member = (m_totais.*member).value_or(0) + f.asFloat();
        }
    }
    Q_Compras.first();
}

QString TF_ComprasDoResumo::textoTotais() const
{
    const QLocale locale = i18n::ModuleLocale::locale();
    auto shown = [&](QLatin1String picture, const std::optional<double> &value) {
        return value ? report::DisplayFormat(picture, locale).format(*value) : QString();
    };
    const QString linhas
        = m_totais.linhas == 1 ? QStringLiteral("1 linha") : QStringLiteral("%1 linhas").arg(m_totais.linhas);
    return QStringLiteral("%1    Cabeças: %2    Peso: %3    Valor: %4    Frete: %5    Comissão: %6")
        .arg(linhas)
        .arg(shown(Heads, m_totais.cabecas), shown(Weight, m_totais.peso), shown(Money, m_totais.valor),
             shown(Money, m_totais.frete), shown(Money, m_totais.comissao));
}

void TF_ComprasDoResumo::DBGrid1TitleClick(int column)
{
    CliqueTitulo(DBGrid1, column);
}

void TF_ComprasDoResumo::B_ExportarClick()
{
    if (m_exportar)
        m_exportar(Q_Compras, lerTiposCampos(QString::fromLatin1(DrillDown::Columns)));
}
