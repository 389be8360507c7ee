// "Enviar por e-mail…" with a stand-in composer: an xdg-email on PATH that records the
// arguments it was given. The summary's file, named after the report and its period, is read
// back by pdftotext or openpyxl; without a composer, or with one that fails, the user is told
// where the file is.
#include "platform/db/Database.h"
#include "platform/files/AttachmentFolder.h"
#include "platform/ui/MessageBoxes.h"
#include "report_framework/TF_Preview.h"
#include "reports/purchase_summary/SummaryMail.h"
#include "../report/Tools.h"
#include "tests/support/TestErp.h"
#include "tests/support/WorkbookReader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using testsupport::TestErp;
using ui::MessageBoxes;

namespace {

// The two dates are repeated in Subject, in the file names of composerGetsSubjectAndFile_data and
// in the PDF text check, so changing the period means changing all of them. File names use hyphens
// because a slash would split the path.
const SummaryParameters Period = SummaryParameters::of(0, QDate(2024, 1, 1), QDate(2024, 1, 31));
const QString Subject = QStringLiteral("Resumo de Compra de Animais — 01/01/2024 a 31/01/2024");

} // namespace

// The tests share process-wide state: PATH, COMPOSER_LOG, the message box interceptor and the
// attachment folder. Qt Test runs init and cleanup around each data row, so a row starts with no
// recorded arguments, no captured messages and the original PATH.
class TestMail : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void composerGetsSubjectAndFile_data();
    void composerGetsSubjectAndFile();
    void withoutComposerTheFileIsNamed_data();
    void withoutComposerTheFileIsNamed();
    void previewOffersBothFiles();

private:
    // A composer on PATH that records its arguments, one per NUL, and exits with `status`.
    void installComposer(int status);
    // Empty until the script has written its log, so a test can poll it while the composer starts.
    QStringList recorded() const;

    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<TestErp> m_erp;
    // Declared after m_erp so that it is destroyed first, before the owner of the handle it is
    // attached to.
    std::unique_ptr<db::Database> m_base;
    QList<MessageBoxes::Shown> m_shown;
};

void TestMail::initTestCase()
{
    m_path = qEnvironmentVariable("PATH");
    TestErp::Options options;
    options.demo = true;
    m_erp = std::make_unique<TestErp>(QStringLiteral("sqlite"), options);
    QVERIFY2(m_erp->isValid(), qPrintable(m_erp->errorText()));
    m_base = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_base->attach(m_erp->handle());
    // The script inherits this variable and writes to the same file that recorded() reads.
    qputenv("COMPOSER_LOG", QFile::encodeName(m_dir.filePath(QStringLiteral("args"))));
}

void TestMail::init()
{
    m_shown.clear();
    MessageBoxes::setInterceptor([this](const MessageBoxes::Shown &shown) {
        m_shown << shown;
        return QMessageBox::Ok;
    });
    // A log left by the previous row could satisfy the next comparison before its own composer had
    // run.
    QFile::remove(m_dir.filePath(QStringLiteral("args")));
}

void TestMail::cleanup()
{
    MessageBoxes::setInterceptor({});
    // Runs after a failed check too, so a row that stops early can't leave its PATH to the next
    // one.
    qputenv("PATH", m_path.toLocal8Bit());
    files::AttachmentFolder::clear();
}

void TestMail::installComposer(int status)
{
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile script(bin + QStringLiteral("/xdg-email"));
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The shell sees printf '%s\0' "$@", which repeats the format for each argument and keeps
    // spaces inside one whole. QString::arg replaces only %1, not %s.
    script.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$COMPOSER_LOG\"\nexit %1\n").arg(status).toUtf8());
    // Closing flushes the script, and Linux refuses to execute a file still open for writing.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("PATH", (bin + QLatin1Char(':') + m_path).toLocal8Bit());
}

