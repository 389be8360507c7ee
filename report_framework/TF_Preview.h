#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;
class TNumEdit;

namespace report {
class Report;
class ReportViewer;
} // namespace report

// The preview window: the report's pages in the viewer, page navigation, the page box,
// the zoom list, printing, and a keyboard layout that scrolls the viewer from the page box.
// Each control is a member named as the handlers refer to it (B_Sair, SpeedButton3, ...).
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *owner = nullptr);
    ~TF_Preview() override;

    // Attaches the report to the viewer and shows the window modally.
    void Execute(report::Report &report);
    // Attaches without showing (Execute's first half; tests show the window themselves).
    void attach(report::Report &report);

    bool executed() const { return Executed; }

    QToolButton *B_Sair = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    QToolButton *SpeedButton4 = nullptr;
    QToolButton *SpeedButton5 = nullptr;
    QToolButton *SpeedButton6 = nullptr;
    TNumEdit *NumEdit1 = nullptr;
    QComboBox *KelvorComboBox1 = nullptr;
    report::ReportViewer *ppViewer1 = nullptr;
    QLabel *L_Status = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *Irparapgina1 = nullptr;
    QAction *Zoom1 = nullptr;
    QAction *Sair1 = nullptr;

    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    void NumEdit1KeyDown(int &key, Qt::KeyboardModifiers shift);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void KelvorComboBox1Change();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QWidget *buildToolBar();
    QWidget *buildPagingGroup(QWidget *parent);
    QWidget *buildZoomGroup(QWidget *parent);
    void buildPopupMenu();
    void fitPageBox();

    bool Executed = false;
};
