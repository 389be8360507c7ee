/*
 * Reads a zip archive back from its end: the end record locates the central directory, the
 * directory lists the parts, and each part is streamed through a PartStream that counts, checksums
 * and keeps the last bytes. verify() drives this and then compares those last bytes with the
 * closing element expected for the part's name. Every failure leaves as an exception, so a normal
 * return means all parts passed.
 */
#include "WorkbookArchive.h"

#include <QFile>
#include <QScopeGuard>

#include <cstdio>
#include <stdexcept>
#include <zlib.h>

namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr qsizetype kEndRecord = 22;
// The comment's length is a 16-bit field, so this is its largest value.
constexpr qsizetype kLongestComment = 0xFFFF;
constexpr qsizetype kChunk = qsizetype(64) * 1024;
// Enough of a part's end to find its closing element behind any trailing blanks.
constexpr qsizetype kKeptTail = 256;

struct Entry {
    QByteArray name;
    int method = 0;
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 size = 0;
    quint32 localOffset = 0;
};

// Zip numbers are little-endian: bytes 34 12 (hex) give 0x1234. The casts stop a signed char above
// 0x7F from spreading its sign bits. The caller must make sure that both bytes exist.
quint32 u16(const QByteArray &data, qsizetype at)
{
    return quint32(static_cast<unsigned char>(data.at(at))) | quint32(static_cast<unsigned char>(data.at(at + 1))) << 8;
}

quint32 u32(const QByteArray &data, qsizetype at)
{
    return u16(data, at) | u16(data, at + 2) << 16;
}

// Reads the archive from the file a piece at a time: a workbook of any size is checked in
// the same few hundred kilobytes.
class Reader {
public:
    Reader(QFile &file, const QString &shownName) : m_file(file), m_shownName(shownName) {}

    [[noreturn]] void fail(const QString &reason) const
    {
        throw std::runtime_error(
            QStringLiteral("A planilha %1 ficou incompleta (%2).").arg(m_shownName, reason).toStdString());
    }

    // Returns exactly `length` bytes or throws, so callers can index the result up to the length
    // they asked for without checking again.
    QByteArray bytes(qint64 at, qint64 length) const
    {
        if (at < 0 || length < 0 || at + length > m_file.size() || !m_file.seek(at))
            fail(QStringLiteral("arquivo truncado"));
        QByteArray data = m_file.read(length);
        if (data.size() != length)
            fail(QStringLiteral("arquivo truncado"));
        return data;
    }

    QList<Entry> directory() const
    {
        const QByteArray end = endOfDirectory();
        const quint32 count = u16(end, 10);
        const QByteArray listing = bytes(u32(end, 16), u32(end, 12));
        QList<Entry> entries;
        qsizetype at = 0;
        for (quint32 i = 0; i < count; ++i) {
            // The fixed part of an entry is 46 bytes; it must fit before any field in it is read.
            if (at + 46 > listing.size() || u32(listing, at) != kDirectoryEntry)
                fail(QStringLiteral("diretório corrompido"));
            Entry entry;
            entry.method = int(u16(listing, at + 10));
            entry.crc = u32(listing, at + 16);
            entry.compressedSize = u32(listing, at + 20);
            entry.size = u32(listing, at + 24);
            entry.localOffset = u32(listing, at + 42);
            const quint32 nameLength = u16(listing, at + 28);
            if (at + 46 + nameLength > listing.size())
                fail(QStringLiteral("diretório corrompido"));
            entry.name = listing.mid(at + 46, nameLength);
            // The name is followed by an extra field and a comment, both of variable length. With
            // a 24-byte name and neither of those, the next entry starts 70 bytes further on.
            at += 46 + nameLength + u16(listing, at + 30) + u16(listing, at + 32);
            entries.append(entry);
        }
        return entries;
    }

    // Inflates the part a chunk at a time, checking its size and checksum; returns its last bytes.
    QByteArray tailOf(const Entry &entry) const
    {
        const QByteArray local = bytes(entry.localOffset, 30);
        if (u32(local, 0) != kLocalHeader)
            fail(corrupt(entry));
        if (entry.method != 0 && entry.method != Z_DEFLATED)
            fail(QStringLiteral("compressão desconhecida"));
        // The local header carries its own name and extra lengths, and its extra field may differ
        // from the directory's, so the data start is computed from here. The 64-bit cast keeps the
        // sum from wrapping.
        const qint64 start = qint64(entry.localOffset) + 30 + u16(local, 26) + u16(local, 28);
        if (start + entry.compressedSize > m_file.size())
            fail(QStringLiteral("arquivo truncado"));
        PartStream part(entry.method == Z_DEFLATED);
        // A part of 150000 compressed bytes is fed as 65536, 65536 and 18928.
        for (qint64 done = 0; done < entry.compressedSize; done += kChunk) {
            const QByteArray packed = bytes(start + done, qMin<qint64>(kChunk, entry.compressedSize - done));
            if (!part.feed(packed))
                fail(corrupt(entry));
        }
        // Checked only after the last chunk: a deflate stream that stops early never reports its
        // end, and a stored part is caught by its size or checksum.
        if (!part.finished() || part.size() != entry.size || part.crc() != entry.crc)
            fail(corrupt(entry));
        return part.tail();
    }

private:
    // A part's plain bytes as they come out: counted, checksummed, and only the end kept.
    class PartStream {
    public:
        explicit PartStream(bool deflated) : m_deflated(deflated)
        {
            // Negative window bits select raw deflate, the form zip uses, without a zlib header or
            // trailer.
            if (m_deflated && inflateInit2(&m_stream, -MAX_WBITS) != Z_OK)
                throw std::runtime_error("zlib");
            // Stored data has no end marker, so such a part counts as ended from the start.
            m_ended = !m_deflated;
        }
        ~PartStream()
        {
            if (m_deflated)
                inflateEnd(&m_stream);
        }
        PartStream(const PartStream &) = delete;
        PartStream &operator=(const PartStream &) = delete;

