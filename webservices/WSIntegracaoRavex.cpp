#include "webservices/ServiceUnitSource.h"

namespace webservices {

// Trip, delivery and vehicle tracking. The provider's service address is the namespace; its
// path is the provider's, the host is ours to configure.
ServiceUnitSource WSIntegracaoRavex()
{
    return {
        QStringLiteral("WSIntegracaoRavex"),
        {{QStringLiteral("tracking"), QStringLiteral("http://sivirafull.rastreamento.local/sivirafull/Service.asmx")}}};
}

} // namespace webservices
