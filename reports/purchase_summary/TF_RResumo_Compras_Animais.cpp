#include "TF_RResumo_Compras_Animais.h"

#include "DrillDown.h"
#include "PurchaseChartPanel.h"
#include "SummaryExportFormats.h"
#include "TF_ComprasDoResumo.h"

#include "platform/report/ReportViewer.h"
#include "platform/ui/Abort.h"
#include "platform/ui/CreateForm.h"
#include "platform/ui/DateField.h"
#include "platform/ui/HourglassGuard.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/files/WriteProgress.h"
#include "report_framework/LongStatement.h"
#include "report_framework/OutputProgress.h"
#include "report_framework/TF_Preview.h"
#include "session/SessionUtilities.h"

#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// The form description of this window, beside what it inherits.
constexpr const char *Caption = "Resumo de Compra de Animais";
constexpr int ClientWidth = 481;
constexpr int ClientHeight = 190;

struct Place {
    int left, top, width;
};
constexpr Place EmpresaLabel{66, 90, 0};
constexpr Place CompanyList{110, 86, 292};
constexpr Place PeriodoLabel{69, 116, 0};
constexpr Place InitialDate{110, 112, 108};
constexpr Place FinalDate{223, 112, 109};
constexpr int FieldHeight = 21;
// The labels end this far left of their fields; a font wider than the one the window was laid
// out for makes them grow leftwards instead of running into the fields.
constexpr int LabelGap = 4;

QLabel *label(QWidget *parent, const char *name, const QString &text, const Place &at, const Place &field)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->adjustSize();
    const int right = field.left - LabelGap;
    const int width = std::max(l->width(), right - at.left);
    l->setGeometry(right - width, at.top, width, l->height());
    return l;
}

template <class Field>
Field *field(QWidget *parent, const char *name, const Place &at)
{
    auto *f = new Field(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(at.left, at.top, at.width, FieldHeight);
    return f;
}

} // namespace

TF_RResumo_Compras_Animais::TF_RResumo_Compras_Animais(QWidget *owner)
    : TF_Print_Form5(owner),
      Relatorio(queries.Q_Relatorio),
      Sub_Relatorio(Relatorio),
      PP_Relatorio(Sub_Relatorio, Sub_Relatorio.summary(),
                   [this](const SummaryParameters &) { Sub_Relatorio.publish(); })
{
    setObjectName(QStringLiteral("F_RResumo_Compras_Animais"));
    setCaption(Caption);
    setFixedSize(ClientWidth, ClientHeight);
    buildParameters();
    // "&Imprime" runs the same handler as "&Visualiza"; the sender tells them apart.
    setOnClick(B_Imprime, [this](QToolButton *sender) { B_VisualizaClick(sender); });
}

TF_RResumo_Compras_Animais::~TF_RResumo_Compras_Animais() = default;

void TF_RResumo_Compras_Animais::buildParameters()
{
    Empresa = label(this, "Empresa", QStringLiteral("Empresa"), EmpresaLabel, CompanyList);
    DBLookupComboBox1 = field<ui::LookupComboBox>(this, "DBLookupComboBox1", CompanyList);
    Label1 = label(this, "Label1", QStringLiteral("Período"), PeriodoLabel, InitialDate);
    KelvorDateTimeEdit1 = field<ui::DateField>(this, "KelvorDateTimeEdit1", InitialDate);
    KelvorDateTimeEdit2 = field<ui::DateField>(this, "KelvorDateTimeEdit2", FinalDate);
    Empresa->setBuddy(DBLookupComboBox1);
    setTabOrder(DBLookupComboBox1, KelvorDateTimeEdit1);
    setTabOrder(KelvorDateTimeEdit1, KelvorDateTimeEdit2);
    for (ui::DateField *field : {KelvorDateTimeEdit1, KelvorDateTimeEdit2}) {
        connect(field, &ui::DateField::periodChosen, this, [this](const QDate &inicial, const QDate &final_) {
            KelvorDateTimeEdit1->setDate(inicial);
            KelvorDateTimeEdit2->setDate(final_);
        });
    }
}

void TF_RResumo_Compras_Animais::FormShow()
{
    TF_Print_Form5::FormShow();
    fillCompanies();
    const QVariant empresa = EmpresaAtual();
    DBLookupComboBox1->setKeyValue(empresa);
    // No working company (or company 0) is all of them: the field says so instead of
    // standing blank as for a company that is not permitted.
    DBLookupComboBox1->setPlaceholderText(empresa.toDouble() <= 0 ? NomeEmpresa(0) : QString());
    const QDate today = QDate::currentDate();
    KelvorDateTimeEdit1->setDate(today);
    KelvorDateTimeEdit2->setDate(today);
    DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
}

