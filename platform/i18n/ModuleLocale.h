#pragma once

#include <QLocale>
#include <QString>

namespace i18n {

// The module's own formatting: Brazilian Portuguese separators and the short date format
// "dd/mm/yyyy". Handed explicitly to whatever formats for the module, because the process's
// default locale belongs to the host and must stay as the host set it.
class ModuleLocale {
public:
    static QLocale locale();
    static QString shortDateFormat(); // in QDate's notation: "dd/MM/yyyy"
};

} // namespace i18n
