/*
 * Splits a part model file into thumbnail, raw model section and blocks, and joins the same pieces
 * again. Reading takes the split offset from thumbnailSize and hands the rest to parseModelData;
 * writing appends the composeModelData result to the thumbnail. Both parsers fill a local
 * container and move it out on success, so a failed parse leaves the caller's container unchanged.
 */
#include "platform/m3d/M3dContainer.h"

#include "platform/m3d/M3dBytes.h"
#include "platform/paths/ReplacingFile.h"

namespace platform::m3d {

namespace {
constexpr quint32 kDirectoryEntrySize = 16;
constexpr quint32 kBmpFileHeaderSize = 14;

// Testing offset <= end first keeps end - offset from wrapping. With begin 32 and end 100, offset
// 90 takes length 10 but not 11; an empty range at 100 passes.
bool inside(quint64 offset, quint64 length, quint64 begin, quint64 end)
{
    return offset >= begin && offset <= end && length <= end - offset;
}
} // namespace

const char* describe(M3dError error)
{
    switch (error) {
    case M3dError::None: return "no error";
    case M3dError::Truncated: return "the file is truncated";
    case M3dError::BadBitmap: return "the thumbnail bitmap is missing or its size is wrong";
    case M3dError::NoModelData: return "the file holds no model data";
    case M3dError::BadMagic: return "the model data is not a part model";
    case M3dError::BadVersion: return "the part model format version is not supported";
    case M3dError::BadHeader: return "the part model header is damaged";
    case M3dError::BadDirectory: return "the extension block directory is damaged";
    case M3dError::BadModel: return "the model section is damaged";
    }
    return "unknown error";
}

M3dError parseModelData(const QByteArray& data, M3dContainer& out)
{
    ByteReader r(data);
    const QByteArray magic = r.bytes(4);
    if (!r.ok())
        return data.isEmpty() ? M3dError::NoModelData : M3dError::Truncated;
    if (magic != QByteArray(kModelMagic, 4))
        return M3dError::BadMagic;
    const quint16 version = r.u16();
    r.u16();
    const quint32 headerSize = r.u32();
    const quint32 modelOffset = r.u32();
    const quint32 modelLength = r.u32();
    const quint32 dirOffset = r.u32();
    const quint32 dirCount = r.u32();
    if (!r.ok())
        return M3dError::Truncated;
    if (version != kFormatVersion)
        return M3dError::BadVersion;
    const quint64 size = quint64(data.size());
    // The declared header may be longer than kHeaderSize, so ranges are measured from headerSize.
    // The directory size needs 64 bits: 0x10000000 entries of 16 bytes would wrap to 0 in 32.
    if (headerSize < kHeaderSize || headerSize > size || !inside(modelOffset, modelLength, headerSize, size)
        || !inside(dirOffset, quint64(dirCount) * kDirectoryEntrySize, headerSize, size))
        return M3dError::BadHeader;

    M3dContainer parsed;
    parsed.model = data.mid(modelOffset, modelLength);
    ByteReader dir(data, dirOffset, qsizetype(dirOffset + quint64(dirCount) * kDirectoryEntrySize));
    for (quint32 i = 0; i < dirCount; ++i) {
        BlockKey key;
        key.model = dir.i32();
        key.id = dir.i32();
        const quint32 offset = dir.u32();
        const quint32 length = dir.u32();
        // Duplicates are tested here because emplace would silently keep the first block and drop
        // the second.
        if (!dir.ok() || !inside(offset, length, headerSize, size) || parsed.blocks.count(key))
            return M3dError::BadDirectory;
        parsed.blocks.emplace(key, data.mid(offset, length));
    }
    out = std::move(parsed);
    return M3dError::None;
}

// size is written even when the check fails, so it may be used only after None.
M3dError thumbnailSize(const QByteArray& file, quint32& size)
{
    ByteReader r(file);
    // If the first byte is not 'B', the second is not read and size comes from one byte earlier;
    // bm is then false, so that value is never accepted.
    const bool bm = r.u8() == 'B' && r.u8() == 'M';
    size = r.u32();
    if (!r.ok())
        return M3dError::Truncated;
    if (!bm || size < kBmpFileHeaderSize || size > quint64(file.size()))
        return M3dError::BadBitmap;
    return M3dError::None;
}

M3dError parseM3dFile(const QByteArray& file, M3dContainer& out)
{
    quint32 p = 0;
    if (const M3dError e = thumbnailSize(file, p); e != M3dError::None)
        return e;
    if (p == quint32(file.size()))
        return M3dError::NoModelData;
    M3dContainer parsed;
    if (const M3dError e = parseModelData(file.mid(p), parsed); e != M3dError::None)
        return e;
    parsed.thumbnail = file.left(p);
    out = std::move(parsed);
    return M3dError::None;
}

QByteArray composeModelData(const QByteArray& modelSection, const BlockMap& blocks)
{
    ByteWriter w;
    w.bytes(QByteArray(kModelMagic, 4));
    w.u16(kFormatVersion);
    w.u16(0);
    w.u32(kHeaderSize);
    w.u32(kHeaderSize);
    w.u32(quint32(modelSection.size()));
    // The directory follows the blocks, so its offset is unknown here; a zero holds the place at
    // byte 20 until patchU32 fills it.
    const qsizetype dirOffsetAt = w.size();
    w.u32(0);
    w.u32(quint32(blocks.size()));
    w.u32(0);
    w.bytes(modelSection);
    std::vector<quint32> offsets;
    for (const auto& [key, bytes] : blocks) {
        offsets.push_back(quint32(w.size()));
        w.bytes(bytes);
    }
    w.patchU32(dirOffsetAt, quint32(w.size()));
    size_t i = 0;
    // Same map, same key order as the loop above, so offsets[i] belongs to this key. A 100-byte
    // model with blocks of 10 and 20 bytes gives offsets 132 and 142, and the directory at 162.
    for (const auto& [key, bytes] : blocks) {
        w.i32(key.model);
        w.i32(key.id);
        w.u32(offsets[i++]);
        w.u32(quint32(bytes.size()));
    }
    return w.data();
}

// The thumbnail's own size field must equal its length, since parseM3dFile splits the file there.
QByteArray composeM3dFile(const M3dContainer& c)
{
    return c.thumbnail + composeModelData(c.model, c.blocks);
}

bool saveFileSafely(const QString& path, const QByteArray& bytes, QString* error)
{
    return paths::WriteFileReplacing(path, bytes, error);
}

} // namespace platform::m3d
