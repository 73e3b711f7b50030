#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Measuring and cutting text by its size in the ANSI code page, where a
// double-byte character counts two bytes (and two half-width places).
namespace platform::text {

// True for the bytes that open a double-byte character in CP932.
bool isAnsiLeadByte(unsigned char byte);

// Bytes the text takes in the ANSI code page, without a terminator.
qsizetype ansiByteLength(QStringView text);

// The longest head of the text whose ANSI form fits in maxBytes bytes;
// a double-byte character that would not fit whole is left out.
QString truncateToAnsiBytes(QStringView text, qsizetype maxBytes);

// The longest head of the narrow bytes that fits in maxBytes without cutting
// a lead byte from its trail byte.
QByteArrayView truncateAnsiBytes(QByteArrayView bytes, qsizetype maxBytes);

// Bytes of the narrow character that starts at pos: 2 for a lead byte followed
// by a trail byte, else 1 (a lead byte at the very end stands alone).
qsizetype ansiCharSize(QByteArrayView bytes, qsizetype pos);

// Narrow characters in the bytes, a lead byte and its trail byte counting as one.
qsizetype ansiCharCount(QByteArrayView bytes);

} // namespace platform::text
