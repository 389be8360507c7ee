#pragma once

#include "SummaryParameters.h"

#include "platform/i18n/ModuleTranslator.h"

#include <QString>

#include <functional>

class QToolButton;
class QWidget;
class TF_Preview;

// "Enviar por e-mail…": the summary written to a file in the module's attachment folder (the
// PDF, or the workbook as printed), named after the report and its period, and the desktop's
// mail composer opened with it attached. Without a composer the user is told where the file
// is, to attach it by hand. The file stays until the module ends: the composer reads it after
// this returns.
class SummaryMail {
    COMPRAS_TR_FUNCTIONS(SummaryMail)

public:
    enum class Kind { Pdf, Workbook };

    // "Resumo de Compra de Animais — dd/mm/aaaa a dd/mm/aaaa"
    static QString subject(const SummaryParameters &p);
    // The report and its period, without the slashes a file name cannot hold.
    static QString fileName(const SummaryParameters &p, Kind kind);

    // Writes the file and opens the composer; returns the file's path.
    static QString send(QWidget *parent, const SummaryParameters &p, Kind kind);
    // The preview's tool-bar button, whose menu offers the PDF and the workbook; each runs
    // `send` through the window's guarded handling.
    static QToolButton *addButton(TF_Preview *preview, const std::function<void(Kind)> &send);

private:
    static void write(const QString &file, const SummaryParameters &p, Kind kind);
    static void noComposer(QWidget *parent, const QString &file);
};
