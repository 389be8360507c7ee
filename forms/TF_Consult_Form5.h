#pragma once

#include "TF_Single_Form5.h"

class QPrintDialog;
class QPrinter;
class TDBGrid;

// A consultation window: the standard buttons (search, details, print, chart) and sorting
// of a grid by a click on a column title. Derived forms bind their own handlers to the
// buttons and connect their grid's title click to CliqueTitulo.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget *parent = nullptr);
    ~TF_Consult_Form5() override;

    QToolButton *B_Localiza = nullptr;
    QToolButton *b_detalhe = nullptr;
    QToolButton *b_imprime = nullptr;
    QToolButton *b_grafico = nullptr;

    // A printer-selection dialog for derived forms, created on first use.
    QPrintDialog *PrintDialog1();

    // Marker lines of a consultation query's text.
    static constexpr QLatin1String WhereMarker{"/* Clausula WHERE */"};
    static constexpr QLatin1String OrderByMarker{"/* Clausula ORDER BY */"};

    // The SQL entries after a click on the title of `fieldName`: from the last ORDER BY
    // marker on, the text is replaced by the marker and the ascending order on that field.
    static QStringList withOrderBy(QStringList entries, const QString &fieldName);

public slots:
    virtual void B_LocalizaClick();
    // Sorts the grid's query by the clicked column and reopens it.
    void CliqueTitulo(TDBGrid *grid, int column);

private:
    QPrinter *m_printer = nullptr;
    QPrintDialog *m_printDialog = nullptr;
};
