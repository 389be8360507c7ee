/*
 * Shows a report in a modal window with paging, zoom, search, thumbnails and printing around one
 * viewer. The page box is the centre of control: entering it starts the generation, leaving it or
 * pressing Enter goes to the typed page, and its event filter turns keys into scrolling. For that
 * reason focus is handed back to it after most other actions. Signals from the viewer flow the
 * other way and refresh the box, its width and the status line. Executed records whether the
 * present showing has had its generation, and is cleared when the window is shown or a generation
 * ends incomplete.
 */
#include "TF_Preview.h"

#include "OutputProgress.h"
#include "PageFlowWheel.h"
#include "PageThumbnails.h"
#include "PreviewSearch.h"
#include "TNumEdit.h"
#include "ZoomMemory.h"

#include "platform/i18n/ModuleLocale.h"
#include "platform/report/BandHitTest.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/HouseColours.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <iterator>
#include <stdexcept>

namespace {

// The zoom list: item text and what it does to the viewer.
struct ZoomChoice {
    // UTF-8 text that also serves as a key: the combo's choice and the remembered zoom are found
    // again by it, and zoomStep takes its final '%' as the mark of a wheel step.
    const char *text;
    report::ReportViewer::ZoomSetting setting;
    // Read for a Percentage setting; the two fitting modes go through setZoomSetting, which is not
    // given this number.
    int percent;
};
// The order matters: a position here is also the item's index in the combo box, and the first
// entry is the default when no remembered zoom is found.
constexpr ZoomChoice ZoomChoices[] = {
    {"Largura da Página", report::ReportViewer::ZoomSetting::PageWidth, 100},
    {"Página Inteira", report::ReportViewer::ZoomSetting::WholePage, 100},
    {"Tamanho Normal", report::ReportViewer::ZoomSetting::Percentage, 100},
    {"10%", report::ReportViewer::ZoomSetting::Percentage, 10},
    {"25%", report::ReportViewer::ZoomSetting::Percentage, 25},
    {"50%", report::ReportViewer::ZoomSetting::Percentage, 50},
    {"75%", report::ReportViewer::ZoomSetting::Percentage, 75},
    {"100%", report::ReportViewer::ZoomSetting::Percentage, 100},
    {"150%", report::ReportViewer::ZoomSetting::Percentage, 150},
};

using Glyph = ui::Glyphs::Kind;

// The button gets no place in a layout, so the caller must move it. It refuses focus, so that a
// click leaves the keyboard with the page box.
QToolButton *speedButton(QWidget *parent, const QString &name, const QString &hint, Glyph kind)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(25, 25);
    b->setIcon(ui::Glyphs::icon(kind));
    b->setIconSize(QSize(16, 16));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The label is centred within its own width, so the caller gives it the full width of the group;
// fitPageBox later recognises the caption by that width.
QLabel *groupCaption(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, ui::Navy);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

} // namespace

