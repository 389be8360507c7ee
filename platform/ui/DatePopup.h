#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;
class QHBoxLayout;
class QPushButton;

namespace ui {

// The drop-down of a date field: a month calendar over a row of buttons. The row starts
// with "Hoje" (a built-in text of the control, translated by the localizer file of the
// host's folder, key cxSDatePopupToday); addButton puts more choices beside it.
class DatePopup : public QFrame {
    Q_OBJECT
public:
    explicit DatePopup(QWidget *field);

    QCalendarWidget *calendar() const { return m_calendar; }
    QPushButton *todayButton() const { return m_today; }
    QPushButton *addButton(const QString &objectName, const QString &text);

    // Opens under the field with `current` selected (today when it is no date).
    void popUpUnder(QWidget *field, const QDate &current);

signals:
    // The user chose a date; the popup has closed.
    void picked(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pick(const QDate &date);

    QCalendarWidget *m_calendar = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QPushButton *m_today = nullptr;
};

} // namespace ui
