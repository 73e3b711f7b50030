#pragma once
// The part model file (.m3d) as a container: thumbnail, model section, extension blocks.
//
// File layout (all numbers little-endian):
//
//   0        a Windows BMP file, the thumbnail. The u32 at byte 2 (the BMP's file size) is P,
//            the offset where the model data starts; catalogue readers copy bytes P..end as
//            the model data, so everything below uses offsets relative to P and the model
//            data loads the same from memory as from the file.
//   P + 0    4 bytes  magic "TM3D"
//   P + 4    u16      format version (1)
//   P + 6    u16      0
//   P + 8    u32      header size (32)
//   P + 12   u32      model section offset      (relative to P)
//   P + 16   u32      model section length
//   P + 20   u32      block directory offset    (relative to P)
//   P + 24   u32      block directory count
//   P + 28   u32      0
//   ...      the model section (M3dModel.cpp), then the block contents, then the directory:
//            per block i32 model index (-1 the file's own model), i32 block id, u32 offset
//            (relative to P), u32 length. A (model index, id) pair occurs once; a block's
//            bytes are stored exactly as they were given.
//
// Every offset and length is checked against the data before use; a block or section that
// reaches past the end, overlaps the header or a duplicated block makes the file unreadable.
// A file is rewritten whole through a temporary file in its folder that replaces it when
// complete, so a failed write leaves the old file as it was.

#include <QByteArray>
#include <QString>
#include <compare>
#include <cstdint>
#include <map>

namespace platform::m3d {

enum class M3dError {
    None,
    Truncated,     // shorter than its own sizes say
    BadBitmap,     // no BMP in front, or its size field points outside the file
    NoModelData,   // nothing after the thumbnail
    BadMagic,
    BadVersion,
    BadHeader,     // a section or the directory out of bounds
    BadDirectory,  // a block out of bounds or given twice
    BadModel,      // the model section is inconsistent (counts, indexes)
};

const char* describe(M3dError error);

struct BlockKey
{
    std::int32_t model = -1;
    std::int32_t id = 0;
    auto operator<=>(const BlockKey&) const = default;
};
using BlockMap = std::map<BlockKey, QByteArray>;

constexpr char kModelMagic[4] = {'T', 'M', '3', 'D'};
constexpr quint16 kFormatVersion = 1;
constexpr quint32 kHeaderSize = 32;

struct M3dContainer
{
    QByteArray thumbnail; // the whole BMP file
    QByteArray model;     // the model section, kept raw
    BlockMap blocks;
};

// Parses the model data (everything after the thumbnail) into model section and blocks.
M3dError parseModelData(const QByteArray& modelData, M3dContainer& out);
// Parses a whole file.
M3dError parseM3dFile(const QByteArray& fileBytes, M3dContainer& out);
// The offset P of the model data, checked against the file: the BMP's size field.
M3dError thumbnailSize(const QByteArray& fileBytes, quint32& size);

QByteArray composeModelData(const QByteArray& modelSection, const BlockMap& blocks);
QByteArray composeM3dFile(const M3dContainer& container);

// Writes bytes to path through a temporary file that replaces it when complete.
bool saveFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace platform::m3d
