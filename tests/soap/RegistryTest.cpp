/*
 * Exercises the two shared SOAP registries: one finds types by XML namespace and name, the other
 * keeps what is recorded about service interfaces. Each test registers descriptors by address
 * through RemTypeRegistry() or InvRegistry() and then queries them. The registries outlast a
 * single test, so cleanup() releases them after each one and the next accessor call builds new
 * ones. The descriptors are filled once, before the first test, and stay in place while
 * registrations refer to them.
 */
#include "platform/soap/SoapRegistries.h"
#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"

#include <QtTest>

#include <stdexcept>

using namespace soap;

class RegistryTest : public QObject {
    Q_OBJECT

    TypeInfo typeClass, elementClass, otherUnitCopy, array;
    InterfaceInfo service;

private slots:
    // Runs once before the tests. The descriptors point at each other by address (base, element
    // type, result type), so they must remain members of this object and not be temporaries.
    void initTestCase()
    {
        typeClass.unit = "A";
        typeClass.name = "Veiculo4";
        elementClass.unit = "A";
        elementClass.name = "Veiculo2";
        elementClass.base = &typeClass;
        // Shares its name with elementClass but has another unit and address, which lets the
        // lookups show that types are told apart by more than their name.
        otherUnitCopy.unit = "B";
        otherUnitCopy.name = "Veiculo2";
        array.unit = "A";
        array.kind = TypeKind::Array;
        array.name = "ArrayOfVeiculo2";
        array.elementKind = ValueKind::Object;
        array.elementType = &typeClass;
        service.unit = "A";
        service.name = "ICargas";
        service.operations = {OperationInfo{"BuscarCarga", {}, true, ValueKind::Object, &typeClass}};
    }

    void cleanup() { ReleaseSoapRegistries(); }

    void createdOnFirstUseWithSchemaScalars()
    {
        // Starts from a known empty state, so the check below holds whichever test ran before.
        ReleaseSoapRegistries();
        QVERIFY(!SoapRegistriesExist());
        // This accessor call is what creates the registries: SoapRegistriesExist() is false just
        // before it and true just after.
        const TypeInfo *str = RemTypeRegistry().findType(TRemotableTypeRegistry::xmlSchemaNamespace(), "string");
        QVERIFY(SoapRegistriesExist());
        QVERIFY(str);
        QCOMPARE(str->kind, TypeKind::Scalar);
        QCOMPARE(str->elementKind, ValueKind::Text);
        QVERIFY(RemTypeRegistry().findType(TRemotableTypeRegistry::xmlSchemaNamespace(), "dateTime"));
        // The built-in scalars are in the type registry only; the interface registry starts empty.
        QCOMPARE(InvRegistry().count(), 0);
    }

    void lookUpByTypeAndByNamespaceAndName()
    {
        const QString ns = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Frota";
        TRemotableTypeRegistry &reg = RemTypeRegistry();
        // A new registry already holds the schema scalars, so the count is checked as a
        // difference: four registrations give builtIn + 4.
        const int builtIn = reg.count();
        reg.RegisterXSClass(&typeClass, ns, "Veiculo4", "Veiculo");
        reg.RegisterXSClass(&elementClass, ns, "Veiculo2", "Veiculo");
        reg.RegisterXSClass(&otherUnitCopy, ns, "Veiculo2", "Veiculo");
        reg.RegisterXSInfo(&array, ns, "ArrayOfVeiculo2", "ArrayOfVeiculo");
        QCOMPARE(reg.count(), builtIn + 4);

        const QList<RemotableTypeEntry> veiculo = reg.entriesAt(ns, "Veiculo");
        QCOMPARE(veiculo.size(), 3);
        QCOMPARE(veiculo.at(0).type, &typeClass);
        QCOMPARE(veiculo.at(1).type, &elementClass);
        QCOMPARE(veiculo.at(2).type, &otherUnitCopy);
        // Three classes share this namespace and name. The single-result lookup returns the one
        // registered first, while entriesAt() returns all three in registration order.
        QCOMPARE(reg.findType(ns, "Veiculo"), &typeClass);
        QCOMPARE(reg.findType(ns, "ArrayOfVeiculo"), &array);
        // Lookup goes by the last argument given at registration, "ArrayOfVeiculo", and not by the
        // third, "ArrayOfVeiculo2".
        QVERIFY(!reg.findType(ns, "ArrayOfVeiculo2"));
        QCOMPARE(reg.entriesOf(&elementClass).size(), 1);
        QCOMPARE(reg.entriesOf(&elementClass).first().name, QStringLiteral("Veiculo2"));
        QVERIFY(veiculo.at(1).sequence > veiculo.at(0).sequence);
    }

