#pragma once

#include <QComboBox>
#include <QVariant>

namespace ui {

// A drop-down list that shows one column of a list of rows and holds the key column of the
// chosen one. The key value may be set to a value that matches no row: the box then shows
// no text and still holds that key.
class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget *parent = nullptr);

    // Replaces the rows; the key value stays and is shown again if a row now matches it.
    void setRows(const QList<QPair<QVariant, QString>> &rows);

    QVariant keyValue() const { return m_key; }
    void setKeyValue(const QVariant &key);

private:
    void showKey();
    QVariant m_key;
};

} // namespace ui
