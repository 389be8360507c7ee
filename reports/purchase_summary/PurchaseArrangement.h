#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QThread;
class QTimer;

// Puts the drill-down's rows in the order asked for without running its statement again and
// without holding the window: the rows are looked at a slice at a time from the event loop
// (each one read back from the row spool, kept or dropped by the filter, given its keys), then
// sorted on a thread of their own, so a million rows never stall the window. Dropping the
// arrangement abandons it; a sort under way finishes on its thread and is discarded.
class PurchaseArrangement {
public:
    static constexpr int Sums = 5;

    // What a row is ordered and grouped by, as the describer gives it.
    struct Keys {
        QString group; // empty when not grouped
        bool hasNumber = false;
        double number = 0; // the sort key of a number or date column
        QString text;      // the sort key of a text column; empty with a number or a null
    };
    // One row kept, with what ordering it and adding it up need: plain values, so that a
    // million of them are a few tens of megabytes and are sorted by moving bytes. Texts are
    // numbered once each (a seller's name is on thousands of rows) and ordered as numbers.
    struct Entry {
        qint32 row = 0;
        qint32 group = 0; // index into the group texts
        qint32 text = 0;  // index into the key texts; 0 is the empty text
        bool hasNumber = false;
        quint8 present = 0; // bit i: sums[i] was not null
        double number = 0;
        std::array<double, Sums> sums{};
    };

    // Fills the keys and sums of a row; false drops the row (the filter).
    using Describe = std::function<bool(qint64 row, Keys &keys, Entry &entry)>;
    // Fraction of the rows looked at, 0 to 1.
    using Progress = std::function<void(double done)>;
    // Lines and sums of the rows of a group or of all those kept.
    struct Sum {
        int lines = 0;
        std::array<double, Sums> sums{};
        quint8 present = 0; // bit i: some row had sums[i]
        void add(const Entry &e);
    };
    // The kept rows ordered by group, then by key (descending when asked), then as the
    // statement gave them, each group followed by its subtotal when grouped: all of it made
    // on the sorting thread, so the window only swaps it in.
    struct Result {
        std::vector<qint32> view;                   // a row, or -(k + 1) for the subtotal of groups[k]
        std::vector<std::pair<qint32, Sum>> groups; // the group's text index and its sums
        Sum listed;
        QStringList groupTexts;
    };
    // The arrangement must not be dropped from inside it.
    using Done = std::function<void(Result &result)>;

    PurchaseArrangement(qint64 rows, bool descending, bool grouped, Describe describe, Progress progress, Done done);
    ~PurchaseArrangement();
    PurchaseArrangement(const PurchaseArrangement &) = delete;
    PurchaseArrangement &operator=(const PurchaseArrangement &) = delete;

    void start();

private:
    struct Shared;
    void slice();
    void sortAway();
    static qint32 number(QHash<QString, qint32> &ids, QStringList &texts, const QString &text);

    qint64 m_rows;
    qint64 m_next = 0;
    bool m_descending;
    bool m_grouped;
    Describe m_describe;
    Progress m_progress;
    Done m_done;
    std::unique_ptr<QTimer> m_timer;
    std::shared_ptr<Shared> m_shared;
    QHash<QString, qint32> m_groupIds, m_textIds;
};
