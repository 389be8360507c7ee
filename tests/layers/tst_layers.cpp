// The layers are enforced by the build: a room's sources are compiled with the include roots of
// the rooms it links and no others. Each case compiles a probe with the very command the build
// uses for one of the room's sources (from compile_commands.json): a header the room may use
// must compile, a header of another layer must fail to compile because it cannot be found.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString sourcePath(const QString &relative)
{
    return QDir(qEnvironmentVariable("COMPRAS_SOURCE")).filePath(relative);
}

struct Command {
    QString directory;
    QStringList arguments;
};

Command commandFor(const QString &source)
{
    QFile file(QDir(qEnvironmentVariable("COMPRAS_BIN")).filePath(QStringLiteral("../compile_commands.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString wanted = sourcePath(source);
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &entry : entries) {
        const QJsonObject o = entry.toObject();
        if (o.value(QLatin1String("file")).toString() == wanted)
            return {o.value(QLatin1String("directory")).toString(),
                    QProcess::splitCommand(o.value(QLatin1String("command")).toString())};
    }
    return {};
}

// The build's arguments for a source, checking `probe` instead, with no output or dependency
// file of their own.
QStringList probeArguments(const QStringList &arguments, const QString &probe)
{
    static const QStringList withValue{QStringLiteral("-o"), QStringLiteral("-c"), QStringLiteral("-MT"),
                                       QStringLiteral("-MF")};
    QStringList result;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (withValue.contains(arguments.at(i)))
            ++i;
        else if (arguments.at(i) != QLatin1String("-MD"))
            result.append(arguments.at(i));
    }
    return result << QStringLiteral("-fsyntax-only") << probe;
}

// Compiles `text` as a source of the room `like` belongs to; returns the compiler's exit code,
// or -1 with its output in `output` when it did not run.
int compileAs(const Command &like, const QString &text, QString &output)
{
    QTemporaryDir dir;
    const QString probe = dir.filePath(QStringLiteral("probe.cpp"));
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return -1;
    file.close();
    QProcess compiler;
    compiler.setWorkingDirectory(like.directory);
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    compiler.start(like.arguments.first(), probeArguments(like.arguments, probe));
    const bool finished = compiler.waitForFinished(120000);
    output = QString::fromLocal8Bit(compiler.readAll());
    if (!finished || compiler.exitStatus() != QProcess::NormalExit)
        return -1;
    return compiler.exitCode();
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void includeAcrossLayers_data();
    void includeAcrossLayers();
};

void TestLayers::includeAcrossLayers_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("allowed");
    const struct {
        const char *source;
        const char *header;
        bool allowed;
    } cases[] = {
        {"platform/db/Query.cpp", "platform/db/TipoCampo.h", true},
        {"platform/db/Query.cpp", "platform/files/OutputFile.h", true},
        {"platform/db/Query.cpp", "session/SessionUtilities.h", false},
        {"platform/db/Query.cpp", "platform/ui/GuardedHandler.h", false},
        {"platform/ui/GuardedHandler.cpp", "session/TDataModule_Library.h", false},
        {"platform/report/ReportLayout.cpp", "platform/ui/GuardedHandler.h", false},
        {"session/TDataModule_Library.cpp", "platform/db/Query.h", true},
        {"session/TDataModule_Library.cpp", "forms/TF_Consult_Form5.h", false},
        {"forms/TF_Consult_Form5.cpp", "platform/report/Report.h", true},
        {"forms/TF_Consult_Form5.cpp", "session/SessionUtilities.h", false},
        {"forms/TF_Consult_Form5.cpp", "forms/TF_ProcessarContabilizacaoInconsistencia.h", false},
        {"forms/TF_ProcessarContabilizacaoInconsistencia.cpp", "session/SessionUtilities.h", true},
        {"errors/TF_Erro.cpp", "report_framework/TF_Print_Form5.h", false},
        {"report_framework/TF_Print_Form5.cpp", "forms/TF_Single_Form5.h", true},
        {"report_framework/TF_Print_Form5.cpp", "session/SessionUtilities.h", false},
        {"reports/purchase_summary/PurchaseSummaryQueries.cpp", "report_framework/TF_Print_Form5.h", true},
        {"reports/purchase_summary/PurchaseSummaryQueries.cpp", "module/ModuleGlobals.h", false},
        {"webservices/WebServiceCatalogue.cpp", "platform/soap/SoapRegistries.h", true},
        {"webservices/WebServiceCatalogue.cpp", "platform/db/Query.h", false},
        {"host/ErpHost.cpp", "module/ModuleGlobals.h", false},
    };
    for (const auto &c : cases)
        QTest::addRow("%s %s %s", c.source, c.allowed ? "includes" : "cannot include", c.header)
            << QString::fromLatin1(c.source) << QString::fromLatin1(c.header) << c.allowed;
}

void TestLayers::includeAcrossLayers()
{
    QFETCH(QString, source);
    QFETCH(QString, header);
    QFETCH(bool, allowed);
    QVERIFY2(QFile::exists(sourcePath(header)), qPrintable(header));
    const Command command = commandFor(source);
    QVERIFY2(!command.arguments.isEmpty(), qPrintable(source + QStringLiteral(" is not in compile_commands.json")));

    QString output;
    const int included = compileAs(command, QStringLiteral("#include \"%1\"\n").arg(header), output);
    QVERIFY2(included >= 0, qPrintable(output));
    if (allowed) {
        QVERIFY2(included == 0, qPrintable(output));
        return;
    }
    QVERIFY2(included != 0, qPrintable(header + QStringLiteral(" compiled from ") + source));
    // It failed because the header is out of sight, not for another reason.
    const QString unseen = QStringLiteral("#if __has_include(\"%1\")\n#error seen\n#endif\n").arg(header);
    QCOMPARE(compileAs(command, unseen, output), 0);
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
