/*
 * Returns fixed pt_BR values, whatever locale the environment or host sets.
 */
#include "ModuleLocale.h"

namespace i18n {

QLocale ModuleLocale::locale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

QString ModuleLocale::shortDateFormat()
{
    return QStringLiteral("dd/MM/yyyy");
}

} // namespace i18n
