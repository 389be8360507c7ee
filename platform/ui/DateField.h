#pragma once

#include <QDateEdit>

class QPushButton;

namespace ui {

// A date typed as dd/mm/yyyy, with a drop-down calendar whose foot has a button for today.
// The button's text is a built-in text of the control: the localizer file of the host's
// folder may translate it (key cxSDatePopupToday).
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    QPushButton *todayButton() const { return m_today; }

private:
    QPushButton *m_today = nullptr;
};

} // namespace ui
