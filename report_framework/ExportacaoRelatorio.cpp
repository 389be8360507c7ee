#include "ExportacaoRelatorio.h"

#include "AplicativoPlanilha.h"
#include "ExportarExcel.h"
#include "platform/files/NativeName.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/Report.h"
#include "platform/ui/HourglassGuard.h"
#include "platform/ui/MessageBoxes.h"

#include <QtGlobal>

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
    if (!existe(caminho))
        return true;
    return MessageBoxes::warning(m_form,
                                 QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"),
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void ExportacaoRelatorio::exportado() const
{
    MessageBoxes::information(m_form, QStringLiteral("Relatório exportado com sucesso"));
}

void ExportacaoRelatorio::exportar_excel2(db::Query &Q_Registro, const QString &caminho, const QVector<TipoCampo> &tipos)
{
    try {
        // The component appends its empty sheet before it writes, so a failed run counts too.
        ++m_folhasVazias;
        exportarExcel2(Q_Registro, caminho, tipos, m_folhasVazias);
        if (MessageBoxes::plain(m_form, MessageBoxes::framedCaption(QStringLiteral("Processo Concluído")),
                                QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            abrir_planilha(caminho);
    } catch (const std::exception &e) {
        // The user sees the one message of this operation; the reason goes to the log.
        qWarning("exportar_excel2: %s", e.what());
        MessageBoxes::information(
            m_form, QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice."));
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
    try {
        AplicativoPlanilha::abrirNoDesktop(caminho);
        return;
    } catch (const std::exception &) {
    }
    try {
        AplicativoPlanilha::abrirNoLibreOffice(caminho);
        return;
    } catch (const std::exception &) {
    }
    MessageBoxes::plain(m_form, MessageBoxes::framedCaption(QStringLiteral("Advertência")),
                        QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                       "Verifique se algum destes softwares estão instalado!"),
                        QMessageBox::Warning, QMessageBox::Ok);
}
