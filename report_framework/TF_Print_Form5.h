#pragma once

#include <QDialog>
#include <QHash>
#include <QVector>

#include "ExportarExcel2.h"
#include "FormatoExportacao.h"

#include <functional>
#include <memory>

class ExportacaoRelatorio;
class QPrintDialog;
class QPrinter;
class QToolButton;

namespace db {
class Query;
}
namespace report {
class Report;
}
namespace ui {
class ToolBarStrip;
}

// The base of every report window: a small parameter window with the white tool bar of
// report actions, the Enter-as-Tab rule, a guard that drops a click on "&Visualiza" or
// "&Imprime" while the handler of an earlier one still runs, the printer set-up, and the
// preview. A derived window overrides the hooks (FormShow, B_VisualizaClick,
// B_ImprimeClick), calling the base first, and may re-bind a button's click with setOnClick
// in its constructor; ui::createForm runs FormCreate once the derived bindings are in place, and
// the guard saves the bindings of the actual class.
class TF_Print_Form5 : public QDialog {
    Q_OBJECT
public:
    // A button's click binding; the sender is the clicked button.
    using ClickHandler = std::function<void(QToolButton *sender)>;

    explicit TF_Print_Form5(QWidget *owner = nullptr);
    ~TF_Print_Form5() override;

    // The show step (FormShow) runs before the window appears; its failures reach the caller.
    void Show();
    int ShowModal();

    ui::ToolBarStrip *Panel_ToolBar = nullptr;
    QToolButton *B_Visualiza = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Exportar = nullptr;
    QToolButton *B_Envia = nullptr;
    QToolButton *B_Sair = nullptr;
    QPrintDialog *PrintDialog1 = nullptr;

    // The click binding of a button (what the form description binds to its click).
    void setOnClick(QToolButton *button, ClickHandler handler);
    ClickHandler onClick(QToolButton *button) const;

    virtual void FormCreate();
    virtual void FormShow();
    virtual void B_VisualizaClick(QToolButton *sender);
    virtual void B_ImprimeClick(QToolButton *sender);
    void B_SairClick(QToolButton *sender);
    // The base binds no button to these two: they serve a derived form that adds a closing
    // or a printer set-up button of its own.
    void ToolButton6Click(QToolButton *sender);
    void B_ConfiguraClick(QToolButton *sender);
    void Preview(QObject *sender, report::Report &report);

    // True exactly while a guarded click handler runs.
    bool botaoClicado() const { return BotaoClicado; }

    // The export dialog for these inputs, modal; released when it closes.
    // `extras`: the report's own formats, listed after "Excel" and "PDF". `preparar` runs
    // when the user saves, before the export, under its progress dialog (the pages a
    // preview still lays out from the same cursor, say).
    void exportar_relatorio(db::Query &Q_Registro, report::Report &ppRelatorio, int NumeroTotalColunas,
                            const QVector<TipoCampo> &tipos = {}, const QVector<FormatoExportacao> &extras = {},
                            std::function<void()> preparar = {});
    // The export operations, with their questions and messages (ExportacaoRelatorio).
    // `tipos`: field types of Q_Registro for drivers that return untyped values.
    void exportar_excel2(db::Query &Q_Registro, const QString &caminho, const QVector<TipoCampo> &tipos = {});
    void exportar_pdf(report::Report &ppRelatorio, const QString &caminho);
    void exportar_formato(const FormatoExportacao &formato, const QString &caminho);
    void exportar_excel(db::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas,
                        const QVector<TipoCampo> &tipos = {});

protected:
    // Re-labels the window in the active language; a derived window adds its own texts.
    virtual void retranslate();
    // The window's caption in the source language; the table translates the base's own.
    void setCaption(const char *sourceCaption);

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildToolBar();
    void clicked(QToolButton *button);
    void visualiza_protegido(QToolButton *sender);
    void imprime_protegido(QToolButton *sender);
    void protegido(const ClickHandler &saved, QToolButton *sender);

    bool BotaoClicado = false;
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;
    QHash<QToolButton *, ClickHandler> m_onClick;
    std::unique_ptr<QPrinter> m_printer;
    const char *m_caption;
    bool m_showStepDone = false;
    bool m_centred = false;
    // Stands for the spreadsheet component XLS: it keeps its empty sheets between runs.
    std::unique_ptr<ExportacaoRelatorio> m_exportacao;
};
