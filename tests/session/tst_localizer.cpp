// The translation file of our controls' built-in texts, read from the host's folder.
#include "platform/i18n/Localizer.h"
#include "session/TDataModule_Library.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The slots can run in the order declared without depending on one another, because each builds
// its own Localizer or data module.
class TestLocalizer : public QObject {
    Q_OBJECT
private slots:
    void selectedLanguageWins();
    void missingFileChangesNothing();
    void dataModuleLoadsTheHostsFileWithTheSecondLanguage();
};

namespace {

// One key stands in three sections, so the returned text shows which language was used. A
// section's position is its index: English 0, Portuguese 1, Spanish 2. The angle brackets belong
// to the value and must come back unchanged.
const QByteArray kIni = "; our controls' texts\n"
                        "[English]\nsdxGridNoDataInfoText=<No data to display>\n"
                        "[Portuguese]\nsdxGridNoDataInfoText=<Sem dados para exibir>\n"
                        "[Spanish]\nsdxGridNoDataInfoText=<Sin datos>\n";

// A short write counts as failure. The QFile closes on return, so its content is flushed before
// the caller loads it.
bool write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

void TestLocalizer::selectedLanguageWins()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("traducaodevexpress.ini");
    QVERIFY(write(path, kIni));
    i18n::Localizer localizer;
    QVERIFY(localizer.loadFromFile(path));
    QCOMPARE(localizer.languages(), (QStringList{"English", "Portuguese", "Spanish"}));
    QCOMPARE(localizer.text("sdxGridNoDataInfoText", "fallback"), QString("fallback")); // inactive
    localizer.setActive(true);
    localizer.setLanguageIndex(1);
    QCOMPARE(localizer.text("sdxGridNoDataInfoText", "fallback"), QString("<Sem dados para exibir>"));
    QCOMPARE(localizer.text("unknownKey", "fallback"), QString("fallback"));
    // Three sections give indexes 0 to 2, so 7 selects none and the caller's fallback comes back.
    localizer.setLanguageIndex(7);
    QCOMPARE(localizer.text("sdxGridNoDataInfoText", "fallback"), QString("fallback"));
}

void TestLocalizer::missingFileChangesNothing()
{
    i18n::Localizer localizer;
    QVERIFY(!localizer.loadFromFile("/nonexistent/traducaodevexpress.ini"));
    QVERIFY(localizer.languages().isEmpty());
    QVERIFY(!localizer.isActive());
}

void TestLocalizer::dataModuleLoadsTheHostsFileWithTheSecondLanguage()
{
    // The file belongs next to the host's executable: here, this test program.
    const QString path = TDataModule_Library::localizerFilePath();
    QCOMPARE(QFileInfo(path).absolutePath(), QCoreApplication::applicationDirPath());
    {
        // This needs the path to be empty: without a file the module's localizer stays inactive.
        TDataModule_Library without;
        QVERIFY(!without.cxLocalizer.isActive());
    }
    QVERIFY(write(path, kIni));
    TDataModule_Library with;
    // Removed before the checks, since a failing check leaves the function at once and the
    // leftover file would make the next run's inactive check fail.
    QFile::remove(path);
    QVERIFY(with.cxLocalizer.isActive());
    QCOMPARE(with.cxLocalizer.languageIndex(), 1);
    QCOMPARE(with.cxLocalizer.text("sdxGridNoDataInfoText", "x"), QString("<Sem dados para exibir>"));
}

QTEST_GUILESS_MAIN(TestLocalizer)
#include "tst_localizer.moc"
