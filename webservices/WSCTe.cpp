#include "webservices/ServiceUnitSource.h"

namespace webservices {

// Freight management: CT-e, invoices and insurance endorsements.
ServiceUnitSource WSCTe()
{
    return {QStringLiteral("WSCTe"), {}};
}

} // namespace webservices
