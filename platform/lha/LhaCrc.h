#pragma once
// The 16-bit CRC that LHA archives keep for each member's content and header
// (polynomial 0x8005, bits reflected, starting from 0).

#include <QByteArrayView>

#include <cstdint>

namespace platform::lha {

std::uint16_t updateCrc16(std::uint16_t crc, QByteArrayView bytes);

} // namespace platform::lha
