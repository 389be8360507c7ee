#include "webservices/ServiceUnitSource.h"

namespace webservices {

// Freight management: loads, orders, bookings, loading, cancellations, toll vouchers.
ServiceUnitSource WSCargas()
{
    return {QStringLiteral("WSCargas"), {}};
}

} // namespace webservices
