// Numbers of the enhanced metafile format that the metafile writer and the picture reader share.
#pragma once

#include <cstdint>

namespace platform::gdi::emf {

constexpr std::uint32_t kHeaderRecord = 1;
constexpr std::uint32_t kEndRecord = 14;
constexpr std::uint32_t kStretchDIBitsRecord = 81;
constexpr std::uint32_t kSignature = 0x464D4520; // " EMF"
constexpr std::uint32_t kHeaderSize = 108;       // with both header extensions
constexpr std::uint32_t kSrcCopy = 0x00CC0020;

} // namespace platform::gdi::emf
