#pragma once

#include <QDateEdit>

namespace ui {

// A date typed as dd/mm/yyyy, with a drop-down calendar.
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);
};

} // namespace ui
