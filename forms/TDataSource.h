#pragma once

#include "platform/report/DisplayFormat.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {
class Query;
}

// Connects a grid to its data set. The data set is a query, or rows held in memory (a data
// set that is not a query: title sorting leaves it alone). Queries read their rows whole on
// open, so the owner calls refresh() after it opened or closed the data set.
class TDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSource(QObject *parent = nullptr);

    void setDataSet(db::Query *query);
    void setTable(const QStringList &fields, const QVector<QVector<QVariant>> &rows);
    db::Query *query() const { return m_query; }

    // Columns shown as dates (dd/mm/yyyy) whatever the driver returned (SQLite gives text).
    // A query's columns declared as dates are shown so without being named here, and
    // decimals in the module's pt-BR format.
    void setDateFields(const QStringList &fields);
    // A number field shown through a display picture ("#,0.00;-#,0.00") with the module's
    // separators, right-aligned.
    void setDisplayFormat(const QString &field, const QString &picture);
    // The title a grid shows for a field; the field's name when none is set.
    void setDisplayLabel(const QString &field, const QString &label);

    void refresh();

    int fieldCount() const;
    QString fieldName(int column) const;
    int fieldIndex(const QString &name) const; // case-insensitive; -1 when absent
    QVariant value(int row, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void refreshed();

private:
    QString display(int column, const QVariant &value) const;

    db::Query *m_query = nullptr;
    QStringList m_fields;
    QVector<QVector<QVariant>> m_rows;               // the memory table
    QSet<QString> m_dateFields;                      // upper-cased names
    QHash<QString, QString> m_labels;                // by upper-cased name
    QHash<QString, report::DisplayFormat> m_formats; // by upper-cased name
};