    void sameClassTwiceUnderOneNameAddsNothing()
    {
        TRemotableTypeRegistry &reg = RemTypeRegistry();
        reg.RegisterXSClass(&typeClass, "urn:x", "Veiculo4", "Veiculo");
        const QList<RemotableTypeEntry> before = reg.entries();
        reg.RegisterXSClass(&typeClass, "urn:x", "Veiculo4", "Veiculo");
        // Even a different namespace and last argument add nothing here: the same class with the
        // same third argument, "Veiculo4", is already known.
        reg.RegisterXSClass(&typeClass, "urn:other", "Veiculo4", "Outro");
        QCOMPARE(reg.entries().size(), before.size());
        // Under another name it is another entry.
        reg.RegisterXSClass(&typeClass, "urn:x", "VeiculoAlias", "Veiculo");
        QCOMPARE(reg.entries().size(), before.size() + 1);
    }

    void itemNamesRecorded()
    {
        TRemotableTypeRegistry &reg = RemTypeRegistry();
        reg.RegisterExternalPropName(&typeClass, "Produtos", "[ArrayItemName=\"Produto\"]");
        // The option text is kept as given, brackets and quotes included; a member without a
        // registration yields an empty string.
        QCOMPARE(reg.externalPropName(&typeClass, "Produtos"), QStringLiteral("[ArrayItemName=\"Produto\"]"));
        QCOMPARE(reg.externalPropName(&typeClass, "Outro"), QString());
    }

    void wrongRegistrationsAreRefused()
    {
        // Each method takes its own kind of type: an array is refused as a class, and a class is
        // refused by RegisterXSInfo.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RemTypeRegistry().RegisterXSClass(&array, "urn:x"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, RemTypeRegistry().RegisterXSInfo(&typeClass, "urn:x"));
        // Method information needs its interface registered first. No registration of service
        // survives from another test, so this call throws; interfaceInformation() makes the same
        // kind of call after RegisterInterface() and succeeds.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, InvRegistry().RegisterMethodInfo(&service, "BuscarCarga", {},
                                                                                         "[ReturnName=\"x\"]", 5));
    }

    void interfaceInformation()
    {
        TInvokableClassRegistry &inv = InvRegistry();
        inv.RegisterInterface(&service, "http://tempuri.org/", "utf-8", {}, {});
        // Registering the interface again neither adds an entry nor overwrites one: the count
        // stays 1, and the first namespace and encoding are the ones found below.
        inv.RegisterInterface(&service, "urn:again", "latin1", {}, {});
        inv.RegisterDefaultSOAPAction(&service, "http://tempuri.org/ICargas/%operationName%");
        inv.RegisterInvokeOptions(&service, InvokeOption::ioDocument);
        inv.RegisterMethodInfo(&service, "BuscarCarga", {}, "[ReturnName=\"BuscarCargaResult\"]", 5);
        inv.RegisterParamInfo(&service, "BuscarCarga", "BuscarCargaResult", {}, "[Namespace=\"urn:sgt\"]", 4);
        QCOMPARE(inv.count(), 1);
        InvokableInterfaceEntry e;
        QVERIFY(inv.find(&service, &e));
        QCOMPARE(e.nameSpace, QStringLiteral("http://tempuri.org/"));
        QCOMPARE(e.wsdlEncoding, QStringLiteral("utf-8"));
        QVERIFY(e.hasInvokeOption);
        QCOMPARE(e.methods.size(), 1);
        QCOMPARE(e.methods.first().xmlOptions, 5);
        QCOMPARE(e.params.first().nameSpace, QStringLiteral("[Namespace=\"urn:sgt\"]"));
        QVERIFY(inv.findByName("ICargas", &e));
        QVERIFY(!inv.findByName("INFe", &e));
    }

    void releaseFreesBoth()
    {
        RemTypeRegistry().RegisterXSClass(&typeClass, "urn:x");
        InvRegistry().RegisterInterface(&service, "urn:x");
        ReleaseSoapRegistries();
        QVERIFY(!SoapRegistriesExist());
        // The existence check has to come before this line, because InvRegistry() creates the
        // registries anew. Both then prove empty of the earlier registrations.
        QCOMPARE(InvRegistry().count(), 0);
        QVERIFY(RemTypeRegistry().entriesOf(&typeClass).isEmpty());
    }
};

QTEST_GUILESS_MAIN(RegistryTest)
#include "RegistryTest.moc"
