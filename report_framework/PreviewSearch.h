#pragma once

#include "platform/report/PageTextSearch.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListView;
class QTimer;
class QToolButton;
class PageSearchRun;
class SearchHitModel;

namespace report {
class ReportViewer;
}

// The preview's search panel: a line to type in, the matches of every generated page
// (page and printed line) in a list, the matches marked on the page, and moving between them.
// The pages are searched from the event loop, a slice at a time, once typing pauses.
class PreviewSearch : public QWidget {
    Q_OBJECT
public:
    explicit PreviewSearch(report::ReportViewer *viewer, QWidget *parent = nullptr);

    // Shows the panel with the focus in its line.
    void start();
    // Searches the pages the report has, and those it lays out meanwhile, for the typed text.
    void search();
    void next();
    void previous();
    // Searching, waiting for a pause in the typing, or for pages still being laid out.
    bool isSearching() const;

    const QVector<report::PageTextSearch::Hit> &matches() const;
    int current() const { return m_current; }

    QLineEdit *E_Texto = nullptr;
    QListView *L_Ocorrencias = nullptr;
    QLabel *L_Contagem = nullptr;
    QToolButton *B_Fechar = nullptr;

signals:
    // The panel was closed by its user (Esc, its close button).
    void closedByUser();

protected:
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void select(int index);
    void showCount();
    void showMarks();
    void closePanel();

    report::ReportViewer *m_viewer;
    PageSearchRun *m_run = nullptr;
    SearchHitModel *m_model = nullptr;
    QTimer *m_pause = nullptr; // from the last keystroke to the search
    QTimer *m_marks = nullptr; // gathers the marks of several slices into one repaint
    int m_current = -1;
    bool m_selectFirst = false; // Enter or F3 came before the first match
};