// The order of construction matters: the tool bar creates the page box and the row that later
// buttons join, the viewer must exist before the search, thumbnails and additions menu that use
// it, and the popup menu must exist before the additions are appended to it.
TF_Preview::TF_Preview(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setFont(ui::FormFont::msSansSerif(11));
    // The window opens maximized, so this is the size it takes when the user restores it.
    resize(979, 692);
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildToolBar());

    ppViewer1 = new report::ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    // The viewer takes no focus from the page box, whose event filter does the scrolling by
    // keyboard.
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(ppViewer1, 1);
    PreviewSearch1 = new PreviewSearch(ppViewer1, this);
    PreviewSearch1->hide();
    connect(PreviewSearch1, &PreviewSearch::closedByUser, this, [this] { NumEdit1->setFocus(Qt::OtherFocusReason); });
    body->addWidget(PreviewSearch1);
    // Kept so that addSidePanel can append further panels beside the viewer.
    m_body = body;
    column->addLayout(body, 1);

    auto *Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    L_Status->move(11, 0);
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    L_Status->setMinimumWidth(400);
    column->addWidget(Panel1);

    buildPopupMenu();
    buildAdditionsMenu();
    // The miniatures go left of the pages; the wheel reads on from page to page.
    PageThumbnails1 = new PageThumbnails(ppViewer1, this);
    addSidePanel(PageThumbnails1, QStringLiteral("B_Miniaturas"), PageThumbnails::tr("Miniaturas"),
                 PageThumbnails::tr("Miniaturas das páginas"));
    // addSidePanel has appended the panel at the right end, after the search panel; taking it out
    // and inserting it at 0 puts it before the viewer. The button's connection is to the panel
    // itself, so the move does not disturb it.
    m_body->removeWidget(PageThumbnails1);
    m_body->insertWidget(0, PageThumbnails1);
    new PageFlowWheel(ppViewer1);
    B_Continuas = addToolButton(QStringLiteral("B_Continuas"), tr("Páginas contínuas"),
                                tr("Páginas uma após a outra, lado a lado quando couberem"));
    B_Continuas->setCheckable(true);
    // Clicking the button does not take focus, but the box is focused again in case it was
    // elsewhere, such as in the zoom list.
    connect(B_Continuas, &QToolButton::toggled, this, [this](bool on) {
        ppViewer1->setContinuous(on);
        NumEdit1->setFocus(Qt::OtherFocusReason);
    });

    connect(ppViewer1, &report::ReportViewer::pageChanged, this, [this] { ppViewer1PageChange(); });
    connect(ppViewer1, &report::ReportViewer::statusChanged, this, [this] { ppViewer1StatusChange(); });
    // A generation stopped or failed half-way is started again on the next entry.
    ppViewer1->setFailureHandler(
        [](std::exception_ptr failure) { ui::GuardedHandler::run([&] { std::rethrow_exception(failure); }); });
    // Ends the state in which the box accepts numbers wider than itself. Example: 599 typed while
    // 3 pages exist stays in the box; if the report ends with 5 pages, 599 > 5 and the box changes
    // to the page on screen.
    connect(ppViewer1, &report::ReportViewer::generationFinished, this, [this](bool complete) {
        NumEdit1->SetLimitToWidth(true);
        // A page asked for past the end is the last one now, possibly the one already shown.
        if (complete && NumEdit1->Value() > ppViewer1->pageCount())
            NumEdit1->SetValue(ppViewer1->absolutePageNo());
        // Lets the next entry into the page box pass the check in NumEdit1Enter and generate
        // again.
        if (!complete)
            Executed = false;
    });
    // The filter sees the box's key events before the box does, which both the shortcuts and the
    // scrolling keys depend on.
    NumEdit1->installEventFilter(this);
    // The window is not shown yet; Qt remembers the focus widget, so the box is entered once the
    // window becomes active, and that entry starts the first generation.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// The lambdas connected with this window as context are cut as well, since Qt records the context
// object as the receiver.
TF_Preview::~TF_Preview()
{
    // Children die after this destructor has run; a focus change or a page change among them
    // must not call back into a window that is no longer there.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

// Creates the page box and zoom list through the two group builders, and leaves the row in
// m_toolRow for addToolButton.
QWidget *TF_Preview::buildToolBar()
{
    auto *ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(ToolBar1);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);

    // Each call appends to the row, so the order of the calls is the order on screen.
    auto bigButton = [&](const QString &name, const QString &caption, const QString &hint, Glyph kind) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFixedSize(65, 50);
        b->setIcon(ui::Glyphs::icon(kind));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFocusPolicy(Qt::NoFocus);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, ui::Navy);
        b->setPalette(pal);
        row->addWidget(b);
        return b;
    };
    B_Sair
        = bigButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), Glyph::Exit);
    B_Imprime = bigButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                          QStringLiteral("Imprimir o relatório"), Glyph::Print);
    row->addSpacing(8);
    auto *Panel4 = new QWidget(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *groups = new QHBoxLayout(Panel4);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(3);
    groups->addWidget(buildPagingGroup(Panel4));
    groups->addWidget(buildZoomGroup(Panel4));
    row->addWidget(Panel4);
    // This stretch must stay the last item of the row: addToolButton inserts at count() - 1, which
    // is the place just before it.
    row->addStretch(1);
    m_toolRow = row;

    ui::connectGuarded(B_Sair, &QToolButton::clicked, this, &TF_Preview::B_SairClick);
    ui::connectGuarded(B_Imprime, &QToolButton::clicked, this, &TF_Preview::B_ImprimeClick);
    return ToolBar1;
}

