#include "webservices/ServiceUnitSource.h"

namespace webservices {

QString ServiceUnitSource::dataResource() const
{
    return QStringLiteral(":/webservices/%1.tsv").arg(name);
}

} // namespace webservices
