// Qt's standard dialogs inside the module's windows speak the module's language, over
// whatever catalogue the host installed for its own locale, and the host's texts come back
// when the module lets go.
#include "platform/i18n/QtCatalogue.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

struct Texts {
    QString yes;
    QString no;
    bool copiesLabel = false;
};

// Builds both dialogs afresh on each call and never shows them: Qt fills in button and label texts
// through the translators installed when a dialog is constructed, so one built before a language
// change could still carry the old texts.
Texts shownTexts(const QString &copies)
{
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    QPrinter printer;
    QPrintDialog dialog(&printer);
    bool found = false;
    // The match is exact, colon included, so a label left in another language does not count.
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        found = found || label->text() == copies;
    return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(), found};
}

} // namespace

class TestStandardTexts : public QObject {
    Q_OBJECT
private slots:
    void standardDialogsFollowTheModule_data();
    void standardDialogsFollowTheModule();
};

// The yes, no and copies columns hold while the module's language is followed, hostYes after its
// release. In the Spanish row the button reads "&Sí" first and "&Sim" once only the host's
// catalogue is left.
void TestStandardTexts::standardDialogsFollowTheModule_data()
{
    QTest::addColumn<QString>("hostCatalogue");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("copies");
    QTest::addColumn<QString>("hostYes");
    // An empty catalogue name means that no host translator is installed, so after the release the
    // button falls back to Qt's built-in source text, "&Yes".
    QTest::newRow("Portuguese in an English host") << "" << 1 << "&Sim"
                                                   << "&Não"
                                                   << "Cópias:"
                                                   << "&Yes";
    QTest::newRow("Spanish in a Portuguese host") << "qtbase_pt_BR" << 2 << "&Sí"
                                                  << "&No"
                                                  << "Copias:"
                                                  << "&Sim";
    // English has to replace the host's Portuguese too: if it merely meant having no module
    // catalogue, "&Sim" would show through.
    QTest::newRow("English in a Portuguese host") << "qtbase_pt_BR" << 3 << "&Yes"
                                                  << "&No"
                                                  << "Copies:"
                                                  << "&Sim";
}

void TestStandardTexts::standardDialogsFollowTheModule()
{
    QFETCH(QString, hostCatalogue);
    QFETCH(int, language);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QFETCH(QString, copies);
    QFETCH(QString, hostYes);
    QTranslator host;
    // The host's translator goes in first because Qt asks the most recently installed one first;
    // the module's texts must win over a catalogue already in place.
    if (!hostCatalogue.isEmpty()) {
        QVERIFY(host.load(hostCatalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QVERIFY(QCoreApplication::installTranslator(&host));
    }

    i18n::QtCatalogue::follow(language);
    QCOMPARE(i18n::QtCatalogue::language(), language);
    const Texts shown = shownTexts(copies);
    QCOMPARE(shown.yes, yes);
    QCOMPARE(shown.no, no);
    QVERIFY2(shown.copiesLabel, qPrintable(copies));

    // The release comes while the host's translator is still installed, so the next comparison
    // shows whether the host's own text returns.
    i18n::QtCatalogue::release();
    QCOMPARE(shownTexts(copies).yes, hostYes);
    QCoreApplication::removeTranslator(&host);
}

QTEST_MAIN(TestStandardTexts)
#include "tst_standard_texts.moc"
