// The catalogue reads each unit from the UTF-16 form the build writes into the library, in
// place; the data file stays the source. Both must give the same descriptions.
#include "webservices/ServiceUnit.h"
#include "webservices/ServiceUnitSource.h"
#include "webservices/WebServiceCatalogue.h"

#include <QResource>
#include <QtTest>

using namespace soap;
using namespace webservices;

namespace {

QString typeName(const TypeInfo *type)
{
    return type ? type->name : QStringLiteral("-");
}

// Every field a description holds, one line per type, member, interface and operation.
QStringList described(const ServiceUnit &unit)
{
    QStringList lines;
    for (const TypeInfo *t : unit.types()) {
        lines << QStringLiteral("type %1 %2 %3 %4 %5 %6 [%7]")
                     .arg(t->unit, t->name)
                     .arg(int(t->kind))
                     .arg(typeName(t->base))
                     .arg(int(t->elementKind))
                     .arg(typeName(t->elementType), t->values.join(QLatin1Char(',')));
        for (const MemberInfo &m : t->ownMembers)
            lines << QStringLiteral("  member %1 %2 %3 %4 %5")
                         .arg(m.name)
                         .arg(int(m.kind))
                         .arg(typeName(m.type))
                         .arg(m.flags)
                         .arg(m.itemName);
    }
    for (const InterfaceInfo *i : unit.interfaces()) {
        lines << QStringLiteral("interface %1 %2 %3").arg(i->unit, i->name, i->guid);
        for (const OperationInfo &op : i->operations) {
            QString params;
            for (const ParamInfo &p : op.params)
                params += QStringLiteral("%1:%2:%3:%4,")
                              .arg(p.name)
                              .arg(int(p.kind))
                              .arg(typeName(p.type))
                              .arg(int(p.mode));
            lines << QStringLiteral("  operation %1 (%2) %3 %4 %5")
                         .arg(op.name, params)
                         .arg(op.hasResult)
                         .arg(int(op.resultKind))
                         .arg(typeName(op.resultType));
        }
    }
    return lines;
}

} // namespace

class CompiledFormTest : public QObject {
    Q_OBJECT

private slots:
    void sameDescriptionsAsTheDataFile_data()
    {
        QTest::addColumn<QString>("unit");
        for (const ServiceUnitSource &source : WebServiceCatalogueSources())
            QTest::newRow(qPrintable(source.name)) << source.name;
    }

    void sameDescriptionsAsTheDataFile()
    {
        QFETCH(QString, unit);
        ServiceUnitSource source;
        for (const ServiceUnitSource &s : WebServiceCatalogueSources()) {
            if (s.name == unit)
                source = s;
        }
        const ServiceUnit compiled(source);
        // Read in place: a build that lost the compiled form would fall back without a word.
        QVERIFY(compiled.readInPlace());
        const QResource file(source.dataResource());
        QVERIFY(file.isValid());
        const ServiceUnit fromFile(source, file.uncompressedData());
        QVERIFY(!fromFile.readInPlace());
        const QStringList expected = described(fromFile);
        QVERIFY(expected.size() >= 2); // the smallest unit: one interface, one operation
        QCOMPARE(described(compiled), expected);
    }

    void accentedValuesKeepTheirLetters()
    {
        // The one place the catalogue leaves ASCII: enumeration values of the bank account
        // and vessel types, read from the UTF-16 form as written in the data file.
        const ServiceUnit unit(WSCTe());
        const TypeInfo *conta = unit.findType(QStringLiteral("TipoContaBanco"));
        QVERIFY(conta);
        QVERIFY(conta->values.contains(QStringLiteral("Poupança")));
        const TypeInfo *embarcacao = unit.findType(QStringLiteral("TipoEmbarcacao"));
        QVERIFY(embarcacao);
        QVERIFY(embarcacao->values.contains(QStringLiteral("LançamentoDeLinhas")));
    }
};

QTEST_GUILESS_MAIN(CompiledFormTest)
#include "CompiledFormTest.moc"
