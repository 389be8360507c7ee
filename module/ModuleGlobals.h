#pragma once

#include <QPointer>

class QWidget;
class TDataModule_Library;
class TF_Erro;
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_RResumo_Compras_Animais;

// The objects that live as long as the module is loaded, one global reference each.
// LibExit clears each reference before destroying its object, in this order:
// the lookup dialogs, the error presenter, the database module. The windows are functions,
// so that no object of the module needs constructing before the start-up.
QPointer<TF_PesquisaGlobal> &F_PesquisaGlobal();
QPointer<TF_PesquisaGlobal2> &F_PesquisaGlobal2();
QPointer<TF_PesquisaGlobal5> &F_PesquisaGlobal5();
QPointer<TF_Erro> &F_Erro();
extern TDataModule_Library *DataModule_Library;

// The report window of the last Ex_F_RResumo_Compras_Animais call; null once it is destroyed.
QPointer<TF_RResumo_Compras_Animais> &F_RResumo_Compras_Animais();

// The hidden top-level window that owns the module's windows (never a host window).
QWidget *moduleOwner();
