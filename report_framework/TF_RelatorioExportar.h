#pragma once

#include "ExportarExcel2.h"
#include "FormatoExportacao.h"
#include "forms/TF_Consult_Form5.h"

#include <QVector>

#include <functional>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QToolButton;
class TF_Print_Form5;

namespace db {
class Query;
}
namespace report {
class Report;
}

// The export dialog: the user picks the format ("Excel", "PDF" or one the report adds) and the target file and
// presses "&Salvar"; the dialog stays open for more exports until "&Sair" or Esc. It writes
// nothing itself: a hidden report base form, created and released with the dialog, runs
// exportar_excel2 or exportar_pdf.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *parent = nullptr);
    ~TF_RelatorioExportar() override;

    // Set by the opener before the dialog is shown.
    db::Query *Q_Registro = nullptr;
    report::Report *ppRelatorio = nullptr;
    qint32 NumeroTotalColunas = 0;             // handed over; no export of this dialog reads it
    QVector<TipoCampo> TiposRegistro;          // field types of Q_Registro for untyped drivers
    QVector<FormatoExportacao> FormatosExtras; // listed after "Excel" and "PDF"
    std::function<void()> Preparar;            // runs before each export, under its progress

    QLabel *Label1 = nullptr;
    QComboBox *cxComboFormaExportar = nullptr;
    QLabel *Label11 = nullptr;
    QLineEdit *caminho = nullptr;
    QToolButton *b_arquivo = nullptr;
    QFileDialog *SaveDialog1 = nullptr;

    // The hidden base form that carries the export operations while the dialog exists.
    TF_Print_Form5 *F_Print_Form5 = nullptr;

    void FormShow() override;
    void FormDestroy() override;
    void b_arquivoClick();
    void B_LocalizaClick() override;

private:
    void buildControls();
    bool pdfChosen() const;
    // The report's own format chosen, if any.
    const FormatoExportacao *extraChosen() const;
    // The chooser offers the chosen format's suffix and the report's name, in the documents
    // folder unless a path was typed.
    void prepareSaveDialog();
    void exportarEscolhido();
};