// The children are placed by fixed coordinates without a layout, which is what allows fitPageBox
// to shift them when the page box has to grow.
QWidget *TF_Preview::buildPagingGroup(QWidget *parent)
{
    auto *Panel2 = new QFrame(parent);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedSize(155, 49);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The width equals the panel's 155; fitPageBox tells the caption from the buttons by this, so
    // the two numbers must change together.
    groupCaption(Panel2, QStringLiteral("Paginação"))->setGeometry(0, 2, 155, 16);
    SpeedButton3 = speedButton(Panel2, QStringLiteral("SpeedButton3"), QStringLiteral("Primeira página"), Glyph::First);
    SpeedButton3->move(7, 20);
    SpeedButton4 = speedButton(Panel2, QStringLiteral("SpeedButton4"), QStringLiteral("Página anterior"), Glyph::Prior);
    SpeedButton4->move(34, 20);
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    // The box covers x 61 to 94. The buttons at 98 and 125 lie beyond it and move when it widens;
    // those at 7 and 34 stay.
    NumEdit1->setGeometry(61, 19, 34, 24);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->SetAlignment(Qt::AlignHCenter);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(true);
    NumEdit1->setNumberLocale(i18n::ModuleLocale::locale());
    QFont f = NumEdit1->font();
    f.setPixelSize(13);
    f.setBold(true);
    NumEdit1->setFont(f);
    NumEdit1->SetValue(1);
    // No report has more pages than an int counts.
    NumEdit1->setMaxLength(int(QString::number(INT_MAX).size()));
    SpeedButton5 = speedButton(Panel2, QStringLiteral("SpeedButton5"), QStringLiteral("Próxima página"), Glyph::Next);
    SpeedButton5->move(98, 20);
    SpeedButton6 = speedButton(Panel2, QStringLiteral("SpeedButton6"), QStringLiteral("Última página"), Glyph::Last);
    SpeedButton6->move(125, 20);

    ui::connectGuarded(SpeedButton3, &QToolButton::clicked, this, &TF_Preview::SpeedButton3Click);
    ui::connectGuarded(SpeedButton4, &QToolButton::clicked, this, &TF_Preview::SpeedButton4Click);
    ui::connectGuarded(SpeedButton5, &QToolButton::clicked, this, &TF_Preview::SpeedButton5Click);
    ui::connectGuarded(SpeedButton6, &QToolButton::clicked, this, &TF_Preview::SpeedButton6Click);
    ui::connectGuarded(NumEdit1, &TNumEdit::entered, this, &TF_Preview::NumEdit1Enter);
    ui::connectGuarded(NumEdit1, &TNumEdit::exited, this, &TF_Preview::NumEdit1Exit);
    return Panel2;
}

// Items are added in table order, so the combo's current index can be passed straight to
// applyZoomChoice.
QWidget *TF_Preview::buildZoomGroup(QWidget *parent)
{
    auto *Panel3 = new QFrame(parent);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setFixedSize(138, 49);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    groupCaption(Panel3, QStringLiteral("Zoom"))->setGeometry(0, 3, 138, 16);
    KelvorComboBox1 = new QComboBox(Panel3);
    KelvorComboBox1->setObjectName(QStringLiteral("KelvorComboBox1"));
    KelvorComboBox1->setGeometry(7, 21, 124, 22);
    KelvorComboBox1->setToolTip(QStringLiteral("Zoom"));
    KelvorComboBox1->setEditable(false);
    for (const ZoomChoice &choice : ZoomChoices)
        KelvorComboBox1->addItem(QString::fromUtf8(choice.text));
    // activated: only a user's choice runs the handler, selecting by code does not.
    ui::connectGuarded(KelvorComboBox1, &QComboBox::activated, this, &TF_Preview::KelvorComboBox1Change);
    return Panel3;
}

