#pragma once

#include <QLineEdit>
#include <QLocale>

#include <functional>

// A line edit for numbers whose value lives in its text. Focused, the user edits a plain
// fixed-point text under key rules that only let a well-formed number be typed; unfocused,
// the control paints the number itself, grouped when ShowSeparator is on. Leaving the box
// runs an optional range check that keeps the focus while the value is out of range.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget *owner = nullptr);

    quint8 Decimals() const { return FDecimals; }
    void SetDecimals(quint8 decimals);
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment); // left, right or centre
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool show);
    long double MinValue() const { return FMinValue; }
    void SetMinValue(long double value) { FMinValue = value; }
    long double MaxValue() const { return FMaxValue; }
    void SetMaxValue(long double value) { FMaxValue = value; }
    long double Value() const;
    void SetValue(long double value);

    // Whether a character the box has no room for is refused (the default). Off, the text
    // scrolls sideways instead, for a box whose width is not final yet.
    bool LimitToWidth() const { return FLimitToWidth; }
    void SetLimitToWidth(bool limit) { FLimitToWidth = limit; }

    // Called with the control when the range check fails; without it the box beeps.
    std::function<void(TNumEdit *)> OnOutOfRange;

    // The separators and conversions of the module's number format.
    void setNumberLocale(const QLocale &locale);
    QLocale numberLocale() const { return m_locale; }

    // Infinite (with its sign) when the digits exceed the largest double; the keyboard and
    // paste never leave such a text in the box.
    long double ParseText(const QString &text) const;
    QString plainText(long double value) const;
    QString groupedText(long double value) const;
    QString displayedText() const; // what the unfocused box paints
    // The width at which the box holds `text` without cutting it.
    int widthFor(const QString &text) const;

signals:
    void entered(); // the enter event, after the text is normalised
    void exited();  // the exit event, only when the range check passed
    void beeped();  // a rejected key or a failed range check

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void typeKey(QKeyEvent *event);
    void FilterKey(QChar &key);
    void ToggleSign(QChar &key);
    void HandleDecimalSeparator(QChar &key);
    void LimitDecimals(QChar &key);
    bool ValidateRange();
    void reject(QChar &key);
    bool wholeTextSelected() const;
    bool fits(QChar key) const;
    int textRoom() const;
    QChar decimalSeparator() const;
    QString formatted(long double value, bool grouping) const;

    Qt::Alignment FAlignment = Qt::AlignRight;
    quint8 FDecimals = 2;
    long double FMaxValue = 0;
    long double FMinValue = 0;
    bool FShowSeparator = true;
    bool FLimitToWidth = true;
    QLocale m_locale;
    bool m_selectOnClick = false;
    bool m_activeControl = false; // the window's focused control, even while the window is not active
};
