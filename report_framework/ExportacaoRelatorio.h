#pragma once

#include "ExportarExcel2.h"
#include "FormatoExportacao.h"

#include <QString>
#include <QVector>

class QWidget;

namespace db {
class Query;
}
namespace report {
class Report;
}

// The export operations of a report window (`TF_Print_Form5` holds one and offers them as
// its own), with their messages and questions. The window passes itself as the parent of
// the message boxes. An instance lives as long as its window and remembers how many empty sheets its workbook has
// gathered: every exportar_excel2 adds one ("Sheet2", then "Sheet3", ...).
class ExportacaoRelatorio {
public:
    explicit ExportacaoRelatorio(QWidget *form) : m_form(form) {}

    // Field types of Q_Registro for drivers that return untyped values (SQLite); empty
    // takes the types from the values.
    void exportar_excel2(db::Query &Q_Registro, const QString &caminho, const QVector<TipoCampo> &tipos = {});
    void exportar_pdf(report::Report &ppRelatorio, const QString &caminho);
    // A report's own format: the overwrite question, the writing, then the message of its kind
    // (a workbook offers to be opened, as exportar_excel2's does).
    void exportar_formato(const FormatoExportacao &formato, const QString &caminho);
    void exportar_excel(db::Query &Q_Registro, const QString &caminho, int NumeroTotalColunas,
                        const QVector<TipoCampo> &tipos = {});
    // Never fails to its caller. When the application starts but exits with an error in its
    // first seconds, the warning comes then, from the event loop.
    void abrir_planilha(const QString &caminho);

    int folhasVazias() const { return m_folhasVazias; }

private:
    // The overwrite question; false when the user keeps the existing file.
    bool podeSobrescrever(const QString &caminho) const;
    void exportado() const;
    bool perguntarVisualizar() const;
    static void avisarSemAplicativo(QWidget *form);

    QWidget *m_form;
    int m_folhasVazias = 0;
};
