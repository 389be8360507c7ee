#pragma once

#include <QTableView>

class TDataSource;

// The data grid: a read-only table over a data source, one column per field, titles bold.
// Whenever its data source is refreshed the grid rebuilds its columns and the first row
// becomes current.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDBGrid(QWidget *parent = nullptr);

    void setDataSource(TDataSource *source);
    TDataSource *dataSource() const { return m_source; }

    int fieldCount() const;
    QString columnFieldName(int column) const;
    // The selected column (the current cell's column) and the current row.
    int selectedIndex() const;
    void setSelectedIndex(int column);
    int currentRow() const;

signals:
    void titleClick(int column);
    void afterRefresh();

private:
    void sourceRefreshed();

    TDataSource *m_source = nullptr;
};
