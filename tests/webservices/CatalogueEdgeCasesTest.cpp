/*
 * Pins down individual catalogue entries where names collide, services differ in style or metadata
 * is irregular. The helpers at the top look up a type, interface or operation and turn its
 * metadata into short strings, which the tests compare with literal values. Most tests only read
 * the registries filled by initTestCase; three go further, building records to check flags,
 * destruction order and document references, and the last one releases and registers the catalogue
 * again. Class names are unique only together with their unit, while several classes may share one
 * namespace and XML name, so lookups go either by unit and class name or by namespace and XML
 * name.
 */
#include "platform/soap/RemotableArray.h"
#include "platform/soap/RemotableRecord.h"
#include "platform/soap/SoapRegistries.h"
#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"
#include "platform/soap/TXMLDocument.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"
#include "webservices/CatalogueNamespaces.h"
#include "webservices/ServiceUnit.h"
#include "webservices/WebServiceCatalogue.h"

#include <QtTest>

using namespace soap;
using webservices::CatalogueNamespaces;

namespace {

// The argument is the dotted tail of a namespace, appended as it is to the common data contract
// root.
QString dc(const char *clrNamespace)
{
    return CatalogueNamespaces::dataContractRoot() + QLatin1String(clrNamespace);
}

// The order of the entries is kept, so tests that compare this list also check the order in which
// the registry returns them.
QStringList unitAndName(const QList<RemotableTypeEntry> &entries)
{
    QStringList out;
    for (const RemotableTypeEntry &e : entries)
        out << e.type->unit + QLatin1Char('.') + e.name;
    return out;
}

// A missing unit or type ends the whole run through qFatal, so callers can use the reference
// without a check. It refers to the catalogue's own object, which is why tests may compare its
// address with the base and type pointers of other entries.
const TypeInfo &typeOf(const QString &unit, const QString &name)
{
    const webservices::ServiceUnit *u = WebServiceCatalogueUnit(unit);
    const TypeInfo *t = u ? u->findType(name) : nullptr;
    if (!t)
        qFatal("no type %s in %s", qPrintable(name), qPrintable(unit));
    return *t;
}

// A name that is not registered stops the run here, so an empty entry never reaches the
// assertions.
InvokableInterfaceEntry interfaceEntry(const QString &name)
{
    InvokableInterfaceEntry e;
    if (!InvRegistry().findByName(name, &e))
        qFatal("interface %s not registered", qPrintable(name));
    return e;
}

// Each line reads name|namespace|options, and an empty namespace leaves two bars together, as in
// "descricao||4". The entries keep their registered order, and the result appears among them under
// its own name.
QStringList paramInfoOf(const InvokableInterfaceEntry &e, const QString &method)
{
    QStringList out;
    for (const ParamInfoEntry &p : e.params) {
        if (p.methodName == method)
            out << QStringLiteral("%1|%2|%3").arg(p.internalParamName, p.nameSpace).arg(p.xmlOptions);
    }
    return out;
}

// The pointer leads into e.info and not into the entry itself, so callers may pass a temporary
// entry and still use the result. An unknown name gives nullptr, which callers that go straight on
// to a field do not test for.
const OperationInfo *operation(const InvokableInterfaceEntry &e, const QString &name)
{
    for (const OperationInfo &op : e.info->operations) {
        if (op.name == name)
            return &op;
    }
    return nullptr;
}

// A member as the wire sees it: the XML name of what it refers to, not the unit's class name.
QString wireMember(const MemberInfo &m)
{
    // A member without a type reference is described by its value kind alone.
    QString type = valueKindWord(m.kind);
    if (m.type) {
        const QList<RemotableTypeEntry> e = RemTypeRegistry().entriesOf(m.type);
        // The first entry's namespace and XML name replace the class name, because the same
        // contract has differently numbered classes in different units. A referenced type that has
        // no entry shows as "?".
        type = e.isEmpty() ? QStringLiteral("?") : e.first().uri + QLatin1Char('#') + e.first().xmlName();
    }
    // The name and type go in with one arg call, so a percent sign inside either is not taken for
    // a later placeholder.
    return QStringLiteral("%1 %2 %3 %4").arg(m.name, type).arg(m.flags).arg(m.itemName);
}

} // namespace

class CatalogueEdgeCasesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterWebServiceCatalogue(); }
    void cleanupTestCase() { ReleaseWebServiceCatalogue(); }

    // Two units register the same XML name, each with a type class followed by the element class
    // derived from it. The base checks confirm that pairing: entry 1 derives from entry 0, and
    // entry 3 from entry 2.
    void fourNotaFiscalEntries()
    {
        const QList<RemotableTypeEntry> e
            = RemTypeRegistry().entriesAt(dc("Dominio.ObjetosDeValor.WebService.Carga"), "NotaFiscal");
        QCOMPARE(unitAndName(e),
                 (QStringList{"WSCargas.NotaFiscal4", "WSCargas.NotaFiscal", "WSNFe.NotaFiscal3", "WSNFe.NotaFiscal"}));
        QCOMPARE(e.at(1).type->base, e.at(0).type);
        QCOMPARE(e.at(3).type->base, e.at(2).type);
    }

    // Four units hold this contract with two classes each. The number in a class name says nothing
    // about its place: Veiculo2 comes second in WSCargas but first in WSNFe.
    void eightVeiculoEntries()
    {
        const QList<RemotableTypeEntry> e
            = RemTypeRegistry().entriesAt(dc("Dominio.ObjetosDeValor.Embarcador.Frota"), "Veiculo");
        QCOMPARE(unitAndName(e),
                 (QStringList{"WSCargas.Veiculo4", "WSCargas.Veiculo2", "WSNFe.Veiculo2", "WSNFe.Veiculo",
                              "WSCTe.Veiculo2", "WSCTe.Veiculo", "WSMDFe.Veiculo2", "WSMDFe.Veiculo"}));
    }

    // The same class name exists in both units but has a differently numbered base in each, so
    // NotaFiscal2 means nothing without its unit.
    void nfeElementClassNotaFiscal2()
    {
        QCOMPARE(typeOf("WSCargas", "NotaFiscal2").base, &typeOf("WSCargas", "NotaFiscal5"));
        QCOMPARE(typeOf("WSNFe", "NotaFiscal2").base, &typeOf("WSNFe", "NotaFiscal4"));
    }

    void interfaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encoding");
        // This column says whether the interface has a default SOAP action, and the next whether
        // it has an invoke option. Encodings are compared by exact case, so "UTF-8" and "utf-8"
        // count as different values.
        QTest::addColumn<bool>("hasAction");
        QTest::addColumn<bool>("document");
        QTest::newRow("ISDMCep") << "ISDMCep"
                                 << "utf-8" << true << false;
        QTest::newRow("SiviraFullWebServiceSoap") << "SiviraFullWebServiceSoap"
                                                  << "utf-8" << true << true;
        QTest::newRow("SiviraFullWebServiceHttpGet") << "SiviraFullWebServiceHttpGet"
                                                     << "utf-8" << false << false;
        QTest::newRow("SiviraFullWebServiceHttpPost") << "SiviraFullWebServiceHttpPost"
                                                      << "utf-8" << false << false;
        QTest::newRow("LeitorCarnesWS") << "LeitorCarnesWS"
                                        << "UTF-8" << false << true;
        QTest::newRow("ICargas") << "ICargas"
                                 << "utf-8" << true << true;
        QTest::newRow("INFe") << "INFe"
                              << "utf-8" << true << true;
        QTest::newRow("ICTe") << "ICTe"
                              << "utf-8" << true << true;
        QTest::newRow("IMDFe") << "IMDFe"
                               << "utf-8" << true << true;
        QTest::newRow("InvoiceCareServicesSoap") << "InvoiceCareServicesSoap"
                                                 << "utf-8" << true << true;
        QTest::newRow("ISDM") << "ISDM"
                              << "utf-8" << true << false;
        QTest::newRow("VisiLog_Rotas_PRO_WSSoap") << "VisiLog_Rotas_PRO_WSSoap"
                                                  << "utf-8" << true << true;
        QTest::newRow("WSTransacional") << "WSTransacional"
                                        << "" << false << true;
        QTest::newRow("ATMWebSvrPortType") << "ATMWebSvrPortType"
                                           << "ISO-8859-1" << true << false;
    }

    void interfaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, encoding);
        QFETCH(bool, hasAction);
        QFETCH(bool, document);
        const InvokableInterfaceEntry e = interfaceEntry(name);
        QCOMPARE(e.wsdlEncoding, encoding);
        QCOMPARE(!e.defaultSoapAction.isEmpty(), hasAction);
        // The action is a template, and its operation name placeholder must come last.
        if (hasAction)
            QVERIFY(e.defaultSoapAction.endsWith(QLatin1String("%operationName%")));
        QCOMPARE(e.hasInvokeOption, document);
        QVERIFY(e.doc.isEmpty() && e.extName.isEmpty());
    }

    // Three ways of joining the action are covered: service address, interface name and slash; a
    // urn with a hash sign; and the interface's own namespace followed by a slash.
    void soapActionsOfTheFreightServices()
    {
        QCOMPARE(interfaceEntry("ICargas").defaultSoapAction,
                 CatalogueNamespaces::defaultService() + QLatin1String("ICargas/%operationName%"));
        QCOMPARE(interfaceEntry("ATMWebSvrPortType").defaultSoapAction,
                 QStringLiteral("urn:ATMWebSvr#%operationName%"));
        QCOMPARE(interfaceEntry("SiviraFullWebServiceSoap").defaultSoapAction,
                 interfaceEntry("SiviraFullWebServiceSoap").nameSpace + QLatin1String("/%operationName%"));
    }

    // The GET and POST interfaces mirror the SOAP one operation by operation, but each parameter
    // is plain text with no type reference, and no method or parameter information is registered
    // for them.
    void getAndPostTakeTextOnly()
    {
        const InvokableInterfaceEntry soap = interfaceEntry("SiviraFullWebServiceSoap");
        for (const QString &name :
             {QStringLiteral("SiviraFullWebServiceHttpGet"), QStringLiteral("SiviraFullWebServiceHttpPost")}) {
            const InvokableInterfaceEntry e = interfaceEntry(name);
            QCOMPARE(e.info->operations.size(), 11);
            QVERIFY(e.methods.isEmpty() && e.params.isEmpty());
            for (const OperationInfo &op : e.info->operations) {
                // The twin is found by name, while the parameters are matched by position. The
                // sizes are compared first, so the index stays valid for both lists.
                const OperationInfo *twin = operation(soap, op.name);
                QVERIFY(twin);
                QCOMPARE(op.params.size(), twin->params.size());
                for (int i = 0; i < op.params.size(); ++i) {
                    QCOMPARE(op.params.at(i).name, twin->params.at(i).name);
                    QCOMPARE(op.params.at(i).kind, ValueKind::Text);
                    QVERIFY(!op.params.at(i).type);
                }
                // The GET and POST results are the element classes.
                QVERIFY(!op.resultType || op.resultType->kind != TypeKind::Class || op.resultType->base);
            }
        }
        // The same operation returns Retorno over GET and Retorno2 over SOAP, so the interfaces
        // cannot share one result type.
        QCOMPARE(operation(interfaceEntry("SiviraFullWebServiceHttpGet"), "Autenticar")->resultType->name,
                 QStringLiteral("Retorno"));
        QCOMPARE(operation(soap, "Autenticar")->resultType->name, QStringLiteral("Retorno2"));
    }

    void operationsWithoutParameters_data()
    {
        QTest::addColumn<QString>("op");
        QTest::newRow("1") << "BuscarCargasPorTransportador";
        QTest::newRow("2") << "BuscarCargasAgrupadasAguardandoIntegracao";
        QTest::newRow("3") << "BuscarCargasCanceladasPorTransportador";
        QTest::newRow("4") << "BuscarCargaPedidoDestinado";
    }

    void operationsWithoutParameters()
    {
        QFETCH(QString, op);
        const InvokableInterfaceEntry e = interfaceEntry("ICargas");
        QVERIFY(operation(e, op)->params.isEmpty());
        // The checks inside the loop would pass unnoticed if no entry matched. The count makes
        // sure that exactly one did.
        int methods = 0;
        for (const MethodInfoEntry &m : e.methods) {
            if (m.internalName == op) {
                ++methods;
                QCOMPARE(m.returnName, QStringLiteral("[ReturnName=\"%1Result\"]").arg(op));
                QCOMPARE(m.xmlOptions, 5);
                QVERIFY(m.externalName.isEmpty());
            }
        }
        QCOMPARE(methods, 1);
        // An operation without parameters still has one information entry, the one for its result.
        QCOMPARE(paramInfoOf(e, op),
                 QStringList{QStringLiteral("%1Result|[Namespace=\"%2\"]|4").arg(op, dc("SGT.WebService"))});
    }

    // A parameter appears in these lists only if it has an information entry. Here that means an
    // empty namespace with option 4, and the result comes last with the service namespace.
    void nillableValueParameters()
    {
        const InvokableInterfaceEntry e = interfaceEntry("ICargas");
        const QString result = QStringLiteral("|[Namespace=\"%1\"]|4").arg(dc("SGT.WebService"));
        // The operation takes three parameters, yet the next check finds just the result's entry,
        // so none of the three carries information.
        QCOMPARE(operation(e, "InformarSeparacaoMercadoria")->params.size(), 3);
        QCOMPARE(paramInfoOf(e, "InformarSeparacaoMercadoria"),
                 QStringList{"InformarSeparacaoMercadoriaResult" + result});
        QCOMPARE(paramInfoOf(e, "BuscarCargasPorTransportadorV2"),
                 (QStringList{"naoRetornarCargasComplementares||4", "BuscarCargasPorTransportadorV2Result" + result}));
        QCOMPARE(paramInfoOf(e, "CriarFaixaTemperatura"),
                 (QStringList{"codigoIntegracao||4", "descricao||4", "CriarFaixaTemperaturaResult" + result}));
        QCOMPARE(paramInfoOf(e, "AtualizarFaixaTemperatura"),
                 (QStringList{"codigoIntegracao||4", "descricao||4", "faixaInicial||4", "faixaFinal||4",
                              "AtualizarFaixaTemperaturaResult" + result}));
    }

    // Sorts the parameter information of four interfaces into kinds and compares the totals, so a
    // change in how one kind is registered shows up as a shifted count.
    void parameterInformationByKind()
    {
        const QString arrays = CatalogueNamespaces::serializationArrays();
        const QString message = CatalogueNamespaces::message();
        QHash<QString, int> kinds;
        int withoutInformation = 0;
        for (const char *name : {"ICargas", "INFe", "ICTe", "IMDFe"}) {
            const InvokableInterfaceEntry e = interfaceEntry(name);
            for (const OperationInfo &op : e.info->operations) {
                int informed = 0;
                for (const ParamInfoEntry &p : e.params) {
                    // The entry for an operation's result is named after the operation with
                    // "Result" added. It is not a parameter and must stay out of the counts.
                    if (p.methodName != op.name || p.internalParamName == op.name + QLatin1String("Result"))
                        continue;
                    ++informed;
                    // The order of the tests matters. A list entry also carries a namespace, so
                    // ArrayItemName is looked for first, and the arrays namespace then separates
                    // scalar lists. The options are consulted last, when only enumerations, with
                    // 0, and contracts are left. The postagensCorreios entry checked below has an
                    // item name and a data contract namespace, so it counts as "list".
                    const QString kind = p.nameSpace.contains(QLatin1String("ArrayItemName"))
                                             ? (p.nameSpace.contains(arrays) ? "scalar list" : "list")
                                         : p.nameSpace.contains(message) ? "stream"
                                         : p.nameSpace.isEmpty()         ? "unqualified"
                                         : p.xmlOptions == 0             ? "enumeration"
                                                                         : "contract";
                    ++kinds[kind];
                }
                // What remains are parameters without an entry. InformarSeparacaoMercadoria, with
                // three parameters and no information for them, adds 3.
                withoutInformation += int(op.params.size()) - informed;
            }
        }
        QCOMPARE(kinds.value("contract"), 73);
        QCOMPARE(kinds.value("list"), 12);
        QCOMPARE(kinds.value("scalar list"), 7);
        QCOMPARE(kinds.value("stream"), 6);
        QCOMPARE(kinds.value("enumeration"), 19);
        QCOMPARE(kinds.value("unqualified"), 98 + 4);
        // The six kinds above add up to 219, so together with these 159 the four interfaces have
        // 378 parameters. Moving a parameter from one group to another must leave that sum
        // unchanged.
        QCOMPARE(withoutInformation, 159);
        QCOMPARE(paramInfoOf(interfaceEntry("ICargas"), "AtualizarPLPeObejtoPostalCorreios").first(),
                 QStringLiteral("postagensCorreios|[Namespace=\"%1\", ArrayItemName=\"PostagemCorreios\"]|4")
                     .arg(dc("Dominio.ObjetosDeValor.WebService.Carga")));
    }

    // These spellings are part of the service's contract. Correcting one in the catalogue would
    // change the name that goes on the wire, so the odd forms must stay.
    void namesAsTheServiceSpellsThem()
    {
        const InvokableInterfaceEntry cargas = interfaceEntry("ICargas");
        QVERIFY(operation(cargas, "AtualizarPLPeObejtoPostalCorreios"));
        QVERIFY(operation(cargas, "InformarSinitroAvariaCarga"));
        QCOMPARE(operation(cargas, "AverbarCarga")->params.at(4).name, QStringLiteral("numeroOrgemServico"));
        QCOMPARE(operation(interfaceEntry("ICTe"), "AnularCTe")->params.at(2).name,
                 QStringLiteral("valorCTeSustituicao"));
    }

    void smallerServiceDetails()
    {
        const OperationInfo *xml = operation(interfaceEntry("ISDM"), "XmlArmazenado");
        QCOMPARE(xml->resultKind, ValueKind::UInt8);
        const OperationInfo *apply = operation(interfaceEntry("ISDMCep"), "AS_ApplyUpdates");
        // The fourth parameter travels in both directions and the fifth only comes back, so the
        // two must keep different modes.
        QCOMPARE(apply->params.at(3).mode, ParamMode::Var);
        QCOMPARE(apply->params.at(4).mode, ParamMode::Out);
        QVERIFY(!operation(interfaceEntry("ISDMCep"), "AS_Execute")->hasResult);

        const InvokableInterfaceEntry card = interfaceEntry("WSTransacional");
        QCOMPARE(card.methods.size(), 1);
        QCOMPARE(card.methods.first().returnName, QStringLiteral("[ReturnName=\"return\"]"));
        QCOMPARE(card.methods.first().xmlOptions, 9);
        // This service uses option 8 for its parameter and result where the freight services use
        // 4, and its result is a list whose items are named "fields".
        QCOMPARE(paramInfoOf(card, "execute"), (QStringList{"arg0||8", "return|[ArrayItemName=\"fields\"]|8"}));
        const TypeInfo &request = typeOf("WS_PamCard", "requestTO");
        QCOMPARE(request.ownMembers.at(1).flags, 15);
        QCOMPARE(RemTypeRegistry().externalPropName(&request, "fields"), QStringLiteral("[ArrayItemName=\"fields\"]"));
        // These interfaces have no method information at all, unlike the card service above.
        for (const char *name : {"ISDMCep", "ISDM", "LeitorCarnesWS", "ATMWebSvrPortType", "InvoiceCareServicesSoap"})
            QVERIFY(interfaceEntry(name).methods.isEmpty());
    }

    // One namespace and XML name may stand for two classes, and both must stay registered. A
    // registry that kept one entry for each name would lose the second.
    void trackingDuplicatesAllRegistered()
    {
        const QString ns = interfaceEntry("SiviraFullWebServiceSoap").nameSpace;
        for (const char *xml : {"ArrayOfAnomalia", "ArrayOfNotaEntregue", "ArrayOfRetornoDevolucao", "ReturnDataset"})
            QCOMPARE(RemTypeRegistry().entriesAt(ns, xml).size(), 2);
        // The two results each refer to their own dataset class, although both datasets have the
        // same XML name. Merging the classes would break one of these links.
        QCOMPARE(typeOf("WSIntegracaoRavex", "sgrAdicionarProgramacaoResult").ownMembers.at(2).type,
                 &typeOf("WSIntegracaoRavex", "ReturnDataset"));
        QCOMPARE(typeOf("WSIntegracaoRavex", "sgrEditarProgramacaoResult").ownMembers.at(2).type,
                 &typeOf("WSIntegracaoRavex", "ReturnDataset2"));
        // Three lists carry no item name and register none.
        const TypeInfo &viagem = typeOf("WSIntegracaoRavex", "Viagem");
        QVERIFY(RemTypeRegistry().externalPropName(&viagem, "Entregas").isEmpty());
    }

    void envelopes()
    {
        const TypeInfo &boolean = typeOf("WSCargas", "RetornoOfboolean2");
        // The trailing 2 belongs to the class name only; the XML name is registered without it.
        QCOMPARE(RemTypeRegistry().entriesOf(&boolean).first().xmlName(), QStringLiteral("RetornoOfboolean"));
        QStringList names;
        for (const MemberInfo &m : boolean.ownMembers)
            names << m.name;
        QCOMPARE(names, (QStringList{"CodigoMensagem", "DataRetorno", "Mensagem", "Objeto", "Status"}));
        // Index 3 is Objeto, as the name list just checked shows. Its flags depend on what the
        // envelope carries: 1 for the boolean and 5 for the string in the next check.
        QCOMPARE(boolean.ownMembers.at(3).flags, 1);
        QCOMPARE(typeOf("WSCargas", "RetornoOfstring2").ownMembers.at(3).flags, 5);
        QCOMPARE(typeOf("WSCargas", "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2").ownMembers.at(3).flags, 1);
        QCOMPARE(typeOf("WSCargas", "RetornoOfProtocolosVQbIXuKl2").ownMembers.at(3).type,
                 &typeOf("WSCargas", "Protocolos4"));
        // The type is compared by its name here, since the member refers to an array class and not
        // to an envelope.
        QCOMPARE(typeOf("WSCTe", "PaginacaoOfint2").ownMembers.first().type->name, QStringLiteral("ArrayOfint"));
    }

    void sharedContractsHaveIdenticalMembers()
    {
        // Every contract held by several units, compared on the wire.
        QHash<QString, QStringList> seen;
        int compared = 0;
        for (const RemotableTypeEntry &e : RemTypeRegistry().entries()) {
            // Element classes are passed over because they derive from a type class that is
            // compared anyway.
            if (e.type->unit.isEmpty() || e.type->kind != TypeKind::Class || e.type->base)
                continue;
            QStringList members;
            for (const MemberInfo &m : e.type->ownMembers)
                members << wireMember(m);
            // Namespace and XML name identify a contract across units, whatever each unit calls
            // its class.
            const QString key = e.uri + QLatin1Char('#') + e.xmlName();
            if (seen.contains(key)) {
                // The first unit seen sets the pattern and later ones are compared with it. A
                // contract held by four units gives one insert and three comparisons. The members
                // are compared in order, so a different sequence fails too.
                QCOMPARE(members, seen.value(key));
                ++compared;
            } else {
                seen.insert(key, members);
            }
        }
        // Without a lower bound the test would also pass if no contract were shared and nothing
        // had been compared.
        QVERIFY(compared > 150);
        const QString motorista = dc("Dominio.ObjetosDeValor.Embarcador.Carga");
        QCOMPARE(unitAndName(RemTypeRegistry().entriesAt(motorista, "Motorista")),
                 (QStringList{"WSCargas.Motorista6", "WSCargas.Motorista3", "WSNFe.Motorista2", "WSNFe.Motorista",
                              "WSCTe.Motorista4", "WSCTe.Motorista2", "WSMDFe.Motorista2", "WSMDFe.Motorista"}));
    }

    // With no specified flag to consult, each member must count as stored even in a fresh record
    // where nothing has been set.
    void bookingContractsHaveNoSpecifiedFlags()
    {
        RemotableRecord booking(typeOf("WSCargas", "Booking2"));
        for (const MemberInfo &m : booking.typeInfo().members()) {
            QVERIFY(!booking.hasSpecifiedFlag(m.name));
            QVERIFY(booking.isStored(m.name));
        }
        // This also shows that the loop above had members to walk.
        QCOMPARE(booking.typeInfo().members().first().name, QStringLiteral("ProtocolReferenceIntegration"));
    }

    // Builds a nota with a list, two decimals and a nested record, and logs each destructor
    // through a hook. It fixes the order in which a record frees what it owns.
    void catalogueRecordDestructionOrder()
    {
        const TypeInfo &nota = typeOf("WSCargas", "NotaFiscal4");
        QStringList log;
        // The lambda holds a reference to log, so log is declared outside the inner block and
        // outlives the objects that write to it.
        auto hook = [&log](TRemotable *o, const QString &label) { o->setDestroyHook([&log, label] { log << label; }); };
        {
            auto r = std::make_unique<RemotableRecord>(nota);
            hook(r.get(), "nota");
            // The list and item types are taken from the member's own metadata, so the array built
            // here matches what the record declares.
            const MemberInfo &produtos = nota.members().at(nota.memberIndex("Produtos"));
            auto list = std::make_unique<RemotableArray>(*produtos.type);
            hook(list.get(), "Produtos");
            for (int i = 1; i <= 3; ++i) {
                // The hook is set before append takes ownership, because p is empty after the
                // move.
                auto p = std::make_unique<RemotableRecord>(*produtos.type->elementType);
                hook(p.get(), QStringLiteral("Produto%1").arg(i));
                list->append(std::move(p));
            }
            r->setArray("Produtos", std::move(list));
            for (const char *name : {"ValorFrete", "Peso"}) {
                auto d = std::make_unique<TXSDecimal>(QStringLiteral("1.5"));
                hook(d.get(), name);
                r->setObject(name, std::move(d));
            }
            auto emitente = std::make_unique<RemotableRecord>(typeOf("WSCargas", "Pessoa2"));
            hook(emitente.get(), "Emitente");
            r->setObject("Emitente", std::move(emitente));
        }
        // The products go in list order and before the list that holds them. The single objects
        // follow, here in the reverse of the order in which they were set, and the record's own
        // entry comes last.
        QCOMPARE(log, (QStringList{"Produto1", "Produto2", "Produto3", "Produtos", "Emitente", "Peso", "ValorFrete",
                                   "nota"}));
    }

    void trackingDatasetReleasesItsSchemaOnce()
    {
        auto *doc = new TXMLDocument(QStringLiteral("<xs:schema/>"));
        // From here on held keeps the document alive, and the raw pointer serves only to read the
        // count.
        XmlDocumentRef held(doc);
        {
            RemotableRecord dataset(typeOf("WSIntegracaoRavex", "ReturnDataset2"));
            dataset.setXmlDocument("schema", held);
            // One reference is held by the test and one by the dataset. The count of 1 after the
            // block shows that the dataset gave its reference back once: 2 would be a leak, and a
            // second release would take the test's own.
            QCOMPARE(doc->refCount(), 2);
        }
        QCOMPARE(doc->refCount(), 1);
    }

    void registersOncePerLoadAndAgainAfterRelease()
    {
        const int types = RemTypeRegistry().count();
        const int interfaces = InvRegistry().count();
        // The catalogue is already loaded, so a second call must add nothing and the type count
        // stays the same.
        RegisterWebServiceCatalogue();
        QCOMPARE(RemTypeRegistry().count(), types);
        // One release undoes the load although registration was called twice, so the calls are not
        // counted in pairs. Afterwards neither the registries nor the units can be found.
        ReleaseWebServiceCatalogue();
        QVERIFY(!SoapRegistriesExist());
        QVERIFY(!WebServiceCatalogueUnit("WSCargas"));
        // Loading again must give the same totals as the first time. It also leaves the catalogue
        // registered for cleanupTestCase, which releases it once more.
        RegisterWebServiceCatalogue();
        QCOMPARE(RemTypeRegistry().count(), types);
        QCOMPARE(InvRegistry().count(), interfaces);
    }
};

QTEST_GUILESS_MAIN(CatalogueEdgeCasesTest)
#include "CatalogueEdgeCasesTest.moc"
