#pragma once

#include "webservices/ServiceUnitSource.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace webservices {
class ServiceUnit;
}

// The twelve units' sources, in the order they initialise and register.
std::vector<webservices::ServiceUnitSource> WebServiceCatalogueSources();

// Registers the twelve service units, in their order, with the SOAP registries; once per load
// (a second call does nothing until the catalogue is released).
void RegisterWebServiceCatalogue();
// Frees the registries and the units' descriptions together.
void ReleaseWebServiceCatalogue();
// What the registries hold, one tab-separated line per entry, in registration order.
QString WebServiceCatalogueListing();
// The same as UTF-8, as it goes out of the module.
QByteArray WebServiceCatalogueListingUtf8();

// The units in registration order, and a loaded unit by name (null before registration).
QStringList WebServiceCatalogueUnitNames();
const webservices::ServiceUnit *WebServiceCatalogueUnit(const QString &name);
