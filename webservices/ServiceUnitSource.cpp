/*
 * Builds both Qt resource paths from the unit's name: WS_CEP gives :/webservices/WS_CEP.tsv and
 * :/webservices/WS_CEP.utf16.
 */
#include "webservices/ServiceUnitSource.h"

namespace webservices {

QString ServiceUnitSource::dataResource() const
{
    return QStringLiteral(":/webservices/%1.tsv").arg(name);
}

QString ServiceUnitSource::compiledResource() const
{
    return QStringLiteral(":/webservices/%1.utf16").arg(name);
}

} // namespace webservices
