#pragma once

#include "platform/report/ReportViewer.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QToolButton;
class PageThumbnails;
class PreviewSearch;
class TNumEdit;

namespace report {
class Report;
struct PageBand;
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

    // Opens what a printed line stands for (the owner knows its data). With a handler the
    // preview offers "Compras da linha" (Ctrl+D) and double-click on a line; Back is the
    // preview as it was, on the same page and scroll position.
    using LineHandler = std::function<void(const report::PageBand &band)>;
    void setLineHandler(LineHandler handler);
    // Opens the export dialog for the shown report; with a handler the popup menu offers
    // "Exportar…".
    using ExportHandler = std::function<void()>;
    void setExportHandler(ExportHandler handler);
    // A panel of the owner's beside the pages (a chart, a comparison), shown and hidden by a
    // checkable tool-bar button; the window owns both.
    QToolButton *addSidePanel(QWidget *panel, const QString &buttonName, const QString &caption, const QString &hint);
    // A text button of the owner's at the end of the tool bar (the owner connects it).
    QToolButton *addToolButton(const QString &buttonName, const QString &caption, const QString &hint);

    // The line picked by a click (page, band), if any.
    struct PickedLine {
        int page = 0;
        int bandIndex = -1;
    };
    std::optional<PickedLine> pickedLine() const { return m_picked; }
    // Picks the line at a point of the page (mm); false when no data line is there.
    bool pickLineAt(QPointF pagePoint);
    void openLineAt(QPointF pagePoint);
    // Opens the picked line through the line handler.
    void openPickedLine();
    // One Ctrl+wheel notch (steps > 0 zooms in) at a point of the viewer's viewport.
    void zoomStep(int steps, QPoint viewportPos);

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
    QAction *Localizar1 = nullptr;
    QAction *Proxima1 = nullptr;
    QAction *Anterior1 = nullptr;
    QAction *Detalhar1 = nullptr;
    QAction *Exportar1 = nullptr;
    PreviewSearch *PreviewSearch1 = nullptr;
    PageThumbnails *PageThumbnails1 = nullptr;
    QToolButton *B_Continuas = nullptr; // continuous pages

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
    void buildAdditionsMenu();
    void applyZoomChoice(int index);

    LineHandler m_lineHandler;
    ExportHandler m_exportHandler;
    std::optional<PickedLine> m_picked;
    QHBoxLayout *m_body = nullptr;
    QHBoxLayout *m_toolRow = nullptr;

    bool Executed = false;
};
