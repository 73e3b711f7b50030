// The material library: a material table read from a material picture file (.mtb), through
// the calls the 3D side makes of it: open a table from a path, read its header record, count
// its items, the name of item n, the data record of item n, close.
//
// The file is a BMP picture (which the 3D engine takes for the texture) followed by the
// attribute trailer that platform/image/MaterialTrailer.h reads: a table of named items
// (descriptors) and the value area behind it. Seen as a material table:
//
//   header record   the 68-byte value of the item "貼付方法" (category 2, byte block), the last
//                   one when there are several. Offsets from its start, little-endian:
//                     12 mapping kind (int32)        16 mapping parameter (int32)
//                     20 attach mode (int32)         24 width (double)
//                     32 height (double)             40 flag word (int32)
//                     44 second parameter (int32)    48 opacity (double, 1 opaque)
//                   With the attach mode 1 (tiled) width and height are the size of one tile
//                   of the picture in millimetres; with any other they are how many times the
//                   picture repeats across the face. The other bytes are kept as they are and
//                   not read. The program, Carvelle and the property window all read the
//                   record here.
//   item n          descriptor n of the trailer, in table order: its name (UTF-16, at most
//                   32 units), and as its data record the contents of its byte block (type 4:
//                   4 bytes not read, a 32-bit length and that many bytes). Items of other
//                   types have no data record.
//   reflection      the data record of the item "反射方法": 13 bytes packed, 0 value (int32),
//                   4 percentage (byte), 5 first float, 9 second float.
//
// Whatever the file holds, nothing is read past its end: a table whose trailer is missing,
// truncated or points outside the file does not open, and an item whose data does not fit
// has no data record.
#pragma once

#include "platform/engine3d/TextureTile.h"
#include "platform/image/MaterialTrailer.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace platform::material {

inline constexpr std::size_t kHeaderRecordSize = platform::image::kAttachBlockSize;
inline constexpr std::size_t kReflectionRecordSize = 13;

// The attach mode of a tiled table, and the mapping kind that the engine is given for it.
inline constexpr std::int32_t kTiledAttachMode = 1;
inline constexpr std::int32_t kTiledMappingKind = platform::engine3d::kTiledMappingKind;

// The bits of the flag word that the engine reads: 1 the table's sizes are given, 2 black of
// the picture is see-through, 4 with 2 black shows the material instead.
inline constexpr std::int32_t kTextureFlagBits = 0x7;

// The fields of the header record that the 3D side uses.
struct MaterialTableHeader
{
    std::int32_t mappingKind = 0;
    std::int32_t mappingParameter = 0;
    std::int32_t tiling = 0;  // the attach mode
    double width = 1;
    double height = 1;
    std::int32_t flags = 0;
    std::int32_t secondParameter = 0;
    double opacity = 1;

    // Width and height are a tile size in millimetres (else repeat counts).
    bool IsTileSize() const { return tiling == kTiledAttachMode; }

    // The record as stored.
    static MaterialTableHeader FromRecord(const std::array<std::uint8_t, kHeaderRecordSize>& record);
    // The record with every value that does not fit replaced by an undamaged table's: an
    // attach mode other than 0 and 1 is 0 (and the tiled mapping kind is only the tiled
    // mode's); a width or height that is no number, not above zero or too small to draw is a
    // metre's tile or one repeat; an opacity that is no number or below 0 is opaque, one above
    // 1 is 1; of the flag word only the bits the engine reads are kept.
    static MaterialTableHeader Read(const std::array<std::uint8_t, kHeaderRecordSize>& record);
    std::array<std::uint8_t, kHeaderRecordSize> ToRecord() const;
};

// The data record of the reflection item.
struct ReflectionRecord
{
    std::int32_t value = 0;
    std::uint8_t percent = 0;
    float first = 0;
    float second = 0;

    // None when the record is shorter than 13 bytes (longer ones are read from their start),
    // or when its first float is no number: such a record does not reflect.
    static std::optional<ReflectionRecord> FromRecord(const QByteArray& record);
    // The second float as the engine's whole highlight size: 0 when it is no number or does
    // not fit.
    int HighlightSize() const;
    QByteArray ToRecord() const;
};

// One open table. Reading the calls of a table that did not open gives nothing.
class MaterialTable
{
public:
    MaterialTable() = default;
    MaterialTable(const MaterialTable&) = delete;
    MaterialTable& operator=(const MaterialTable&) = delete;

    // Opens the table of a material picture file; false when it cannot be read as one.
    bool Open(const QString& path);
    // The same from the file's bytes.
    bool OpenBytes(const QByteArray& file);
    bool IsOpen() const { return m_open; }
    void Close();

    // The header record; none when the table has no "貼付方法" record of the full size.
    std::optional<std::array<std::uint8_t, kHeaderRecordSize>> ReadHeader() const;
    int ItemCount() const;
    // Empty for an index outside the items.
    QString ItemName(int item) const;
    // None for an index outside the items or an item without a data record that fits.
    std::optional<QByteArray> ItemData(int item) const;

private:
    platform::image::MaterialTrailer m_trailer;
    bool m_open = false;
};

// What the 3D side takes from a material picture's table: its header record with the values
// checked, and the reflection of its last item named `reflectionName` (when that holds one).
// None when the file has no readable table or no header record.
struct MaterialPlacement
{
    MaterialTableHeader header;
    std::optional<ReflectionRecord> reflection;
};
std::optional<MaterialPlacement> ReadMaterialPlacement(const QString& path, const QString& reflectionName);

} // namespace platform::material
