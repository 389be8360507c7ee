#pragma once

#include "PesquisaDialog.h"

class QComboBox;
class QRadioButton;

// The second generation of the lookup dialog: the caller's query wrapped with a WHERE line
// for a chosen column, operator and letter case; no initial order, the row identifier shown.
class TF_PesquisaGlobal2 : public PesquisaDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    QString Predicado(const QString &operador, const QString &valor) const;

    QToolButton *B_Pesquisa = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QAction *Localizar1 = nullptr;

public slots:
    void B_PesquisaClick();
    void Localizar1Click();
    void DBGrid1TitleClick(int column);

protected:
    void searchClick() override { B_PesquisaClick(); }
    void FormShow() override;
};
