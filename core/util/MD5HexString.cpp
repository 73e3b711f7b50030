/*
 * Hashes the bytes before the terminator in one call and copies the hexadecimal digits into the
 * caller's buffer, terminating them itself.
 */
#include "core/util/MD5HexString.h"

#include <QByteArrayView>
#include <QCryptographicHash>

#include <cstring>

void MD5HexString(const char* text, char* buffer)
{
    const QByteArray hex =
        QCryptographicHash::hash(QByteArrayView(text, text ? qsizetype(std::strlen(text)) : 0), QCryptographicHash::Md5)
            .toHex();
    std::memcpy(buffer, hex.constData(), 32);
    buffer[32] = '\0';
}
