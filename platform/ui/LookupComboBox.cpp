#include "LookupComboBox.h"

namespace ui {

LookupComboBox::LookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // Only the user's choice changes the key; rows replaced by code leave it alone.
    connect(this, &QComboBox::activated, this, [this](int index) { m_key = itemData(index); });
}

void LookupComboBox::setRows(const QList<QPair<QVariant, QString>> &rows)
{
    const QSignalBlocker block(this);
    clear();
    for (const auto &[key, text] : rows)
        addItem(text, key);
    showKey();
}

void LookupComboBox::setKeyValue(const QVariant &key)
{
    m_key = key;
    showKey();
}

void LookupComboBox::showKey()
{
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i) {
        const QVariant data = itemData(i);
        // Keys are compared as numbers when both are: 1 and 1.0 name the same company.
        bool a = false, b = false;
        const double x = data.toDouble(&a), y = m_key.toDouble(&b);
        if ((a && b) ? x == y : data == m_key)
            found = i;
    }
    setCurrentIndex(found);
}

} // namespace ui