// Each entry is added to the menu and also to the window itself. The second registration serves
// two readers: Qt's shortcut matching, and eventFilter, which looks through actions() to decide
// which keys the page box may not claim.
void TF_Preview::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const QString &name, const QString &caption, const QKeySequence &shortcut,
                       void (TF_Preview::*handler)()) {
        auto *action = PopupMenu1->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action); // the shortcut works anywhere in the window, menu shown or not
        ui::connectGuarded(action, &QAction::triggered, this, handler);
        return action;
    };
    Imprime1 = item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P),
                    &TF_Preview::Imprime1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                        QKeySequence(Qt::CTRL | Qt::Key_G), &TF_Preview::Irparapgina1Click);
    Zoom1 = item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                 &TF_Preview::Zoom1Click);
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    // As a window shortcut, Escape runs this action and so closes through the Sair button.
    Sair1
        = item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), &TF_Preview::Sair1Click);
}

// Must run after buildPopupMenu and after the viewer and search panel are created, as it extends
// the menu and connects the viewer's mouse signals. Its items take a std::function instead of a
// member pointer, so that they can forward to PreviewSearch1 or to a handler supplied later.
void TF_Preview::buildAdditionsMenu()
{
    PopupMenu1->addSeparator();
    auto item = [this](const QString &name, const QString &caption, const QKeySequence &shortcut,
                       std::function<void()> handler) {
        auto *action = PopupMenu1->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        ui::connectGuarded(action, &QAction::triggered, this, std::move(handler));
        return action;
    };
    Localizar1 = item(QStringLiteral("Localizar1"), QStringLiteral("Localizar..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                      [this] { PreviewSearch1->start(); });
    Proxima1 = item(QStringLiteral("Proxima1"), QStringLiteral("Próxima ocorrência"), QKeySequence(Qt::Key_F3),
                    [this] { PreviewSearch1->next(); });
    Anterior1 = item(QStringLiteral("Anterior1"), QStringLiteral("Ocorrência anterior"),
                     QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { PreviewSearch1->previous(); });
    Detalhar1 = item(QStringLiteral("Detalhar1"), QStringLiteral("Compras da linha"),
                     QKeySequence(Qt::CTRL | Qt::Key_D), [this] { openPickedLine(); });
    // The handler is looked up at the moment of the click, so one set or replaced after
    // construction takes effect without a new connection.
    Exportar1 = item(QStringLiteral("Exportar1"), QStringLiteral("Exportar…"), QKeySequence(), [this] {
        if (m_exportHandler)
            m_exportHandler();
    });
    // Both items stay hidden until setLineHandler or setExportHandler receives a non-empty
    // function.
    Detalhar1->setVisible(false);
    Exportar1->setVisible(false);

    ui::connectGuarded(ppViewer1, &report::ReportViewer::pageClicked, this, &TF_Preview::pickLineAt);
    ui::connectGuarded(ppViewer1, &report::ReportViewer::pageDoubleClicked, this, &TF_Preview::openLineAt);
    ui::connectGuarded(ppViewer1, &report::ReportViewer::zoomWheel, this, &TF_Preview::zoomStep);
}

// Picks again at the pointer before opening, so the line opened is the one double-clicked and not
// an earlier pick. A double click outside the bands opens nothing.
void TF_Preview::openLineAt(QPointF pagePoint)
{
    if (pickLineAt(pagePoint))
        openPickedLine();
}

// An empty handler hides the menu item and also turns picking off, because pickLineAt and
// openPickedLine test it first.
void TF_Preview::setLineHandler(LineHandler handler)
{
    m_lineHandler = std::move(handler);
    Detalhar1->setVisible(bool(m_lineHandler));
}

// The panel becomes a child of this window and is appended at the right of the body. It starts
// hidden to match its unchecked button; from then on the button's toggled signal decides its
// visibility, so code that shows the panel directly leaves the button out of step.
QToolButton *TF_Preview::addSidePanel(QWidget *panel, const QString &buttonName, const QString &caption,
                                      const QString &hint)
{
    panel->setParent(this);
    panel->hide();
    m_body->addWidget(panel);
    QToolButton *button = addToolButton(buttonName, caption, hint);
    button->setCheckable(true);
    connect(button, &QToolButton::toggled, panel, &QWidget::setVisible);
    return button;
}

QToolButton *TF_Preview::addToolButton(const QString &buttonName, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(this);
    button->setObjectName(buttonName);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumHeight(40);
    // Before the stretch that closes the row.
    m_toolRow->insertWidget(m_toolRow->count() - 1, button);
    return button;
}

// An empty handler hides the menu item again.
void TF_Preview::setExportHandler(ExportHandler handler)
{
    m_exportHandler = std::move(handler);
    Exportar1->setVisible(bool(m_exportHandler));
}

// Returns true when a band lies under the point, and then remembers and highlights it. A point
// outside the bands drops the previous pick, while a missing handler or an ungenerated report
// leaves it as it was.
bool TF_Preview::pickLineAt(QPointF pagePoint)
{
    report::Report *r = ppViewer1->report();
    if (!m_lineHandler || !r || !r->isGenerated())
        return false;
    const int page = ppViewer1->absolutePageNo();
    // The viewer counts pages from 1 and the document from 0, so page 3 on screen is index 2 here.
    // A negative result means no band was hit.
    const int band = report::BandHitTest::at(r->document(), page - 1, pagePoint);
    if (band < 0) {
        m_picked.reset();
        ppViewer1->clearSelection();
        return false;
    }
    // The pick is held as page number and band index, not as a band; openPickedLine reads the band
    // from the document when it is needed.
    m_picked = PickedLine{page, band};
    // Taken as a value, so that it does not depend on how long the page given by content() lives.
    const report::PageBand picked = r->document().content(page - 1).bands.at(band);
    ppViewer1->setSelection(page, report::BandHitTest::strip(r->document(), picked));
    return true;
}

// Runs the line handler on the remembered band, then puts the view back where it was. The menu
// shortcut can arrive with nothing picked, or with a pick made before the report was generated
// anew, hence the checks on the pick, the report and the page count.
void TF_Preview::openPickedLine()
{
    report::Report *r = ppViewer1->report();
    if (!m_lineHandler || !m_picked || !r || !r->isGenerated() || m_picked->page > r->pageCount())
        return;
    const report::PageBand band = r->document().content(m_picked->page - 1).bands.at(m_picked->bandIndex);
    // Saved before the handler runs, since the handler is foreign code that may move the view.
    const report::ReportViewer::Position back = ppViewer1->position();
    m_lineHandler(band);
    ppViewer1->setPosition(back);
    // The handler may have brought another window to the front; this one is activated again and
    // the page box regains the keys.
    activateWindow();
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

// Only the sign of steps is read. From 75 upwards the candidates are 100 and 150 and the smallest,
// 100, wins; downwards they are 10, 25 and 50 and the largest, 50, wins. At 150 upwards there is
// no candidate and nothing changes.
void TF_Preview::zoomStep(int steps, QPoint viewportPos)
{
    // The percentages of the zoom list, in order; a notch moves to the next one.
    const double now = ppViewer1->effectivePercentage();
    // An index into ZoomChoices, with -1 while no candidate has been found.
    int chosen = -1;
    for (int i = 0; i < int(std::size(ZoomChoices)); ++i) {
        const ZoomChoice &c = ZoomChoices[i];
        if (!QString::fromUtf8(c.text).endsWith(QLatin1Char('%')))
            continue;
        // The half point absorbs small deviations in the effective zoom: at 99.7 an upward step
        // goes to 150, since 100 is not above 100.2 and would hardly change the picture.
        const bool candidate = steps > 0 ? c.percent > now + 0.5 : c.percent < now - 0.5;
        if (!candidate)
            continue;
        // Keeps the candidate nearest to the present zoom, whatever the order of the table.
        if (chosen < 0
            || (steps > 0 ? c.percent < ZoomChoices[chosen].percent : c.percent > ZoomChoices[chosen].percent))
            chosen = i;
    }
    if (chosen < 0)
        return;
    {
        // The list only displays the choice here; the zoom itself is applied by zoomAt below.
        const QSignalBlocker block(KelvorComboBox1);
        KelvorComboBox1->setCurrentIndex(chosen);
    }
    // Unlike applyZoomChoice, this passes the pointer's position along with the percentage.
    ppViewer1->zoomAt(ZoomChoices[chosen].percent, viewportPos);
    ZoomMemory::remember(KelvorComboBox1->currentText());
}

// The index must be a valid position in ZoomChoices; it is not checked. The choice is not stored
// here, so that FormShow can apply a remembered zoom without writing it back.
void TF_Preview::applyZoomChoice(int index)
{
    const ZoomChoice &choice = ZoomChoices[index];
    if (choice.setting == report::ReportViewer::ZoomSetting::Percentage)
        ppViewer1->setZoomPercentage(choice.percent);
    else
        ppViewer1->setZoomSetting(choice.setting);
}

void TF_Preview::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
}

// Generates nothing by itself; that waits until the page box is entered. The viewer is given the
// report's address, so the caller's object must stay alive while it is shown.
void TF_Preview::attach(report::Report &report)
{
    ppViewer1->setReport(&report);
}

// exec() returns when the window is closed, so the caller's report only has to live through this
// call.
void TF_Preview::Execute(report::Report &report)
{
    attach(report);
    exec();
}

void TF_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A restore from the task bar is a show event too, from the window system; only a
    // showing by the program starts a new generation.
    if (!event->spontaneous())
        FormShow();
}

// Prepares a new showing: Executed is cleared so that the next entry into the page box generates,
// and the zoom is set beforehand.
void TF_Preview::FormShow()
{
    Executed = false;
    const QSignalBlocker block(KelvorComboBox1);
    // The user's last choice when there is one, else "Largura da Página".
    const int remembered = KelvorComboBox1->findText(ZoomMemory::remembered());
    // findText gives -1 for a text that is not in the list, which std::max turns into 0, the first
    // entry.
    KelvorComboBox1->setCurrentIndex(std::max(0, remembered));
    // Selecting by code does not emit activated, so the zoom has to be applied explicitly.
    applyZoomChoice(KelvorComboBox1->currentIndex());
}

// The first entry into the box after a showing starts the generation; further entries return at
// once, because focus comes back here after many actions.
void TF_Preview::NumEdit1Enter()
{
    if (Executed)
        return;
    // Set once the pages exist: a generation that failed is tried again on the next entry.
    ppViewer1->printToDevices();
    Executed = true;
}

// Reached both when focus leaves the box and when Enter is pressed. A value that is no int, such
// as 2.5 or 3000000000, throws before the viewer is touched.
void TF_Preview::NumEdit1Exit()
{
    // Twenty significant digits keep large whole numbers in plain notation: with the default of
    // six, 1234567 would become 1.23457e+06 and toInt would reject it.
    const QString asText = QString::number(double(NumEdit1->Value()), 'g', 20);
    bool ok = false;
    const int page = asText.toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(asText).toStdString());
    ppViewer1->gotoPage(page);
    // With 12 pages laid out and 40 typed, the box keeps 40; generationFinished corrects it if the
    // report turns out shorter.
    if (ppViewer1->isGenerating() && page > ppViewer1->pageCount()) {
        // The page is on its way: the box keeps the number until the page shows.
        NumEdit1->SetValue(page);
        return;
    }
    // The viewer keeps to its pages (599 of 5 shows page 5, 0 shows page 1) and says nothing
    // when the page stays: the box shows what is on screen, not what was typed.
    NumEdit1->SetValue(ppViewer1->absolutePageNo());
}

