// Material pictures: a BMP file whose file header's size field gives the
// length of the picture, followed by an attribute trailer that begins "MTB"
// (UTF-16). The trailer holds a table of named descriptors and a value area
// after it:
//
//   trailer + 0   "MTB" (three UTF-16 code units), 6 bytes not read
//   trailer + 12  offset of the descriptor table from the trailer
//   trailer + 28  number of descriptors (96 bytes each)
//   trailer + 32  length of the value area, which follows the table directly
//
// A descriptor: category (+0), value type (+4: 1 text, 2 integer, 4 byte
// block), offset of its value in the value area (+12), the integer itself
// (+20), its name in UTF-16 NUL-ended (+32, 64 bytes). Integers are 32-bit
// little-endian. A text value is NUL-ended UTF-16 at its offset; a byte block
// is 4 bytes not read, a 32-bit length n and n bytes; fixed records (the
// 68-byte attach block) are read by their own length.
//
// This is the one reader of such trailers: every offset, length and count is
// checked against the bytes, and what it copies never exceeds them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform::image {

enum class TrailerError {
    None,
    NotBmp,        // no "BM" file header
    Truncated,     // fewer bytes than the picture's declared size, or than the trailer's header
    Signature,     // the bytes after the picture do not begin with "MTB"
    Table,         // the descriptor table or the value area lies outside the bytes
    Value,         // a recognised value points outside the value area or is not ended
};

inline constexpr std::size_t kTrailerHeaderSize = 36;
inline constexpr std::size_t kDescriptorSize = 96;
inline constexpr std::size_t kAttachBlockSize = 68;

enum : std::uint32_t { kTrailerText = 1, kTrailerInteger = 2, kTrailerBlock = 4 };

struct TrailerEntry
{
    std::uint32_t category = 0;
    std::uint32_t type = 0;
    std::uint32_t valueOffset = 0;
    std::int32_t integer = 0;
    QString name;
};

// A trailer's descriptors and its value area, checked for their place only:
// the values are read (and checked) on demand.
class MaterialTrailer
{
public:
    // Reads the trailer that starts at offset `at` of the bytes.
    TrailerError Read(QByteArrayView bytes, std::size_t at);

    const std::vector<TrailerEntry>& Entries() const { return m_entries; }
    const QByteArray& ValueArea() const { return m_values; }

    // The NUL-ended text at the entry's offset; none when it runs past the value area.
    std::optional<QString> Text(const TrailerEntry& entry) const;
    // The length-prefixed byte block at the entry's offset; none when it does not fit.
    std::optional<QByteArray> Block(const TrailerEntry& entry) const;
    // `length` bytes at the entry's offset; none when they do not fit.
    std::optional<QByteArray> Fixed(const TrailerEntry& entry, std::size_t length) const;

private:
    std::vector<TrailerEntry> m_entries;
    QByteArray m_values;
};

// The attribute record of a material picture.
struct MaterialAttributes
{
    std::array<std::uint8_t, kAttachBlockSize> attach{}; // 貼付方法
    std::int32_t amount = 0;                             // 金額
    std::uint32_t aggregate = 1;                         // 集計対象 (1 when absent)
    QString comment, name, number, remarks, series, productName, colour, priceUnit, width, depth, height,
        features, material, style, makerName;
    // 施工写真の数 as stored; `photos` holds at most that many (those of length 0 left out).
    std::int32_t photoCount = 0;
    std::vector<QByteArray> photos; // each a JPEG, BMP or GIF file
    // The attach block's fields are read by platform/material's MaterialTableHeader.
};

// The bytes behind a BMP file's declared size: none when they end exactly
// there, else read from the trailer into the record. hasTrailer tells which.
// Photos are copied only when wanted. On an error the record is left empty.
TrailerError ReadMaterialAttributes(QByteArrayView file, MaterialAttributes& record, bool photosWanted,
                                    bool& hasTrailer);

} // namespace platform::image
