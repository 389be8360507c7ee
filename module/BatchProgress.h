#pragma once

#include "platform/files/WriteProgress.h"

#include <compras_animais/compras_animais.h>

#include <QElapsedTimer>
#include <QString>

// The host's progress callback for the batch exports (LibProgresso): the text of the
// current step, in Portuguese ("Gerando página 37", "Gravando linha 1200 de 5000"), at most
// every tenth of a second and once at the end of each stage. A callback that returns
// non-zero interrupts the export: the output file being written is discarded and the entry
// point fails with Interrompido.
class BatchProgress {
public:
    using Callback = COMPRAS_PROGRESSO *;

    static void install(Callback callback, void *context);

    // The host's callback receives the steps of one export while this lives.
    class Scope {
    public:
        Scope();

    private:
        void step(files::WriteProgress::Unit unit, int done, int total);

        QElapsedTimer m_sinceLast;
        files::WriteProgress::Scope m_scope;
    };

    static const char *const Interrompido;
    static QString texto(files::WriteProgress::Unit unit, int done, int total);
};
