// A Qt host as a person runs it: the module is loaded before the host makes its application,
// an accounting failure lists the pending inconsistencies, the user presses Esc, then LibExit,
// the unload, and the application's end. Nothing of the module may outlive the unload: the
// host's application would destroy it when it ends and run code that is gone (SIGSEGV at the
// very end). The test passes only if nothing of the module is left after LibExit and this
// program ends with status 0.
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <compras_animais/compras_animais.h>
#include <cstdint>
#include <memory>
#include <vector>
#include <cstdio>
#include <dlfcn.h>

using testsupport::TestErp;

namespace {

void *g_library = nullptr; // loaded by main, before the application exists

template <typename F>
F *entry(const char *name)
{
    return reinterpret_cast<F *>(dlsym(g_library, name));
}

// Presses Esc on the accounting window once it shows; remembers that it did.
struct EscOnTheList {
    bool pressed = false;
    QPointer<QWidget> window;
    QTimer timer;
    EscOnTheList()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != QLatin1String("F_ProcessarContabilizacaoInconsistencia"))
                return;
            pressed = true;
            window = modal;
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        timer.start();
    }
};

} // namespace

class TestCleanExit : public QObject {
    Q_OBJECT
private slots:
    void accountingListClosedWithEscThenLibExit();

private:
    // The databases stay open until the module is released, as the host's handle does.
    std::vector<std::unique_ptr<TestErp>> m_erps;
};

// One function, as the host runs it: no event loop of the test's own runs between the
// failure and LibExit, which is when the accounting window's scheduled release never came.
void TestCleanExit::accountingListClosedWithEscThenLibExit()
{
    QPointer<QWidget> list;
    for (const QString &backend : TestErp::backends()) {
        m_erps.push_back(std::make_unique<TestErp>(backend));
        TestErp &erp = *m_erps.back();
        QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
        erp.exec(QStringLiteral("INSERT INTO norva_fis.inconsistencia_pendente "
                                "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                                "VALUES (1, '2024-01-05', 71, 'NF-e', '000123', 'Conta sem contrapartida.')"));
        QCOMPARE(entry<COMPRAS_DBSYNC_FN>("DBSync")(0, erp.handle(), 0), 0);
        EscOnTheList esc;
        QCOMPARE(entry<COMPRAS_LIBFALHA_FN>("LibFalha")("ORA-20001: CTB_ONLINE falha no lote 7"), 0);
        QVERIFY2(esc.pressed, qPrintable(backend));
        list = esc.window;
        QCOMPARE(erp.scalar(QStringLiteral("SELECT count(*) FROM norva_fis.inconsistencia_contabilizacao")).toInt(), 0);
    }
    QCOMPARE(entry<COMPRAS_LIBEXIT_FN>("LibExit")(0, 0, 0), 0);
    // Nothing with the module's code is left for the host's application to destroy later.
    QVERIFY(list.isNull());
    for (QWidget *widget : QApplication::allWidgets())
        QVERIFY2(!widget->objectName().startsWith(QLatin1String("F_")), qPrintable(widget->objectName()));
    QCOMPARE(dlclose(g_library), 0);
    g_library = nullptr;
    m_erps.clear();
}

int main(int argc, char **argv)
{
    const QByteArray path = qgetenv("COMPRAS_BIN") + "/libcompras_animais.so";
    g_library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!g_library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    // The module's start-up made no application: the host's is the only one.
    if (QCoreApplication::instance()) {
        std::fputs("the module made an application at load\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    TestCleanExit test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_clean_exit.moc"
