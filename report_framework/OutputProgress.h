#pragma once

#include "platform/db/StatementPump.h"
#include "platform/files/WriteProgress.h"
#include "platform/i18n/ModuleTranslator.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

namespace db {
class Database;
}
namespace report {
class Document;
}

// A long export or print started from a window: while it lives, the steps the writers report
// (files::WriteProgress) and the statement they run keep the event loop turning, and a
// progress dialog over the window shows the stage and the page or row reached, with
// "Cancelar" (Esc does the same). A cancelled run stops at the next step with a silent
// cancellation (ui::Abort); the file being written is then discarded by its writer, so the
// previous one stays as it was. The dialog is application-modal: nothing else starts
// meanwhile on the connection or the pages the run is using.
class OutputProgress {
    COMPRAS_TR_FUNCTIONS(OutputProgress)

public:
    OutputProgress(QWidget *window, const QString &caption, const db::Database *database = nullptr);
    ~OutputProgress();
    OutputProgress(const OutputProgress &) = delete;
    OutputProgress &operator=(const OutputProgress &) = delete;

    bool cancelled() const { return m_cancelled; }
    // Whether a run is being cancelled now: a writer that words its own failures lets a
    // cancellation through instead.
    static bool cancelling();

    // Lays out the pages of doc still to come, each a step; a cancellation keeps those done.
    static void layOutRemaining(report::Document &doc);

    // The text of a step in the module's language ("Gerando página 37").
    static QString text(files::WriteProgress::Unit unit, int done, int total);

    QProgressDialog *dialog() const { return m_dialog; }

private:
    void step(files::WriteProgress::Unit unit, int done, int total);
    void pump();
    void show();

    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_started;
    QElapsedTimer m_sincePump;
    QString m_text;
    bool m_cancelled = false;
    files::WriteProgress::Scope m_scope;
    db::StatementPump m_statement;
};
