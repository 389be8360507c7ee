#include "ExportacaoRelatorio.h"

#include "AplicativoPlanilha.h"
#include "ExportarExcel.h"
#include "OutputProgress.h"
#include "ProgramaIniciado.h"
#include "platform/files/NativeName.h"
#include "platform/files/OutputFile.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "platform/ui/HourglassGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/MessageBoxes.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <sys/stat.h>

using ui::MessageBoxes;

namespace {

// A symbolic link counts as the file it points to; a dangling one as no file.
bool existe(const QString &caminho)
{
    struct stat status {};
    return ::stat(files::encodeName(caminho).constData(), &status) == 0;
}

} // namespace

bool ExportacaoRelatorio::podeSobrescrever(const QString &caminho) const
{
    // A target that could not be replaced (a folder, a protected file) is refused before
    // the user is asked whether to replace it.
    files::OutputFile::check(caminho);
    if (!existe(caminho))
        return true;
    return MessageBoxes::warning(
               m_form, QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
               QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

bool ExportacaoRelatorio::perguntarVisualizar() const
{
    return MessageBoxes::plain(m_form, MessageBoxes::framedCaption(QStringLiteral("Processo Concluído")),
                               QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void ExportacaoRelatorio::exportado() const
{
    MessageBoxes::information(m_form, QStringLiteral("Relatório exportado com sucesso"));
}

void ExportacaoRelatorio::exportar_excel2(db::Query &Q_Registro, const QString &caminho,
                                          const QVector<TipoCampo> &tipos)
{
    try {
        // The component appends its empty sheet before it writes, so a failed run counts too.
        ++m_folhasVazias;
        exportarExcel2(Q_Registro, caminho, tipos, m_folhasVazias);
        if (perguntarVisualizar())
            abrir_planilha(caminho);
    } catch (const std::exception &e) {
        // The user stopped it: no error to tell.
        if (OutputProgress::cancelling())
            throw ui::Abort();
        // The one message of this operation, and below it the reason the user can act on
        // (a full disk, a folder without permission), which that message does not give.
        MessageBoxes::information(
            m_form, QStringLiteral(
                        "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice."
                        "\r\n\r\n%1")
                        .arg(QString::fromUtf8(e.what())));
    }
}

void ExportacaoRelatorio::exportar_pdf(report::Report &ppRelatorio, const QString &caminho)
{
    if (!podeSobrescrever(caminho))
        return;
    ppRelatorio.setDeviceType(report::Report::DeviceType::PDFFile);
    ppRelatorio.setTextFileName(caminho);
    ppRelatorio.setShowPrintDialog(false);
    // Engine and file failures are not caught here: they reach the error presenter.
    report::PdfDevice::write(ppRelatorio.generate(), ppRelatorio.textFileName(), ppRelatorio.title());
    exportado();
}

void ExportacaoRelatorio::exportar_formato(const FormatoExportacao &formato, const QString &caminho)
{
    if (!podeSobrescrever(caminho))
        return;
    {
        // Failures are not caught here: they reach the error presenter.
        ui::HourglassGuard hourglass;
        formato.gravar(caminho);
    }
    if (formato.pdf)
        exportado();
    else if (perguntarVisualizar())
        abrir_planilha(caminho);
}

void ExportacaoRelatorio::exportar_excel(db::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas,
                                         const QVector<TipoCampo> &tipos)
{
    if (!podeSobrescrever(caminho))
        return;
    {
        ui::HourglassGuard hourglass;
        exportarExcel(Q_Registro, caminho, NumeroTotalColunas, tipos);
    }
    exportado();
}

void ExportacaoRelatorio::abrir_planilha(const QString &caminho)
{
    for (auto abrir : {&AplicativoPlanilha::abrirNoDesktop, &AplicativoPlanilha::abrirNoLibreOffice}) {
        try {
            // The application that starts may still fail at once; the warning then comes
            // when the event loop hears of it, over whatever window is there by then.
            ProgramaIniciado *programa = abrir(caminho, m_form);
            QObject::connect(programa, &ProgramaIniciado::falhou, programa,
                             [form = QPointer<QWidget>(m_form)] { avisarSemAplicativo(form); });
            return;
        } catch (const std::exception &) {}
    }
    avisarSemAplicativo(m_form);
}

void ExportacaoRelatorio::avisarSemAplicativo(QWidget *form)
{
    MessageBoxes::plain(form, MessageBoxes::framedCaption(QStringLiteral("Advertência")),
                        QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                       "Verifique se algum destes softwares estão instalado!"),
                        QMessageBox::Warning, QMessageBox::Ok);
}
