// Additions for trying the form framework from a host: a lookup as the ERP's other windows
// open it, and a failure as a window's handler would raise it. Both run their work inside
// the module's guarded handling, so a failure reaches the error presenter as it would from
// a click.
#include "LastError.h"
#include "ModuleGlobals.h"
#include "ModuleLifecycle.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/ui/GuardedHandler.h"

#include <QByteArray>
#include <compras_animais/compras_animais.h>

namespace {

constexpr int kContendo = 3; // the operator list's "Contendo"

TF_PesquisaGlobal5 *lookup()
{
    TF_PesquisaGlobal5 *dialog = F_PesquisaGlobal5();
    if (!dialog)
        throw db::DatabaseError(QStringLiteral("O módulo já foi liberado (LibExit)."));
    return dialog;
}

} // namespace

extern "C" {

// Declared, exported and documented in compras_animais.h; a definition that differs from
// its declaration there does not compile (one C name, one signature).

// Status 0: a row was confirmed and *valor holds the value of its column `campo` (UTF-8,
// valid until the next call); 1: nothing was chosen (cancelled, or a failure the error
// presenter showed); 2: the call itself failed (text in LibLastError).
int LibPesquisa(const char *sql, int campo, int busca, const char *ordem, const char **valor)
{
    static QByteArray chosen;
    *valor = nullptr;
    bool confirmed = false;
    const int status = runEntryPoint([&] {
        ModuleLifecycle::ensureLoaded();
        ModuleLifecycle::ensureApplication();
        TF_PesquisaGlobal5 *dialog = lookup();
        ui::GuardedHandler::run([&] {
            const QVariant value = dialog->Open(QString::fromUtf8(sql), campo, busca, kContendo, pgWordSearch,
                                                QString::fromUtf8(ordem ? ordem : ""));
            if (!value.isNull()) {
                chosen = db::Field(QString(), value).asString().toUtf8();
                confirmed = true;
            }
        });
    });
    if (status != COMPRAS_OK)
        return COMPRAS_PESQUISA_FALHA;
    if (!confirmed)
        return COMPRAS_PESQUISA_NADA;
    *valor = chosen.constData();
    return COMPRAS_PESQUISA_ESCOLHIDO;
}

// Raises a database failure with that text inside the guarded handling.
int LibFalha(const char *texto)
{
    return runEntryPoint([&] {
        ModuleLifecycle::ensureLoaded();
        ModuleLifecycle::ensureApplication();
        ui::GuardedHandler::run([&] { throw db::DatabaseError(QString::fromUtf8(texto)); });
    });
}

} // extern "C"
