/*
 * Converts file names between the file system's bytes and QString. decodeName() walks the bytes
 * with sequenceLength(), hands each well-formed UTF-8 sequence to Qt and maps any other byte to a
 * lone low surrogate; encodeName() turns those surrogates back into single bytes. The two stay
 * distinguishable because sequenceLength() refuses surrogates encoded as UTF-8.
 */
#include "NativeName.h"

namespace files {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at data[i], or 0 when there is none.
int sequenceLength(const QByteArray &data, qsizetype i)
{
    const auto at = [&](qsizetype k) { return static_cast<unsigned char>(data.at(k)); };
    const unsigned char lead = at(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        // Caps the value at U+10FFFF, the last code point.
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Must precede the reads below, which would run past the end on a truncated sequence.
    if (i + length > data.size())
        return 0;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (!isContinuation(at(i + k)))
            return 0;
    }
    return length;
}

bool isEscape(char16_t unit)
{
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
}

} // namespace

QString decodeName(const QByteArray &native)
{
    QString name;
    name.reserve(native.size());
    qsizetype i = 0;
    while (i < native.size()) {
        const int length = sequenceLength(native, i);
        if (length == 0) {
            // A Latin-1 0xE9 becomes U+DCE9; only that byte is consumed, so decoding resumes at
            // the next one.
            name.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(native.at(i)))));
            ++i;
            continue;
        }
        name.append(QString::fromUtf8(native.constData() + i, length));
        i += length;
    }
    return name;
}

QByteArray encodeName(const QString &name)
{
    QByteArray native;
    native.reserve(name.size());
    qsizetype i = 0;
    while (i < name.size()) {
        const char16_t unit = name.at(i).unicode();
        // Pairs are tested before escapes: U+1F480 is D83D DC80, whose second half alone would
        // pass isEscape() and come out as byte 0x80.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            native.append(QStringView(name).mid(i, 2).toUtf8());
            i += 2;
        } else if (isEscape(unit)) {
            native.append(char(unit - kEscapeBase));
            ++i;
        } else {
            native.append(QStringView(name).mid(i, 1).toUtf8());
            ++i;
        }
    }
    return native;
}

} // namespace files
