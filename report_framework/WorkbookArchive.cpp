#include "WorkbookArchive.h"

#include <QFile>

#include <cstdio>
#include <stdexcept>
#include <zlib.h>

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;

struct Entry {
    QByteArray name;
    int method = 0;
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 size = 0;
    quint32 localOffset = 0;
};

class Reader {
public:
    Reader(const QByteArray &data, const QString &shownName) : m_data(data), m_shownName(shownName) {}

    [[noreturn]] void fail(const QString &reason) const
    {
        throw std::runtime_error(
            QStringLiteral("A planilha %1 ficou incompleta (%2).").arg(m_shownName, reason).toStdString());
    }
    quint32 u16(qsizetype at) const { return quint32(byte(at)) | quint32(byte(at + 1)) << 8; }
    quint32 u32(qsizetype at) const { return u16(at) | u16(at + 2) << 16; }
    QByteArray bytes(qsizetype at, qsizetype length) const
    {
        if (at < 0 || length < 0 || at + length > m_data.size())
            fail(QStringLiteral("arquivo truncado"));
        return m_data.mid(at, length);
    }

    QList<Entry> directory() const
    {
        const qsizetype end = endOfDirectory();
        const quint32 count = u16(end + 10);
        qsizetype at = u32(end + 16);
        QList<Entry> entries;
        for (quint32 i = 0; i < count; ++i) {
            if (u32(at) != kDirectoryEntry)
                fail(QStringLiteral("diretório corrompido"));
            Entry entry;
            entry.method = int(u16(at + 10));
            entry.crc = u32(at + 16);
            entry.compressedSize = u32(at + 20);
            entry.size = u32(at + 24);
            entry.localOffset = u32(at + 42);
            const quint32 nameLength = u16(at + 28);
            entry.name = bytes(at + 46, nameLength);
            at += 46 + nameLength + u16(at + 30) + u16(at + 32);
            entries.append(entry);
        }
        return entries;
    }

    QByteArray contents(const Entry &entry) const
    {
        const qsizetype local = entry.localOffset;
        if (u32(local) != kLocalHeader)
            fail(QStringLiteral("parte %1 corrompida").arg(QString::fromUtf8(entry.name)));
        const QByteArray packed = bytes(local + 30 + u16(local + 26) + u16(local + 28), entry.compressedSize);
        const QByteArray plain = entry.method == 0 ? packed : inflated(packed, entry);
        if (quint32(plain.size()) != entry.size
            || crc32(0, reinterpret_cast<const Bytef *>(plain.constData()), uInt(plain.size())) != entry.crc)
            fail(QStringLiteral("parte %1 corrompida").arg(QString::fromUtf8(entry.name)));
        return plain;
    }

private:
    unsigned char byte(qsizetype at) const
    {
        if (at < 0 || at >= m_data.size())
            fail(QStringLiteral("arquivo truncado"));
        return static_cast<unsigned char>(m_data.at(at));
    }

    qsizetype endOfDirectory() const
    {
        for (qsizetype at = m_data.size() - 22; at >= 0 && at >= m_data.size() - 22 - 0xFFFF; --at) {
            if (u32(at) == kEndOfDirectory)
                return at;
        }
        fail(QStringLiteral("sem diretório"));
    }

    QByteArray inflated(const QByteArray &packed, const Entry &entry) const
    {
        if (entry.method != Z_DEFLATED)
            fail(QStringLiteral("compressão desconhecida"));
        QByteArray plain(qsizetype(entry.size), Qt::Uninitialized);
        z_stream stream{};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            fail(QStringLiteral("zlib"));
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
        stream.avail_in = uInt(packed.size());
        stream.next_out = reinterpret_cast<Bytef *>(plain.data());
        stream.avail_out = uInt(plain.size());
        const int status = inflate(&stream, Z_FINISH);
        const uLong produced = stream.total_out;
        inflateEnd(&stream);
        if (status != Z_STREAM_END)
            fail(QStringLiteral("parte %1 corrompida").arg(QString::fromUtf8(entry.name)));
        plain.truncate(qsizetype(produced));
        return plain;
    }

    const QByteArray &m_data;
    QString m_shownName;
};

// The closing element a complete part ends with, for the parts that hold the cells.
QByteArray closingElementOf(const QByteArray &name)
{
    if (name.startsWith("xl/worksheets/sheet") && name.endsWith(".xml"))
        return QByteArrayLiteral("</worksheet>");
    if (name == "xl/sharedStrings.xml")
        return QByteArrayLiteral("</sst>");
    return {};
}

} // namespace

void WorkbookArchive::verify(const QByteArray &nativePath, const QString &shownName)
{
    QFile file;
    QByteArray data;
    {
        FILE *stream = std::fopen(nativePath.constData(), "rb");
        if (!stream || !file.open(stream, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            if (stream)
                std::fclose(stream);
            throw std::runtime_error(
                QStringLiteral("Não foi possível reler a planilha %1.").arg(shownName).toStdString());
        }
        data = file.readAll();
        file.close();
        std::fclose(stream);
    }
    const Reader reader(data, shownName);
    for (const Entry &entry : reader.directory()) {
        const QByteArray plain = reader.contents(entry);
        const QByteArray closing = closingElementOf(entry.name);
        if (!closing.isEmpty() && !plain.trimmed().endsWith(closing))
            reader.fail(QStringLiteral("parte %1 cortada").arg(QString::fromUtf8(entry.name)));
    }
}
