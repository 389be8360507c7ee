/*
 * Checks the global lists that map fields to their JSON names and types: their sizes, sampled
 * entries, key lookup and the way they are loaded and unloaded. InicializarDeDadosParaJSON() fills
 * the global pointers from tab-separated data, and FinalizarDeDadosParaJSON() destroys the lists
 * and sets the pointers back to null. The tests share those globals, so cleanup() unloads after
 * each one and uses the instance count to show that no entry outlived its list. Two tests pass the
 * loader an altered copy of the real data in a temporary file, to see it throw and to see what it
 * leaves loaded.
 */
#include "forms/DeDadosParaJSON.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

class DeDadosParaJSONTest : public QObject {
    Q_OBJECT

private:
    // Returns an empty string when the resource cannot be opened. The search for the third list in
    // unloadAfterIncompleteStartUp() then gives -1, and that test fails there.
    static QString readData()
    {
        QFile f(QStringLiteral(":/forms/DeDadosParaJSON.tsv"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }

private slots:
    // Qt Test runs this after each test function and each data row, also after a failed check, so
    // a test may return early with the lists still loaded.
    void cleanup()
    {
        FinalizarDeDadosParaJSON();
        QCOMPARE(TDeDadosParaJSON::InstanceCount(), 0);
    }

    void listSizes()
    {
        InicializarDeDadosParaJSON();
        QVERIFY(MapaTitulo && MapaTipoImpressao && MapaCedente && MapaConta && MapaConvenio);
        QCOMPARE(MapaTitulo->Count(), 58);
        QCOMPARE(MapaTipoImpressao->Count(), 1);
        QCOMPARE(MapaCedente->Count(), 11);
        QCOMPARE(MapaConta->Count(), 10);
        QCOMPARE(MapaConvenio->Count(), 15);
        // One object per entry: 58 + 1 + 11 + 10 + 15 = 95.
        QCOMPARE(TDeDadosParaJSON::InstanceCount(), 95);
    }

    // Indexes count from 0, so 57 is the last of 58 entries, 10 the last of 11 and 14 the last of
    // 15. The sampled entries of the last three lists carry a key and a type but neither a column
    // nor an API name.
    void entries_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("api");
        QTest::addColumn<int>("tipo");
        QTest::newRow("first") << "MapaTitulo" << 0 << "LOCAL_PAGAMENTO"
                               << "LOCAL_PAGAMENTO"
                               << "TituloLocalPagamento" << int(tpString);
        QTest::newRow("money") << "MapaTitulo" << 22 << "VALOR"
                               << "VALOR"
                               << "TituloValor" << int(tpMoney);
        QTest::newRow("key as column") << "MapaTitulo" << 13 << "SacadoEnderecoPais"
                                       << "SacadoEnderecoPais"
                                       << "SacadoEnderecoPais" << int(tpString);
        // The first entry with an empty key, the same one that emptyKeyFindsTheFirstOfTwentySix()
        // expects a lookup to return.
        QTest::newRow("no column") << "MapaTitulo" << 25 << ""
                                   << ""
                                   << "TituloCodDesconto" << int(tpString);
        QTest::newRow("last") << "MapaTitulo" << 57 << ""
                              << ""
                              << "TituloTipoCobranca" << int(tpString);
        QTest::newRow("print type") << "MapaTipoImpressao" << 0 << "TIPO_IMPRESSAO_PLUGBOLETO"
                                    << "TIPO_IMPRESSAO_PLUGBOLETO"
                                    << "TipoImpressao" << int(tpInteger);
        QTest::newRow("cedente") << "MapaCedente" << 10 << "CedenteEmail"
                                 << ""
                                 << "" << int(tpString);
        QTest::newRow("conta boolean") << "MapaConta" << 8 << "ContaValidacaoAtiva"
                                       << ""
                                       << "" << int(tpBoolean);
        QTest::newRow("convenio integer") << "MapaConvenio" << 8 << "Conta"
                                          << ""
                                          << "" << int(tpInteger);
        QTest::newRow("convenio last") << "MapaConvenio" << 14 << "ConvenioNossoNumeroBanco"
                                       << ""
                                       << "" << int(tpBoolean);
    }

    void entries()
    {
        QFETCH(QString, list);
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QString, column);
        QFETCH(QString, api);
        QFETCH(int, tipo);
        InicializarDeDadosParaJSON();
        // Built after the load because it copies the pointer values: before it they are null. A
        // name outside these five would give a null list below.
        const QHash<QString, TListaDeDadosParaJSON *> lists{{"MapaTitulo", MapaTitulo},
                                                            {"MapaTipoImpressao", MapaTipoImpressao},
                                                            {"MapaCedente", MapaCedente},
                                                            {"MapaConta", MapaConta},
                                                            {"MapaConvenio", MapaConvenio}};
        const TListaDeDadosParaJSON *l = lists.value(list);
        QCOMPARE(l->Strings(index), key);
        QCOMPARE(l->Objects(index)->NomeColunaDataSet(), column);
        QCOMPARE(l->Objects(index)->NomeColunaAPI(), api);
        QCOMPARE(int(l->Objects(index)->TipoDoCampoJSON()), tipo);
    }

