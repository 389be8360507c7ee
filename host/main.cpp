#include "ErpHost.h"
#include "HeapTuning.h"
#include "HostOptions.h"
#include "platform/files/NativeName.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>
#include <csignal>
#include <cstdio>
#include <stdexcept>

namespace {

QtMessageHandler g_previousHandler = nullptr;

// Qt's SQL layer warns on standard error about a connection that is already gone: the
// PostgreSQL driver when it cannot free a statement ("Unable to free statement: server closed
// the connection..."), QSqlQuery when a statement finds the connection closed ("database not
// open"). The failure itself reaches the user once, worded, so its echoes do not.
void withoutDriverEchoes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg
        && (message.startsWith(QLatin1String("Unable to free statement"))
            || (message.startsWith(QLatin1String("QSqlQuery::"))
                && message.endsWith(QLatin1String("database not open")))))
        return;
    g_previousHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    g_previousHandler = qInstallMessageHandler(withoutDriverEchoes);
    // Qt's PDF writer takes and frees a large buffer per page: keep it on the heap.
    HeapTuning::keepLargeBlocks();
    // The report's statement opens many temporary tables, each with a cache of its own.
    HeapTuning::boundSqliteMemory();
    // Past a file-size limit (ulimit -f) the kernel would end the process in the middle of a
    // write, leaving the temporary file and no word; ignored, the write fails with EFBIG and
    // the export reports it like any other failed write.
    std::signal(SIGXFSZ, SIG_IGN);
    // Batch work and machines without a display still get a (screenless) application.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Qt's standard texts in the user's language, as in any Qt program; a module may put its
    // own language over them while it is loaded.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QTextStream err(stderr);
    // File names are bytes: decoded so that a name that is not UTF-8 reaches the file
    // system unchanged (QApplication left only the arguments that are not its own in argv).
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << files::decodeName(QByteArray(argv[i]));
    HostOptions options;
    try {
        options = HostOptions::parse(arguments);
    } catch (const std::invalid_argument &e) {
        err << "erp-host: " << QString::fromUtf8(e.what()) << "\n" << HostOptions::usage();
        return 2;
    }
    if (options.help) {
        QTextStream(stdout) << HostOptions::usage();
        return 0;
    }
    return ErpHost(options, err).run();
}