// Example: a wanted width of 50 against 34 gives grow = 16, so the buttons at 98 and 125 move to
// 114 and 141, and the caption and the group widen from 155 to 171.
void TF_Preview::fitPageBox()
{
    // The box holds every page number of this report, grouped as it is painted; the buttons
    // after it and the group around it make room.
    const int wanted = NumEdit1->widthFor(NumEdit1->groupedText(ppViewer1->pageCount()));
    const int grow = wanted - NumEdit1->width();
    // The box only ever widens. Status changes call this repeatedly, and a count that already fits
    // ends here.
    if (grow <= 0)
        return;
    QWidget *group = NumEdit1->parentWidget();
    // Must be read before the box is resized, since the buttons are still at the positions that
    // belong to the old width.
    const int boxRight = NumEdit1->geometry().right();
    // Direct children only: widgets nested deeper have coordinates relative to their own parent
    // and would be shifted wrongly.
    for (QWidget *child : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->x() > boxRight)
            child->move(child->x() + grow, child->y());
        else if (child->width() >= group->width()) // the group's caption
            child->resize(child->width() + grow, child->height());
    }
    NumEdit1->resize(wanted, NumEdit1->height());
    // The group is widened last, because the loop recognises the caption by comparing it with the
    // old group width.
    group->setFixedWidth(group->width() + grow);
}

