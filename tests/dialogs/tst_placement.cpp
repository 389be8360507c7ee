// Where messages open: over the module window the user works in, or on the screen when no
// window is up; the error presenter always on the screen, whatever its (hidden) owner.
#include "errors/TF_Erro.h"
#include "forms/TF_Consult_Form5.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

enum class Anchor { Parent, ActiveWindow, Screen };

QPoint screenCentre()
{
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

bool near(const QPoint &a, const QPoint &b)
{
    return (a - b).manhattanLength() <= 2;
}

} // namespace

Q_DECLARE_METATYPE(Anchor)

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void messageCentredWhereTheUserLooks_data();
    void messageCentredWhereTheUserLooks();
    void presenterCentredOnTheScreen();
};

void TestPlacement::messageCentredWhereTheUserLooks_data()
{
    QTest::addColumn<bool>("parentShown");
    QTest::addColumn<bool>("otherWindowShown");
    QTest::addColumn<Anchor>("anchor");
    QTest::newRow("over the form that asks") << true << false << Anchor::Parent;
    QTest::newRow("hidden owner: over the window in use") << false << true << Anchor::ActiveWindow;
    QTest::newRow("hidden owner, no window: on the screen") << false << false << Anchor::Screen;
}

// The parent is the form the message names; the other window is the one the user works in,
// as the export dialog is when its hidden report form reports an export.
void TestPlacement::messageCentredWhereTheUserLooks()
{
    QFETCH(bool, parentShown);
    QFETCH(bool, otherWindowShown);
    QFETCH(Anchor, anchor);
    TF_Consult_Form5 parent;
    TF_Consult_Form5 other;
    // Off the screen's centre, so that a message centred on the screen is told apart.
    for (TF_Consult_Form5 *form : {&parent, &other})
        form->move(20, 40);
    if (parentShown)
        parent.show();
    if (otherWindowShown)
        other.show();
    QWidget *shown = parentShown ? &parent : otherWindowShown ? &other : nullptr;
    if (shown) {
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
    }

    QRect box;
    QTimer::singleShot(0, this, [&box] {
        auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!message)
            return;
        QVERIFY(QTest::qWaitForWindowExposed(message));
        box = message->frameGeometry();
        message->done(QMessageBox::Ok);
    });
    ui::MessageBoxes::information(&parent, QStringLiteral("Relatório exportado com sucesso"));
    QVERIFY(box.isValid());
    const QPoint expected = anchor == Anchor::Parent         ? parent.frameGeometry().center()
                            : anchor == Anchor::ActiveWindow ? other.frameGeometry().center()
                                                             : screenCentre();
    QVERIFY2(near(box.center(), expected), qPrintable(QStringLiteral("centre %1,%2, expected %3,%4")
                                                          .arg(box.center().x())
                                                          .arg(box.center().y())
                                                          .arg(expected.x())
                                                          .arg(expected.y())));
}

void TestPlacement::presenterCentredOnTheScreen()
{
    QWidget owner; // the module's owner object: never shown
    owner.move(0, 0);
    TF_Erro presenter(&owner);
    presenter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&presenter));
    QVERIFY2(near(presenter.frameGeometry().center(), screenCentre()),
             qPrintable(QStringLiteral("centre %1,%2")
                            .arg(presenter.frameGeometry().center().x())
                            .arg(presenter.frameGeometry().center().y())));
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
