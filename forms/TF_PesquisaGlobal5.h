#pragma once

#include "PesquisaDialog.h"

class QComboBox;
class QRadioButton;

// The fifth generation of the lookup dialog: the caller's query wrapped with a WHERE line
// for a chosen column, operator and letter case, an initial order, the row identifier kept
// out of sight, and a search with one match choosing that row at once.
class TF_PesquisaGlobal5 : public PesquisaDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    // The value of column ResultField of the confirmed row; Null on cancel.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField);
    QString Predicado(const QString &operador, const QString &valor) const;

    QToolButton *B_Localiza = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QAction *Localizar1 = nullptr;
    int Tag = 0; // 1 while the search is offered

public slots:
    void B_LocalizaClick();
    void Localizar1Click();
    void Word_SearchChange();
    void DBGrid1TitleClick(int column);

protected:
    void searchClick() override { B_LocalizaClick(); }
    void QueryAfterOpen() override;
    void FormShow() override;

private:
    void chooseSingleMatch();
};
