/*
 * Stores the module's shared references: each function hands out its one QPointer by reference, so
 * callers assign through it and read null once the window is destroyed.
 */
#include "ModuleGlobals.h"

#include "errors/TF_Erro.h"
#include "forms/TF_PesquisaGlobal.h"
#include "forms/TF_PesquisaGlobal2.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "reports/purchase_summary/TF_RResumo_Compras_Animais.h"

// A plain pointer does not notice deletion, so whoever deletes the object must null this; dbSync
// refuses to run on null.
TDataModule_Library *DataModule_Library = nullptr;

QPointer<TF_PesquisaGlobal> &F_PesquisaGlobal()
{
    static QPointer<TF_PesquisaGlobal> window;
    return window;
}

QPointer<TF_PesquisaGlobal2> &F_PesquisaGlobal2()
{
    static QPointer<TF_PesquisaGlobal2> window;
    return window;
}

QPointer<TF_PesquisaGlobal5> &F_PesquisaGlobal5()
{
    static QPointer<TF_PesquisaGlobal5> window;
    return window;
}

QPointer<TF_Erro> &F_Erro()
{
    static QPointer<TF_Erro> window;
    return window;
}

QPointer<TF_RResumo_Compras_Animais> &F_RResumo_Compras_Animais()
{
    // Each report request overwrites this, so an earlier modeless window still open is no longer
    // reachable here.
    static QPointer<TF_RResumo_Compras_Animais> window;
    return window;
}
