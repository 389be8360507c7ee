// Keys inside dialogs opened from a form: the form's shortcuts (Esc through its popup menu)
// and its Enter rule act on the form's own controls only, so a file, print or message
// dialog opened over any base form gets Esc and Enter as in any Qt program.
#include "forms/TF_Consult_Form5.h"
#include "forms/TF_PesquisaGlobal.h"
#include "forms/TF_PesquisaGlobal2.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "forms/TF_Single_Form5.h"
#include "platform/ui/CreateForm.h"
#include "report_framework/TF_Print_Form5.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace {

enum class Child { File, Print, Message };

// Each base form with a line edit of its own, so the Enter rule has a control to act on.
std::unique_ptr<QWidget> makeForm(const QString &kind)
{
    std::unique_ptr<QWidget> form;
    if (kind == "single")
        form = std::make_unique<TF_Single_Form5>();
    else if (kind == "consultation")
        form = std::make_unique<TF_Consult_Form5>();
    else if (kind == "report")
        form.reset(ui::createForm<TF_Print_Form5>(nullptr));
    else if (kind == "lookup")
        form = std::make_unique<TF_PesquisaGlobal>();
    else if (kind == "lookup 2")
        form = std::make_unique<TF_PesquisaGlobal2>();
    else
        form = std::make_unique<TF_PesquisaGlobal5>();
    auto *edit = new QLineEdit(form.get());
    edit->setObjectName(QStringLiteral("formEdit"));
    edit->setGeometry(10, 60, 100, 21);
    return form;
}

// A child dialog of the form and how its result reads as "accepted".
struct Opened {
    std::unique_ptr<QDialog> dialog;
    std::function<bool(int result)> accepted;
};

Opened open(Child kind, QWidget *form, const QString &folder, QPrinter &printer)
{
    const auto byResult = [](int result) { return result == QDialog::Accepted; };
    switch (kind) {
    case Child::File: {
        auto dialog = std::make_unique<QFileDialog>(form);
        dialog->setOptions(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setDirectory(folder);
        dialog->selectFile(QStringLiteral("saída.pdf")); // the name typed in the file-name box
        return {std::move(dialog), byResult};
    }
    case Child::Print:
        printer.setOutputFileName(folder + QStringLiteral("/impresso.pdf"));
        return {std::make_unique<QPrintDialog>(&printer, form), byResult};
    case Child::Message: {
        auto box
            = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Confirmação"),
                                            QStringLiteral("Continuar?"), QMessageBox::Ok | QMessageBox::Cancel, form);
        QMessageBox *raw = box.get();
        return {std::move(box),
                [raw](int) { return raw->buttonRole(raw->clickedButton()) == QMessageBox::AcceptRole; }};
    }
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Child)

class TestChildKeys : public QObject {
    Q_OBJECT
private slots:
    void keysBelongToTheChildDialog_data();
    void keysBelongToTheChildDialog();
};

void TestChildKeys::keysBelongToTheChildDialog_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<Child>("child");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");
    const QStringList forms{"single", "consultation", "report", "lookup", "lookup 2", "lookup 5"};
    const QList<QPair<const char *, Child>> children{
        {"file", Child::File}, {"print", Child::Print}, {"message", Child::Message}};
    for (const QString &form : forms)
        for (const auto &[childName, child] : children) {
            QTest::addRow("%s, %s, Esc", qPrintable(form), childName) << form << child << int(Qt::Key_Escape) << false;
            QTest::addRow("%s, %s, Enter", qPrintable(form), childName) << form << child << int(Qt::Key_Return) << true;
        }
}

void TestChildKeys::keysBelongToTheChildDialog()
{
    QFETCH(QString, form);
    QFETCH(Child, child);
    QFETCH(int, key);
    QFETCH(bool, accepted);
    const std::unique_ptr<QWidget> window = makeForm(form);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->findChild<QLineEdit *>(QStringLiteral("formEdit"))->setFocus();

    QTemporaryDir folder;
    QPrinter printer;
    Opened opened = open(child, window.get(), folder.path(), printer);
    QDialog *dialog = opened.dialog.get();
    bool active = false;
    bool leftOpen = false;
    QTimer::singleShot(0, this, [&] {
        // As a window manager would: the dialog that opens is the active window.
        const bool exposed = QTest::qWaitForWindowExposed(dialog);
        QApplication::setActiveWindow(dialog);
        active = exposed && QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog;
        if (active)
            QTest::keyClick(dialog->windowHandle(), Qt::Key(key));
        QCoreApplication::processEvents();
        // A key the dialog never saw leaves it open; closing it ends the test.
        leftOpen = dialog->isVisible();
        if (leftOpen)
            dialog->done(QDialog::Rejected);
    });
    const int result = dialog->exec();
    QVERIFY2(active, "the child dialog had the keyboard");
    QVERIFY2(!leftOpen, "the key reached the child dialog");
    QCOMPARE(opened.accepted(result), accepted);
    QVERIFY2(window->isVisible(), "the form behind stays open");
}

QTEST_MAIN(TestChildKeys)
#include "tst_child_keys.moc"
