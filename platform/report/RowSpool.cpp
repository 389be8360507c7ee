#include "RowSpool.h"

#include "platform/files/SystemError.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace report {

namespace {

// What follows a value's tag. The file lives only as long as the process that writes it, so
// values go in the machine's own byte order.
enum Tag : quint8 {
    NoValue, // a QVariant without a type
    Bool,
    Int,
    LongLong,
    Double, // its 8 bytes as they are: NaN payloads and negative zero come back
    Text,   // the count of UTF-16 code units, NullText for a null QString, then the units
    Date,   // the julian day, which also carries an invalid date
    DateTime,
    Streamed, // any other type: the count of its QDataStream bytes, then the bytes
};
// With the tag of a type, a null QVariant of that type, and nothing follows: the type comes
// back with it, since formatting may look at the type of an empty value.
constexpr quint8 Null = 0x80;
constexpr quint32 NullText = 0xffffffff;
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;
using Bytes = std::vector<char>;

// The types a tag of their own writes, in the order of their tags.
constexpr int Typed[] = {QMetaType::UnknownType, QMetaType::Bool,    QMetaType::Int,   QMetaType::LongLong,
                         QMetaType::Double,      QMetaType::QString, QMetaType::QDate, QMetaType::QDateTime};
static_assert(std::size(Typed) == Streamed);

Tag tagOf(int type)
{
    return Tag(std::find(std::begin(Typed), std::end(Typed), type) - std::begin(Typed)); // Streamed if none
}

int typeOf(quint8 tag)
{
    return tag < std::size(Typed) ? Typed[tag] : QMetaType::UnknownType;
}

template <typename T>
void put(Bytes &out, T value)
{
    const auto *bytes = reinterpret_cast<const char *>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

template <typename T>
const T &held(const QVariant &value)
{
    return *static_cast<const T *>(value.constData());
}

void putStreamed(Bytes &out, const QVariant &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(StreamVersion);
    stream << value;
    put(out, Streamed);
    put(out, qint64(bytes.size()));
    out.insert(out.end(), bytes.cbegin(), bytes.cend());
}

bool putText(Bytes &out, const QString &text)
{
    if (text.size() >= qsizetype(NullText))
        return false;
    put(out, Text);
    put(out, text.isNull() ? NullText : quint32(text.size()));
    // Not utf16(): on a null text it allocates, and the caller's value would no longer be null.
    const auto *units = reinterpret_cast<const char *>(text.constData());
    out.insert(out.end(), units, units + text.size() * qsizetype(sizeof(QChar)));
    return true;
}

// A moment in a named time zone keeps QDataStream's bytes: the zone is more than an offset.
bool putDateTime(Bytes &out, const QDateTime &moment)
{
    const Qt::TimeSpec spec = moment.timeSpec();
    if (!moment.isValid() || spec == Qt::TimeZone)
        return false;
    put(out, DateTime);
    put(out, moment.toMSecsSinceEpoch());
    put(out, quint8(spec));
    if (spec == Qt::OffsetFromUTC)
        put(out, qint32(moment.offsetFromUtc()));
    return true;
}

void encode(Bytes &out, const QVariant &value)
{
    const Tag tag = tagOf(value.typeId());
    if (tag != NoValue && tag != Streamed && value.isNull())
        return put(out, quint8(tag | Null));
    switch (tag) {
    case NoValue:
        return put(out, NoValue);
    case Bool:
        put(out, Bool);
        return put(out, quint8(held<bool>(value)));
    case Int:
        put(out, Int);
        return put(out, qint32(held<int>(value)));
    case LongLong:
        put(out, LongLong);
        return put(out, held<qlonglong>(value));
    case Double:
        put(out, Double);
        return put(out, held<double>(value));
    case Date:
        put(out, Date);
        return put(out, held<QDate>(value).toJulianDay());
    case Text:
        if (putText(out, held<QString>(value)))
            return;
        break;
    case DateTime:
        if (putDateTime(out, held<QDateTime>(value)))
            return;
        break;
    case Streamed:
        break;
    }
    putStreamed(out, value);
}

// One row's bytes, read value after value. A row that ends early, or late, is broken.
struct Cursor {
    const char *at;
    const char *end;
    bool broken = false;

    bool has(qint64 size)
    {
        broken = broken || size < 0 || end - at < size;
        return !broken;
    }
    template <typename T>
    T take()
    {
        T value{};
        if (has(qint64(sizeof value))) {
            std::memcpy(&value, at, sizeof value);
            at += sizeof value;
        }
        return value;
    }
    bool whole() const { return !broken && at == end; }
};

QString takeText(Cursor &in)
{
    const auto units = in.take<quint32>();
    if (units == NullText || !in.has(qint64(units) * qint64(sizeof(char16_t))))
        return {};
    QString text(qsizetype(units), Qt::Uninitialized);
    const size_t bytes = size_t(units) * sizeof(char16_t);
    std::memcpy(text.data(), in.at, bytes);
    in.at += bytes;
    return text;
}

QDateTime takeDateTime(Cursor &in)
{
    const auto msecs = in.take<qint64>();
    const auto spec = Qt::TimeSpec(in.take<quint8>());
    const qint32 offset = spec == Qt::OffsetFromUTC ? in.take<qint32>() : 0;
    return QDateTime::fromMSecsSinceEpoch(msecs, spec, offset);
}

QVariant takeStreamed(Cursor &in)
{
    const auto size = in.take<qint64>();
    QVariant value;
    if (!in.has(size))
        return value;
    QDataStream stream(QByteArray::fromRawData(in.at, qsizetype(size)));
    stream.setVersion(StreamVersion);
    stream >> value;
    in.broken = stream.status() != QDataStream::Ok;
    in.at += size;
    return value;
}

QVariant take(Cursor &in)
{
    const auto tag = in.take<quint8>();
    if ((tag & Null) != 0)
        return QVariant(QMetaType(typeOf(tag & ~Null)));
    switch (tag) {
    case NoValue:
        return {};
    case Bool:
        return QVariant(in.take<quint8>() != 0);
    case Int:
        return QVariant(int(in.take<qint32>()));
    case LongLong:
        return QVariant(in.take<qlonglong>());
    case Double:
        return QVariant(in.take<double>());
    case Text:
        return QVariant(takeText(in));
    case Date:
        return QVariant(QDate::fromJulianDay(in.take<qint64>()));
    case DateTime:
        return QVariant(takeDateTime(in));
    case Streamed:
        return takeStreamed(in);
    default:
        in.broken = true;
        return {};
    }
}

} // namespace

RowSpool::RowSpool(int fieldCount, QVector<int> columns) : m_fieldCount(fieldCount), m_columns(std::move(columns))
{}

RowSpool::~RowSpool()
{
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
    // A file without a name: the system frees it when the descriptor closes, whatever ends
    // the process. File systems without O_TMPFILE get a named one, unlinked at once.
    m_descriptor = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        QByteArray named = QFile::encodeName(m_fileName);
        m_descriptor = ::mkostemp(named.data(), O_CLOEXEC);
        if (m_descriptor >= 0)
            ::unlink(named.constData());
    }
    if (m_descriptor < 0)
        fail(QStringLiteral("criar"), m_fileName);
    m_pending.reserve(PendingBytes * 2);
}

