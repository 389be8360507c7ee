/*
 * Builds the service units from a fixed source list, files them with the SOAP registries and owns
 * them until release. Registration stores the filed units in one vector, and that vector being
 * non-empty marks the catalogue as registered. One mutex guards the vector during registration,
 * release and lookup; the name list is rebuilt from the sources without it.
 */
#include "webservices/WebServiceCatalogue.h"

#include "platform/soap/SoapRegistries.h"
#include "webservices/CatalogueListing.h"
#include "webservices/ServiceUnit.h"
#include "webservices/ServiceUnitSource.h"

#include <QMutex>
#include <QMutexLocker>

#include <memory>
#include <vector>

namespace {

using webservices::ServiceUnit;
using webservices::ServiceUnitSource;

// Not recursive: code run under this lock must not call back into registration, release or unit
// lookup, or it deadlocks.
QBasicMutex g_mutex;

// Kept out of static destruction: the module's release may run at process exit, after it.
std::vector<std::unique_ptr<ServiceUnit>> &registeredUnits()
{
    static auto *units = new std::vector<std::unique_ptr<ServiceUnit>>;
    return *units;
}

} // namespace

std::vector<ServiceUnitSource> WebServiceCatalogueSources()
{
    using namespace webservices;
    // This order carries through to construction, filing and the name list.
    return {WS_CEP(),
            WSIntegracaoRavex(),
            WSIntegracaoSafeTrace(),
            WSCargas(),
            WSNFe(),
            WSCTe(),
            WSMDFe(),
            InvoiceCareServices1(),
            WS_MDE(),
            U_RoterizacaoVisilogWS(),
            WS_PamCard(),
            U_AverbacaoSeguroATM()};
}

void RegisterWebServiceCatalogue()
{
    QMutexLocker lock(&g_mutex);
    if (!registeredUnits().empty())
        return;
    std::vector<std::unique_ptr<ServiceUnit>> units;
    for (const ServiceUnitSource &source : WebServiceCatalogueSources())
        units.push_back(std::make_unique<ServiceUnit>(source));
    // Every unit read before the first is filed: a damaged data file leaves the registries untouched.
    for (const std::unique_ptr<ServiceUnit> &unit : units)
        unit->registerAll();
    registeredUnits() = std::move(units);
}

void ReleaseWebServiceCatalogue()
{
    QMutexLocker lock(&g_mutex);
    // The registries point into the units' descriptions: they go first.
    soap::ReleaseSoapRegistries();
    registeredUnits().clear();
}

QString WebServiceCatalogueListing()
{
    return webservices::CatalogueListing::text();
}

QByteArray WebServiceCatalogueListingUtf8()
{
    return webservices::CatalogueListing::utf8();
}

QStringList WebServiceCatalogueUnitNames()
{
    QStringList names;
    for (const ServiceUnitSource &source : WebServiceCatalogueSources())
        names.append(source.name);
    return names;
}

// The lock covers only the search; the returned pointer stays owned by the catalogue and dangles
// once ReleaseWebServiceCatalogue runs.
const webservices::ServiceUnit *WebServiceCatalogueUnit(const QString &name)
{
    QMutexLocker lock(&g_mutex);
    for (const std::unique_ptr<ServiceUnit> &unit : registeredUnits()) {
        if (unit->name() == name)
            return unit.get();
    }
    return nullptr;
}