    // Keys need not be unique: 26 of the 58 entries have an empty one, and IndexOf() answers with
    // the lowest index. The other 25 can be reached by index only.
    void emptyKeyFindsTheFirstOfTwentySix()
    {
        InicializarDeDadosParaJSON();
        int empty = 0;
        for (int i = 0; i < MapaTitulo->Count(); ++i)
            empty += MapaTitulo->Strings(i).isEmpty() ? 1 : 0;
        QCOMPARE(empty, 26);
        const int found = MapaTitulo->IndexOf(QString());
        QCOMPARE(found, 25);
        QCOMPARE(MapaTitulo->Objects(found)->NomeColunaAPI(), QStringLiteral("TituloCodDesconto"));
        QCOMPARE(MapaTitulo->IndexOf(QStringLiteral("NAO_EXISTE")), -1);
    }

    // Pins the numbers behind the names: a type inserted before the end, or two swapped, would
    // shift the values and fail here.
    void enumerationOrdinals()
    {
        QCOMPARE(int(tpString), 0);
        QCOMPARE(int(tpNumeric), 1);
        QCOMPARE(int(tpInteger), 2);
        QCOMPARE(int(tpBoolean), 3);
        QCOMPARE(int(tpDate), 4);
        QCOMPARE(int(tpDateTime), 5);
        QCOMPARE(int(tpMoney), 6);
    }

    void settersStoreOnly()
    {
        // A local object outside the lists. It is destroyed when the test returns, before
        // cleanup() expects a count of zero.
        TDeDadosParaJSON map(QStringLiteral("A"), QStringLiteral("B"), tpDate);
        map.SetNomeColunaDataSet(QStringLiteral("C"));
        map.SetNomeColunaAPI(QString());
        map.SetTipoDoCampoJSON(tpMoney);
        QCOMPARE(map.NomeColunaDataSet(), QStringLiteral("C"));
        QCOMPARE(map.NomeColunaAPI(), QString());
        QCOMPARE(map.TipoDoCampoJSON(), tpMoney);
    }

    void unloadDestroysEverything()
    {
        InicializarDeDadosParaJSON();
        // Makes sure there is something to destroy, or the zero below would prove nothing.
        QVERIFY(TDeDadosParaJSON::InstanceCount() > 0);
        FinalizarDeDadosParaJSON();
        QVERIFY(!MapaTitulo && !MapaTipoImpressao && !MapaCedente && !MapaConta && !MapaConvenio);
        QCOMPARE(TDeDadosParaJSON::InstanceCount(), 0);
        FinalizarDeDadosParaJSON(); // a second unload finds nothing to do
        QCOMPARE(TDeDadosParaJSON::InstanceCount(), 0);
    }

    void unloadAfterIncompleteStartUp()
    {
        // The real data, broken inside the third list: two lists complete, the third half built.
        QStringList lines = readData().split(QLatin1Char('\n'));
        // The expression has to match a whole line, hence the closing ".*". The result is the
        // first line of the third list; it must be above 0 because the first two lists come before
        // it, and -1 means not found.
        const int cedente = int(lines.indexOf(QRegularExpression(QStringLiteral("MapaCedente\\t.*"))));
        QVERIFY(cedente > 0);
        // Offset 3 is the list's fourth line, so offsets 0, 1 and 2 load first and the count below
        // is 3. "tpTexto" is no known type, which makes the loader throw.
        lines[cedente + 3].replace(QStringLiteral("tpString"), QStringLiteral("tpTexto"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("mapa.tsv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines.join(QLatin1Char('\n')).toUtf8());
        // Closing flushes the buffered bytes; the loader opens the file again by name.
        file.close();

        QVERIFY_THROWS_EXCEPTION(std::runtime_error, InicializarDeDadosParaJSON(file.fileName()));
        QVERIFY(MapaTitulo && MapaTipoImpressao && MapaCedente);
        QCOMPARE(MapaCedente->Count(), 3);
        QVERIFY(!MapaConta && !MapaConvenio);
        // 62 objects: the two complete lists and the three entries before the broken line, which
        // itself leaves none behind.
        QCOMPARE(TDeDadosParaJSON::InstanceCount(), 58 + 1 + 3);
        FinalizarDeDadosParaJSON();
        QVERIFY(!MapaTitulo && !MapaTipoImpressao && !MapaCedente);
        QCOMPARE(TDeDadosParaJSON::InstanceCount(), 0);
    }

    void truncatedDataIsRefused()
    {
        QStringList lines = readData().split(QLatin1Char('\n'));
        // Takes out every line of the last list and leaves the others as they are, so the refusal
        // is due to the missing list and not to a malformed line.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString &l) { return l.startsWith(QLatin1String("MapaConvenio")); }),
                    lines.end());
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("mapa.tsv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines.join(QLatin1Char('\n')).toUtf8());
        file.close();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, InicializarDeDadosParaJSON(file.fileName()));
        // The fourth list was loaded before the refusal and stays; cleanup() unloads it.
        QVERIFY(MapaConta && !MapaConvenio);
    }
};

QTEST_GUILESS_MAIN(DeDadosParaJSONTest)
#include "DeDadosParaJSONTest.moc"
