/*
 * Connects the dialog's format list and path box to the export operations of the hidden
 * F_Print_Form5. The opener fills the input members first; FormShow then turns FormatosExtras into
 * list entries from index 2 on, after Excel (0) and PDF (1). extraChosen and pdfChosen map the
 * list index back to a format, and both the file chooser and the export rely on them. The save
 * button leads through B_LocalizaClick to exportarEscolhido, which runs Preparar and then one
 * export under a progress display.
 */
#include "TF_RelatorioExportar.h"

#include "OutputProgress.h"
#include "TF_Print_Form5.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/CreateForm.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/MessageBoxes.h"

#include "platform/files/DocumentsFolder.h"
#include "platform/report/Report.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

// The form description: client area and the controls' places.
constexpr int ClientWidth = 489;
constexpr int ClientHeight = 168;
constexpr QRect Label1Rect(4, 78, 64, 13); // "Formato", right-aligned; widened leftwards for the fallback font
constexpr QRect ComboRect(75, 74, 219, 21);
constexpr QRect Label11Rect(3, 108, 65, 13); // "Caminho", likewise
constexpr QRect CaminhoRect(75, 104, 331, 21);
constexpr QRect ArquivoRect(412, 103, 20, 22);

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    resize(ClientWidth, ClientHeight);
    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Localiza->setIcon(ui::Glyphs::icon(ui::Glyphs::Kind::Export, 12));
    b_detalhe->hide();
    b_imprime->hide();
    buildControls();
    // The creation step of this form: the base form that will carry the exports, hidden.
    F_Print_Form5 = ui::createForm<TF_Print_Form5>(nullptr);
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    TF_RelatorioExportar::FormDestroy();
}

void TF_RelatorioExportar::buildControls()
{
    Label1 = new QLabel(QStringLiteral("Formato"), this);
    Label1->setGeometry(Label1Rect);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->setGeometry(ComboRect);
    // The order is fixed: pdfChosen takes index 1 as PDF, and FormShow and extraChosen count the
    // report's own formats from index 2.
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label1->setBuddy(cxComboFormaExportar);

    Label11 = new QLabel(QStringLiteral("Caminho"), this);
    Label11->setGeometry(Label11Rect);
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(CaminhoRect);
    Label11->setBuddy(caminho);

    b_arquivo = new QToolButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setGeometry(ArquivoRect);
    b_arquivo->setAutoRaise(true);
    b_arquivo->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    ui::connectGuarded(b_arquivo, &QToolButton::clicked, this, &TF_RelatorioExportar::b_arquivoClick);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setDefaultSuffix(QStringLiteral("xlsx"));
    // The same dialog on every desktop (and under test); the overwrite question belongs to the exports.
    SaveDialog1->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);

    setTabOrder(cxComboFormaExportar, caminho);
}

void TF_RelatorioExportar::FormShow()
{
    TF_Consult_Form5::FormShow();
    // Entries left by an earlier showing go first, so that showing the dialog again does not list
    // the extra formats twice.
    while (cxComboFormaExportar->count() > 2)
        cxComboFormaExportar->removeItem(2);
    for (const FormatoExportacao &formato : std::as_const(FormatosExtras))
        cxComboFormaExportar->addItem(formato.nome);
    cxComboFormaExportar->setCurrentIndex(0);
}

// The hidden form was created without an owner, so it is deleted here. Clearing the pointer lets
// the destructor run this step after an earlier call: deleting null does nothing.
void TF_RelatorioExportar::FormDestroy()
{
    TF_Consult_Form5::FormDestroy();
    delete F_Print_Form5;
    F_Print_Form5 = nullptr;
}

const FormatoExportacao *TF_RelatorioExportar::extraChosen() const
{
    // With two extra formats, list indexes 2 and 3 give 0 and 1; Excel, PDF and no selection (-1)
    // give negative numbers and so null. The pointer goes into FormatosExtras and holds only while
    // that vector is unchanged.
    const int extra = cxComboFormaExportar->currentIndex() - 2;
    return extra >= 0 && extra < FormatosExtras.size() ? &FormatosExtras[extra] : nullptr;
}

bool TF_RelatorioExportar::pdfChosen() const
{
    const FormatoExportacao *extra = extraChosen();
    return extra ? extra->pdf : cxComboFormaExportar->currentIndex() == 1;
}

void TF_RelatorioExportar::prepareSaveDialog()
{
    // Worked out at each opening of the chooser, as the format may have changed since the last
    // one: filter, default suffix and offered name must agree.
    const QString suffix = pdfChosen() ? QStringLiteral("pdf") : QStringLiteral("xlsx");
    SaveDialog1->setNameFilter(pdfChosen() ? QStringLiteral("Documento PDF (*.pdf)")
                                           : QStringLiteral("Pasta de trabalho do Excel (*.xlsx)"));
    SaveDialog1->setDefaultSuffix(suffix);
    // The path typed so far, else the report's name in the documents folder.
    QString offered = caminho->text().trimmed();
    if (offered.isEmpty()) {
        const QString name
            = ppRelatorio && !ppRelatorio->title().isEmpty() ? ppRelatorio->title() : QStringLiteral("Relatório");
        offered = QDir(files::DocumentsFolder::path()).filePath(name);
    }
    // With PDF chosen, "rel" is offered as "rel.pdf", while "rel.PDF" stays as it is.
    if (!offered.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        offered += QLatin1Char('.') + suffix;
    const QFileInfo file(offered);
    SaveDialog1->setDirectory(file.absolutePath());
    SaveDialog1->selectFile(file.fileName());
}

void TF_RelatorioExportar::b_arquivoClick()
{
    prepareSaveDialog();
    if (SaveDialog1->exec() != QDialog::Accepted || SaveDialog1->selectedFiles().isEmpty())
        return;
    QString chosen = SaveDialog1->selectedFiles().constFirst();
    // The PDF export adds ".pdf" itself: the chooser's own suffix goes, so "rel" is rel.pdf
    // and never rel.pdf.pdf.
    if (pdfChosen() && chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        chosen.chop(4);
    // An Excel path keeps its suffix, because exportarEscolhido passes this text on unchanged for
    // that format.
    caminho->setText(chosen);
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    if (caminho->text().isEmpty()) {
        ui::MessageBoxes::information(
            this, QStringLiteral("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        caminho->setFocus();
        return;
    }
    exportarEscolhido();
}

void TF_RelatorioExportar::exportarEscolhido()
{
    // Declared outside the try block so that the handler can still ask whether the user cancelled.
    // It covers Preparar as well as the export, and its scope ends on success and on failure
    // alike.
    OutputProgress progress(this, windowTitle(), Q_Registro ? Q_Registro->database() : nullptr);
    try {
        if (Preparar)
            Preparar();
        // The extra format is tested before pdfChosen, which is also true for an extra with its
        // pdf flag set; the other order would send such a format to exportar_pdf. Excel needs
        // Q_Registro set, and PDF needs ppRelatorio.
        const QString pdf = caminho->text() + QStringLiteral(".pdf");
        if (const FormatoExportacao *extra = extraChosen())
            F_Print_Form5->exportar_formato(*extra, extra->pdf ? pdf : caminho->text());
        else if (pdfChosen())
            F_Print_Form5->exportar_pdf(*ppRelatorio, pdf);
        else
            F_Print_Form5->exportar_excel2(*Q_Registro, caminho->text(), TiposRegistro);
    } catch (const db::DatabaseError &) {
        // A statement stopped by "Cancelar" fails; that is no error to tell.
        if (progress.cancelled())
            throw ui::Abort();
        throw;
    }
}
