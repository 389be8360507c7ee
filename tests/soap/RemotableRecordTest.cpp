/*
 * Checks how records and arrays built from type descriptors keep their members: which values they
 * accept, when a member counts as specified or stored, and who destroys what. Types supplies one
 * small linked set of descriptors, and each test builds records over it that refer to those
 * descriptors. Records and arrays own the objects put into them, which the tests observe through
 * destroy hooks that append labels to a log. XML documents are different: they are reference
 * counted and shared with other holders.
 */
#include "platform/soap/MemberFlags.h"
#include "platform/soap/RemotableArray.h"
#include "platform/soap/RemotableRecord.h"
#include "platform/soap/TXMLDocument.h"
#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"

#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace soap;

namespace {

// Objects, arrays and enumerations pass the descriptor of their type; plain scalars leave it null.
MemberInfo member(const char *name, ValueKind kind, int flags, const TypeInfo *type = nullptr)
{
    MemberInfo m;
    m.name = QString::fromLatin1(name);
    m.kind = kind;
    m.flags = flags;
    m.type = type;
    return m;
}

// A small contract shaped like the freight ones: optional value members, optional nillable
// text and structures, one list of structures, two required members.
struct Types {
    // These refer to one another by address. A copied Types would still point into the original,
    // so keep one instance in place for as long as its records live.
    TypeInfo pessoa, produto, arrayOfProduto, tipo, notaFiscal, elemento, arrayOfInt, arrayOfTipo, dataset;

    Types()
    {
        pessoa.name = "Pessoa2";
        pessoa.ownMembers = {member("Nome", ValueKind::Text, Optional | Nillable)};
        produto.name = "Produto3";
        produto.ownMembers = {member("Codigo", ValueKind::Text, Optional | Nillable)};
        arrayOfProduto.name = "ArrayOfProduto";
        arrayOfProduto.kind = TypeKind::Array;
        arrayOfProduto.elementKind = ValueKind::Object;
        arrayOfProduto.elementType = &produto;
        arrayOfInt.name = "ArrayOfint";
        arrayOfInt.kind = TypeKind::Array;
        arrayOfInt.elementKind = ValueKind::Int32;
        tipo.name = "TipoOperacaoNotaFiscal";
        tipo.kind = TypeKind::Enumeration;
        // A value's position is its number: Entrada is 0 and Saida is 1, so 2 is already out of
        // range.
        tipo.values = {"Entrada", "Saida"};
        arrayOfTipo.name = "ArrayOfTipoOperacaoNotaFiscal";
        arrayOfTipo.kind = TypeKind::Array;
        arrayOfTipo.elementKind = ValueKind::Enumeration;
        arrayOfTipo.elementType = &tipo;
        notaFiscal.name = "NotaFiscal4";
        // The order matters: destructionOrderWithThreeElementArray() expects single objects to be
        // destroyed in this sequence. Protocolo and Referencia are the two members without
        // Optional, and Referencia shows that Nillable alone does not make a member optional.
        notaFiscal.ownMembers = {
            member("Chave", ValueKind::Text, Optional | Nillable),
            member("DataEmissao", ValueKind::DateTime, Optional),
            member("Destinatario", ValueKind::Object, Optional | Nillable, &pessoa),
            member("Emitente", ValueKind::Object, Optional | Nillable, &pessoa),
            member("Numero", ValueKind::Int32, Optional),
            member("Peso", ValueKind::Decimal, Optional),
            member("PossuiCTe", ValueKind::Boolean, Optional),
            member("Produtos", ValueKind::Array, Optional | Nillable, &arrayOfProduto),
            member("Codigos", ValueKind::Array, Optional | Nillable, &arrayOfInt),
            member("TipoOperacaoNotaFiscal", ValueKind::Enumeration, Optional, &tipo),
            member("Protocolo", ValueKind::Int64, NoFlags),
            member("Referencia", ValueKind::Text, Nillable),
        };
        elemento.name = "NotaFiscal";
        // Adds no members of its own, so whatever its records hold comes from the base.
        elemento.base = &notaFiscal;
        dataset.name = "ReturnDataset";
        dataset.ownMembers = {member("schema", ValueKind::XmlDocument, ElementRef)};
    }
};

// The hook keeps a copy of the label but only a pointer to the log, so the log must outlive the
// record. Callers therefore declare the log first.
std::unique_ptr<RemotableRecord> tracked(const TypeInfo &type, const QString &label, QStringList *log)
{
    auto r = std::make_unique<RemotableRecord>(type);
    r->setDestroyHook([log, label] { log->append(label); });
    return r;
}

} // namespace

