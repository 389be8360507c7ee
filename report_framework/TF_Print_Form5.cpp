#include "TF_Print_Form5.h"

#include "ExportacaoRelatorio.h"
#include "TF_Preview.h"
#include "TF_RelatorioExportar.h"

#include "forms/MenuShortcuts.h"

#include "platform/i18n/ModuleTranslator.h"
#include "platform/ui/Abort.h"
#include "platform/ui/CreateForm.h"
#include "platform/ui/EnterAsTab.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/ToolBarStrip.h"
#include "platform/ui/WindowPlacement.h"

#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char *Context = "TF_Print_Form5";

// The form description: caption, size and the tool-bar buttons, in the order they sit.
constexpr const char *Caption = QT_TRANSLATE_NOOP("TF_Print_Form5", "Relatorio");
constexpr int ClientWidth = 481;
constexpr int ClientHeight = 199;

struct ButtonText {
    const char *name;
    const char *caption;
    const char *hint;
    ui::Glyphs::Kind glyph;
    bool visible;
};

constexpr ButtonText Buttons[] = {
    {"B_Visualiza", QT_TRANSLATE_NOOP("TF_Print_Form5", "&Visualiza"),
     QT_TRANSLATE_NOOP("TF_Print_Form5", "Exibir o relatório em vídeo"), ui::Glyphs::Kind::View, true},
    {"B_Imprime", QT_TRANSLATE_NOOP("TF_Print_Form5", "&Imprime"),
     QT_TRANSLATE_NOOP("TF_Print_Form5", "Imprimir o relatório"), ui::Glyphs::Kind::Print, true},
    {"B_Exportar", QT_TRANSLATE_NOOP("TF_Print_Form5", "E&xportar"), QT_TRANSLATE_NOOP("TF_Print_Form5", "Exportar"),
     ui::Glyphs::Kind::Export, false},
    {"B_Envia", QT_TRANSLATE_NOOP("TF_Print_Form5", "&Envia"), QT_TRANSLATE_NOOP("TF_Print_Form5", "Enviar E-mail"),
     ui::Glyphs::Kind::Mail, false},
    {"B_Sair", QT_TRANSLATE_NOOP("TF_Print_Form5", "&Sair"), QT_TRANSLATE_NOOP("TF_Print_Form5", "Fechar a janela"),
     ui::Glyphs::Kind::Exit, true},
};

QString tr5(const char *source)
{
    return i18n::ModuleTranslator::translate(Context, source);
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget *owner)
    : QDialog(owner), m_caption(Caption), m_exportacao(std::make_unique<ExportacaoRelatorio>(this))
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    // Fixed single border with the system menu only: no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setFont(ui::FormFont::msSansSerif(11));
    buildToolBar();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel_ToolBar);
    column->addStretch(1);

    // poPageNums: the set-up dialog offers a page range.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrintDialog1 = new QPrintDialog(m_printer.get(), this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1->setOptions(QAbstractPrintDialog::PrintPageRange);

    // The base forms' key preview, without menus: it carries the Enter rule.
    auto *keys = new MenuShortcuts(this);
    keys->setKeyPreview([this](QWidget *focused, QKeyEvent *event) {
        bool consumed = false;
        ui::GuardedHandler::run([&] { consumed = ui::EnterAsTab::handleKey(this, focused, event); });
        return consumed;
    });
    i18n::ModuleTranslator::watch(this);
    // This class's own texts; a derived window labels its own in its constructor.
    TF_Print_Form5::retranslate();
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::buildToolBar()
{
    Panel_ToolBar = new ui::ToolBarStrip(this);
    QToolButton **members[] = {&B_Visualiza, &B_Imprime, &B_Exportar, &B_Envia, &B_Sair};
    int i = 0;
    for (const ButtonText &b : Buttons) {
        QToolButton *button = Panel_ToolBar->addButton(QString::fromLatin1(b.name), QString::fromUtf8(b.caption),
                                                       QString::fromUtf8(b.hint), ui::Glyphs::icon(b.glyph, 12));
        // Speed buttons never take the focus: the edit being typed in keeps it until the click.
        button->setFocusPolicy(Qt::NoFocus);
        button->setVisible(b.visible);
        connect(button, &QToolButton::clicked, this, [this, button] { clicked(button); });
        *members[i++] = button;
    }
    Panel_ToolBar->addSeparator(8); // ToolButton1

    // The form description's bindings; the export and e-mail buttons have none.
    setOnClick(B_Visualiza, [this](QToolButton *sender) { B_VisualizaClick(sender); });
    setOnClick(B_Imprime, [this](QToolButton *sender) { B_ImprimeClick(sender); });
    setOnClick(B_Sair, [this](QToolButton *sender) { B_SairClick(sender); });
}

void TF_Print_Form5::setCaption(const char *sourceCaption)
{
    m_caption = sourceCaption;
    setWindowTitle(tr5(m_caption));
}

void TF_Print_Form5::retranslate()
{
    // A derived window's own caption has no entry in the table and stays as it is.
    setWindowTitle(tr5(m_caption));
    for (const ButtonText &b : Buttons) {
        QToolButton *button = Panel_ToolBar->button(QString::fromLatin1(b.name));
        button->setText(tr5(b.caption));
        button->setToolTip(tr5(b.hint));
    }
}

