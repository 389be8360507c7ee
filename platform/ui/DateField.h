#pragma once

#include <QDate>
#include <QLineEdit>

class QPushButton;
class QToolButton;

namespace ui {

class DatePopup;
class PeriodPresetsRow;

// A date typed as dd/mm/yyyy into a mask: typed digits overwrite the positions from the
// caret on, a "/" typed at a separator steps over it, and entering the field (by key or by
// the first click) selects the whole text, so a whole date typed after entering replaces the
// old one whatever the caret did before. The arrow, Alt+Down or F4 drop down the calendar.
// Leaving the field while it holds no date shows a message naming the text and keeps the
// focus here: a text that is no date is never replaced by one. Below "Hoje" the calendar
// offers period presets, which set both fields of a period at once. A one-digit day or month
// closed by "/" and a two-digit year are read as users mean them: 5/2/24 is 05/02/2024.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget *parent = nullptr);

    // The date the field shows; invalid while the text is no date (empty included).
    QDate date() const;
    void setDate(const QDate &date);
    bool hasDate() const { return date().isValid(); }

    // Shows why the text is no date and takes the focus back; false when it is no date.
    // A caller that needs a date but did not see the field left calls this: the message
    // comes once per text.
    bool confirmDate();

    DatePopup *popup() const { return m_popup; }
    QPushButton *todayButton() const;
    QToolButton *dropDownButton() const { return m_dropDown; }
    void showPopup();

    // "'31/02/2024' não é uma data válida", or the request for a date when the field is empty.
    QString refusal() const;

    PeriodPresetsRow *presets() const { return m_presets; }

signals:
    // A preset was chosen in this field's calendar; the form sets both of its dates.
    void periodChosen(const QDate &inicial, const QDate &final_);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void complain();
    bool isEmptyMask() const;
    bool closeShortSection();
    void completeYear();

    DatePopup *m_popup = nullptr;
    PeriodPresetsRow *m_presets = nullptr;
    QToolButton *m_dropDown = nullptr;
    bool m_selectOnClick = false;
    bool m_checking = false;
    bool m_complained = false;
};

} // namespace ui