// Scrolls the viewer on behalf of the page box, which has the focus. The key is passed by
// reference but left unchanged.
void TF_Preview::NumEdit1KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    QScrollBar *v = ppViewer1->verticalScrollBar();
    QScrollBar *h = ppViewer1->horizontalScrollBar();
    // The keypad flag is masked out, so Ctrl+Home and Ctrl+End on the numeric keypad count as
    // well; Ctrl together with Shift does not.
    const bool onlyCtrl = (shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit();
        break;
    // The page's top and foot are the bar's ends with one page shown, the page's own among
    // continuous pages; there, the lines scrolled run on into the neighbouring pages.
    case Qt::Key_PageUp:
        // At the top of a page the step goes to the foot of the one before, so that reading
        // backwards continues without a gap; otherwise it scrolls ten line steps.
        if (ppViewer1->atPageTop()) {
            ppViewer1->priorPage();
            ppViewer1->scrollToPageBottom();
        } else {
            v->setValue(v->value() - 10 * v->singleStep());
        }
        break;
    case Qt::Key_PageDown:
        // The mirror of PageUp: from the foot of a page to the top of the next.
        if (ppViewer1->atPageBottom()) {
            ppViewer1->nextPage();
            ppViewer1->scrollToPageTop();
        } else {
            v->setValue(v->value() + 10 * v->singleStep());
        }
        break;
    case Qt::Key_End:
        if (onlyCtrl)
            ppViewer1->lastPage();
        else
            ppViewer1->scrollToPageBottom();
        break;
    case Qt::Key_Home:
        if (onlyCtrl)
            ppViewer1->firstPage();
        else
            ppViewer1->scrollToPageTop();
        break;
    case Qt::Key_Left:
        // QScrollBar limits the value to its range, so the arrow keys need no check at the edges.
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        break;
    default:
        break;
    }
}

