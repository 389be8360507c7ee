#pragma once

#include <QVariant>
#include <QVector>

#include <deque>
#include <vector>

namespace report {

// The rows a report has read from a forward-only pipeline, kept so that any page can be
// laid out again without the statement. Only the columns the layout prints are kept; rows
// go to a temporary file and only the most recent ones stay decoded in memory, so the
// memory a report holds does not grow with its length (8 bytes of index per row). The file
// has no name from the start (or loses it at once), so no kill of the process leaves it.
// Each value is written as a tag byte and its raw bytes; rows come back from a block of the
// file read at once, so laying a page out again costs no stream or call per value.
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
    void flush();
    Record decode(qint64 row) const;
    const char *fileBytes(qint64 offset, qint64 size) const;
    void readAt(qint64 offset, char *into, qint64 size) const;
    Record kept(const Record &record) const;
    // Throws the message of a failed operation on the file, with the system's reason.
    [[noreturn]] static void fail(const QString &what, const QString &fileName);

    int m_fieldCount;
    QVector<int> m_columns;
    int m_descriptor = -1;         // written at its end, read with pread: no position to keep
    QString m_fileName;            // for messages: the folder and the pattern
    mutable qint64 m_lastRow = -1; // a page asks for the same row several times
    mutable Record m_last;
    std::vector<qint64> m_offsets;
    qint64 m_written = 0; // bytes of rows appended, in the file or pending
    // Appended rows not yet in the file, read from here meanwhile. Not a QByteArray: its
    // append is a call into Qt for each value.
    std::vector<char> m_pending;
    static constexpr size_t PendingBytes = size_t{64} * 1024;
    // The last bytes read from the file: pages are laid out again row after row.
    mutable std::vector<char> m_block;
    mutable qint64 m_blockStart = 0;
    static constexpr qint64 BlockBytes = qint64{64} * 1024;
    // The newest rows, as decode() would give them: generation reads what it has just appended.
    std::deque<Record> m_recent;
    static constexpr size_t RecentRows = 512;
};

} // namespace report
