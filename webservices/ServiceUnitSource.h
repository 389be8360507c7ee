#pragma once

#include <QHash>
#include <QString>

namespace webservices {

// What a service unit brings: its name (which also names its data file) and the values of
// the host-name namespaces only it uses.
struct ServiceUnitSource {
    QString name;
    QHash<QString, QString> namespaces;

    QString dataResource() const;
    // The data file's UTF-16 form, written by the build.
    QString compiledResource() const;
};

ServiceUnitSource WS_CEP();
ServiceUnitSource WSIntegracaoRavex();
ServiceUnitSource WSIntegracaoSafeTrace();
ServiceUnitSource WSCargas();
ServiceUnitSource WSNFe();
ServiceUnitSource WSCTe();
ServiceUnitSource WSMDFe();
ServiceUnitSource InvoiceCareServices1();
ServiceUnitSource WS_MDE();
ServiceUnitSource U_RoterizacaoVisilogWS();
ServiceUnitSource WS_PamCard();
ServiceUnitSource U_AverbacaoSeguroATM();

} // namespace webservices
