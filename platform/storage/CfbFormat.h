/*
 * Gives code that works on the raw bytes of a compound file its fixed header values, special
 * sector numbers and field positions. Header offsets count from the start of the file, and the
 * OffEntry ones from the start of a directory entry.
 */
#pragma once

#include <cstdint>

// Layout constants of the compound file binary format.
namespace platform::storage::cfb {

constexpr std::uint8_t Signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

constexpr std::uint32_t HeaderSize = 512;
constexpr std::uint16_t MinorVersion = 0x003E;
constexpr std::uint16_t MajorVersion3 = 3;
constexpr std::uint16_t ByteOrderMark = 0xFFFE;
constexpr std::uint16_t SectorShift3 = 9;  // 512-byte sectors
// The power of two behind MiniSectorSize: 1 << 6 = 64.
constexpr std::uint16_t MiniSectorShift = 6;
constexpr std::uint32_t MiniSectorSize = 64;
// A stream of 4095 bytes lies in mini sectors, one of 4096 in regular sectors.
constexpr std::uint32_t MiniStreamCutoff = 4096;
// These fill the header from OffHeaderDifat to its end: 76 + 109 * 4 = 512.
constexpr std::uint32_t HeaderDifatEntries = 109;
// A 512-byte sector holds four entries.
constexpr std::uint32_t DirectoryEntrySize = 128;

// Sector numbers with a meaning of their own.
constexpr std::uint32_t MaxRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t DifatSector = 0xFFFFFFFC;
constexpr std::uint32_t FatSector = 0xFFFFFFFD;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;

// Directory entry numbers.
constexpr std::uint32_t NoStream = 0xFFFFFFFF;

// Header field offsets.
constexpr int OffMinorVersion = 0x18;
constexpr int OffMajorVersion = 0x1A;
constexpr int OffByteOrder = 0x1C;
constexpr int OffSectorShift = 0x1E;
constexpr int OffMiniSectorShift = 0x20;
constexpr int OffDirectorySectorCount = 0x28;
constexpr int OffFatSectorCount = 0x2C;
constexpr int OffFirstDirectorySector = 0x30;
constexpr int OffTransactionSignature = 0x34;
constexpr int OffMiniStreamCutoff = 0x38;
constexpr int OffFirstMiniFatSector = 0x3C;
constexpr int OffMiniFatSectorCount = 0x40;
constexpr int OffFirstDifatSector = 0x44;
constexpr int OffDifatSectorCount = 0x48;
constexpr int OffHeaderDifat = 0x4C;

// Directory entry field offsets.
constexpr int OffEntryName = 0x00;
// Counts bytes, not characters, with the terminator included: a name of 4 characters has length
// 10.
constexpr int OffEntryNameLength = 0x40;
constexpr int OffEntryType = 0x42;
constexpr int OffEntryColor = 0x43;
constexpr int OffEntryLeft = 0x44;
constexpr int OffEntryRight = 0x48;
constexpr int OffEntryChild = 0x4C;
constexpr int OffEntryStartSector = 0x74;
// In version 3 files only the low 32 bits count.
constexpr int OffEntrySize = 0x78;

enum EntryType : std::uint8_t { Unallocated = 0, StorageEntry = 1, StreamEntry = 2, RootEntry = 5 };
enum EntryColor : std::uint8_t { Red = 0, Black = 1 };

} // namespace platform::storage::cfb
