// A host without a GUI (its application object a QCoreApplication) loads the module: the
// load must not end the process, DBSync and the batch exports work, and the window entry
// point fails with a clear message instead of aborting.
#include "tests/support/TestErp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <dlfcn.h>

using testsupport::TestErp;

namespace {
using EntryPoint = int (*)(intptr_t, intptr_t, intptr_t);
using HandleEntryPoint = int (*)(intptr_t, void *, intptr_t);
using ExportEntryPoint = int (*)(const char *, const char *, const char *);
using TextEntryPoint = const char *(*)();

template <typename F>
F entry(void *library, const char *name)
{
    return reinterpret_cast<F>(dlsym(library, name));
}
} // namespace

class TestCoreHost : public QObject {
    Q_OBJECT
private slots:
    void loadsRunsBatchWorkAndRefusesTheWindow();
};

void TestCoreHost::loadsRunsBatchWorkAndRefusesTheWindow()
{
    QVERIFY(!qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
    const QString hostLocale = QLocale().name();
    const QByteArray path = qgetenv("COMPRAS_BIN") + "/libcompras_animais.so";
    void *library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library, dlerror());
    QCOMPARE(QLocale().name(), hostLocale);
    auto lastError = entry<TextEntryPoint>(library, "LibLastError");

    TestErp::Options options;
    options.demo = true;
    TestErp erp(QStringLiteral("sqlite"), options);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    QCOMPARE(entry<HandleEntryPoint>(library, "DBSync")(0, erp.handle(), 0), 0);

    QTemporaryDir out;
    const QByteArray xlsx = out.filePath("resumo.xlsx").toUtf8();
    QCOMPARE(entry<ExportEntryPoint>(library, "LibExportarXlsx")(xlsx.constData(), "01/01/2024", "31/01/2024"), 0);
    QVERIFY(QFileInfo(QString::fromUtf8(xlsx)).size() > 0);

    // The PDF needs the GUI layer's fonts: refused with a reason, not a crash.
    const QByteArray pdf = out.filePath("resumo.pdf").toUtf8();
    QCOMPARE(entry<ExportEntryPoint>(library, "LibExportarPdf")(pdf.constData(), "01/01/2024", "31/01/2024"), 1);
    QVERIFY2(QString::fromUtf8(lastError()).contains("QGuiApplication"), lastError());

    QCOMPARE(entry<EntryPoint>(library, "Ex_F_RResumo_Compras_Animais")(0, 1, 0), 1);
    QVERIFY2(QString::fromUtf8(lastError()).contains("interface gráfica"), lastError());
    QCOMPARE(entry<EntryPoint>(library, "Ex_F_RResumo_Compras_Animais")(0, 0, 0), 1);

    QCOMPARE(entry<EntryPoint>(library, "LibExit")(0, 0, 0), 0);
    QCOMPARE(dlclose(library), 0);
    QCOMPARE(QLocale().name(), hostLocale);
}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    TestCoreHost test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_core_host.moc"
