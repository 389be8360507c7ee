#pragma once

#include "PeriodPresets.h"

#include <QWidget>

#include <iterator>

class QPushButton;

namespace ui {

// A row of buttons, one per period preset, for the foot of a date field's calendar. The
// texts follow the module's language each time the row is shown.
class PeriodPresetsRow : public QWidget {
    Q_OBJECT
public:
    explicit PeriodPresetsRow(QWidget *parent = nullptr);

    QPushButton *button(PeriodPresets::Preset preset) const;

signals:
    void chosen(const QDate &inicial, const QDate &final_);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void relabel();
    QPushButton *m_buttons[std::size(PeriodPresets::All)] = {};
};

} // namespace ui
