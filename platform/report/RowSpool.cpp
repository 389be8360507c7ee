#include "RowSpool.h"

#include "platform/files/SystemError.h"

#include <QDataStream>
#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace report {

RowSpool::RowSpool(int fieldCount, QVector<int> columns) : m_fieldCount(fieldCount), m_columns(std::move(columns))
{}

RowSpool::~RowSpool()
{
    m_reader.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

void RowSpool::fail(const QString &what, const QString &fileName)
{
    const QString reason = files::SystemError::last();
    throw std::runtime_error(
        QStringLiteral("Não foi possível %1 o arquivo temporário %2: %3.").arg(what, fileName, reason).toStdString());
}

void RowSpool::openFile()
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    m_fileName = QDir::temp().filePath(QStringLiteral("compras-linhas-XXXXXX"));
    // A file without a name: the system frees it when the last descriptor closes, whatever
    // ends the process. File systems without O_TMPFILE get a named one, unlinked at once.
    m_descriptor = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    QByteArray named;
    if (m_descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        named = QFile::encodeName(m_fileName);
        m_descriptor = ::mkostemp(named.data(), O_CLOEXEC);
    }
    if (m_descriptor < 0)
        fail(QStringLiteral("criar"), m_fileName);
    // The reader keeps its own position: reopened, not duplicated.
    const QByteArray own = named.isEmpty() ? "/proc/self/fd/" + QByteArray::number(m_descriptor) : named;
    const int reading = ::open(own.constData(), O_RDONLY | O_CLOEXEC);
    const int openError = errno;
    if (!named.isEmpty())
        ::unlink(named.constData());
    if (reading < 0) {
        errno = openError;
        fail(QStringLiteral("ler"), m_fileName);
    }
    m_reader = std::make_unique<QFile>();
    if (!m_reader->open(reading, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(reading);
        fail(QStringLiteral("ler"), m_fileName);
    }
}

void RowSpool::append(const Record &record)
{
    if (m_descriptor < 0)
        openFile();
    const qsizetype before = m_pending.size();
    {
        QDataStream out(&m_pending, QIODevice::WriteOnly | QIODevice::Append);
        for (int column : m_columns)
            out << (column < record.size() ? record.at(column) : QVariant());
    }
    m_offsets.push_back(m_written);
    m_written += m_pending.size() - before;
    if (m_pending.size() >= PendingBytes)
        flush();
    m_recent.push_back(kept(record));
    if (m_recent.size() > RecentRows)
        m_recent.pop_front();
}

// A row as the spool gives it back, new or old: the kept columns, the others null.
RowSpool::Record RowSpool::kept(const Record &record) const
{
    Record row(m_fieldCount);
    for (int column : m_columns)
        if (column < record.size())
            row[column] = record.at(column);
    return row;
}

// Written with the descriptor itself: a failed write must keep the system's reason (a full
// disk, a file-size limit), which a buffered QFile reports only later and in other words.
void RowSpool::flush() const
{
    const char *data = m_pending.constData();
    qsizetype left = m_pending.size();
    while (left > 0) {
        const ssize_t written = ::write(m_descriptor, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            fail(QStringLiteral("gravar"), m_fileName);
        }
        data += written;
        left -= written;
    }
    m_pending.clear();
}

RowSpool::Record RowSpool::at(qint64 row) const
{
    const qint64 firstRecent = count() - qint64(m_recent.size());
    if (row >= firstRecent)
        return m_recent.at(size_t(row - firstRecent));
    if (row != m_lastRow) {
        m_last = decode(row);
        m_lastRow = row;
    }
    return m_last;
}

RowSpool::Record RowSpool::decode(qint64 row) const
{
    if (!m_pending.isEmpty())
        flush();
    // Pages are laid out again row after row: seek only when the reader is elsewhere.
    if (m_readerRow != row && !m_reader->seek(m_offsets.at(size_t(row))))
        fail(QStringLiteral("ler"), m_fileName);
    QDataStream in(m_reader.get());
    Record record(m_fieldCount);
    for (int column : m_columns)
        in >> record[column];
    if (in.status() != QDataStream::Ok) {
        if (m_reader->error() == QFileDevice::NoError)
            errno = EIO;
        fail(QStringLiteral("ler"), m_fileName);
    }
    m_readerRow = row + 1;
    return record;
}

} // namespace report
