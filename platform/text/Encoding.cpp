/*
 * Turns blocks of bytes into QString and back in three encodings, and guesses which of them a
 * block is in. Detection goes from strict evidence to weak: a mark or well-formed UTF-8 first,
 * then UTF-16 by its mark or by counts of zero bytes, with the code page as the fallback. The
 * chosen TextEncoding is passed to decoding and encoding as an argument, and no state is kept
 * between calls. Code page conversion itself is left to toAnsi and fromAnsi.
 */
#include "platform/text/Encoding.h"

#include "platform/text/CodePage.h"

#include <QStringDecoder>

namespace platform::text {
namespace {

// An even number, so a sample cut to this size still holds whole 16-bit units.
constexpr qsizetype kSampleSize = 1024;

bool startsWith(QByteArrayView bytes, QByteArrayView head)
{
    return bytes.size() >= head.size() && bytes.first(head.size()) == head;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) with at
// least one multi-byte sequence. When the sample was cut from a longer block, a
// sequence cut by its end is no fault.
bool looksLikeUtf8(QByteArrayView bytes, bool cut)
{
    bool multiByte = false;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Only the first trail byte has a narrower range: after E0 and F0 a raised lower bound
        // shuts out overlong forms, after ED the upper bound stops short of the surrogates, and
        // after F4 it stops at U+10FFFF.
        int trail;
        unsigned char lo = 0x80, hi = 0xBF; // range of the first trail byte
        if (b >= 0xC2 && b <= 0xDF) {
            trail = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            trail = 2;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            trail = 3;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        // Bytes that are present are checked before the end is reached: with E3 81 closing a cut
        // sample, 81 is tested and the missing third byte then ends the scan. The cut tail is no
        // evidence by itself, so a complete sequence must have come before it.
        for (int k = 1; k <= trail; ++k) {
            if (i + k >= n)
                return cut && multiByte;
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            if (t < (k == 1 ? lo : 0x80) || t > (k == 1 ? hi : 0xBF))
                return false;
        }
        multiByte = true;
        i += trail + 1;
    }
    return multiByte;
}

// The tests of a UTF-16 little-endian guess: every unit plain ASCII; the high
// bytes mostly zero while the low bytes are not; or line ends and blanks standing
// as whole units, which narrow text never holds.
bool looksLikeUtf16(QByteArrayView bytes)
{
    const qsizetype units = bytes.size() / 2;
    if (units == 0)
        return false;
    qsizetype zeroHigh = 0, zeroLow = 0, asciiUnits = 0, controlUnits = 0;
    for (qsizetype u = 0; u < units; ++u) {
        const auto lo = static_cast<unsigned char>(bytes[2 * u]);
        const auto hi = static_cast<unsigned char>(bytes[2 * u + 1]);
        if (hi == 0) {
            ++zeroHigh;
            if (lo != 0 && lo < 0x80)
                ++asciiUnits;
            if (lo == '\r' || lo == '\n' || lo == '\t' || lo == ' ')
                ++controlUnits;
        }
        if (lo == 0)
            ++zeroLow;
    }
    if (asciiUnits == units)
        return true;
    // With 16 units, 9 zero high bytes and 1 zero low byte pass (18 > 16 and 8 < 16), while 2 zero
    // low bytes fail, as 16 is not below 16.
    if (zeroHigh * 2 > units && zeroLow * 8 < units)
        return true;
    return controlUnits > 0 && zeroLow * 8 < units;
}

QString decodeUtf16LE(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size() / 2);
    const qsizetype units = bytes.size() / 2;
    for (qsizetype u = 0; u < units; ++u) {
        const char16_t c = char16_t(static_cast<unsigned char>(bytes[2 * u]))
                           | char16_t(static_cast<unsigned char>(bytes[2 * u + 1]) << 8);
        out.append(QChar(c));
    }
    // Unpaired surrogates would turn into '?' or worse further on: mark them here.
    for (qsizetype i = 0; i < out.size(); ++i) {
        // A valid pair is stepped over whole, so D83D DE00 survives; DE00 D83D at the end of the
        // text has both units replaced.
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (out[i].isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

} // namespace

TextEncoding encodingFromMark(QByteArrayView bytes)
{
    if (startsWith(bytes, "\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (startsWith(bytes, "\xEF\xBB"))
        return TextEncoding::Utf8;
    return TextEncoding::Ansi;
}

TextEncoding detectEncoding(QByteArrayView bytes)
{
    const QByteArrayView sample = bytes.first(std::min(bytes.size(), kSampleSize));
    // Trying UTF-8 first does not swallow UTF-16: its plain ASCII text has only bytes below 0x80,
    // hence no multi-byte sequence, and FF is refused as a lead byte.
    if (startsWith(sample, "\xEF\xBB\xBF") || looksLikeUtf8(sample, bytes.size() > sample.size()))
        return TextEncoding::Utf8;
    if (startsWith(sample, "\xFF\xFE") || looksLikeUtf16(sample))
        return TextEncoding::Utf16LE;
    return TextEncoding::Ansi;
}

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: {
        if (startsWith(bytes, "\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        // Stateless because the block is whole: a sequence cut at its end must be settled in this
        // call, not held back for a next one.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return decoder.decode(bytes);
    }
    case TextEncoding::Utf16LE:
        if (startsWith(bytes, "\xFF\xFE"))
            bytes = bytes.sliced(2);
        return decodeUtf16LE(bytes);
    case TextEncoding::Ansi:
        break;
    }
    return fromAnsi(bytes);
}

QByteArray encodeText(QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf16LE: {
        QByteArray out;
        out.reserve(text.size() * 2);
        for (QChar c : text) {
            // Shifts and masks fix the order as low byte first on any machine. Unpaired surrogates
            // are written as they are.
            out.append(char(c.unicode() & 0xFF));
            out.append(char(c.unicode() >> 8));
        }
        return out;
    }
    case TextEncoding::Ansi:
        break;
    }
    return toAnsi(text);
}

QByteArray byteOrderMark(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE ? QByteArray("\xFF\xFE", 2) : QByteArray();
}

} // namespace platform::text
