/*
 * Drives the search panel of the preview. Typing restarts a short pause timer, whose end calls
 * search(), and m_run then reports its hits slice by slice through signals that update the count
 * and the marks. m_current is the one position shared by the list, the highlights and
 * next()/previous(); select() moves it to a hit, and a reset of the run puts it back to -1.
 * Closing the panel stops the timer and the run and clears the highlights.
 */
#include "PreviewSearch.h"

#include "PageSearchRun.h"
#include "SearchHitModel.h"

#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Glyphs.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A pause in the typing long enough to be one, short enough not to be waited for.
constexpr int TypingPauseMs = 100;
// Marks are rebuilt from all hits each time, so they are refreshed less often than slices arrive.
constexpr int MarksEveryMs = 200;
} // namespace

PreviewSearch::PreviewSearch(report::ReportViewer *viewer, QWidget *parent) : QWidget(parent), m_viewer(viewer)
{
    setObjectName(QStringLiteral("PreviewSearch"));
    setFixedWidth(300);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    auto *top = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("&Localizar:"), this);
    B_Fechar = new QToolButton(this);
    B_Fechar->setObjectName(QStringLiteral("B_Fechar"));
    B_Fechar->setAutoRaise(true);
    B_Fechar->setIcon(ui::Glyphs::icon(ui::Glyphs::Kind::Exit));
    B_Fechar->setToolTip(QStringLiteral("Fechar a pesquisa (Esc)"));
    B_Fechar->setFocusPolicy(Qt::NoFocus);
    top->addWidget(caption, 1);
    top->addWidget(B_Fechar);
    E_Texto = new QLineEdit(this);
    E_Texto->setObjectName(QStringLiteral("E_Texto"));
    E_Texto->setPlaceholderText(QStringLiteral("Texto a localizar em todas as páginas"));
    E_Texto->setClearButtonEnabled(true);
    caption->setBuddy(E_Texto);
    L_Contagem = new QLabel(this);
    L_Contagem->setObjectName(QStringLiteral("L_Contagem"));
    m_run = new PageSearchRun(viewer, this);
    m_model = new SearchHitModel(*m_run, this);
    L_Ocorrencias = new QListView(this);
    L_Ocorrencias->setObjectName(QStringLiteral("L_Ocorrencias"));
    L_Ocorrencias->setToolTip(QStringLiteral("F3: próxima ocorrência; Shift+F3: anterior"));
    // Every row is as tall as the first: the list never reads the pages of rows off screen.
    L_Ocorrencias->setUniformItemSizes(true);
    L_Ocorrencias->setModel(m_model);
    column->addLayout(top);
    column->addWidget(E_Texto);
    column->addWidget(L_Contagem);
    column->addWidget(L_Ocorrencias, 1);
    E_Texto->installEventFilter(this);
    L_Ocorrencias->installEventFilter(this);

    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(TypingPauseMs);
    m_marks = new QTimer(this);
    m_marks->setSingleShot(true);
    m_marks->setInterval(MarksEveryMs);
    connect(m_pause, &QTimer::timeout, this, [this] { search(); });
    connect(m_marks, &QTimer::timeout, this, [this] { showMarks(); });
    // The old run stops at once, because its term no longer matches the line, and a pending Enter
    // is forgotten. start() on a running timer begins the pause again, and showCount() comes after
    // it so that it sees the timer active.
    connect(E_Texto, &QLineEdit::textChanged, this, [this] {
        m_run->stop();
        m_selectFirst = false;
        m_pause->start();
        showCount();
    });
    connect(E_Texto, &QLineEdit::returnPressed, this, [this] { next(); });
    connect(B_Fechar, &QToolButton::clicked, this, [this] { closePanel(); });
    // The hits are gone, so an index into them would be stale; this also wipes the old marks.
    connect(m_run, &PageSearchRun::reset, this, [this] {
        m_current = -1;
        showMarks();
    });
    // A waiting Enter or F3 is answered with the first hit, and select() draws the marks itself.
    // Otherwise the timer is left alone if already running: slices at 0, 15 and 30 ms share one
    // refresh at 200 ms, whereas restarting it would put the marks off for as long as hits keep
    // coming.
    connect(m_run, &PageSearchRun::hitsAdded, this, [this] {
        if (m_selectFirst) {
            m_selectFirst = false;
            select(0);
        } else if (!m_marks->isActive()) {
            m_marks->start();
        }
    });
    connect(m_run, &PageSearchRun::progressed, this, [this] { showCount(); });
    connect(m_run, &PageSearchRun::finished, this, [this] {
        showCount();
        showMarks();
    });
    // Connected after setModel(), which is what gives the list this selection model. The
    // comparison skips a row that is already current.
    connect(L_Ocorrencias->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &index) {
                if (index.row() != m_current)
                    select(index.row());
            });
}

