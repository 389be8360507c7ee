/*
 * Supplies one catalogue entry, with no host-name namespaces of its own.
 */
#include "webservices/ServiceUnitSource.h"

namespace webservices {

// Cargo-insurance endorsement.
ServiceUnitSource U_AverbacaoSeguroATM()
{
    return {QStringLiteral("U_AverbacaoSeguroATM"), {}};
}

} // namespace webservices
