/*
 * Packs native numbers, text and bytes into registry values, writing multi-byte data in
 * little-endian order whatever the byte order of the host.
 */
#include "platform/registry/RegistryValue.h"

#include <QtEndian>

#include <cstring>

namespace platform::registry {

Value Value::dword(std::uint32_t v)
{
    QByteArray data(4, '\0');
    qToLittleEndian(v, data.data());
    return {ValueType::Dword, data};
}

Value Value::real(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    QByteArray data(8, '\0');
    qToLittleEndian(bits, data.data());
    return {ValueType::Binary, data};
}

Value Value::string(QStringView text)
{
    // One extra unit stays zero as the terminator: "ab" takes 6 bytes, and an empty text still
    // takes 2.
    QByteArray data((text.size() + 1) * 2, '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian(text[i].unicode(), data.data() + 2 * i);
    return {ValueType::String, data};
}

Value Value::binary(QByteArray bytes)
{
    return {ValueType::Binary, std::move(bytes)};
}

} // namespace platform::registry
