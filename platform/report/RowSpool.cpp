#include "RowSpool.h"

#include <QDataStream>
#include <QDir>

#include <stdexcept>

namespace report {

RowSpool::RowSpool(int fieldCount, QVector<int> columns) : m_fieldCount(fieldCount), m_columns(std::move(columns)) {}

RowSpool::~RowSpool() = default;

void RowSpool::openFile()
{
    m_file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("compras-linhas-XXXXXX")));
    if (!m_file->open())
        throw std::runtime_error(
            QStringLiteral("Não foi possível criar o arquivo temporário %1").arg(m_file->fileTemplate()).toStdString());
    m_reader = std::make_unique<QFile>(m_file->fileName());
    if (!m_reader->open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo temporário %1").arg(m_file->fileName()).toStdString());
}

void RowSpool::append(const Record &record)
{
    if (!m_file)
        openFile();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        for (int column : m_columns)
            out << (column < record.size() ? record.at(column) : QVariant());
    }
    if (m_file->write(bytes) != bytes.size())
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo temporário %1").arg(m_file->fileName()).toStdString());
    m_offsets.push_back(m_written);
    m_written += bytes.size();
    m_recent.push_back(record);
    if (m_recent.size() > RecentRows)
        m_recent.pop_front();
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
    if (m_flushed < m_written) {
        m_file->flush();
        m_flushed = m_written;
    }
    // Pages are laid out again row after row: seek only when the reader is elsewhere.
    if (m_readerRow != row && !m_reader->seek(m_offsets.at(size_t(row))))
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo temporário %1").arg(m_reader->fileName()).toStdString());
    QDataStream in(m_reader.get());
    Record record(m_fieldCount);
    for (int column : m_columns)
        in >> record[column];
    if (in.status() != QDataStream::Ok)
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo temporário %1").arg(m_reader->fileName()).toStdString());
    m_readerRow = row + 1;
    return record;
}

} // namespace report
