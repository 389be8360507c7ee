#pragma once

#include "platform/report/PageTextSearch.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

namespace report {
class ReportViewer;
}

// The preview's search panel: a line to type in, the matches of every generated page
// (page and printed line) in a list, the matches marked on the page, and moving between them.
class PreviewSearch : public QWidget {
    Q_OBJECT
public:
    explicit PreviewSearch(report::ReportViewer *viewer, QWidget *parent = nullptr);

    // Shows the panel with the focus in its line.
    void start();
    // Searches the pages the report has now (also after a new generation).
    void search();
    void next();
    void previous();

    const QVector<report::PageTextSearch::Match> &matches() const { return m_matches; }
    int current() const { return m_current; }

    QLineEdit *E_Texto = nullptr;
    QListWidget *L_Ocorrencias = nullptr;
    QLabel *L_Contagem = nullptr;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void select(int index);

    report::ReportViewer *m_viewer;
    QVector<report::PageTextSearch::Match> m_matches;
    int m_current = -1;
};
