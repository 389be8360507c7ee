#include "webservices/ServiceUnitSource.h"

namespace webservices {

// Postal-code and address lookup (remote data-provider server).
ServiceUnitSource WS_CEP()
{
    return {QStringLiteral("WS_CEP"), {}};
}

} // namespace webservices