void TF_Print_Form5::setOnClick(QToolButton *button, ClickHandler handler)
{
    m_onClick[button] = std::move(handler);
}

TF_Print_Form5::ClickHandler TF_Print_Form5::onClick(QToolButton *button) const
{
    return m_onClick.value(button);
}

void TF_Print_Form5::clicked(QToolButton *button)
{
    const ClickHandler handler = m_onClick.value(button);
    if (handler)
        ui::GuardedHandler::run([&] { handler(button); });
}

void TF_Print_Form5::FormCreate()
{
    EventoVisualizaFilho = onClick(B_Visualiza);
    EventoImprimeFilho = onClick(B_Imprime);
    setOnClick(B_Visualiza, [this](QToolButton *sender) { visualiza_protegido(sender); });
    setOnClick(B_Imprime, [this](QToolButton *sender) { imprime_protegido(sender); });
    BotaoClicado = false;
}

void TF_Print_Form5::visualiza_protegido(QToolButton *sender)
{
    protegido(EventoVisualizaFilho, sender);
}

void TF_Print_Form5::imprime_protegido(QToolButton *sender)
{
    protegido(EventoImprimeFilho, sender);
}

void TF_Print_Form5::protegido(const ClickHandler &saved, QToolButton *sender)
{
    // The control being edited finishes its edit and runs its exit check before the report.
    const QPointer<QWidget> editing = focusWidget();
    if (editing)
        editing->clearFocus();
    if (BotaoClicado)
        throw ui::Abort();
    BotaoClicado = true;
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear{BotaoClicado};
    if (saved)
        saved(sender);
    // Back from the preview or the printer, the user goes on where they were; a refused
    // field keeps the focus it took, as that path leaves by an exception.
    if (editing && editing->isVisible() && editing->isEnabled() && editing->window() == this)
        editing->setFocus(Qt::OtherFocusReason);
}

void TF_Print_Form5::Show()
{
    if (!m_showStepDone) {
        m_showStepDone = true;
        FormShow();
    }
    show();
}

int TF_Print_Form5::ShowModal()
{
    if (!m_showStepDone) {
        m_showStepDone = true;
        FormShow();
    }
    return exec();
}

void TF_Print_Form5::showEvent(QShowEvent *event)
{
    if (!m_centred) {
        m_centred = true;
        ui::WindowPlacement::centreOnScreen(this);
    }
    QDialog::showEvent(event);
    // Shown without Show or ShowModal: the show step still runs, its failures go to the presenter.
    if (!m_showStepDone) {
        m_showStepDone = true;
        ui::GuardedHandler::run([this] { FormShow(); });
    }
}

void TF_Print_Form5::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TF_Print_Form5::keyPressEvent(QKeyEvent *event)
{
    // Esc closes nothing here: the report window closes through "&Sair" or the system menu.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Print_Form5::FormShow()
{}

void TF_Print_Form5::B_VisualizaClick(QToolButton *)
{}

void TF_Print_Form5::B_ImprimeClick(QToolButton *)
{}

void TF_Print_Form5::B_SairClick(QToolButton *)
{
    close();
}

void TF_Print_Form5::ToolButton6Click(QToolButton *)
{
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QToolButton *)
{
    // The dialog's choices are not read back: the report engine asks again when it prints.
    PrintDialog1->exec();
}

void TF_Print_Form5::Preview(QObject *, report::Report &report)
{
    std::unique_ptr<TF_Preview> preview(new TF_Preview(parentWidget()));
    preview->Execute(report);
}

void TF_Print_Form5::exportar_excel2(db::Query &Q_Registro, const QString &caminho, const QVector<TipoCampo> &tipos)
{
    m_exportacao->exportar_excel2(Q_Registro, caminho, tipos);
}

void TF_Print_Form5::exportar_pdf(report::Report &ppRelatorio, const QString &caminho)
{
    m_exportacao->exportar_pdf(ppRelatorio, caminho);
}

void TF_Print_Form5::exportar_formato(const FormatoExportacao &formato, const QString &caminho)
{
    m_exportacao->exportar_formato(formato, caminho);
}

void TF_Print_Form5::exportar_excel(db::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas,
                                    const QVector<TipoCampo> &tipos)
{
    m_exportacao->exportar_excel(Q_Registro, caminho, NumeroTotalColunas, tipos);
}

void TF_Print_Form5::exportar_relatorio(db::Query &Q_Registro, report::Report &ppRelatorio, int NumeroTotalColunas,
                                        const QVector<TipoCampo> &tipos, const QVector<FormatoExportacao> &extras,
                                        std::function<void()> preparar)
{
    // Released also when showing fails.
    const std::unique_ptr<TF_RelatorioExportar> dialog(ui::createForm<TF_RelatorioExportar>());
    dialog->Q_Registro = &Q_Registro;
    dialog->ppRelatorio = &ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->TiposRegistro = tipos;
    dialog->FormatosExtras = extras;
    dialog->Preparar = std::move(preparar);
    dialog->exec();
}