// Handles two stages of a key press in the page box: ShortcutOverride, where a widget may claim a
// key ahead of the shortcuts, and the KeyPress that follows when no shortcut took it.
bool TF_Preview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NumEdit1) {
        if (event->type() == QEvent::ShortcutOverride) {
            // The edit box would claim Ctrl+Z (undo) and friends; the window's menu owns them.
            auto *key = static_cast<QKeyEvent *>(event);
            for (QAction *action : actions()) {
                // Returning true without accepting the event keeps it from the box, so Qt goes on
                // to match the shortcut: Ctrl+Z reaches Zoom1 instead of undoing the typing.
                if (!action->shortcut().isEmpty() && QKeySequence(key->keyCombination()) == action->shortcut())
                    return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            int code = key->key();
            const Qt::KeyboardModifiers shift = key->modifiers();
            // Enter can throw from NumEdit1Exit, and an exception must not travel through Qt's
            // event delivery, so the call goes through the guard.
            ui::GuardedHandler::run([&] { NumEdit1KeyDown(code, shift); });
            // The key still reaches the box: Home, End and the arrows move its caret too.
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Page moves from the buttons, keys or search arrive here by signal, so the code that causes them
// need not update the box.
void TF_Preview::ppViewer1PageChange()
{
    NumEdit1->SetValue(ppViewer1->absolutePageNo());
}

// Runs repeatedly during generation, so the box widens along with the growing page count.
void TF_Preview::ppViewer1StatusChange()
{
    L_Status->setText(ppViewer1->status());
    fitPageBox();
    // While pages are laid out the box is only as wide as the pages so far; it still takes
    // any page number, which is shown once laid out.
    NumEdit1->SetLimitToWidth(!ppViewer1->isGenerating());
}

void TF_Preview::SpeedButton3Click()
{
    ppViewer1->firstPage();
}
void TF_Preview::SpeedButton4Click()
{
    ppViewer1->priorPage();
}
void TF_Preview::SpeedButton5Click()
{
    ppViewer1->nextPage();
}
void TF_Preview::SpeedButton6Click()
{
    ppViewer1->lastPage();
}

// Runs for a choice made by the user, and stores it for later showings. The row is found by its
// text, the same key that ZoomMemory keeps.
void TF_Preview::KelvorComboBox1Change()
{
    const QString current = KelvorComboBox1->currentText();
    for (int i = 0; i < int(std::size(ZoomChoices)); ++i) {
        if (current == QString::fromUtf8(ZoomChoices[i].text)) {
            applyZoomChoice(i);
            ZoomMemory::remember(current);
            break;
        }
    }
    // Returns the keyboard to the page box; otherwise the arrow keys would go on changing the
    // zoom.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::B_ImprimeClick()
{
    // The pages still to come, then the print dialog and the sheets: each long part with its
    // progress and "Cancelar", the window repainting meanwhile.
    const QString caption = OutputProgress::tr("Imprimir");
    // A generated report may still have pages that are not laid out; they are completed first, and
    // a finished document goes straight to printing.
    if (report::Report *r = ppViewer1->report(); r && r->isGenerated() && !r->document().isComplete()) {
        // Lives only within this block, so the layout's progress is gone before the one for the
        // sheets is created.
        const OutputProgress pages(this, caption);
        OutputProgress::layOutRemaining(r->document());
    }
    const OutputProgress sheets(this, caption);
    ppViewer1->print();
}

void TF_Preview::B_SairClick()
{
    close();
}

// Goes through the button, so that menu, shortcut and tool bar share one path; click() does
// nothing while the button is disabled.
void TF_Preview::Imprime1Click()
{
    B_Imprime->click();
}

// Giving the box the focus is enough: the user types a number, and Enter or leaving the box makes
// the move.
void TF_Preview::Irparapgina1Click()
{
    NumEdit1->setFocus(Qt::ShortcutFocusReason);
}

void TF_Preview::Zoom1Click()
{
    KelvorComboBox1->setFocus(Qt::ShortcutFocusReason);
}

// Escape and the menu item end up in B_SairClick by way of the button, like a click on it.
void TF_Preview::Sair1Click()
{
    B_Sair->click();
}
