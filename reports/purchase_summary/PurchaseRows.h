#pragma once

#include "PurchaseArrangement.h"

#include "platform/i18n/ModuleTranslator.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/RowSpool.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Query;
}

// The rows of "Compras do Resumo" as the grid shows them. The statement's rows go to a row
// spool as they are read, so the memory held does not grow with them (8 bytes a row, and a
// few rows decoded for the grid); what the grid shows is fetched from the spool as it is
// painted. Sorting, the filter and grouping with subtotals rearrange an index of the rows
// (PurchaseArrangement) and never run the statement again.
class PurchaseRows : public QAbstractTableModel {
    COMPRAS_TR_FUNCTIONS(PurchaseRows)

public:
    using Record = report::RowSpool::Record;

    // Sums of lines; a sum of nothing but nulls is empty.
    struct Totais {
        int linhas = 0;
        std::optional<double> cabecas, peso, valor, frete, comissao;
    };
    enum class Agrupamento { Nenhum, Vendedor, Empresa, Semana };
    struct Arranjo {
        int coluna = -1; // -1: as the statement gave them
        Qt::SortOrder ordem = Qt::AscendingOrder;
        Agrupamento grupo = Agrupamento::Nenhum;
        QString filtro;
        bool operator==(const Arranjo &) const = default;
    };

    explicit PurchaseRows(QObject *parent = nullptr);
    ~PurchaseRows() override;

    // Drops every row and arrangement.
    void clear();
    // Keeps the query's current row; the grid sees it after publish().
    void append(const db::Query &query);
    void publish();
    qint64 loaded() const;

    const Totais &totais() const { return m_totais; }     // every row the statement gave
    const Totais &listados() const { return m_listados; } // the rows the filter keeps

    // Rearranges the rows; the grid keeps the previous arrangement until this one is ready,
    // then `done` is called. progress: the fraction of rows looked at.
    void arrange(const Arranjo &arranjo, std::function<void(double)> progress, std::function<void()> done);
    const Arranjo &arranjo() const { return m_arranjo; } // the one shown
    const Arranjo &pedido() const { return m_pending; }  // the one asked for last
    bool arranging() const { return m_arranging; }

    int fieldCount() const;
    QString fieldName(int column) const;
    int fieldIndex(const QString &name) const; // case-insensitive; -1 when absent
    // A grid row's value as the statement gave it; null on a subtotal row.
    QVariant value(int row, int column) const;
    bool isSubtotal(int row) const;
    // What the grid shows in a cell.
    QString text(int row, int column) const;
    // The rows as the grid shows them, a line each, cells separated by tabs.
    QString copyText(QList<int> rows) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static void add(Totais &totais, const std::array<double, PurchaseArrangement::Sums> &sums, quint8 present);
    // Where each of the grid's fields is among the statement's, found by name: the
    // statement may order its columns as it likes. Throws when it lacks one.
    static QVector<int> columnsOf(const QStringList &statementFields);

private:
    struct Subtotal {
        QString rotulo;
        Totais totais;
    };

    const Record &record(qint64 spoolRow) const;
    QString show(int column, const QVariant &value) const;
    QString subtotalText(const Subtotal &s, int column) const;
    QString groupKey(const Record &r) const;
    bool describe(qint64 row, PurchaseArrangement::Keys &keys, PurchaseArrangement::Entry &entry) const;
    void arranged(PurchaseArrangement::Result &result);
    static Totais totaisOf(const PurchaseArrangement::Sum &sum);
    QString groupLabel(const QString &key) const;

    std::unique_ptr<report::RowSpool> m_spool;
    QVector<int> m_map; // the query's column of each field
    qint64 m_published = 0;
    Totais m_totais, m_listados;

    // The grid's rows: a spool row, or -(k + 1) for subtotal k. Empty while the rows are
    // shown as the statement gave them.
    std::vector<qint32> m_view;
    bool m_identity = true;
    std::vector<Subtotal> m_subtotals;

    Arranjo m_arranjo, m_pending;
    bool m_arranging = false;
    QString m_foldedFilter;
    std::unique_ptr<PurchaseArrangement> m_job;
    std::function<void()> m_done;

    QVector<report::DisplayFormat> m_formats;
    static constexpr int CacheRows = 128;
    mutable std::array<std::pair<qint64, Record>, CacheRows> m_cache;
};
