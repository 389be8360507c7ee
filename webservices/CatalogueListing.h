#pragma once

#include <QByteArray>
#include <QString>

namespace webservices {

// Renders the registries' catalogue entries (built-in schema types left out) as the
// tab-separated listing of `erp-host --catalog`.
class CatalogueListing final {
public:
    static QByteArray utf8();
    static QString text();
};

} // namespace webservices
