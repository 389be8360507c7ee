// bench_soak URL preview|exportar|pesquisa CYCLES
// One host, one loaded module, the same window work CYCLES times; prints the resident
// memory after cycles 1, 10, 100, every thousand and the last.
#include "SoakDriver.h"

#include "host/ErpHost.h"
#include "host/ModuleLibrary.h"
#include "platform/db/Handle.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // A host that runs all day keeps its main window open; this one has none, so closing the
    // export dialog would be the last window closed and end the event loops of the process.
    QApplication::setQuitOnLastWindowClosed(false);
    QTextStream out(stdout), err(stderr);
    const QStringList args = application.arguments();
    SoakDriver::Work work{};
    const int cycles = args.value(3).toInt();
    if (args.size() != 4 || !SoakDriver::parseWork(args[2], work) || cycles < 1) {
        err << "uso: bench_soak URL preview|exportar|pesquisa CICLOS\n";
        return 2;
    }
    try {
        HostOptions options;
        options.databaseUrl = args[1];
        std::unique_ptr<db::Handle> handle(db::Handle::open(options.databaseUrl));
        ErpHost(options, err).prepareSession(*handle);
        ModuleLibrary module(ModuleLibrary::defaultPath());
        module.dbSync(handle.get());
        out << "before the first cycle: rss " << QString::number(SoakDriver::residentKb() / 1024.0, 'f', 1) << " MB"
            << Qt::endl;
        SoakDriver driver(module, work, cycles, out);
        driver.start();
        QApplication::exec();
        module.libExit();
        return driver.status();
    } catch (const std::exception &e) {
        err << "bench_soak: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
}
