// The captions of the module's message boxes follow the module's language, and the Linguist
// catalogues leave no text untranslated.
#include "platform/i18n/ModuleTranslator.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

using ui::MessageBoxes;

// Both tests are data-driven: QtTest calls the slot ending in _data first, then the test itself
// once for each row it added.
class TestMessageCaptions : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase();
    void captionFollowsTheLanguage_data();
    void captionFollowsTheLanguage();
    void catalogueIsComplete_data();
    void catalogueIsComplete();
};

void TestMessageCaptions::cleanupTestCase()
{
    // Each caption row sets the interceptor and the language and leaves them set, so they are put
    // back here, after the last test, to no interceptor and language 1.
    MessageBoxes::setInterceptor({});
    i18n::ModuleTranslator::setLanguage(1);
}

void TestMessageCaptions::captionFollowsTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    // The rows follow the order of languages and the columns that of kinds below; a new entry must
    // take the same place in both.
    const char *const captions[3][4] = {
        {"Aviso", "Informação", "Confirmação", "Erro"},
        {"Advertencia", "Información", "Confirmar", "Error"},
        {"Warning", "Information", "Confirm", "Error"},
    };
    const char *const languages[] = {"Portuguese", "Spanish", "English"};
    const char *const kinds[] = {"warning", "information", "confirmation", "error"};
    // Gives 12 rows. Languages count from 1 and kinds from 0, so "Spanish error" carries 2, 3 and
    // "Error".
    for (int language = 0; language < 3; ++language)
        for (int kind = 0; kind < 4; ++kind)
            QTest::addRow("%s %s", languages[language], kinds[kind])
                << language + 1 << kind << QString::fromUtf8(captions[language][kind]);
}

void TestMessageCaptions::captionFollowsTheLanguage()
{
    QFETCH(int, language);
    QFETCH(int, kind);
    QFETCH(QString, caption);
    // Starts empty, so the comparison at the end also fails when no box reached the interceptor.
    QString shown;
    // The lambda writes to a local by reference, so it serves this row only; the next row installs
    // its own.
    MessageBoxes::setInterceptor([&](const MessageBoxes::Shown &box) {
        shown = box.caption;
        return QMessageBox::Ok;
    });
    i18n::ModuleTranslator::setLanguage(language);
    const QString text = QStringLiteral("texto");
    // The numbers are positions in the kinds array of the data slot; default stands for 3, the
    // error box.
    switch (kind) {
    case 0:
        MessageBoxes::warning(nullptr, text);
        break;
    case 1:
        MessageBoxes::information(nullptr, text);
        break;
    case 2:
        MessageBoxes::confirmation(nullptr, text);
        break;
    default:
        MessageBoxes::error(nullptr, text);
        break;
    }
    QCOMPARE(shown, caption);
}

void TestMessageCaptions::catalogueIsComplete_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("Spanish") << QStringLiteral("compras_es.ts");
    QTest::newRow("English") << QStringLiteral("compras_en.ts");
}

// lupdate marks a new source text "unfinished" and one that left the code "vanished" or
// "obsolete"; a catalogue that ships either shows Portuguese in a translated window.
void TestMessageCaptions::catalogueIsComplete()
{
    QFETCH(QString, file);
    // The catalogue is read from the source tree, whose root COMPRAS_SOURCE names.
    QFile ts(
        QDir(qEnvironmentVariable("COMPRAS_SOURCE")).filePath(QStringLiteral("platform/i18n/translations/") + file));
    QVERIFY(ts.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ts.readAll());
    // An empty or unrelated file would hold none of the marks below and pass, so a known source
    // text must be there first.
    QVERIFY(text.contains(QLatin1String("<source>Erro</source>")));
    // The mark is searched with its attribute name and quotes, so the bare word in a translation
    // does not count. It is also the failure message, which tells which one was found.
    for (const char *mark : {"type=\"unfinished\"", "type=\"vanished\"", "type=\"obsolete\""})
        QVERIFY2(!text.contains(QLatin1String(mark)), mark);
}

QTEST_MAIN(TestMessageCaptions)
#include "tst_message_captions.moc"