class RemotableRecordTest : public QObject {
    Q_OBJECT

    Types t;

private slots:
    void newRecordHasZeroValuesAndNothingSpecified()
    {
        RemotableRecord r(t.notaFiscal);
        QCOMPARE(r.value("Chave"), QVariant(QString()));
        QCOMPARE(r.value("Numero"), QVariant(0));
        QCOMPARE(r.value("PossuiCTe"), QVariant(false));
        QCOMPARE(r.value("TipoOperacaoNotaFiscal"), QVariant(0));
        QCOMPARE(r.value("Protocolo"), QVariant(qint64(0)));
        QVERIFY(!r.object("Destinatario"));
        // A decimal member is held as an object, so unset it is null and not zero.
        QVERIFY(!r.object("Peso"));
        QVERIFY(!r.array("Produtos"));
        for (const MemberInfo &m : t.notaFiscal.members()) {
            QVERIFY(!r.isSpecified(m.name));
            // Only optional members have a specified flag. A new record therefore stores exactly
            // its required members, whose zero values would be written, and leaves out the
            // optional ones.
            QCOMPARE(r.hasSpecifiedFlag(m.name), m.isOptional());
            QCOMPARE(r.isStored(m.name), !m.isOptional());
        }
    }

    // The number in the second column picks the setter call in the switch of the test below, so
    // the two must be changed together. The rows use values that equal a member's initial state or
    // look empty, where comparing values could not tell an assigned member from an untouched one.
    void assigningMarksSpecifiedWhateverTheValue_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("how");
        QTest::newRow("empty text") << "Chave" << 0;
        QTest::newRow("zero") << "Numero" << 1;
        QTest::newRow("false") << "PossuiCTe" << 2;
        QTest::newRow("first enumeration value") << "TipoOperacaoNotaFiscal" << 3;
        QTest::newRow("empty array") << "Produtos" << 4;
        QTest::newRow("no object") << "Destinatario" << 5;
        QTest::newRow("zero decimal") << "Peso" << 6;
    }

    void assigningMarksSpecifiedWhateverTheValue()
    {
        // Inside this function the fetched name hides the helper function member().
        QFETCH(QString, member);
        QFETCH(int, how);
        RemotableRecord r(t.notaFiscal);
        switch (how) {
        case 0:
            r.setValue(member, QString());
            break;
        case 1:
            r.setValue(member, 0);
            break;
        case 2:
            r.setValue(member, false);
            break;
        // An enumeration can be set by name as well as by number; this one is number 0, the same
        // as the unset value.
        case 3:
            r.setValue(member, QStringLiteral("Entrada"));
            break;
        case 4:
            r.setArray(member, std::make_unique<RemotableArray>(t.arrayOfProduto));
            break;
        case 5:
            // Assigning null is still an assignment: the member becomes specified without having
            // an object.
            r.setObject(member, nullptr);
            break;
        case 6:
            r.setObject(member, std::make_unique<TXSDecimal>(QStringLiteral("0")));
            break;
        }
        QVERIFY(r.isSpecified(member));
        QVERIFY(r.isStored(member));
        // Counts other members that became specified, so a setter that marks more than its own
        // member fails here.
        int others = 0;
        for (const MemberInfo &m : t.notaFiscal.members())
            others += (m.name != member && r.isSpecified(m.name)) ? 1 : 0;
        QCOMPARE(others, 0);
    }

    void requiredMembersAreAlwaysStored()
    {
        RemotableRecord r(t.notaFiscal);
        QVERIFY(r.isStored("Protocolo"));
        QVERIFY(r.isStored("Referencia"));
        r.setValue("Protocolo", qint64(0));
        // A required member has no flag to set, so even after an assignment it reads as not
        // specified; it is stored anyway.
        QVERIFY(!r.isSpecified("Protocolo"));
        QVERIFY(r.isStored("Protocolo"));
    }

    void valuesRoundTrip()
    {
        RemotableRecord r(t.notaFiscal);
        r.setValue("Chave", QStringLiteral("3519"));
        r.setValue("TipoOperacaoNotaFiscal", 1);
        // 2 to the power of 40 does not fit in 32 bits, and its low 32 bits are zero, so a value
        // cut to int on the way would come back as 0.
        r.setValue("Protocolo", qint64(1) << 40);
        QCOMPARE(r.value("Chave").toString(), QStringLiteral("3519"));
        QCOMPARE(r.value("TipoOperacaoNotaFiscal").toInt(), 1);
        QCOMPARE(r.value("Protocolo").toLongLong(), qint64(1) << 40);
        auto codigos = std::make_unique<RemotableArray>(t.arrayOfInt);
        codigos->append(QVariant(7));
        r.setArray("Codigos", std::move(codigos));
        QCOMPARE(r.array("Codigos")->valueAt(0).toInt(), 7);
    }

    void wrongValuesAreRefused()
    {
        RemotableRecord r(t.notaFiscal);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.setValue("NaoExiste", 1));
        // Text is not converted for an integer member, even when it holds digits.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.setValue("Numero", QStringLiteral("12")));
        // Numbers 0 and 1 are the valid ones for this enumeration, and an unknown name is refused
        // in the same way.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.setValue("TipoOperacaoNotaFiscal", 2));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 r.setValue("TipoOperacaoNotaFiscal", QStringLiteral("Devolucao")));
        // Matching goes by the member's declared type: a date is no decimal, a Produto3 record is
        // no Pessoa2, and an array of products is no array of integers.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.setObject("Peso", std::make_unique<TXSDateTime>()));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 r.setObject("Destinatario", std::make_unique<RemotableRecord>(t.produto)));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 r.setArray("Codigos", std::make_unique<RemotableArray>(t.arrayOfProduto)));
        // Structures are read through object(); value() refuses them instead of returning an empty
        // variant.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.value("Destinatario"));
        // Arrays check each element against their element type. After one good append, a number
        // out of range and a record are both refused, and the count stays at 1.
        RemotableArray tipos(t.arrayOfTipo);
        tipos.append(QVariant(1));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, tipos.append(QVariant(2)));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, tipos.append(std::make_unique<RemotableRecord>(t.produto)));
        QCOMPARE(tipos.count(), 1);
        // A refused assignment leaves the member absent.
        QVERIFY(!r.isSpecified("Numero"));
        QVERIFY(!r.isSpecified("Peso"));
    }

    void destructionOrderWithThreeElementArray()
    {
        // Declared outside the inner scope, so it is still there to be read after the record's
        // destruction has written to it.
        QStringList log;
        {
            auto r = tracked(t.notaFiscal, "record", &log);
            auto produtos = std::make_unique<RemotableArray>(t.arrayOfProduto);
            produtos->setDestroyHook([&log] { log.append("array"); });
            for (int i = 1; i <= 3; ++i)
                produtos->append(tracked(t.produto, QStringLiteral("produto%1").arg(i), &log));
            // The record takes over the array together with its elements, so from here on its
            // destruction must reach all of them.
            r->setArray("Produtos", std::move(produtos));
            // Set out of member order: destruction still follows member order.
            r->setObject("Emitente", tracked(t.pessoa, "emitente", &log));
            auto peso = std::make_unique<TXSDecimal>(QStringLiteral("12.5"));
            peso->setDestroyHook([&log] { log.append("peso"); });
            r->setObject("Peso", std::move(peso));
            auto data = std::make_unique<TXSDateTime>(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
            data->setDestroyHook([&log] { log.append("data"); });
            r->setObject("DataEmissao", std::move(data));
            r->setObject("Destinatario", tracked(t.pessoa, "destinatario", &log));
            // Handing objects over by move destroys nothing; every entry in the log comes from the
            // end of the scope.
            QVERIFY(log.isEmpty());
        }
        // The elements go in index order and before their array. The array precedes the single
        // objects although Produtos stands after Peso in the member list; those then follow list
        // order: DataEmissao, Destinatario, Emitente, Peso. The record's own hook comes last.
        QCOMPARE(log, (QStringList{"produto1", "produto2", "produto3", "array", "data", "destinatario", "emitente",
                                   "peso", "record"}));
    }

    void elementClassDestroysWhatItsTypeClassDestroys()
    {
        QStringList log;
        {
            auto r = tracked(t.elemento, "elemento", &log);
            // Destinatario is declared on the base type, so both setting it and destroying it have
            // to reach inherited members.
            r->setObject("Destinatario", tracked(t.pessoa, "destinatario", &log));
            QCOMPARE(r->typeInfo().members().size(), t.notaFiscal.members().size());
        }
        QCOMPARE(log, (QStringList{"destinatario", "elemento"}));
    }

    void recordWithoutObjectsDestroysNothingMore()
    {
        QStringList log;
        // The temporary record is destroyed right here by reset(). Unset members leave no entries,
        // so the record's own label is the only one.
        tracked(t.notaFiscal, "record", &log).reset();
        QCOMPARE(log, QStringList{"record"});
    }

    void replacingAnObjectDestroysTheOldOne()
    {
        QStringList log;
        RemotableRecord r(t.notaFiscal);
        r.setObject("Emitente", tracked(t.pessoa, "primeiro", &log));
        r.setObject("Emitente", tracked(t.pessoa, "segundo", &log));
        // The old object dies during the second assignment. The record still owns "segundo" at
        // this point, which is logged only when the function ends; the log is declared before the
        // record and so outlives it.
        QCOMPARE(log, QStringList{"primeiro"});
    }

    void xmlDocumentIsReleasedNotDestroyed()
    {
        bool destroyed = false;
        auto *doc = new TXMLDocument(QStringLiteral("<xs:schema/>"));
        doc->setDestroyHook([&destroyed] { destroyed = true; });
        // This reference holds the count at 1 and keeps the document alive, so the raw pointer may
        // be used until ours is reset.
        XmlDocumentRef ours(doc);
        {
            RemotableRecord r(t.dataset);
            r.setXmlDocument("schema", ours);
            // One reference is ours and one is the record's. Leaving the scope gives back only the
            // record's, taking the count from 2 to 1 without destroying the document.
            QCOMPARE(doc->refCount(), 2);
            QVERIFY(r.isStored("schema"));
        }
        QCOMPARE(doc->refCount(), 1);
        QVERIFY(!destroyed);
        // Drops the last reference, which destroys the document. From here doc must not be
        // touched, so the check reads the flag set by the hook.
        ours.reset();
        QVERIFY(destroyed);
    }

    void xsScalars()
    {
        QVERIFY(TXSDecimal::isValid(QStringLiteral("-0.50")));
        // The decimal separator is a point whatever the user's locale; a comma makes the text
        // invalid.
        QVERIFY(!TXSDecimal::isValid(QStringLiteral("1,5")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TXSDecimal(QStringLiteral("abc")));
        TXSDateTime dt;
        dt.XSToNative(QStringLiteral("2024-05-01T08:30:00-03:00"));
        // The offset is applied when reading: 08:30 at three hours behind UTC is 11:30 UTC.
        QCOMPARE(dt.AsDateTime().toUTC(), QDateTime(QDate(2024, 5, 1), QTime(11, 30), Qt::UTC));
        // A day/month/year date is refused with an exception and not read as some other date.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, dt.XSToNative(QStringLiteral("01/05/2024")));
    }
};

QTEST_GUILESS_MAIN(RemotableRecordTest)
#include "RemotableRecordTest.moc"
