#pragma once

#include "PurchaseRows.h"

#include "platform/i18n/ModuleTranslator.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

// The small bar above the drill-down's grid: group the rows by seller, company or week, and
// a filter that narrows them as one types (once the typing pauses). Esc in a filter with text
// clears it; Enter applies it at once and gives the keyboard to the grid.
class PurchaseRowsBar : public QWidget {
    COMPRAS_TR_FUNCTIONS(PurchaseRowsBar)

public:
    explicit PurchaseRowsBar(QWidget *parent = nullptr);

    QComboBox *CB_Agrupar = nullptr;
    QLineEdit *E_Filtro = nullptr;
    QLabel *L_Situacao = nullptr;

    PurchaseRows::Agrupamento agrupamento() const;
    QString filtro() const;
    // Called when the grouping or the filter changed.
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    // Where Enter in the filter sends the keyboard.
    void setGrid(QWidget *grid) { m_grid = grid; }

    // What the bar says of the rows listed and of an arrangement under way.
    void showListed(int listed, int all);
    void showArranging(double done);
    void showReading(qint64 rows);

    static constexpr int PauseMs = 150;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changeNow();

    QTimer m_pause;
    QWidget *m_grid = nullptr;
    std::function<void()> m_changed;
};
