#include "webservices/ServiceUnitSource.h"

namespace webservices {

// Route planning.
ServiceUnitSource U_RoterizacaoVisilogWS()
{
    return {QStringLiteral("U_RoterizacaoVisilogWS"), {}};
}

} // namespace webservices
