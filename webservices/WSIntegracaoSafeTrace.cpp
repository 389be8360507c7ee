#include "webservices/ServiceUnitSource.h"

namespace webservices {

// Meat traceability reader; the provider's namespace is a host name with a closing slash.
ServiceUnitSource WSIntegracaoSafeTrace()
{
    return {QStringLiteral("WSIntegracaoSafeTrace"),
            {{QStringLiteral("trace"), QStringLiteral("http://rastreabilidade.safetrace.local/")}}};
}

} // namespace webservices
