#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <compras_animais/compras_animais.h>
#include <cstdint>
#include <optional>

// The module as the host sees it: a shared library found by path, its C entry points found
// by name. Every failure (no file, missing export, non-zero status) is a
// std::runtime_error with the text to print.
class ModuleLibrary {
public:
    explicit ModuleLibrary(const QString &path);
    ~ModuleLibrary(); // unloads
    ModuleLibrary(const ModuleLibrary &) = delete;
    ModuleLibrary &operator=(const ModuleLibrary &) = delete;

    void dbSync(void *handle);
    void showReport(bool modal);
    // Pages written; with chart, the chart of the summary is the last page.
    int exportPdf(const QString &file, const QString &de, const QString &ate, bool chart = false);
    // comoImpresso: the workbook that reads like the printed summary instead of its rows.
    void exportXlsx(const QString &file, const QString &de, const QString &ate, bool comoImpresso = false);
    // The batch exports' progress callback (LibProgresso); null removes it. A non-zero
    // return interrupts the export.
    using Progress = COMPRAS_PROGRESSO *;
    void setProgress(Progress callback, void *context);
    // The export dialog for the summary of the session's working company; returns when it closes.
    void exportarRelatorio(const QString &de, const QString &ate);
    // The listing as the module gives it, UTF-8.
    // The module's own text, valid until its next call: half a megabyte, not copied.
    QByteArrayView catalogListing();
    // The lookup's chosen value; none when the user chose nothing.
    std::optional<QString> pesquisa(const QString &sql, int campo, int busca, const QString &ordem);
    void falha(const QString &texto);
    void libExit();

    // The module's path: COMPRAS_MODULE, libcompras_animais.so beside the host, or in the
    // private library folder of an installed host.
    static QString defaultPath();

private:
    void *address(const char *name) const;
    // An entry point by name, typed by its declaration in compras_animais.h.
    template <typename Function>
    Function *symbol(const char *name) const
    {
        return reinterpret_cast<Function *>(address(name));
    }
    void check(int status, const char *entryPoint) const;

    void *m_library = nullptr;
};
