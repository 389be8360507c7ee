// A host without a GUI (its application object a QCoreApplication) loads the module: the
// load must not end the process, DBSync and the batch exports work, and the window entry
// point fails with a clear message instead of aborting.
#include "tests/support/TestErp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <compras_animais/compras_animais.h>
#include <cstdint>
#include <dlfcn.h>

using testsupport::TestErp;

namespace {

template <typename F>
F *entry(void *library, const char *name)
{
    return reinterpret_cast<F *>(dlsym(library, name));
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
    auto lastError = entry<COMPRAS_LIBLASTERROR_FN>(library, "LibLastError");

    TestErp::Options options;
    options.demo = true;
    TestErp erp(QStringLiteral("sqlite"), options);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    QCOMPARE(entry<COMPRAS_DBSYNC_FN>(library, "DBSync")(0, erp.handle(), 0), 0);

    QTemporaryDir out;
    const QByteArray xlsx = out.filePath("resumo.xlsx").toUtf8();
    QCOMPARE(
        entry<COMPRAS_LIBEXPORTARXLSX_FN>(library, "LibExportarXlsx")(xlsx.constData(), "01/01/2024", "31/01/2024"), 0);
    QVERIFY(QFileInfo(QString::fromUtf8(xlsx)).size() > 0);

    // The PDF needs the GUI layer's fonts: refused with a reason, not a crash.
    const QByteArray pdf = out.filePath("resumo.pdf").toUtf8();
    QCOMPARE(entry<COMPRAS_LIBEXPORTARPDF_FN>(library, "LibExportarPdf")(pdf.constData(), "01/01/2024", "31/01/2024",
                                                                         nullptr),
             1);
    QVERIFY2(QString::fromUtf8(lastError()).contains("QGuiApplication"), lastError());

    QCOMPARE(entry<COMPRAS_EX_F_RRESUMO_COMPRAS_ANIMAIS_FN>(library, "Ex_F_RResumo_Compras_Animais")(0, 1, 0), 1);
    QVERIFY2(QString::fromUtf8(lastError()).contains("interface gráfica"), lastError());
    QCOMPARE(entry<COMPRAS_EX_F_RRESUMO_COMPRAS_ANIMAIS_FN>(library, "Ex_F_RResumo_Compras_Animais")(0, 0, 0), 1);

    QCOMPARE(entry<COMPRAS_LIBEXIT_FN>(library, "LibExit")(0, 0, 0), 0);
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
