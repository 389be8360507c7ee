#pragma once

#include <QFile>
#include <QVariant>
#include <QVector>

#include <deque>
#include <memory>
#include <vector>

namespace report {

// The rows a report has read from a forward-only pipeline, kept so that any page can be
// laid out again without the statement. Only the columns the layout prints are kept; rows
// go to a temporary file and only the most recent ones stay decoded in memory, so the
// memory a report holds does not grow with its length (8 bytes of index per row). The file
// has no name from the start (or loses it at once), so no kill of the process leaves it.
class RowSpool {
public:
    using Record = QVector<QVariant>;

    // columns: which of the fieldCount values of a record are kept; the others read as null.
    RowSpool(int fieldCount, QVector<int> columns);
    ~RowSpool();
    RowSpool(const RowSpool &) = delete;
    RowSpool &operator=(const RowSpool &) = delete;

    void append(const Record &record);
    qint64 count() const { return qint64(m_offsets.size()); }
    Record at(qint64 row) const; // row < count()
    // Bytes of memory held per row for the index, whatever the file holds.
    static constexpr int IndexBytesPerRow = int(sizeof(qint64));

private:
    void openFile();
    void flush() const; // rows appended go to the file before any is read back from it
    Record decode(qint64 row) const;
    Record kept(const Record &record) const;
    // Throws the message of a failed operation on the file, with the system's reason.
    [[noreturn]] static void fail(const QString &what, const QString &fileName);

    int m_fieldCount;
    QVector<int> m_columns;
    int m_descriptor = -1; // written with the descriptor; read through m_reader
    QString m_fileName;    // for messages: the folder and the pattern
    mutable std::unique_ptr<QFile> m_reader;
    mutable qint64 m_readerRow = -1; // the row the reader is positioned at
    mutable qint64 m_lastRow = -1;   // a page asks for the same row several times
    mutable Record m_last;
    std::vector<qint64> m_offsets;
    qint64 m_written = 0;         // bytes of rows appended, in the file or pending
    mutable QByteArray m_pending; // appended rows not yet in the file
    static constexpr qsizetype PendingBytes = qsizetype{64} * 1024;
    // The newest rows, as decode() would give them: generation reads what it has just appended.
    std::deque<Record> m_recent;
    static constexpr size_t RecentRows = 512;
};

} // namespace report