QStringList TestMail::recorded() const
{
    QFile log(m_dir.filePath(QStringLiteral("args")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments = QString::fromUtf8(log.readAll()).split(QChar(0));
    // "--subject", NUL, "X", NUL splits into three parts, the last one empty. A log just created
    // and still empty splits into one empty part, leaving an empty list.
    arguments.removeLast(); // after the last NUL
    return arguments;
}

void TestMail::composerGetsSubjectAndFile_data()
{
    QTest::addColumn<SummaryMail::Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("PDF") << SummaryMail::Kind::Pdf << "Resumo de Compra de Animais 01-01-2024 a 31-01-2024.pdf";
    QTest::newRow("workbook") << SummaryMail::Kind::Workbook
                              << "Resumo de Compra de Animais 01-01-2024 a 31-01-2024.xlsx";
}

void TestMail::composerGetsSubjectAndFile()
{
    QFETCH(SummaryMail::Kind, kind);
    QFETCH(QString, name);
    installComposer(0);
    const QString file = SummaryMail::send(nullptr, Period, kind);
    QCOMPARE(QFileInfo(file).fileName(), name);
    QCOMPARE(QFileInfo(file).absolutePath(), files::AttachmentFolder::path());
    // Compares the whole list, so an extra, missing or reordered argument fails as well.
    QTRY_COMPARE_WITH_TIMEOUT(recorded(), (QStringList{"--subject", Subject, "--attach", file}), 10000);
    if (kind == SummaryMail::Kind::Pdf) {
        const QString text = tools::pdfText(file);
        QVERIFY2(text.contains(QStringLiteral("Total Geral")), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("01/01/2024")));
    } else {
        const QJsonObject book = testsupport::readWorkbook(file);
        QCOMPARE(book.value(QStringLiteral("sheets")).toArray().first().toString(), QStringLiteral("Resumo"));
    }
    // The composer's exit seen, nothing to tell the user.
    QTest::qWait(200);
    QVERIFY(m_shown.isEmpty());
}

void TestMail::withoutComposerTheFileIsNamed_data()
{
    QTest::addColumn<int>("status"); // -1: no xdg-email on PATH
    QTest::newRow("none on PATH") << -1;
    // The script records its arguments before exiting with 3, so only the exit status reveals this
    // failure.
    QTest::newRow("one that fails") << 3;
}

void TestMail::withoutComposerTheFileIsNamed()
{
    QFETCH(int, status);
    // This directory is never created and is the whole PATH, so an installed xdg-email can't be
    // found either.
    if (status < 0)
        qputenv("PATH", m_dir.filePath(QStringLiteral("empty")).toLocal8Bit());
    else
        installComposer(status);
    const QString file = SummaryMail::send(nullptr, Period, SummaryMail::Kind::Pdf);
    QTRY_COMPARE_WITH_TIMEOUT(m_shown.size(), 1, 10000);
    QCOMPARE(m_shown[0].icon, QMessageBox::Warning);
    QVERIFY2(m_shown[0].text.startsWith(QStringLiteral("Não foi possível abrir o programa de e-mail")),
             qPrintable(m_shown[0].text));
    // The newlines on both sides require the full path to stand alone on its line.
    QVERIFY(m_shown[0].text.contains(QLatin1Char('\n') + file + QLatin1Char('\n')));
    qputenv("PATH", m_path.toLocal8Bit()); // the reader's own PATH
    QVERIFY(tools::pdfText(file).contains(QStringLiteral("Total Geral")));
}

void TestMail::previewOffersBothFiles()
{
    TF_Preview preview;
    QList<SummaryMail::Kind> asked;
    QToolButton *button = SummaryMail::addButton(&preview, [&](SummaryMail::Kind kind) { asked << kind; });
    QCOMPARE(preview.findChild<QToolButton *>(QStringLiteral("B_Email")), button);
    QCOMPARE(button->text(), QStringLiteral("Enviar por e-mail…"));
    const QList<QAction *> actions = button->menu()->actions();
    QCOMPARE(actions.size(), 2);
    // Triggering in menu order fixes the expected sequence, PDF then workbook; the callback only
    // records the kind.
    for (QAction *action : actions)
        action->trigger();
    QCOMPARE(asked, (QList<SummaryMail::Kind>{SummaryMail::Kind::Pdf, SummaryMail::Kind::Workbook}));
}

QTEST_MAIN(TestMail)
#include "tst_mail.moc"
