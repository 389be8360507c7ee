// What the built module shows a loader: only its documented entry points, and no initialiser
// of its own besides the registration of its data files.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

QString modulePath()
{
    return QDir(qEnvironmentVariable("COMPRAS_BIN")).filePath(QStringLiteral("libcompras_animais.so"));
}

QString sourceFile(const QString &name)
{
    return QDir(qEnvironmentVariable("COMPRAS_SOURCE")).filePath(name);
}

// The names the public header declares as entry points.
QStringList entryPoints()
{
    QFile file(sourceFile(QStringLiteral("include/compras_animais/compras_animais.h")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression declaration(QStringLiteral("^COMPRAS_ANIMAIS_API \\w+ (\\w+);$"),
                                                QRegularExpression::MultilineOption);
    QStringList names;
    for (const QRegularExpressionMatch &match : declaration.globalMatch(QString::fromUtf8(file.readAll())))
        names.append(match.captured(1));
    names.sort();
    return names;
}

// The symbol names of `nm ARGUMENTS module`, sorted.
QStringList symbols(const QStringList &arguments)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), arguments + QStringList{modulePath()});
    if (!nm.waitForFinished(60000) || nm.exitCode() != 0)
        return {QStringLiteral("nm failed: ") + QString::fromLocal8Bit(nm.readAllStandardError())};
    QStringList names;
    for (const QString &line :
         QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names.append(line.section(QLatin1Char(' '), -1));
    names.sort();
    return names;
}

} // namespace

class TestExportedSymbols : public QObject {
    Q_OBJECT
private slots:
    void exportsExactlyTheEntryPoints();
    void everyEntryPointIsDocumented_data();
    void everyEntryPointIsDocumented();
    void onlyResourcesInitialiseAtLoad();
};

void TestExportedSymbols::exportsExactlyTheEntryPoints()
{
    const QStringList expected = entryPoints();
    QVERIFY(expected.size() >= 3);
    QCOMPARE(symbols({QStringLiteral("-D"), QStringLiteral("--defined-only")}), expected);
}

void TestExportedSymbols::everyEntryPointIsDocumented_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : entryPoints())
        QTest::newRow(qPrintable(name)) << name;
}

void TestExportedSymbols::everyEntryPointIsDocumented()
{
    QFETCH(QString, name);
    QFile readme(sourceFile(QStringLiteral("README.md")));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    QVERIFY2(QString::fromUtf8(readme.readAll()).contains(QLatin1Char('`') + name), qPrintable(name));
}

// A namespace-scope object with a constructor would run at load in link order, before or after
// the start-up; resource registration is the only initialiser allowed, and the start-up
// registers those resources itself first.
void TestExportedSymbols::onlyResourcesInitialiseAtLoad()
{
    const QRegularExpression resource(QStringLiteral("^_GLOBAL__sub_I_qrc_"));
    QStringList others;
    int resources = 0;
    for (const QString &name : symbols({})) {
        if (resource.match(name).hasMatch())
            ++resources;
        else if (name.startsWith(QLatin1String("_GLOBAL__sub_I_")))
            others.append(name);
    }
    QCOMPARE(others, QStringList());
    QVERIFY2(resources > 0, "the module's data files register at load: nm must see them");
}

QTEST_GUILESS_MAIN(TestExportedSymbols)
#include "tst_exported_symbols.moc"
