/*
 * Checks the text listing of the web-service catalogue, tab-separated lines each opening with a
 * kind word and a unit name, against exact totals, chosen lines, the rows of the units' data files
 * and the empty state. The catalogue is state of the whole process: initTestCase registers it, the
 * tests read it through listingLines, and cleanupTestCase releases it. One test releases it and
 * registers it again, so it has to leave the catalogue filled. The hand-written order in sources()
 * must be the registration order, because the expected sequence of unit names is built from it.
 */
#include "webservices/CatalogueNamespaces.h"
#include "webservices/ServiceUnitSource.h"
#include "webservices/WebServiceCatalogue.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace webservices;

namespace {

// Empty parts are dropped, so the newline that ends the listing adds no extra element; a blank
// line within the listing would vanish here as well.
QStringList listingLines()
{
    return WebServiceCatalogueListing().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Kept apart from the catalogue's own list, so a unit that is dropped or moved there shows up as a
// difference. A new unit goes in here at its registration position.
QList<ServiceUnitSource> sources()
{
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

// The data rows of a unit's file: what a reader counts, comments and blank lines left out.
int dataRows(const ServiceUnitSource &source)
{
    QFile f(source.dataResource());
    // A file that cannot be opened gives -1, while one with only comments gives 0; the caller asks
    // for more than 0 and so rejects both.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int rows = 0;
    // Only a # in the first column marks a comment; an indented one would count as a row.
    for (const QString &row : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows += row.startsWith(QLatin1Char('#')) ? 0 : 1;
    return rows;
}

} // namespace

// Qt Test runs the slots in the order they are declared, between initTestCase and cleanupTestCase.
class CatalogueListingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterWebServiceCatalogue(); }
    void cleanupTestCase() { ReleaseWebServiceCatalogue(); }

    void fieldsPerLineKind()
    {
        // The counts include the kind word and empty fields, since the split below keeps empty
        // parts: a class line that ends in a tab still has six fields.
        const QHash<QString, int> fields{{"interface", 8}, {"operation", 6}, {"method", 6}, {"param", 7},
                                         {"class", 6},     {"member", 7},    {"array", 6},  {"enum", 6},
                                         {"alias", 4},     {"itemname", 5}};
        QHash<QString, int> kinds;
        const QStringList lines = listingLines();
        // Checked on the raw text, because listingLines would hide a missing final newline.
        QVERIFY(WebServiceCatalogueListing().endsWith(QLatin1Char('\n')));
        for (const QString &line : lines) {
            const QStringList f = line.split(QLatin1Char('\t'));
            QVERIFY2(fields.contains(f.first()), qPrintable(line));
            QCOMPARE(f.size(), fields.value(f.first()));
            ++kinds[f.first()];
        }
        // Exact totals: a data file that gains or loses an item needs its number changed here. The
        // param and itemname lines are checked for their field count only.
        QCOMPARE(kinds.value("interface"), 14);
        QCOMPARE(kinds.value("operation"), 269);
        QCOMPARE(kinds.value("class"), 522 + 491);
        QCOMPARE(kinds.value("member"), 4988);
        QCOMPARE(kinds.value("array"), 204);
        QCOMPARE(kinds.value("enum"), 235);
        QCOMPARE(kinds.value("alias"), 2);
        QCOMPARE(kinds.value("method"), 188 + 1);
    }

    void telltaleLines()
    {
        const QStringList lines = listingLines();
        QCOMPARE(lines.first(), QStringLiteral("interface\tWS_CEP\tISDMCep\t{FBC15975-7967-BAC4-3087-4AD43087F34B}\t"
                                               "urn:U_SDM-ISDMCep\tutf-8\turn:U_SDM-ISDMCep#%operationName%\t"));
        // Parameters are joined by commas as name:type, with a third part such as var or out where
        // there is one.
        QVERIFY(lines.contains("operation\tWS_CEP\tISDMCep\tAS_ApplyUpdates\tProviderName:widetext,Delta:variant,"
                               "MaxErrors:int32,OwnerData:variant:var,ErrorCount:int32:out\tvariant"));
        // An operation without parameters keeps its empty field, so the result type stays sixth.
        QVERIFY(lines.contains(
            "operation\tWSCargas\tICargas\tBuscarCargasPorTransportador\t\tRetornoOfArrayOfCargaVQbIXuKl2"));
        QVERIFY(lines.contains("method\tWS_PamCard\tWSTransacional\texecute\t[ReturnName=\"return\"]\t9"));
        QVERIFY(lines.contains("alias\tInvoiceCareServices1\tObterDadosNFeResult\t"
                               + CatalogueNamespaces::defaultService()));
        QVERIFY(lines.contains("enum\tWSCargas\tUnidadeMedida2\t" + CatalogueNamespaces::dataContractRoot()
                               + "Dominio.Enumeradores\tUnidadeMedida\tM3,KG,TON,UN,LT,MMBTU,M3_ST"));

        // The telling member: NotaFiscal4 with its members, item name and element class, in this order.
        const QString ns = CatalogueNamespaces::dataContractRoot() + "Dominio.ObjetosDeValor.WebService.Carga";
        const qsizetype at = lines.indexOf("class\tWSCargas\tNotaFiscal4\t" + ns + "\tNotaFiscal\t");
        // A missing class line gives -1, and the block would then start at the listing's first
        // line and fail with a misleading difference.
        QVERIFY(at >= 0);
        // 15 members, one itemname and the line that opens the next class, 17 in all; the last one
        // proves that NotaFiscal4 has nothing further.
        const QStringList block = lines.mid(at + 1, 17);
        const QStringList expected{
            "member\tWSCargas\tNotaFiscal4\tChave\ttext\t5\t",
            "member\tWSCargas\tNotaFiscal4\tDataEmissao\tdatetime\t1\t",
            "member\tWSCargas\tNotaFiscal4\tDestinatario\tPessoa2\t5\t",
            "member\tWSCargas\tNotaFiscal4\tEmitente\tPessoa2\t5\t",
            "member\tWSCargas\tNotaFiscal4\tNumero\tint32\t1\t",
            "member\tWSCargas\tNotaFiscal4\tPeso\tdecimal\t1\t",
            "member\tWSCargas\tNotaFiscal4\tPossuiCTe\tboolean\t1\t",
            "member\tWSCargas\tNotaFiscal4\tPossuiNFS\tboolean\t1\t",
            "member\tWSCargas\tNotaFiscal4\tPossuiNFSManual\tboolean\t1\t",
            "member\tWSCargas\tNotaFiscal4\tProdutos\tArrayOfProduto\t5\tProduto",
            "member\tWSCargas\tNotaFiscal4\tSerie\ttext\t5\t",
            "member\tWSCargas\tNotaFiscal4\tTipoOperacaoNotaFiscal\tTipoOperacaoNotaFiscal\t1\t",
            "member\tWSCargas\tNotaFiscal4\tValor\tdecimal\t1\t",
            "member\tWSCargas\tNotaFiscal4\tValorFrete\tdecimal\t1\t",
            "member\tWSCargas\tNotaFiscal4\tVolumes\tint32\t1\t",
            "itemname\tWSCargas\tNotaFiscal4\tProdutos\t[ArrayItemName=\"Produto\"]",
            "class\tWSCargas\tNotaFiscal\t" + ns + "\t\tNotaFiscal4",
        };
        QCOMPARE(block, expected);
    }

    void everyUnitsRowsInRegistrationOrder()
    {
        // One listing line per data row of each unit's file, the units one after the other in
        // the order they register; the unit is the line's second field.
        QStringList expected;
        for (const ServiceUnitSource &source : sources()) {
            const int rows = dataRows(source);
            QVERIFY2(rows > 0, qPrintable(source.dataResource()));
            // One name per row makes the comparison catch wrong counts as well as wrong order:
            // units A and B with 3 and 2 rows give A, A, A, B, B.
            for (int i = 0; i < rows; ++i)
                expected << source.name;
        }
        QStringList units;
        for (const QString &line : listingLines())
            units << line.section(QLatin1Char('\t'), 1, 1);
        QCOMPARE(units, expected);
    }

    void noNamespacePlaceholderLeft()
    {
        // The files write namespaces as {token}; the listing holds them expanded (GUIDs, in
        // capitals, are the only braces left).
        static const QRegularExpression placeholder(QStringLiteral("\\{[a-z][A-Za-z0-9_]*\\}"));
        for (const QString &line : listingLines())
            QVERIFY2(!placeholder.match(line).hasMatch(), qPrintable(line));
    }

    void emptyWithoutRegistries()
    {
        ReleaseWebServiceCatalogue();
        QCOMPARE(WebServiceCatalogueListing(), QString());
        RegisterWebServiceCatalogue();
        // The kinds totalled in fieldsPerLineKind make 6914 lines; the param and itemname lines
        // take the listing past 7000.
        QVERIFY(listingLines().size() > 7000);
    }
};

QTEST_GUILESS_MAIN(CatalogueListingTest)
#include "CatalogueListingTest.moc"
