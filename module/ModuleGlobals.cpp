#include "ModuleGlobals.h"

QWidget *F_PesquisaGlobal = nullptr;
QWidget *F_PesquisaGlobal2 = nullptr;
QWidget *F_PesquisaGlobal5 = nullptr;
QWidget *F_Erro = nullptr;
TDataModule_Library *DataModule_Library = nullptr;
