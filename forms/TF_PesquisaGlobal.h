#pragma once

#include "PesquisaDialog.h"

#include <QVector>

class QLabel;
class QRadioButton;

// The first generation of the lookup dialog: the caller writes the query text, with the
// parameter WordSearch when the search is offered, and the dialog only fills that parameter.
// A title click rewrites the order of the whole text, alternating ascending and descending.
class TF_PesquisaGlobal : public PesquisaDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    int ResultField = 1;
    bool WordSearch = false;
    QVector<QVariant> Results; // every column of the last confirmed row

    // Shows the caller's query; the value of column ResultField of the confirmed row, or Null.
    QVariant Open();
    // Column index (1-based) of the row confirmed by the last successful Open.
    QVariant GetResults(int index) const;

    QToolButton *B_Pesquisa = nullptr;
    QLabel *Label1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QAction *Pesquisar2 = nullptr;

public slots:
    void B_PesquisaClick();
    void Pesquisar2Click();
    void DBGrid1TitleClick(int column);
    void OrdenaGrid(TDBGrid *grid, int column);

protected:
    void searchClick() override { B_PesquisaClick(); }
    void FormShow() override;

private:
    void setParameter();
};
