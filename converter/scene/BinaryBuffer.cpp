/*
 * Builds a file image in memory by appending values and then writes it out in one go. The wider
 * numbers are broken into bytes by shifting, so the layout is little-endian whatever the machine's
 * own order. Nothing is aligned or padded, so the order of calls alone decides the layout.
 */
#include "converter/scene/BinaryBuffer.h"

#include "converter/scene/KorvathException.h"
#include "platform/paths/ReplacingFile.h"

#include <bit>

namespace korvath {

void BinaryBuffer::WriteU8(std::uint8_t value)
{
    m_bytes.push_back(value);
}

void BinaryBuffer::WriteU16(std::uint16_t value)
{
    m_bytes.push_back(std::uint8_t(value));
    m_bytes.push_back(std::uint8_t(value >> 8));
}

void BinaryBuffer::WriteU32(std::uint32_t value)
{
    // Lowest byte first: 0x12345678 becomes 78 56 34 12.
    const std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                   std::uint8_t(value >> 24)};
    m_bytes.insert(m_bytes.end(), bytes, bytes + 4);
}

void BinaryBuffer::WriteFloat(float value)
{
    WriteU32(std::bit_cast<std::uint32_t>(value));
}

void BinaryBuffer::WriteDouble(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // The low half goes first, which keeps all eight bytes little-endian.
    WriteU32(std::uint32_t(bits));
    WriteU32(std::uint32_t(bits >> 32));
}

void BinaryBuffer::WriteString(const std::string& text)
{
    // The count is in bytes, not characters, and no terminator follows: "abc" takes 7 bytes.
    WriteU32(std::uint32_t(text.size()));
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

void BinaryFileWriter::WriteFile(const QString& path) const
{
    const QByteArray name = path.toUtf8();
    platform::paths::ReplacingFile file(path);
    if (!file.Open())
        ThrowException("%sのオープンに失敗しました", name.constData());
    // An empty image is refused before Commit, so the target is not replaced by an empty file.
    if (m_bytes.empty())
        ThrowAssertion("buffer.size() != 0", ".\\BinaryFileWriter", 33);
    const auto size = qint64(m_bytes.size());
    if (file.File().write(reinterpret_cast<const char*>(m_bytes.data()), size) != size || !file.Commit())
        ThrowException("%sの書き込みに失敗しました", name.constData());
}

}  // namespace korvath
