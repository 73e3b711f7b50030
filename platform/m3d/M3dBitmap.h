#pragma once
// The Windows BMP thumbnail at the head of a part model file: composed from pixels, and its
// header read back (the file access library reports its size).

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace platform::m3d {

struct BmpInfo
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitCount = 0;
    std::uint32_t fileSize = 0; // the size field at byte 2
};

// Reads the file header and the info header; false when the bytes are no BMP.
bool readBmpInfo(const QByteArray& head, BmpInfo& info);

// A 24-bit bottom-up BMP file of width x height pixels given top row first as 0xAARRGGBB.
QByteArray makeBmp(int width, int height, const std::vector<std::uint32_t>& pixels);

} // namespace platform::m3d
