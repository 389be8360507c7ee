/*
 * Checks the registered web service catalogue as a whole: how much each unit registers, in which
 * order, and whether that matches what its operations use. The catalogue is registered once before
 * the first test and released after the last, and the tests between only read the two registries.
 * Interfaces come from one registry and types from the other; the unit name on each entry ties
 * them together, and the sequence number puts them in one common order. Types with an empty unit
 * name belong to no catalogue unit and are left out of the type counts, the order check and the
 * reachability walk.
 */
#include "platform/soap/SoapRegistries.h"
#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"
#include "webservices/ServiceUnit.h"
#include "webservices/WebServiceCatalogue.h"

#include <QSet>
#include <QtTest>

using namespace soap;

namespace {

// The fields stand in the order of the expected lists in unitCounts_data. The last two, members
// and optional, are gathered from type classes alone.
struct Counts {
    int interfaces = 0, operations = 0, typeClasses = 0, elementClasses = 0, arrays = 0, enums = 0, members = 0,
        optional = 0;
};

// Counted from what the registries hold, not from the data files.
Counts countUnit(const QString &unit)
{
    Counts c;
    for (const InvokableInterfaceEntry &e : InvRegistry().interfaces()) {
        // An empty unit name stands for the whole catalogue, as in the "all" row.
        if (unit.isEmpty() || e.info->unit == unit) {
            ++c.interfaces;
            c.operations += int(e.info->operations.size());
        }
    }
    for (const RemotableTypeEntry &e : RemTypeRegistry().entries()) {
        const TypeInfo &t = *e.type;
        // Types without a unit are skipped even when everything is counted, so the "all" row
        // covers catalogue types only.
        if (t.unit.isEmpty() || (!unit.isEmpty() && t.unit != unit))
            continue;
        // A class with a base counts as an element class, and its members are not added. This test
        // has to come before the plain class test, which would otherwise take both sorts. Aliases
        // match no branch and are not counted.
        if (t.kind == TypeKind::Class && t.base) {
            ++c.elementClasses;
        } else if (t.kind == TypeKind::Class) {
            ++c.typeClasses;
            c.members += int(t.ownMembers.size());
            for (const MemberInfo &m : t.ownMembers)
                c.optional += m.isOptional() ? 1 : 0;
        } else if (t.kind == TypeKind::Array) {
            ++c.arrays;
        } else if (t.kind == TypeKind::Enumeration) {
            ++c.enums;
        }
    }
    return c;
}

// Walks from a type to its base, its element type and its members' types. The type is marked as
// seen before the walk goes deeper, so types that refer to each other in a circle end the
// recursion instead of looping.
void addReachable(const TypeInfo *t, QSet<const TypeInfo *> *seen)
{
    if (!t || t->unit.isEmpty() || seen->contains(t))
        return;
    seen->insert(t);
    addReachable(t->base, seen);
    addReachable(t->elementType, seen);
    for (const MemberInfo &m : t->members())
        addReachable(m.type, seen);
}

} // namespace

class CatalogueCountsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterWebServiceCatalogue(); }
    void cleanupTestCase() { ReleaseWebServiceCatalogue(); }

    void unitCounts_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QList<int>>("expected");
        // interfaces, operations, type classes, element classes, arrays, enumerations, members, optional
        QTest::newRow("WS_CEP") << "WS_CEP" << QList<int>{1, 9, 1, 0, 1, 0, 6, 0};
        QTest::newRow("WSIntegracaoRavex") << "WSIntegracaoRavex" << QList<int>{3, 49, 31, 4, 16, 0, 346, 200};
        QTest::newRow("WSIntegracaoSafeTrace") << "WSIntegracaoSafeTrace" << QList<int>{1, 1, 0, 0, 0, 0, 0, 0};
        QTest::newRow("WSCargas") << "WSCargas" << QList<int>{1, 101, 234, 234, 89, 91, 2203, 2147};
        QTest::newRow("WSNFe") << "WSNFe" << QList<int>{1, 34, 87, 87, 30, 50, 904, 904};
        QTest::newRow("WSCTe") << "WSCTe" << QList<int>{1, 42, 119, 119, 49, 62, 1058, 1058};
        QTest::newRow("WSMDFe") << "WSMDFe" << QList<int>{1, 11, 47, 47, 17, 32, 453, 453};
        QTest::newRow("InvoiceCareServices1") << "InvoiceCareServices1" << QList<int>{1, 2, 0, 0, 0, 0, 0, 0};
        QTest::newRow("WS_MDE") << "WS_MDE" << QList<int>{1, 9, 1, 0, 1, 0, 14, 0};
        QTest::newRow("U_RoterizacaoVisilogWS") << "U_RoterizacaoVisilogWS" << QList<int>{1, 3, 0, 0, 0, 0, 0, 0};
        QTest::newRow("WS_PamCard") << "WS_PamCard" << QList<int>{1, 1, 2, 0, 1, 0, 4, 4};
        QTest::newRow("U_AverbacaoSeguroATM") << "U_AverbacaoSeguroATM" << QList<int>{1, 7, 0, 0, 0, 0, 0, 0};
        // Each figure is the sum of the column above it: the interfaces are eleven units with 1
        // and one with 3, which makes 14. A change to one unit's row therefore needs the same
        // change here.
        QTest::newRow("all") << QString() << QList<int>{14, 269, 522, 491, 204, 235, 4988, 4766};
    }

    void unitCounts()
    {
        QFETCH(QString, unit);
        QFETCH(QList<int>, expected);
        const Counts c = countUnit(unit);
        const QList<int> got{c.interfaces, c.operations, c.typeClasses, c.elementClasses,
                             c.arrays,     c.enums,      c.members,     c.optional};
        QCOMPARE(got, expected);
    }

    void aliasesOnlyInInvoiceCare()
    {
        // The comparison covers order as well as content, so the two aliases must also be
        // registered in this sequence.
        QStringList aliases;
        for (const RemotableTypeEntry &e : RemTypeRegistry().entries()) {
            if (e.type->kind == TypeKind::Alias)
                aliases << e.type->unit + QLatin1Char('.') + e.name;
        }
        QCOMPARE(aliases, (QStringList{"InvoiceCareServices1.ObterDadosNFeResult",
                                       "InvoiceCareServices1.ObterListagemNFeResult"}));
    }

    void unitsRegisterInOrderInterfacesFirst()
    {
        // Each unit's entries form one run, units in link order, interfaces before types.
        struct Seen {
            QString unit;
            quint64 sequence;
            bool isInterface;
        };
        QList<Seen> seen;
        for (const InvokableInterfaceEntry &e : InvRegistry().interfaces())
            seen.append({e.info->unit, e.sequence, true});
        for (const RemotableTypeEntry &e : RemTypeRegistry().entries()) {
            if (!e.type->unit.isEmpty())
                seen.append({e.type->unit, e.sequence, false});
        }
        // The two registries are read one after the other, so the merged list starts with all
        // interfaces. Sorting by sequence restores the order in which the entries were really
        // registered.
        std::sort(seen.begin(), seen.end(), [](const Seen &a, const Seen &b) { return a.sequence < b.sequence; });
        QStringList order;
        bool typesStarted = false;
        for (const Seen &s : seen) {
            // A change of unit starts a new run. With the units A, A, B, A, the fourth entry finds
            // A already in the order list and the test fails.
            if (order.isEmpty() || order.last() != s.unit) {
                QVERIFY2(!order.contains(s.unit), qPrintable("unit registers in two runs: " + s.unit));
                order << s.unit;
                // Each unit may begin with interfaces again, so the flag starts afresh with the
                // run.
                typesStarted = false;
            }
            QVERIFY2(!(s.isInterface && typesStarted), qPrintable("interface after types in " + s.unit));
            typesStarted = typesStarted || !s.isInterface;
        }
        // Equality also means that each unit named by the catalogue has registered at least one
        // entry.
        QCOMPARE(order, WebServiceCatalogueUnitNames());
    }

    void unitRegistersExactlyWhatItsOperationsReach_data()
    {
        QTest::addColumn<QString>("unit");
        for (const QString &u : WebServiceCatalogueUnitNames())
            QTest::newRow(qPrintable(u)) << u;
    }

    void unitRegistersExactlyWhatItsOperationsReach()
    {
        QFETCH(QString, unit);
        QSet<const TypeInfo *> reach;
        for (const InvokableInterfaceEntry &e : InvRegistry().interfaces()) {
            if (e.info->unit != unit)
                continue;
            // Results and parameters are the starting points. The walk does not filter by unit, so
            // reaching a type of another unit makes the sets differ.
            for (const OperationInfo &op : e.info->operations) {
                addReachable(op.resultType, &reach);
                for (const ParamInfo &p : op.params)
                    addReachable(p.type, &reach);
            }
        }
        QSet<const TypeInfo *> registered;
        for (const RemotableTypeEntry &e : RemTypeRegistry().entries()) {
            if (e.type->unit == unit)
                registered.insert(e.type);
        }
        // Element classes stand beside their type classes even where no operation names them.
        for (const TypeInfo *t : std::as_const(registered)) {
            // The loop runs over registered while it adds to reach, so the set being walked does
            // not change.
            if (t->base && reach.contains(t->base))
                reach.insert(t);
        }
        // Comparing the sizes first makes a failure report two numbers, where the set comparison
        // alone would only say false.
        QCOMPARE(registered.size(), reach.size());
        QVERIFY(registered == reach);
    }
};

QTEST_GUILESS_MAIN(CatalogueCountsTest)
#include "CatalogueCountsTest.moc"
