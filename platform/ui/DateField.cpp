#include "DateField.h"

#include "platform/i18n/ModuleLocale.h"

namespace ui {

DateField::DateField(QWidget *parent) : QDateEdit(parent)
{
    setLocale(i18n::ModuleLocale::locale());
    setDisplayFormat(i18n::ModuleLocale::shortDateFormat());
    setCalendarPopup(true);
}

} // namespace ui
