#include "ReportRequest.h"

#include "ModuleGlobals.h"
#include "platform/ui/CreateForm.h"
#include "platform/ui/MessageBoxes.h"
#include "reports/purchase_summary/TF_RResumo_Compras_Animais.h"
#include "session/SessionUtilities.h"

#include <QApplication>
#include <QDateTime>

#include <memory>
#include <stdexcept>

namespace {

void requireWidgets()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("O relatório abre uma janela e o programa que carregou o módulo não tem "
                                 "interface gráfica (QApplication); use a exportação em PDF ou planilha.");
}

} // namespace

bool ReportRequest::clocksTooFarApart(double server, double local)
{
    // In whole seconds, the server clock's resolution: day fractions do not add up exactly,
    // and a difference of exactly 0.125 day must pass whichever clock is ahead.
    constexpr qint64 Limit = qint64(3) * 60 * 60;
    const qint64 seconds = qRound64((server - local) * 86400.0);
    return seconds > Limit || seconds < -Limit;
}

void ReportRequest::abrirResumoComprasAnimais(bool modal)
{
    requireWidgets();
    std::unique_ptr<TF_RResumo_Compras_Animais> form(ui::createForm<TF_RResumo_Compras_Animais>(moduleOwner()));
    F_RResumo_Compras_Animais() = form.get();
    if (modal) {
        const double server = DataHoraServidor();
        QDateTime local = QDateTime::currentDateTime();
        local.setTime(QTime(local.time().hour(), local.time().minute(), local.time().second()));
        if (clocksTooFarApart(server, toDayNumber(local))) {
            ui::MessageBoxes::warning(nullptr, QString::fromUtf8(ClockWarning));
            return;
        }
        form->ShowModal();
        return; // the window goes with the call
    }
    form->Show();
    // Shown beside the host's windows; the module's owner destroys it at LibExit or unload.
    (void)form.release();
}