void RowSpool::append(const Record &record)
{
    if (m_descriptor < 0)
        openFile();
    static const QVariant none;
    const size_t before = m_pending.size();
    for (int column : m_columns)
        encode(m_pending, column < record.size() ? record.at(column) : none);
    m_offsets.push_back(m_written);
    m_written += qint64(m_pending.size() - before);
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
void RowSpool::flush()
{
    const char *data = m_pending.data();
    size_t left = m_pending.size();
    while (left > 0) {
        const ssize_t written = ::write(m_descriptor, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            fail(QStringLiteral("gravar"), m_fileName);
        }
        data += written;
        left -= size_t(written);
    }
    m_pending.clear(); // keeps its memory for the next rows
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
    const qint64 start = m_offsets.at(size_t(row));
    const qint64 end = row + 1 < count() ? m_offsets.at(size_t(row + 1)) : m_written;
    const qint64 inFile = m_written - qint64(m_pending.size());
    const char *bytes = start >= inFile ? m_pending.data() + (start - inFile) : fileBytes(start, end - start);
    Cursor in{bytes, bytes + (end - start)};
    Record record(m_fieldCount);
    for (int column : m_columns)
        record[column] = take(in);
    if (!in.whole()) {
        errno = EIO;
        fail(QStringLiteral("ler"), m_fileName);
    }
    return record;
}

// The bytes [offset, offset + size) of the file, from the block last read when it holds them;
// otherwise a block from offset on, so that the rows after it come from memory.
const char *RowSpool::fileBytes(qint64 offset, qint64 size) const
{
    if (offset >= m_blockStart && offset + size <= m_blockStart + qint64(m_block.size()))
        return m_block.data() + (offset - m_blockStart);
    const qint64 inFile = m_written - qint64(m_pending.size());
    const auto wanted = size_t(std::min(std::max(size, BlockBytes), inFile - offset));
    // A very long row needed a larger block once; the rows after it need no more than usual.
    if (wanted <= size_t(BlockBytes) && m_block.capacity() > size_t(4 * BlockBytes))
        std::vector<char>().swap(m_block);
    m_block.resize(wanted);
    m_blockStart = offset;
    readAt(offset, m_block.data(), qint64(wanted));
    return m_block.data();
}

void RowSpool::readAt(qint64 offset, char *into, qint64 size) const
{
    while (size > 0) {
        const ssize_t read = ::pread(m_descriptor, into, size_t(size), off_t(offset));
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            if (read == 0)
                errno = EIO;
            m_block.clear(); // what it holds is not the file's
            fail(QStringLiteral("ler"), m_fileName);
        }
        into += read;
        offset += read;
        size -= read;
    }
}

} // namespace report
