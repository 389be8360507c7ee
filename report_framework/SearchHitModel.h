#pragma once

#include "platform/report/Document.h"

#include <QAbstractListModel>

class PageSearchRun;

// The search panel's list, "Pág. N: line text", over the hits of a running search. A row's
// line is read from its page only when the row is shown, so the list costs a few bytes a hit
// however many there are.
class SearchHitModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SearchHitModel(const PageSearchRun &run, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const report::Page &page(int pageNo) const;

    const PageSearchRun &m_run;
    int m_rows = 0;
    // The page whose lines were read last: the rows on screen mostly share a few pages.
    mutable int m_pageNo = 0;
    mutable report::Page m_page;
};
