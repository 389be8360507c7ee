#pragma once

#include <QWidget>

class QLabel;
class QTableView;
class TDataSource;

// The component pack's grid as the accounting window uses it: a table view over a data
// source, chosen columns with their captions and widths, and a footer row with the count
// of one column's values under that column. Enter does not walk its columns: to the forms'
// Enter rule it is an ordinary control.
class TcxGrid : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString name; // the column component's name
        QString caption;
        QString field;
        int width = 0; // 0: the grid's default
    };

    explicit TcxGrid(QWidget *parent = nullptr);

    void setDataSource(TDataSource *source, const QVector<Column> &columns);
    // The footer summary: the count of non-null values of `field`, shown with `prefix` and
    // thousands separators ("Total:" gives "Total:1.234").
    void setFooterCount(const QString &field, const QString &prefix);

    QTableView *view() const { return m_view; }
    QString footerText() const;
    int count() const;

private:
    void rebuild();
    void placeFooter();

    QTableView *m_view = nullptr;
    QLabel *m_footer = nullptr;
    TDataSource *m_source = nullptr;
    QVector<Column> m_columns;
    QString m_countField;
    QString m_prefix;
};
