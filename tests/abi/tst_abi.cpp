// The module's C entry points seen from a host that dlopens it: no failure crosses the C ABI,
// and a batch export hands its page count back instead of printing into the host's output.
#include "platform/db/Handle.h"
#include "tests/report/Tools.h"
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <compras_animais/compras_animais.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <new>
#include <unistd.h>

// Allocation failure on demand: any operator new above the limit throws, as it would when
// memory runs out in the middle of an entry point's work.
namespace {
std::size_t g_allocationLimit = SIZE_MAX;
}

// Every plain form is replaced, so that no block crosses between these and a sanitizer's own.
void *operator new(std::size_t size)
{
    if (size > g_allocationLimit)
        throw std::bad_alloc();
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size)
{
    return operator new(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return size > g_allocationLimit ? nullptr : std::malloc(size ? size : 1);
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}

namespace {

struct AllocationLimit {
    explicit AllocationLimit(std::size_t limit) { g_allocationLimit = limit; }
    ~AllocationLimit() { g_allocationLimit = SIZE_MAX; }
};

// What the process writes to its standard output while it lives.
class CapturedStdout {
public:
    CapturedStdout() : m_file(QDir::temp().filePath(QStringLiteral("abi-stdout-XXXXXX")).toLocal8Bit())
    {
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        const int fd = mkstemp(m_file.data());
        dup2(fd, STDOUT_FILENO);
        close(fd);
    }
    QByteArray finish()
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        QFile file(QString::fromLocal8Bit(m_file));
        file.open(QIODevice::ReadOnly);
        const QByteArray written = file.readAll();
        file.remove();
        return written;
    }

private:
    QByteArray m_file;
    int m_saved = -1;
};

} // namespace

class TestAbi : public QObject {
    Q_OBJECT

    template <typename T>
    T *entry(const char *name)
    {
        return reinterpret_cast<T *>(dlsym(m_module, name));
    }

private slots:
    void initTestCase();
    void catalogListingFailureStaysInTheModule();
    void pdfExportReturnsItsPageCount();
    void cleanupTestCase();

private:
    void *m_module = nullptr;
};

void TestAbi::initTestCase()
{
    const QString path = QDir(qEnvironmentVariable("COMPRAS_BIN")).filePath("libcompras_animais.so");
    m_module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_module, dlerror());
}

void TestAbi::catalogListingFailureStaysInTheModule()
{
    const auto listing = entry<COMPRAS_LIBCATALOGLISTING_FN>("LibCatalogListing");
    const auto lastError = entry<COMPRAS_LIBLASTERROR_FN>("LibLastError");
    QVERIFY(listing && lastError);
    const char *failed = nullptr;
    try {
        AllocationLimit limit(16 * 1024);
        failed = listing();
    } catch (...) {
        QFAIL("an exception crossed the C ABI out of LibCatalogListing");
    }
    QCOMPARE(failed, nullptr);
    QVERIFY2(QByteArray(lastError()).contains("bad_alloc"), lastError());
    // Memory back: the same call works.
    const char *text = listing();
    QVERIFY(text);
    QVERIFY(qstrlen(text) > 500000);
    QCOMPARE(QByteArray(lastError()), QByteArray());
}

void TestAbi::pdfExportReturnsItsPageCount()
{
    testsupport::TestErp::Options options;
    options.demo = true;
    testsupport::TestErp erp(QStringLiteral("sqlite"), options);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    QCOMPARE(entry<COMPRAS_DBSYNC_FN>("DBSync")(0, erp.handle(), 0), 0);
    QTemporaryDir out;
    const QByteArray pdf = QFile::encodeName(out.filePath("resumo.pdf"));
    int pages = -1;
    CapturedStdout captured;
    const int status
        = entry<COMPRAS_LIBEXPORTARPDF_FN>("LibExportarPdf")(pdf.constData(), "01/01/2024", "31/01/2024", &pages);
    const QByteArray printed = captured.finish();
    QCOMPARE(status, 0);
    QVERIFY2(printed.isEmpty(), printed.constData()); // the host's output is the host's
    QVERIFY(pages > 1);
    QCOMPARE(tools::pdfPages(QString::fromLocal8Bit(pdf)), pages);
    // The count is optional.
    QCOMPARE(entry<COMPRAS_LIBEXPORTARPDF_FN>("LibExportarPdf")(pdf.constData(), "01/01/2024", "31/01/2024", nullptr),
             0);
}

void TestAbi::cleanupTestCase()
{
    QCOMPARE(entry<COMPRAS_LIBEXIT_FN>("LibExit")(0, 0, 0), 0);
    QCOMPARE(dlclose(m_module), 0);
}

QTEST_MAIN(TestAbi)
#include "tst_abi.moc"
