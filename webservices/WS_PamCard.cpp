#include "webservices/ServiceUnitSource.h"

namespace webservices {

// Toll and freight payment card; the provider's namespace is a bare host name.
ServiceUnitSource WS_PamCard()
{
    return {QStringLiteral("WS_PamCard"),
            {{QStringLiteral("card"), QStringLiteral("http://webservice.pamcard.local")}}};
}

} // namespace webservices
