// Ex_F_RResumo_Compras_Animais as a host with a GUI calls it: the modal flag's low byte,
// the clock check against the server on both backends, modeless windows released at
// LibExit, and the host's default locale left alone by load and unload.
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <compras_animais/compras_animais.h>
#include <cstdint>
#include <functional>
#include <dlfcn.h>

using testsupport::TestErp;

namespace {

// The module loaded by path, its entry points found by name.
struct Module {
    void *library = nullptr;
    COMPRAS_DBSYNC_FN *DBSync = nullptr;
    COMPRAS_EX_F_RRESUMO_COMPRAS_ANIMAIS_FN *Ex_F_RResumo_Compras_Animais = nullptr;
    COMPRAS_LIBEXIT_FN *LibExit = nullptr;
    COMPRAS_LIBLASTERROR_FN *LibLastError = nullptr;

    bool load()
    {
        const QByteArray path = qgetenv("COMPRAS_BIN") + "/libcompras_animais.so";
        library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return false;
        DBSync = reinterpret_cast<COMPRAS_DBSYNC_FN *>(dlsym(library, "DBSync"));
        Ex_F_RResumo_Compras_Animais = reinterpret_cast<COMPRAS_EX_F_RRESUMO_COMPRAS_ANIMAIS_FN *>(
            dlsym(library, "Ex_F_RResumo_Compras_Animais"));
        LibExit = reinterpret_cast<COMPRAS_LIBEXIT_FN *>(dlsym(library, "LibExit"));
        LibLastError = reinterpret_cast<COMPRAS_LIBLASTERROR_FN *>(dlsym(library, "LibLastError"));
        return DBSync && Ex_F_RResumo_Compras_Animais && LibExit && LibLastError;
    }
    void unload()
    {
        if (library)
            dlclose(library);
        library = nullptr;
    }
};

QList<QWidget *> reportWindows()
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("F_RResumo_Compras_Animais"))
            found << w;
    return found;
}

// What happened on screen during one modal call.
struct Seen {
    bool window = false;
    QString warning;
    QPointer<QWidget> shown;
};

// Closes whatever the modal call shows first: the report window through "&Sair", or the
// clock warning through its OK button.
void answerModal(Seen &seen)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll->stop();
        poll->deleteLater();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen.warning = box->text();
            box->button(QMessageBox::Ok)->click();
        } else if (modal->objectName() == QLatin1String("F_RResumo_Compras_Animais")) {
            seen.window = true;
            seen.shown = modal;
            modal->findChild<QToolButton *>(QStringLiteral("B_Sair"))->click();
        }
    });
    poll->start(10);
}

constexpr qint64 Minute = 60;

} // namespace

class TestEntryPoint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void modalFlagReadsTheLowByteOnly_data();
    void modalFlagReadsTheLowByteOnly();
    void serverClockAgainstTheWorkstation_data();
    void serverClockAgainstTheWorkstation();
    void modelessSkipsTheClock_data();
    void modelessSkipsTheClock();
    void libExitDestroysTheModelessWindows(); // releases the module
    void hostLocaleUntouchedByUnload();       // last: it unloads the module

private:
    void attach(const QString &backend, qint64 clockOffsetSeconds);
    QList<QWidget *> openedBy(const std::function<void()> &call);
    Module m_module;
    std::unique_ptr<TestErp> m_erp;
    QLocale m_hostLocale;
};

void TestEntryPoint::initTestCase()
{
    // A host with its own default locale, which the module must leave as it is.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_hostLocale = QLocale();
    QVERIFY2(m_module.load(), dlerror());
    QCOMPARE(QLocale().name(), m_hostLocale.name());
    QCOMPARE(QLocale().toString(1234.5, 'f', 1), QString("1,234.5"));
}

void TestEntryPoint::cleanupTestCase()
{
    m_erp.reset();
}

void TestEntryPoint::attach(const QString &backend, qint64 clockOffsetSeconds)
{
    // The module leaves the previous database only when DBSync moves it to the next one.
    std::unique_ptr<TestErp> previous = std::move(m_erp);
    m_erp = std::make_unique<TestErp>(backend);
    QVERIFY2(m_erp->isValid(), qPrintable(m_erp->errorText()));
    m_erp->exec(QStringLiteral("INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'UM');"
                               "INSERT INTO norva.empresas_permitidas (codigo_empresa) VALUES (1);"
                               "INSERT INTO norva.erp_setting (name, value) VALUES ('clock_offset_seconds', '%1')")
                    .arg(clockOffsetSeconds));
    QCOMPARE(m_module.DBSync(0, m_erp->handle(), 0), 0);
}

QList<QWidget *> TestEntryPoint::openedBy(const std::function<void()> &call)
{
    const QList<QWidget *> before = reportWindows();
    call();
    QList<QWidget *> opened;
    for (QWidget *w : reportWindows())
        if (!before.contains(w))
            opened << w;
    return opened;
}