const QVector<report::PageTextSearch::Hit> &PreviewSearch::matches() const
{
    return m_run->hits();
}

bool PreviewSearch::isSearching() const
{
    return m_pause->isActive() || m_run->isRunning();
}

// Selecting the old text lets the next keystroke replace it.
void PreviewSearch::start()
{
    show();
    E_Texto->setFocus(Qt::ShortcutFocusReason);
    E_Texto->selectAll();
}

void PreviewSearch::search()
{
    m_pause->stop();
    m_run->start(E_Texto->text());
    showCount();
}

// The pause is tested before the run, since during it the hits still belong to the previous term.
void PreviewSearch::showCount()
{
    const int found = int(m_run->hits().size());
    const QString count = found == 1 ? QStringLiteral("1 ocorrência") : QStringLiteral("%1 ocorrências").arg(found);
    if (E_Texto->text().trimmed().isEmpty())
        L_Contagem->clear();
    else if (m_pause->isActive())
        L_Contagem->setText(QStringLiteral("Localizando…"));
    else if (m_run->isRunning())
        L_Contagem->setText(QStringLiteral("%1 até a página %2…").arg(count).arg(m_run->pagesSearched()));
    else if (found == 0)
        L_Contagem->setText(QStringLiteral("Nenhuma ocorrência"));
    else
        L_Contagem->setText(count);
}

void PreviewSearch::showMarks()
{
    // A direct call makes a pending refresh redundant.
    m_marks->stop();
    QVector<QPair<int, QRectF>> marks;
    marks.reserve(m_run->hits().size());
    for (const auto &m : m_run->hits())
        marks.append({m.page, m.rect});
    m_viewer->setHighlights(marks, m_current);
}

void PreviewSearch::next()
{
    // Enter during the pause searches immediately instead of waiting; the run's reset has emptied
    // the matches by the next test.
    if (m_pause->isActive())
        search();
    // With no hits yet, the request is remembered only while some may still come. Otherwise the
    // index wraps: from -1 it goes to 0, and from 4 of 5 back to 0.
    if (matches().isEmpty())
        m_selectFirst = isSearching();
    else
        select((m_current + 1) % int(matches().size()));
}

void PreviewSearch::previous()
{
    // The size is added before the modulo so that 0 of 5 wraps to (0 - 1 + 5) % 5 = 4.
    if (!matches().isEmpty())
        select((m_current - 1 + int(matches().size())) % int(matches().size()));
}

void PreviewSearch::select(int index)
{
    if (index < 0 || index >= matches().size())
        return;
    m_current = index;
    {
        // Keeps this change of row from calling select() again through currentRowChanged.
        const QSignalBlocker block(L_Ocorrencias->selectionModel());
        L_Ocorrencias->setCurrentIndex(m_model->index(index));
    }
    const report::PageTextSearch::Hit hit = matches().at(index);
    // The page comes first, because the rectangle passed to ensureVisible() lies on that page.
    m_viewer->gotoPage(hit.page);
    showMarks();
    m_viewer->ensureVisible(hit.rect);
}

bool PreviewSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Esc in the panel closes the panel; the window's Esc (close the preview) waits for the
    // next one.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Accepting the ShortcutOverride makes Qt deliver Esc as an ordinary KeyPress rather
            // than trigger a shortcut; the panel closes on that second event.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                closePanel();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewSearch::closePanel()
{
    hide();
    emit closedByUser();
}

void PreviewSearch::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising the window hides the panel too; only closing it drops the marks and stops.
    if (!event->spontaneous()) {
        // Stopping keeps the hits already found and m_current; only the highlights are cleared.
        m_pause->stop();
        m_run->stop();
        m_viewer->setHighlights({});
    }
}
