#pragma once

#include <QPointer>

class QWidget;
class TDataModule_Library;

// The objects that live as long as the module is loaded, one global reference each.
// LibExit clears each reference before destroying its object, in this order:
// the lookup dialogs, the error presenter, the database module.
extern QWidget *F_PesquisaGlobal;
extern QWidget *F_PesquisaGlobal2;
extern QWidget *F_PesquisaGlobal5;
extern QWidget *F_Erro;
extern TDataModule_Library *DataModule_Library;

// The hidden top-level window that owns the module's windows (never a host window).
QWidget *moduleOwner();
