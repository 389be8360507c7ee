#include "ModuleGlobals.h"

#include "reports/purchase_summary/TF_RResumo_Compras_Animais.h"

QWidget *F_PesquisaGlobal = nullptr;
QWidget *F_PesquisaGlobal2 = nullptr;
QWidget *F_PesquisaGlobal5 = nullptr;
QWidget *F_Erro = nullptr;
TDataModule_Library *DataModule_Library = nullptr;
QPointer<TF_RResumo_Compras_Animais> &F_RResumo_Compras_Animais()
{
    static QPointer<TF_RResumo_Compras_Animais> window;
    return window;
}
