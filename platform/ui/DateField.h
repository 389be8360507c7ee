#pragma once

#include <QDateEdit>

class QPushButton;

namespace ui {

class PeriodPresetsRow;

// A date typed as dd/mm/yyyy, with a drop-down calendar whose foot has a button for today
// and the period presets.
// The button's text is a built-in text of the control: the localizer file of the host's
// folder may translate it (key cxSDatePopupToday).
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    QPushButton *todayButton() const { return m_today; }
    // Beside "Hoje": named periods that set both fields of a period at once.
    PeriodPresetsRow *presets() const { return m_presets; }

signals:
    // A preset was chosen in this field's calendar; the form sets both of its dates.
    void periodChosen(const QDate &inicial, const QDate &final_);

private:
    QPushButton *m_today = nullptr;
    PeriodPresetsRow *m_presets = nullptr;
};

} // namespace ui
