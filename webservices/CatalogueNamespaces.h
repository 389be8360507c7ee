#pragma once

#include <QHash>
#include <QString>

namespace webservices {

// Namespaces made of a host name are settings of the catalogue, not of the services'
// contracts; the data files name them by {token} and this class supplies their values.
class CatalogueNamespaces final {
public:
    // What .NET tooling gives a service that declares no namespace of its own.
    static QString defaultService();
    // Root of the data-contract serializer's namespaces; a CLR namespace follows it.
    static QString dataContractRoot();
    static QString serializationArrays();
    static QString message();

    // Replaces every {token} by the unit's own value, else by the shared one; throws
    // std::runtime_error for a token neither knows.
    static QString expand(const QString &text, const QHash<QString, QString> &unitNamespaces);
};

} // namespace webservices
