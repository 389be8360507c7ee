#include "webservices/ServiceUnitSource.h"

namespace webservices {

// NF-e data and listings.
ServiceUnitSource InvoiceCareServices1()
{
    return {QStringLiteral("InvoiceCareServices1"), {}};
}

} // namespace webservices
