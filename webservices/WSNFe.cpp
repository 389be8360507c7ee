#include "webservices/ServiceUnitSource.h"

namespace webservices {

// Freight management: NF-e and delivery receipts.
ServiceUnitSource WSNFe()
{
    return {QStringLiteral("WSNFe"), {}};
}

} // namespace webservices
