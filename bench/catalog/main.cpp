// Measures, in a fresh process each time:
//   direct  - RegisterWebServiceCatalogue (and the field map) called in-process, repeated;
//   module  - dlopen of the module until it returns (the catalogue registers during its load).
// Prints one line per figure; times in milliseconds, memory in kilobytes.

#include "forms/DeDadosParaJSON.h"
#include "webservices/WebServiceCatalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <compras_animais/compras_animais.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <malloc.h>
#include <vector>

namespace {

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

long heapKb()
{
    return long(mallinfo2().uordblks / 1024);
}

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int direct(int rounds)
{
    std::vector<double> catalogue, fieldMap;
    long firstHeap = 0, firstRss = 0, cold = 0;
    double coldCpu = 0;
    for (int i = 0; i < rounds; ++i) {
        const long heap0 = heapKb(), rss0 = rssKb();
        const double cpu0 = cpuMs();
        QElapsedTimer t;
        t.start();
        RegisterWebServiceCatalogue();
        const qint64 afterCatalogue = t.nsecsElapsed();
        const double cpu1 = cpuMs();
        InicializarDeDadosParaJSON();
        const qint64 afterMap = t.nsecsElapsed();
        if (i == 0) {
            firstHeap = heapKb() - heap0;
            firstRss = rssKb() - rss0;
            cold = long(afterCatalogue / 1000);
            coldCpu = cpu1 - cpu0;
        } else {
            catalogue.push_back(afterCatalogue / 1e6);
            fieldMap.push_back((afterMap - afterCatalogue) / 1e6);
        }
        FinalizarDeDadosParaJSON();
        ReleaseWebServiceCatalogue();
    }
    std::printf("direct.catalogue.first_ms\t%.3f\t(cpu %.3f)\n", cold / 1e3, coldCpu);
    std::printf("direct.catalogue.median_ms\t%.3f\t(%d rounds)\n", median(catalogue), rounds - 1);
    std::printf("direct.fieldmap.median_ms\t%.3f\n", median(fieldMap));
    std::printf("direct.heap_kb\t%ld\n", firstHeap);
    std::printf("direct.rss_kb\t%ld\n", firstRss);
    return 0;
}

int module(const char *path)
{
    // The module starts up on its first entry point; the listing export is the one that
    // needs nothing else, so the first call is load plus listing and a second call the
    // listing alone.
    const long heap0 = heapKb(), rss0 = rssKb();
    const double cpu0 = cpuMs();
    QElapsedTimer t;
    t.start();
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    const qint64 opened = t.nsecsElapsed();
    if (!handle) {
        std::printf("module.error\t%s\n", dlerror());
        return 1;
    }
    auto listing = reinterpret_cast<COMPRAS_LIBCATALOGLISTING_FN *>(dlsym(handle, "LibCatalogListing"));
    if (!listing || !listing()) {
        std::printf("module.error\tLibCatalogListing failed\n");
        return 1;
    }
    const qint64 first = t.nsecsElapsed();
    const double cpu1 = cpuMs();
    const long heap1 = heapKb(), rss1 = rssKb();
    t.restart();
    const std::size_t bytes = std::strlen(listing());
    const qint64 second = t.nsecsElapsed();
    std::printf("module.dlopen_ms\t%.3f\n", opened / 1e6);
    std::printf("module.dlopen_to_ready_ms\t%.3f\t(cpu %.3f, listing of %zu bytes excluded)\n", (first - second) / 1e6,
                cpu1 - cpu0 - second / 1e6, bytes);
    std::printf("module.heap_kb\t%ld\n", heap1 - heap0);
    std::printf("module.rss_kb\t%ld\n", rss1 - rss0);
    // The figures are out before the module's own release runs at exit.
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The module brings up its own application object when the host has none.
    if (argc >= 3 && std::strcmp(argv[1], "--module") == 0)
        return module(argv[2]);
    QCoreApplication app(argc, argv);
    const int rounds = argc >= 3 && std::strcmp(argv[1], "--direct") == 0 ? std::max(2, std::atoi(argv[2])) : 21;
    return direct(rounds);
}
