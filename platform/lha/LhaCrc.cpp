/*
 * Computes the archive CRC-16 a byte at a time from a 256-entry table built at compile time;
 * passing each result back in as `crc` lets content be checked in pieces.
 */
#include "platform/lha/LhaCrc.h"

#include <array>

namespace platform::lha {

namespace {
constexpr std::array<std::uint16_t, 256> makeTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t c = static_cast<std::uint16_t>(i);
        // A low bit shifted out as 1 folds in 0xA001, which is 0x8005 with its bits reversed.
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001) : static_cast<std::uint16_t>(c >> 1);
        table[i] = c;
    }
    return table;
}
constexpr auto kTable = makeTable();
} // namespace

std::uint16_t updateCrc16(std::uint16_t crc, QByteArrayView bytes)
{
    for (const char b : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ static_cast<unsigned char>(b)) & 0xFF]);
    return crc;
}

} // namespace platform::lha