void TestEntryPoint::modalFlagReadsTheLowByteOnly_data()
{
    QTest::addColumn<qint64>("flag");
    QTest::addColumn<bool>("modal");
    QTest::newRow("1") << qint64(1) << true;
    QTest::newRow("255") << qint64(255) << true;
    QTest::newRow("0x101") << qint64(0x101) << true;
    QTest::newRow("0x100") << qint64(0x100) << false;
    QTest::newRow("0") << qint64(0) << false;
}

void TestEntryPoint::modalFlagReadsTheLowByteOnly()
{
    QFETCH(qint64, flag);
    QFETCH(bool, modal);
    attach(QStringLiteral("sqlite"), 0);
    Seen seen;
    if (modal)
        answerModal(seen);
    const QList<QWidget *> opened
        = openedBy([&] { QCOMPARE(m_module.Ex_F_RResumo_Compras_Animais(0, intptr_t(flag), 0), 0); });
    if (modal) {
        // Shown modally, closed by the user, destroyed before the call returned.
        QVERIFY(seen.window);
        QVERIFY(seen.shown.isNull());
        QVERIFY(opened.isEmpty());
    } else {
        // Returned at once with the window open beside the host's.
        QVERIFY(!seen.window);
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first()->isVisible());
        QVERIFY(!opened.first()->isModal());
        opened.first()->close();
    }
}

void TestEntryPoint::serverClockAgainstTheWorkstation_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<bool>("opens");
    for (const QString &backend : TestErp::backends()) {
        QTest::newRow(qPrintable(backend + ": 2 h 59 min ahead")) << backend << (3 * 60 - 1) * Minute << true;
        QTest::newRow(qPrintable(backend + ": 2 h 59 min behind")) << backend << -(3 * 60 - 1) * Minute << true;
        QTest::newRow(qPrintable(backend + ": 3 h 01 min ahead")) << backend << (3 * 60 + 1) * Minute << false;
        QTest::newRow(qPrintable(backend + ": 3 h 01 min behind")) << backend << -(3 * 60 + 1) * Minute << false;
        QTest::newRow(qPrintable(backend + ": exactly 3 h ahead")) << backend << 3 * 60 * Minute << true;
        QTest::newRow(qPrintable(backend + ": exactly 3 h behind")) << backend << -3 * 60 * Minute << true;
        QTest::newRow(qPrintable(backend + ": 3 h 1 s ahead")) << backend << 3 * 60 * Minute + 1 << false;
        QTest::newRow(qPrintable(backend + ": 3 h 1 s behind")) << backend << -3 * 60 * Minute - 1 << false;
    }
}

void TestEntryPoint::serverClockAgainstTheWorkstation()
{
    QFETCH(QString, backend);
    QFETCH(qint64, offset);
    QFETCH(bool, opens);
    attach(backend, offset);
    // Both clocks are read in the second half of one second: late enough that a server clock
    // rounded to the second would be a second ahead, early enough that the second does not
    // tick between the two readings.
    const int intoSecond = QTime::currentTime().msec();
    if (intoSecond < 550 || intoSecond > 700)
        QTest::qSleep((1550 - intoSecond) % 1000);
    Seen seen;
    answerModal(seen);
    const QList<QWidget *> opened = openedBy([&] { QCOMPARE(m_module.Ex_F_RResumo_Compras_Animais(0, 1, 0), 0); });
    QCOMPARE(seen.window, opens);
    QCOMPARE(seen.warning, opens ? QString() : QString("Data/hora do servidor é muito diferente do computador local."));
    QVERIFY(opened.isEmpty());
}

void TestEntryPoint::modelessSkipsTheClock_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestEntryPoint::modelessSkipsTheClock()
{
    QFETCH(QString, backend);
    attach(backend, 24 * 60 * Minute); // a day off: no matter without the modal flag
    const QList<QWidget *> opened = openedBy([&] {
        QCOMPARE(m_module.Ex_F_RResumo_Compras_Animais(0, 0, 0), 0);
        QCOMPARE(m_module.Ex_F_RResumo_Compras_Animais(0, 0x100, 0), 0);
    });
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(opened.size(), 2);
    QVERIFY(opened.at(0)->isVisible() && opened.at(1)->isVisible());
    QPointer<QWidget> closed = opened.at(0);
    closed->close(); // closing hides it; the module still owns it
    QVERIFY(closed && !closed->isVisible());
}

void TestEntryPoint::libExitDestroysTheModelessWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : reportWindows())
        windows << w;
    QVERIFY(windows.size() >= 4); // two per backend above, one shown and one closed each
    QCOMPARE(m_module.LibExit(0, 0, 0), 0);
    for (const QPointer<QWidget> &w : windows)
        QVERIFY(w.isNull());
    QVERIFY(reportWindows().isEmpty());
}

void TestEntryPoint::hostLocaleUntouchedByUnload()
{
    QCOMPARE(QLocale().name(), m_hostLocale.name());
    m_module.unload();
    QCOMPARE(QLocale().name(), m_hostLocale.name());
    QCOMPARE(QLocale().toString(1234.5, 'f', 1), QString("1,234.5"));
}

QTEST_MAIN(TestEntryPoint)
#include "tst_entry_point.moc"
