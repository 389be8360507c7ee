#include "PreviewSearch.h"

#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"

#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

PreviewSearch::PreviewSearch(report::ReportViewer *viewer, QWidget *parent) : QWidget(parent), m_viewer(viewer)
{
    setObjectName(QStringLiteral("PreviewSearch"));
    setFixedWidth(300);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    auto *caption = new QLabel(QStringLiteral("&Localizar:"), this);
    E_Texto = new QLineEdit(this);
    E_Texto->setObjectName(QStringLiteral("E_Texto"));
    E_Texto->setPlaceholderText(QStringLiteral("Texto a localizar em todas as páginas"));
    E_Texto->setClearButtonEnabled(true);
    caption->setBuddy(E_Texto);
    L_Contagem = new QLabel(this);
    L_Contagem->setObjectName(QStringLiteral("L_Contagem"));
    L_Ocorrencias = new QListWidget(this);
    L_Ocorrencias->setObjectName(QStringLiteral("L_Ocorrencias"));
    L_Ocorrencias->setToolTip(QStringLiteral("F3: próxima ocorrência; Shift+F3: anterior"));
    column->addWidget(caption);
    column->addWidget(E_Texto);
    column->addWidget(L_Contagem);
    column->addWidget(L_Ocorrencias, 1);

    connect(E_Texto, &QLineEdit::textChanged, this, [this] { search(); });
    connect(E_Texto, &QLineEdit::returnPressed, this, [this] { next(); });
    connect(L_Ocorrencias, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row != m_current)
            select(row);
    });
}

void PreviewSearch::start()
{
    show();
    E_Texto->setFocus(Qt::ShortcutFocusReason);
    E_Texto->selectAll();
}

void PreviewSearch::search()
{
    report::Report *r = m_viewer->report();
    m_matches = r && r->isGenerated() ? report::PageTextSearch::find(r->document(), E_Texto->text())
                                      : QVector<report::PageTextSearch::Match>();
    m_current = -1;
    {
        const QSignalBlocker block(L_Ocorrencias);
        L_Ocorrencias->clear();
        for (const auto &m : m_matches)
            L_Ocorrencias->addItem(QStringLiteral("Pág. %1: %2").arg(m.page).arg(m.lineText));
    }
    if (E_Texto->text().trimmed().isEmpty())
        L_Contagem->clear();
    else if (m_matches.isEmpty())
        L_Contagem->setText(QStringLiteral("Nenhuma ocorrência"));
    else
        L_Contagem->setText(m_matches.size() == 1 ? QStringLiteral("1 ocorrência")
                                                  : QStringLiteral("%1 ocorrências").arg(m_matches.size()));
    QVector<QPair<int, QRectF>> marks;
    for (const auto &m : m_matches)
        marks.append({m.page, m.rect});
    m_viewer->setHighlights(marks);
}

void PreviewSearch::next()
{
    if (!m_matches.isEmpty())
        select((m_current + 1) % int(m_matches.size()));
}

void PreviewSearch::previous()
{
    if (!m_matches.isEmpty())
        select((m_current - 1 + int(m_matches.size())) % int(m_matches.size()));
}

void PreviewSearch::select(int index)
{
    if (index < 0 || index >= m_matches.size())
        return;
    m_current = index;
    {
        const QSignalBlocker block(L_Ocorrencias);
        L_Ocorrencias->setCurrentRow(index);
    }
    QVector<QPair<int, QRectF>> marks;
    for (const auto &m : m_matches)
        marks.append({m.page, m.rect});
    m_viewer->gotoPage(m_matches.at(index).page);
    m_viewer->setHighlights(marks, index);
    m_viewer->ensureVisible(m_matches.at(index).rect);
}

void PreviewSearch::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising the window hides the panel too; only closing it drops the marks.
    if (!event->spontaneous())
        m_viewer->setHighlights({});
}
