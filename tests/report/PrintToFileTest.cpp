// Printing to a file: the name offered lies in the desktop's documents folder, or in the
// home folder when that folder is not there, a print that cannot write its file says why, and
// a print stopped half-way leaves the previous file as it was.
#include "NumbersLayout.h"
#include "Tools.h"

#include "platform/files/SystemError.h"
#include "platform/files/WriteProgress.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <stdexcept>

using namespace report;

// Prints small generated documents to PDF in temporary folders and checks the path offered, the
// exception raised and what is left on disk. Each slot ending in _data fills a table, and Qt Test
// runs the slot of the same name once for each of its rows. The two printing slots take the same
// path: rows go into a MemoryPipeline, Report::generate lays them out, and PrinterDevice::printTo
// writes to the file set on the QPrinter.
class PrintToFileTest : public QObject {
    Q_OBJECT
private slots:
    void offeredName_data();
    void offeredName();
    void failureSaysWhy();
    void stoppedPrintKeepsThePreviousFile_data();
    void stoppedPrintKeepsThePreviousFile();
};

void PrintToFileTest::offeredName_data()
{
    QTest::addColumn<QString>("userDirs"); // the account's user-dirs.dirs, or none
    QTest::addColumn<bool>("created");     // the documents folder exists
    QTest::addColumn<QString>("folder");   // where the name lies, from the home folder
    QTest::newRow("Documentos, there") << "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n" << true << "Documentos";
    // The expected folder is the home folder itself: a configured folder that is missing is not
    // created and does not fall back to Documents.
    QTest::newRow("Documentos, missing") << "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n" << false << "";
    QTest::newRow("no user dirs, Documents there") << "" << true << "Documents";
    QTest::newRow("fresh account") << "" << false << "";
}

void PrintToFileTest::offeredName()
{
    QFETCH(QString, userDirs);
    QFETCH(bool, created);
    QFETCH(QString, folder);
    QTemporaryDir home;
    // The environment belongs to the whole process, so both values are kept to be put back. Both
    // need redirecting, because a set XDG_CONFIG_HOME takes precedence over .config under HOME.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    QDir(home.path()).mkpath(".config");
    // An empty column means that no user-dirs.dirs exists at all, not an empty one. The block also
    // closes the file, so its buffered text is on disk before the name is asked for.
    if (!userDirs.isEmpty()) {
        QFile dirs(home.filePath(".config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(userDirs.toUtf8());
    }
    const QString documents = userDirs.isEmpty() ? "Documents" : "Documentos";
    if (created)
        QVERIFY(QDir(home.path()).mkdir(documents));
    const QString offered = PrinterDevice::defaultFileName("Resumo de Compra de Animais");
    // Restored before the comparison, because a failing QCOMPARE returns from the slot at once.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    const QString name = "Resumo de Compra de Animais.pdf";
    QCOMPARE(offered, home.filePath(folder.isEmpty() ? name : folder + "/" + name));
}

void PrintToFileTest::failureSaysWhy()
{
    MemoryPipeline main;
    main.setFields({"N"});
    main.addRow({1});
    Report r(tools::numbersLayout(10));
    r.setPipeline("main", &main);
    const Document &doc = r.generate();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The parent folder is never created, hence ENOENT below. Its accent and space also check that
    // the path survives the trip through what(), read back as UTF-8.
    const QString file = dir.filePath("não existe/resumo.pdf");
    printer.setOutputFileName(file);
    try {
        PrinterDevice::printTo(doc, printer);
        QFAIL("printed into a folder that does not exist");
    } catch (const std::runtime_error &e) {
        QCOMPARE(
            QString::fromStdString(e.what()),
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(file, files::SystemError::text(ENOENT)));
    }
    QVERIFY(!QFile::exists(file));
}

void PrintToFileTest::stoppedPrintKeepsThePreviousFile_data()
{
    QTest::addColumn<int>("stopAt"); // the sheet whose step stops the print; 0 for none
    QTest::newRow("first sheet") << 1;
    QTest::newRow("half-way") << 3;
    // All five pages are written by then, yet a stop here must still leave the earlier file in
    // place.
    QTest::newRow("last sheet") << 5;
    QTest::newRow("not stopped") << 0;
}

void PrintToFileTest::stoppedPrintKeepsThePreviousFile()
{
    QFETCH(int, stopAt);
    MemoryPipeline main;
    main.setFields({"N"});
    for (int i = 0; i < 5; ++i)
        main.addRow({i});
    Report r(tools::numbersLayout(200)); // one line a page
    r.setPipeline("main", &main);
    const Document &doc = r.generate();
    // The stopAt values 1, 3 and 5 rely on exactly five pages.
    QCOMPARE(doc.pageCount(), 5);
    QTemporaryDir dir;
    const QString file = dir.filePath("resumo.pdf");
    const QByteArray previous("an earlier print\n");
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(previous);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    QList<int> steps;
    const files::WriteProgress::Scope progress([&](files::WriteProgress::Unit unit, int done, int total) {
        // A failing QCOMPARE here leaves only the lambda, so the print itself goes on.
        QCOMPARE(unit, files::WriteProgress::Unit::PageWritten);
        QCOMPARE(total, doc.pageCount());
        // Recorded before the throw, so the stopping step counts too: stopAt 3 leaves 1, 2, 3.
        steps << done;
        if (done == stopAt)
            throw std::runtime_error("stopped");
    });
    bool stopped = false;
    try {
        PrinterDevice::printTo(doc, printer);
    } catch (const std::runtime_error &) {
        stopped = true;
    }
    QCOMPARE(stopped, stopAt > 0);
    QCOMPARE(steps.size(), stopAt > 0 ? stopAt : doc.pageCount());
    QCOMPARE(printer.outputFileName(), file);
    // Hidden files are listed too, so a leftover temporary file with a dotted name would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"resumo.pdf"});
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    if (stopped)
        QCOMPARE(f.readAll(), previous);
    else
        QCOMPARE(tools::pdfPages(file), doc.pageCount());
}

QTEST_MAIN(PrintToFileTest)
#include "PrintToFileTest.moc"
