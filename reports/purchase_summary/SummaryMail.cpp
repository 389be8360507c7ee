/*
 * Writes the summary to a file named after its period and hands it to the desktop's mail composer.
 * send() builds the path, writes the file and only then starts the composer; if that fails, at
 * once or later, noComposer() tells the user where the file is. addButton() only builds the menu
 * and leaves the sending to the callback it is given.
 */
#include "SummaryMail.h"

#include "SummaryExportFormats.h"
#include "SummaryRun.h"

#include "platform/files/AttachmentFolder.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/HourglassGuard.h"
#include "platform/ui/MessageBoxes.h"
#include "report_framework/MailComposer.h"
#include "report_framework/TF_Preview.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>

QString SummaryMail::subject(const SummaryParameters &p)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return tr("Resumo de Compra de Animais — %1 a %2")
        .arg(p.dataInicial.toString(format), p.dataFinal.toString(format));
}

QString SummaryMail::fileName(const SummaryParameters &p, Kind kind)
{
    // Dashes replace the slashes of subject(), which would split the name into folders: 01/02/2024
    // becomes 01-02-2024.
    const QString format = QStringLiteral("dd-MM-yyyy");
    return tr("Resumo de Compra de Animais %1 a %2").arg(p.dataInicial.toString(format), p.dataFinal.toString(format))
           + (kind == Kind::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".xlsx"));
}

void SummaryMail::write(const QString &file, const SummaryParameters &p, Kind kind)
{
    // The guard lasts until the function ends, also when writing throws.
    const ui::HourglassGuard hourglass;
    if (kind == Kind::Pdf)
        SummaryRun(p.codigoEmpresa, p.dataInicial, p.dataFinal).summary().renderPdf(file);
    else
        SummaryExportFormats::writePrintedWorkbook(file, p.codigoEmpresa, p.dataInicial, p.dataFinal);
}

QString SummaryMail::send(QWidget *parent, const SummaryParameters &p, Kind kind)
{
    QString file = files::AttachmentFolder::filePath(fileName(p, kind));
    // If writing throws, the composer is never opened on a missing or partial file.
    write(file, p, kind);
    // The callback may come after send() has returned, so it keeps its own copy of the path and a
    // QPointer, which turns null if the window has been destroyed meanwhile.
    const bool started = MailComposer::compose(
        subject(p), file, parent, [window = QPointer<QWidget>(parent), file] { noComposer(window, file); });
    if (!started)
        noComposer(parent, file);
    return file;
}

void SummaryMail::noComposer(QWidget *parent, const QString &file)
{
    ui::MessageBoxes::warning(parent, tr("Não foi possível abrir o programa de e-mail deste computador "
                                         "(xdg-email). O relatório foi gravado em:\n%1\n"
                                         "Anexe este arquivo à mensagem pelo seu programa de e-mail.")
                                          .arg(file));
}

QToolButton *SummaryMail::addButton(TF_Preview *preview, const std::function<void(Kind)> &send)
{
    QToolButton *button = preview->addToolButton(QStringLiteral("B_Email"), tr("Enviar por e-mail…"),
                                                 tr("Enviar o relatório por e-mail"));
    // The button is the menu's parent because setMenu() does not take ownership.
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("EmailMenu"));
    const std::pair<QString, Kind> choices[]
        = {{tr("Em PDF"), Kind::Pdf}, {tr("Em planilha (como impresso)"), Kind::Workbook}};
    for (const auto &[caption, kind] : choices) {
        QAction *action = menu->addAction(caption);
        // Both captures are copies, as the action can fire long after the loop and the caller's
        // function object are gone.
        ui::connectGuarded(action, &QAction::triggered, preview, [send, kind = kind] { send(kind); });
    }
    button->setMenu(menu);
    // One click opens the menu; the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}
