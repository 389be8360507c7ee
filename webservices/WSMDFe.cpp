#include "webservices/ServiceUnitSource.h"

namespace webservices {

// Freight management: MDF-e.
ServiceUnitSource WSMDFe()
{
    return {QStringLiteral("WSMDFe"), {}};
}

} // namespace webservices