        bool feed(const QByteArray &packed)
        {
            if (!m_deflated) {
                take(packed.constData(), packed.size());
                return true;
            }
            // The stream ended in an earlier chunk, so further bytes do not belong to it.
            if (m_ended)
                return packed.isEmpty();
            // zlib's input pointer is not const by default, but inflate only reads through it.
            m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
            m_stream.avail_in = uInt(packed.size());
            char out[kChunk];
            // One chunk can inflate to far more than the output buffer holds, so the buffer is
            // emptied and refilled until the input is used up.
            for (;;) {
                m_stream.next_out = reinterpret_cast<Bytef *>(out);
                m_stream.avail_out = uInt(sizeof out);
                const int status = inflate(&m_stream, Z_NO_FLUSH);
                // Z_BUF_ERROR only says that no progress was possible, as when the previous round
                // used the last input and filled the output exactly. It is not a sign of damage.
                if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                    return false;
                take(out, qsizetype(sizeof out - m_stream.avail_out));
                if (status == Z_STREAM_END) {
                    m_ended = true;
                    return m_stream.avail_in == 0; // nothing may follow the part's end
                }
                // Room left in the output means every input byte was taken: wait for more.
                if (m_stream.avail_out != 0)
                    return true;
            }
        }
        bool finished() const { return m_ended; }
        quint64 size() const { return m_size; }
        quint32 crc() const { return quint32(m_crc); }
        QByteArray tail() const { return m_tail; }

    private:
        // Both stored and inflated bytes pass through here, so size, checksum and tail always
        // describe the uncompressed part.
        void take(const char *data, qsizetype length)
        {
            m_crc = crc32(m_crc, reinterpret_cast<const Bytef *>(data), uInt(length));
            m_size += quint64(length);
            m_tail.append(data, length);
            // The tail survives across calls, so a closing element split between two chunks is
            // still seen whole. With 300 bytes held, the first 44 are dropped.
            if (m_tail.size() > kKeptTail)
                m_tail.remove(0, m_tail.size() - kKeptTail);
        }

        bool m_deflated;
        bool m_ended = false;
        z_stream m_stream{};
        // Called with a null buffer, crc32 returns the starting value for a running checksum.
        uLong m_crc = crc32(0, nullptr, 0);
        quint64 m_size = 0;
        QByteArray m_tail;
    };

    QString corrupt(const Entry &entry) const
    {
        return QStringLiteral("parte %1 corrompida").arg(QString::fromUtf8(entry.name));
    }

    QByteArray endOfDirectory() const
    {
        const qint64 size = m_file.size();
        if (size < kEndRecord)
            fail(QStringLiteral("sem diretório"));
        // The record sits at the very end unless a comment follows it, so at most the last 22 +
        // 65535 = 65557 bytes need searching. A smaller file is read from its start.
        const qint64 from = qMax<qint64>(0, size - kEndRecord - kLongestComment);
        const QByteArray tail = bytes(from, size - from);
        // Starts at the last position where a whole record fits and moves backwards, so the match
        // nearest the end of the file wins.
        for (qsizetype at = tail.size() - kEndRecord; at >= 0; --at) {
            if (u32(tail, at) == kEndOfDirectory)
                return tail.mid(at, kEndRecord);
        }
        fail(QStringLiteral("sem diretório"));
    }

    QFile &m_file;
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
    FILE *stream = std::fopen(nativePath.constData(), "rb");
    QFile file;
    // DontCloseHandle leaves the C stream to this function, which must close it on the failure
    // path and in the guard below.
    if (!stream || !file.open(stream, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        if (stream)
            std::fclose(stream);
        throw std::runtime_error(QStringLiteral("Não foi possível reler a planilha %1.").arg(shownName).toStdString());
    }
    // Runs on exceptions too; QFile lets go of the stream before fclose destroys it.
    const auto closeStream = qScopeGuard([&] {
        file.close();
        std::fclose(stream);
    });
    const Reader reader(file, shownName);
    for (const Entry &entry : reader.directory()) {
        const QByteArray tail = reader.tailOf(entry);
        const QByteArray closing = closingElementOf(entry.name);
        // Trailing whitespace is trimmed first, so a newline after the closing element is
        // accepted. This catches a part whose text was already cut short when it was zipped: its
        // size and checksum agree with the shortened text.
        if (!closing.isEmpty() && !tail.trimmed().endsWith(closing))
            reader.fail(QStringLiteral("parte %1 cortada").arg(QString::fromUtf8(entry.name)));
    }
}