void TF_RResumo_Compras_Animais::showEvent(QShowEvent *event)
{
    TF_Print_Form5::showEvent(event);
    // The list is where the user starts typing, as after a Tab, so the style shows its focus
    // mark. Set here because showing a window switches that keyboard mode off.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void TF_RResumo_Compras_Animais::fillCompanies()
{
    ui::HourglassGuard hourglass;
    queries.abrirEmpresas();
    db::Query &q = queries.Q_Empresa;
    QList<QPair<QVariant, QString>> rows;
    for (q.first(); !q.eof(); q.next())
        rows.append({QVariant(q.field(QStringLiteral("Empresa")).asFloat()),
                     q.field(QStringLiteral("Razão Social")).asString()});
    DBLookupComboBox1->setRows(rows);
}

SummaryParameters TF_RResumo_Compras_Animais::chosenParameters() const
{
    SummaryParameters p = SummaryParameters::of(DBLookupComboBox1->keyValue().toDouble(), KelvorDateTimeEdit1->date(),
                                                KelvorDateTimeEdit2->date());
    // The header prints the period as the two fields show it.
    p.dataInicialTexto = KelvorDateTimeEdit1->displayText();
    p.dataFinalTexto = KelvorDateTimeEdit2->displayText();
    return p;
}

void TF_RResumo_Compras_Animais::B_VisualizaClick(QToolButton *sender)
{
    TF_Print_Form5::B_VisualizaClick(sender);
    requirePeriod();
    const SummaryParameters p = chosenParameters();
    {
        LongStatement statement(this, queries.Q_Relatorio.database());
        statement.run([&] { queries.abrirRelatorio(p.codigoEmpresa, p.dataInicial, p.dataFinal); });
    }
    if (!(p.dataFinal >= p.dataInicial)) {
        ui::MessageBoxes::warning(this, QStringLiteral("A Data inicial não pode ser maior que a final!"));
        throw ui::Abort();
    }
    PP_Relatorio.setParameters(p);
    if (sender == B_Visualiza)
        preview();
    else if (sender == B_Imprime)
        PP_Relatorio.print(this, queries.Q_Relatorio.database());
}

void TF_RResumo_Compras_Animais::requirePeriod()
{
    // A field left without a date has said so when the click guard took its focus.
    for (ui::DateField *field : {KelvorDateTimeEdit1, KelvorDateTimeEdit2}) {
        if (!field->confirmDate())
            throw ui::Abort();
    }
}

void TF_RResumo_Compras_Animais::preview()
{
    // Owned by this window and released when it returns, also after a failure.
    std::unique_ptr<TF_Preview> F_Preview(new TF_Preview(this));
    TF_Preview *shown = F_Preview.get();
    F_Preview->setLineHandler([this, shown](const report::PageBand &band) { abrirCompras(band, shown); });
    F_Preview->setExportHandler([this] { exportar(queries.Q_Relatorio, PurchaseSummaryQueries::tiposRelatorio()); });
    F_Preview->addSidePanel(new PurchaseChartPanel(PP_Relatorio, F_Preview->ppViewer1), QStringLiteral("B_Grafico"),
                            PurchaseChartPanel::tr("Gráfico"),
                            PurchaseChartPanel::tr("Preço por arroba e cabeças por data de abate"));
    SummaryMail::addButton(shown, [this, shown](SummaryMail::Kind kind) { enviarPorEmail(kind, shown); });
    F_Preview->Execute(PP_Relatorio.report());
    // The keyboard comes back here, also where no window manager hands it back.
    activateWindow();
}

void TF_RResumo_Compras_Animais::abrirCompras(const report::PageBand &band, TF_Preview *preview)
{
    const std::optional<DrillDown::Filter> filter = DrillDown::filterFor(band, PP_Relatorio.report().document());
    if (!filter)
        return;
    const std::unique_ptr<TF_ComprasDoResumo> F_ComprasDoResumo(ui::createForm<TF_ComprasDoResumo>(preview));
    F_ComprasDoResumo->setExportar([this](db::Query &rows, const QVector<TipoCampo> &tipos) { exportar(rows, tipos); });
    // Shown while its statement runs, so "Cancelar" and the rows read so far are seen; the
    // preview lays out no page meanwhile, as both read the same connection.
    F_ComprasDoResumo->open();
    preview->ppViewer1->holdGeneration(true);
    try {
        F_ComprasDoResumo->abrir(PP_Relatorio.parameters(), *filter);
    } catch (...) {
        preview->ppViewer1->holdGeneration(false);
        throw;
    }
    preview->ppViewer1->holdGeneration(false);
    F_ComprasDoResumo->exec();
}

void TF_RResumo_Compras_Animais::finishShownPages()
{
    // An export or a mail reads the summary's statement from its start, and the preview may
    // still be laying pages out from that very cursor: those pages are finished first, a page
    // at a time, under the caller's progress.
    report::Report &shown = PP_Relatorio.report();
    if (shown.isGenerated() && !shown.document().isComplete())
        OutputProgress::layOutRemaining(shown.document());
}

void TF_RResumo_Compras_Animais::enviarPorEmail(SummaryMail::Kind kind, QWidget *preview)
{
    finishShownPages();
    SummaryMail::send(preview, PP_Relatorio.parameters(), kind);
}

void TF_RResumo_Compras_Animais::exportar(db::Query &rows, const QVector<TipoCampo> &tipos)
{
    PurchaseSummaryReport copia(Sub_Relatorio, Sub_Relatorio.summary(),
                                [this](const SummaryParameters &) { Sub_Relatorio.publish(); });
    copia.setParameters(PP_Relatorio.parameters());
    copia.report().setProgressHandler(
        [](int page) { files::WriteProgress::step(files::WriteProgress::Unit::PageLaidOut, page); });
    // The dialog itself opens at once; the preview's remaining pages are finished once the
    // user saves, under the export's progress.
    const SummaryParameters &p = PP_Relatorio.parameters();
    exportar_relatorio(rows, copia.report(), rows.fieldCount(), tipos,
                       SummaryExportFormats::of(p.codigoEmpresa, p.dataInicial, p.dataFinal),
                       [this] { finishShownPages(); });
}
