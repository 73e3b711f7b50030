// The binary scene file's byte image: little-endian values appended to a growable buffer,
// and the writer that puts the whole image on the disk in one write.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace korvath {

class BinaryBuffer {
public:
    virtual ~BinaryBuffer() = default;

    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    void WriteFloat(float value);  // the float's four bytes, as WriteU32 of its bits
    void WriteDouble(double value);
    void WriteString(const std::string& text);  // uint32 byte count, then the bytes

    void Reserve(std::size_t bytes) { m_bytes.reserve(bytes); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

protected:
    std::vector<std::uint8_t> m_bytes;
};

class BinaryFileWriter : public BinaryBuffer {
public:
    // The whole buffer written to a temporary file beside the target, which replaces the
    // target only when written and closed completely; raises korvath::Exception otherwise.
    void WriteFile(const QString& path) const;
};

}  // namespace korvath
