#include "RowSpool.h"

#include "platform/files/SystemError.h"

#include <QDataStream>
#include <QDir>

#include <cerrno>
#include <stdexcept>

#include <unistd.h>

namespace report {

RowSpool::RowSpool(int fieldCount, QVector<int> columns) : m_fieldCount(fieldCount), m_columns(std::move(columns))
{}

RowSpool::~RowSpool() = default;

void RowSpool::fail(const QString &what, const QString &fileName)
{
    const QString reason = files::SystemError::last();
    throw std::runtime_error(
        QStringLiteral("Não foi possível %1 o arquivo temporário %2: %3.").arg(what, fileName, reason).toStdString());
}

void RowSpool::openFile()
{
    m_file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("compras-linhas-XXXXXX")));
    if (!m_file->open())
        fail(QStringLiteral("criar"), m_file->fileTemplate());
    m_reader = std::make_unique<QFile>(m_file->fileName());
    if (!m_reader->open(QIODevice::ReadOnly))
        fail(QStringLiteral("ler"), m_file->fileName());
}

void RowSpool::append(const Record &record)
{
    if (!m_file)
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
    m_recent.push_back(record);
    if (m_recent.size() > RecentRows)
        m_recent.pop_front();
}

// Written with the descriptor itself: a failed write must keep the system's reason (a full
// disk, a file-size limit), which a buffered QFile reports only later and in other words.
void RowSpool::flush() const
{
    const char *data = m_pending.constData();
    qsizetype left = m_pending.size();
    while (left > 0) {
        const ssize_t written = ::write(m_file->handle(), data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            fail(QStringLiteral("gravar"), m_file->fileName());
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
        fail(QStringLiteral("ler"), m_reader->fileName());
    QDataStream in(m_reader.get());
    Record record(m_fieldCount);
    for (int column : m_columns)
        in >> record[column];
    if (in.status() != QDataStream::Ok) {
        if (m_reader->error() == QFileDevice::NoError)
            errno = EIO;
        fail(QStringLiteral("ler"), m_reader->fileName());
    }
    m_readerRow = row + 1;
    return record;
}

} // namespace report
