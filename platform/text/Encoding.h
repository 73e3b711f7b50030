#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Encodings of outside text files and blocks, and the detector that tells them apart.
namespace platform::text {

// The values are shared with the callers that store or offer a choice of encoding.
enum class TextEncoding : int {
    Ansi = 0,    // the ANSI code page, CP932
    Utf8 = 1,    // UTF-8, a byte-order mark optional
    Utf16LE = 2, // UTF-16 little-endian, a byte-order mark optional
};

// The encoding named by the first bytes of a file: FF FE gives UTF-16, EF BB
// gives UTF-8, anything else (an empty file too) the ANSI code page.
TextEncoding encodingFromMark(QByteArrayView bytes);

// Detects the encoding of a block from its first 1024 bytes: valid UTF-8 with at
// least one multi-byte sequence (or a UTF-8 mark) is UTF-8; UTF-16 little-endian
// is recognised by its mark, by a run of 16-bit units with zero high bytes, or by
// line-end and blank units; anything else is ANSI. UTF-16 big-endian is not
// recognised and reads as ANSI.
TextEncoding detectEncoding(QByteArrayView bytes);

// Decodes a whole block. A leading byte-order mark of the encoding is dropped;
// malformed UTF-8 and unpaired UTF-16 surrogates become U+FFFD; a final odd byte
// of UTF-16 belongs to no unit and is dropped.
QString decodeText(QByteArrayView bytes, TextEncoding encoding);

// Encodes text without a byte-order mark.
QByteArray encodeText(QStringView text, TextEncoding encoding);

// The byte-order mark written at the start of a file in the encoding (UTF-16 only).
QByteArray byteOrderMark(TextEncoding encoding);

} // namespace platform::text
