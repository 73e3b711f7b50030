/*
 * Measures and cuts text by converting it to CP932 and stepping through the bytes one character at
 * a time. Each walk starts at the first byte, because a trail byte can have a lead byte's value
 * and only its place tells them apart.
 */
#include "platform/text/AnsiLength.h"

#include "platform/text/CodePage.h"

namespace platform::text {

bool isAnsiLeadByte(unsigned char byte)
{
    // The gap from 0xA0 to 0xDF holds the single-byte half-width katakana.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

qsizetype ansiByteLength(QStringView text)
{
    return toAnsi(text).size();
}

QString truncateToAnsiBytes(QStringView text, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return {};
    const QByteArray bytes = toAnsi(text);
    if (bytes.size() <= maxBytes)
        return text.toString();
    // Every CP932 character decodes to one UTF-16 unit and a surrogate pair
    // encodes to one '?', so the kept characters map back unit for unit.
    const QByteArrayView kept = truncateAnsiBytes(bytes, maxBytes);
    qsizetype units = 0;
    for (qsizetype pos = 0; pos < kept.size(); pos += ansiCharSize(kept, pos)) {
        const bool pair = units + 1 < text.size() && text[units].isHighSurrogate()
                          && text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    // Cutting the original text keeps characters that CP932 could only write as '?'.
    return text.first(units).toString();
}

QByteArrayView truncateAnsiBytes(QByteArrayView bytes, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return bytes.first(0);
    if (bytes.size() <= maxBytes)
        return bytes;
    qsizetype pos = 0;
    while (pos < maxBytes) {
        const qsizetype size = ansiCharSize(bytes, pos);
        // With bytes 61 82 A0 62 and maxBytes 2, pos stops at 1, since 1 + 2 exceeds 2.
        if (pos + size > maxBytes)
            break;
        pos += size;
    }
    return bytes.first(pos);
}

qsizetype ansiCharSize(QByteArrayView bytes, qsizetype pos)
{
    // The bound check also keeps a walk from stepping past the end.
    const bool pair = pos + 1 < bytes.size() && isAnsiLeadByte(static_cast<unsigned char>(bytes[pos]));
    return pair ? 2 : 1;
}

qsizetype ansiCharCount(QByteArrayView bytes)
{
    qsizetype count = 0;
    for (qsizetype pos = 0; pos < bytes.size(); pos += ansiCharSize(bytes, pos))
        ++count;
    return count;
}

} // namespace platform::text
