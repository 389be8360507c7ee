#include "webservices/ServiceUnitSource.h"

namespace webservices {

// Stored NF-e and NF-e addressed to a company (remote data-provider server).
ServiceUnitSource WS_MDE()
{
    return {QStringLiteral("WS_MDE"), {}};
}

} // namespace webservices
