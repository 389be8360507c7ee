#pragma once

#include <QString>

// The two ways `abrir_planilha` tries to show a saved spreadsheet to the user, in its order:
// the desktop's application for the file's type (what xdg-open would choose; the place of
// Excel on this platform), then LibreOffice Calc (the place of OpenOffice). Each starts the
// application detached and returns at once, so nothing waits for the user to close it; each
// throws std::runtime_error when its way is not available.
class AplicativoPlanilha {
public:
    static void abrirNoDesktop(const QString &caminho);
    static void abrirNoLibreOffice(const QString &caminho);

    // "file://" and the path's bytes, every byte other than letters, digits, "-._~" and "/"
    // percent-encoded: a space or an accent reaches the application intact.
    static QString urlDoArquivo(const QString &caminho);
};
