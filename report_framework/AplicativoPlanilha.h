#pragma once

#include <QString>

class ProgramaIniciado;
class QObject;

// The two ways `abrir_planilha` tries to show a saved spreadsheet to the user, in its order:
// the desktop's application for the file's type (what xdg-open would choose; the place of
// Excel on this platform), then LibreOffice Calc (the place of OpenOffice). Each starts the
// application detached and returns at once, so nothing waits for the user to close it, with
// the watcher of its first seconds (a child of parent); each throws std::runtime_error when
// its way is not available.
class AplicativoPlanilha {
public:
    static ProgramaIniciado *abrirNoDesktop(const QString &caminho, QObject *parent);
    static ProgramaIniciado *abrirNoLibreOffice(const QString &caminho, QObject *parent);

    // "file://" and the path's bytes, every byte other than letters, digits, "-._~" and "/"
    // percent-encoded: a space or an accent reaches the application intact.
    static QString urlDoArquivo(const QString &caminho);
};
