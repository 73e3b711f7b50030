/*
 * Answers the Mmi_ calls on 3D part files: it loads models into a tree of numbered parts, reads
 * and writes the data blocks kept beside a model, and hands out plan symbols by handle. Part 0 is
 * the root and exists from construction on; children are created under an existing part and then
 * filled by the load calls. Block and symbol calls that take a path read and check the file each
 * time, while the Ex forms work on a loaded part or on the file kept by Mmi_OpenExtendBlock.
 * Results of Mmi_ calls pass through result(), which remembers the last one.
 */
#include "platform/m3d/CCWSDKApi.h"

#include "platform/m3d/M3dBitmap.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/M3dSymbol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace platform::m3d;

namespace {

constexpr int kDefinitionBlock = 0;
constexpr int kPlanSymbolBlock = 1;
// Block 0 as the program writes it: header words, twelve boundary doubles, the angle, the
// shift k and then the placement fields at 125 + k and on; the unit code at 137 + k.
constexpr quint32 kDefMinimumSize = 138;
// The bitmap file header of 14 bytes and the info header of 40.
constexpr quint32 kBmpHeadersSize = 54;

PointF_t toPoint(const Vec3f& v)
{
    return {v.x, v.y, v.z};
}

// Between the model's axes and the definition boundary's (y and z exchanged); its own inverse.
PointF_t exchangeYZ(const PointF_t& p)
{
    return {p.x, p.z, p.y};
}

// Minimum corner, maximum corner, centre and size in the model's own axes (z up).
void boundaryOf(const M3dModel& model, PointF_t out[4])
{
    const Box3f b = model.bounds();
    // A model without extent gives four zero points instead of the corners of an empty box.
    if (b.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            out[i] = {};
        return;
    }
    out[0] = toPoint(b.min);
    out[1] = toPoint(b.max);
    out[2] = {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, (b.min.z + b.max.z) / 2};
    out[3] = {b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z};
}

// Block 0 into the record; false when the block is too short for its own shift. The word at
// 12 is not taken: the record's symbol code says what the file holds.
bool readDefinitionBlock(const QByteArray& block, Mmt_PartsDefInfo& info)
{
    // Four words, twelve doubles and the angle take 16 + 96 + 8 = 120 bytes, so k is read at byte
    // 120. The record is filled after the last check, so a refused block leaves the values the
    // caller put there.
    ByteReader r(block);
    const qint32 version = r.i32();
    const qint32 kind = r.i32();
    const qint32 kindFlag = r.i32();
    r.i32();
    double values[12];
    for (double& v : values)
        v = r.f64();
    const double angle = r.f64();
    const quint32 k = r.u32();
    // The sum is made in 64 bits because k comes from the file and could wrap a 32-bit one. With k
    // = 10 the block needs 148 bytes, and the unit code is its byte 147.
    if (!r.ok() || quint64(kDefMinimumSize) + k > quint64(block.size()))
        return false;
    ByteReader shifted(block, qsizetype(125 + quint64(k)));
    const quint8 placementCode = shifted.u8();
    const double placementHeight = shifted.f64();
    // The code at 125 + k and the height at 126 + k end before 134 + k; skipping three bytes leads
    // to the unit code at 137 + k.
    shifted.skip(3);
    const quint8 unitCode = shifted.u8();
    if (!shifted.ok())
        return false;
    info.version = version;
    info.kind = kind;
    info.kindFlag = kindFlag;
    // The file keeps the corners with y and z exchanged. Turning them back here gives the record
    // the same axes as the boundary that defInfo() takes from the model.
    for (int i = 0; i < 4; ++i)
        info.boundary[i] = exchangeYZ({float(values[i * 3]), float(values[i * 3 + 1]), float(values[i * 3 + 2])});
    info.angle = angle;
    info.placementCode = placementCode;
    info.placementHeight = placementHeight;
    info.unitCode = unitCode;
    return true;
}

// Read-only as the user sees it: no write permission for us, or no write bit at all (the
// read-only attribute of a copied catalogue file; it holds even for a superuser).
bool writeProtected(const QFileInfo& file)
{
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A folder that cannot be written counts as protection too, whatever the file's own bits say.
    return !file.isWritable() || !(file.permissions() & anyWrite)
        || !QFileInfo(file.absolutePath()).isWritable();
}

} // namespace

// What one file or one loaded part supplies: its blocks, keyed by model and id, and its model. The
// model is shared so that a holder of partsModel() keeps it when the part is loaded again.
struct CCWSDKApi::Source
{
    BlockMap blocks;
    std::shared_ptr<const M3dModel> model;
};

// A node of the tree, linked upwards through `parent`, which is -1 for the root. A new part has no
// model until a load call succeeds.
struct CCWSDKApi::Parts
{
    int parent = -1;
    Source source;
    bool visible = true;
};

CCWSDKApi::CCWSDKApi()
{
    // Resetting also creates part 0, without which no part could be loaded or added.
    Mmi_Terminate();
}

CCWSDKApi::~CCWSDKApi() = default;

int CCWSDKApi::result(int code)
{
    m_lastResult = code;
    return code;
}

int CCWSDKApi::Mmi_Initialize()
{
    return result(0);
}

// Returns to the state after construction: an empty root that is also the current part. Part
// numbers start again at 1, so a number kept from before may later name a different part. Symbol
// handles are not touched and live on until they are released.
int CCWSDKApi::Mmi_Terminate()
{
    m_parts.clear();
    m_parts.emplace(0, std::make_unique<Parts>());
    m_nextParts = 1;
    m_currentParts = 0;
    m_searchPaths.clear();
    m_openFile.reset();
    return result(0);
}

int CCWSDKApi::Mmi_InitExtendBlock()
{
    m_openFile.reset();
    return result(0);
}

// Folders are tried in the order they were added; the two numbers have no effect.
int CCWSDKApi::Mmi_SetSearchPath(int, int, const QString& folder)
{
    if (folder.isEmpty())
        return result(kFailed);
    m_searchPaths.append(folder);
    return result(0);
}

// Drops every search folder, whatever the arguments.
int CCWSDKApi::Mmi_DeleteSearchPath(int, int)
{
    m_searchPaths.clear();
    return result(0);
}

// A path that exists as given wins over the search folders, and among those the first hit wins. A
// path found nowhere comes back unchanged, so that opening it fails in the caller.
QString CCWSDKApi::resolve(const QString& path) const
{
    if (QFileInfo::exists(path) || QDir::isAbsolutePath(path))
        return path;
    for (const QString& folder : m_searchPaths) {
        const QString candidate = QDir(folder).filePath(path);
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return path;
}

// Fills `source` after both the container and the model have been read, so on an error it is left
// as it was. `container` is for callers that need the sizes of the sections or write the file
// back.
int CCWSDKApi::readFile(const QString& path, Source& source, M3dContainer* container) const
{
    QFile file(resolve(path));
    if (!file.open(QIODevice::ReadOnly))
        return kCannotOpen;
    // The model section is checked too: a file damaged anywhere is refused as a whole.
    M3dContainer c;
    auto model = std::make_shared<M3dModel>();
    if (parseM3dFile(file.readAll(), c) != M3dError::None || readM3dModel(c.model, *model) != M3dError::None)
        return kCannotOpen;
    // Copied, not moved, because `c` may still be handed over whole below.
    source.blocks = c.blocks;
    source.model = std::move(model);
    if (container)
        *container = std::move(c);
    return 0;
}

// The size given out is the one in the bitmap's own header, checked to be at least the headers, no
// more than the file and small enough for an int. Mmi_LoadFile compares it with its own reading of
// the thumbnail. Null outputs are skipped.
int CCWSDKApi::Mmi_GetBmpSize(const QString& path, int* width, int* height, int* bitCount, int* size)
{
    QFile file(resolve(path));
    if (!file.open(QIODevice::ReadOnly))
        return result(kCannotOpen);
    BmpInfo info;
    if (!readBmpInfo(file.read(64), info) || info.fileSize < kBmpHeadersSize || info.fileSize > quint64(file.size())
        || info.fileSize > INT32_MAX)
        return result(kCannotOpen);
    if (width)
        *width = info.width;
    if (height)
        *height = info.height;
    if (bitCount)
        *bitCount = info.bitCount;
    if (size)
        *size = int(info.fileSize);
    return result(0);
}

CCWSDKApi::Parts* CCWSDKApi::findParts(int parts)
{
    const auto it = m_parts.find(parts);
    return it == m_parts.end() ? nullptr : it->second.get();
}

const CCWSDKApi::Parts* CCWSDKApi::findParts(int parts) const
{
    const auto it = m_parts.find(parts);
    return it == m_parts.end() ? nullptr : it->second.get();
}

// Loads into the given part, or into the current one for -1, without changing which part is
// current. Success returns the part's number, not 0: loading into part 3 returns 3. `out` receives
// the number of nodes.
int CCWSDKApi::loadInto(int parts, const QByteArray& modelData, QByteArray* name, int* out)
{
    const int target = parts == -1 ? m_currentParts : parts;
    Parts* p = findParts(target);
    if (!p)
        return result(kFailed);
    M3dContainer container;
    auto model = std::make_shared<M3dModel>();
    if (parseModelData(modelData, container) != M3dError::None
        || readM3dModel(container.model, *model) != M3dError::None)
        return result(kCannotOpen);
    if (name)
        *name = model->name;
    if (out)
        *out = int(model->nodes.size());
    // Both parses are done by now, so data that cannot be read leave the part with its earlier
    // model and blocks.
    p->source.blocks = std::move(container.blocks);
    p->source.model = std::move(model);
    return result(target);
}

int CCWSDKApi::Mmi_LoadFile(int parts, const QString& path, QByteArray* name, int bmpSize, int* out)
{
    // The model data starts where the file's own thumbnail says; bmpSize is what the caller
    // learnt from Mmi_GetBmpSize and must agree.
    QFile file(resolve(path));
    if (!file.open(QIODevice::ReadOnly))
        return result(kCannotOpen);
    const QByteArray bytes = file.readAll();
    quint32 p = 0;
    // A bmpSize of 0 or less skips the comparison. With a thumbnail of 5000 bytes the model data
    // start at byte 5000.
    if (thumbnailSize(bytes, p) != M3dError::None || (bmpSize > 0 && quint32(bmpSize) != p))
        return result(kCannotOpen);
    return loadInto(parts, bytes.mid(p), name, out);
}

int CCWSDKApi::Mmi_LoadFileFromMemory(int parts, const QByteArray& modelData, QByteArray* name, int, int* out)
{
    return loadInto(parts, modelData, name, out);
}

// Returns the number of the new part, which is not made current. After a reset the first child is
// 1 and the next 2, and numbers are not used again until the next reset.
int CCWSDKApi::Mmi_CreateChildParts(int parent)
{
    if (!findParts(parent))
        return result(kFailed);
    const int index = m_nextParts++;
    auto p = std::make_unique<Parts>();
    p->parent = parent;
    m_parts.emplace(index, std::move(p));
    return result(index);
}

int CCWSDKApi::Mmi_SetCurrentParts(int parts)
{
    if (!findParts(parts))
        return result(kNoParts);
    m_currentParts = parts;
    return result(0);
}

// Sets the flag of this part alone; its children keep theirs, and the boundary calls do not look
// at it.
int CCWSDKApi::Mmi_SetPartsDisp(int parts, int visible)
{
    Parts* p = findParts(parts);
    if (!p)
        return result(kFailed);
    p->visible = visible != 0;
    return result(0);
}

// Grows `box` by the part's own model and then by its children, level by level. The boxes are
// joined in model coordinates, with no placement applied. The recursion ends because a parent has
// to exist before its child is created, so the tree has no loops.
void CCWSDKApi::boxOf(int parts, Box3f& box) const
{
    const Parts* p = findParts(parts);
    if (p && p->source.model) {
        const Box3f b = p->source.model->bounds();
        if (!b.isEmpty()) {
            box.add(b.min);
            box.add(b.max);
        }
    }
    for (const auto& [index, child] : m_parts)
        if (child->parent == parts)
            boxOf(index, box);
}

// Corner 0 is the minimum and 1 the maximum of the part and everything below it, in the model's
// axes. Without any extent the call fails and `point` is not written.
int CCWSDKApi::Mmi_GetPartsBoundary(int parts, int corner, PointF_t* point)
{
    if (!findParts(parts) || (corner != 0 && corner != 1) || !point)
        return result(kFailed);
    Box3f box;
    boxOf(parts, box);
    if (box.isEmpty())
        return result(kFailed);
    *point = toPoint(corner == 0 ? box.min : box.max);
    return result(0);
}

// Covers the part's own model without its children, and gives the points with y and z exchanged: a
// size of (2, 3, 4) is returned as (2, 4, 3). Null pointers are skipped.
int CCWSDKApi::Mmi_GetPartsDefBoundary(int parts, PointF_t* p1, PointF_t* p2, PointF_t* p3, PointF_t* p4)
{
    const Parts* p = findParts(parts);
    if (!p || !p->source.model)
        return result(kFailed);
    PointF_t b[4];
    boundaryOf(*p->source.model, b);
    PointF_t* outs[4] = {p1, p2, p3, p4};
    for (int i = 0; i < 4; ++i)
        if (outs[i])
            *outs[i] = exchangeYZ(b[i]);
    return result(0);
}

// A part holds at most one model, so the model's index is the number of the part itself.
int CCWSDKApi::Mmi_GetPartsModelIndex(int parts)
{
    const Parts* p = findParts(parts);
    return result(p && p->source.model ? parts : kFailed);
}

// The attribute index is again the part's number, given when at least one of the attribute and
// maker texts is not empty.
int CCWSDKApi::Mmi_GetAttributeIndex(int model)
{
    const Parts* p = findParts(model);
    if (!p || !p->source.model || (p->source.model->attribute.isEmpty() && p->source.model->maker.isEmpty()))
        return result(kFailed);
    return result(model);
}

int CCWSDKApi::Mmi_GetAttribute(int attribute, QByteArray* text, int* kind)
{
    const Parts* p = findParts(attribute);
    if (!p || !p->source.model || !text)
        return result(kFailed);
    *text = p->source.model->attribute;
    // The kind is 0 for any attribute.
    if (kind)
        *kind = 0;
    return result(0);
}

int CCWSDKApi::Mmi_GetMakerAttribute(int attribute, QByteArray* text)
{
    const Parts* p = findParts(attribute);
    if (!p || !p->source.model || !text)
        return result(kFailed);
    *text = p->source.model->maker;
    return result(0);
}

// A block that does not exist is no error here: the size is 0 and the call succeeds, whereas
// blockData() fails for it.
int CCWSDKApi::blockSize(const BlockMap& blocks, int model, int id, std::uint32_t* size)
{
    if (!size)
        return result(kFailed);
    const auto it = blocks.find({model, id});
    *size = it == blocks.end() ? 0 : std::uint32_t(it->second.size());
    return result(0);
}

int CCWSDKApi::blockData(const BlockMap& blocks, int model, int id, QByteArray* data)
{
    const auto it = blocks.find({model, id});
    if (!data || it == blocks.end())
        return result(kFailed);
    *data = it->second;
    return result(0);
}

int CCWSDKApi::Mmi_GetExtendBlock(const QString& path, int model, int id, std::uint32_t* size)
{
    Source s;
    if (const int e = readFile(path, s))
        return result(e);
    return blockSize(s.blocks, model, id, size);
}

int CCWSDKApi::Mmi_GetExtendBlockData(const QString& path, int model, int id, QByteArray* data)
{
    Source s;
    if (const int e = readFile(path, s))
        return result(e);
    return blockData(s.blocks, model, id, data);
}

int CCWSDKApi::Mmi_SetExtendBlockData(const QString& path, int model, int id, const QByteArray& data)
{
    // Tests the path as given, so a file found merely through a search folder is refused. As the
    // path exists, resolve() in readFile() returns it unchanged, and the file read is the file
    // written.
    const QFileInfo info(path);
    if (!info.exists())
        return result(kCannotOpen);
    if (writeProtected(info))
        return result(kWriteProtected);
    Source s;
    M3dContainer c;
    if (const int e = readFile(path, s, &c))
        return result(e);
    // Empty data removes the block. Parts already loaded and the file kept by Mmi_OpenExtendBlock
    // hold their own copies and do not see the change.
    if (data.isEmpty())
        c.blocks.erase({model, id});
    else
        c.blocks[{model, id}] = data;
    return result(saveFileSafely(path, composeM3dFile(c)) ? 0 : kWriteFailed);
}

// Fills the record in layers: boundary and unit from the model first, then whatever block 0 says
// over them. The order matters, since the model's values would otherwise replace those of the
// block. `info` is written even when the result is kNoDefinition.
int CCWSDKApi::defInfo(const Source& source, int model, Mmt_PartsDefInfo* info)
{
    if (!info)
        return result(kFailed);
    // What block 0 does not say comes from the model, so that a caller still learns the unit.
    Mmt_PartsDefInfo record;
    if (source.model) {
        boundaryOf(*source.model, record.boundary);
        record.unitCode = source.model->unitCode;
    }
    const auto symbol = source.blocks.find({model, kPlanSymbolBlock});
    // -1 says that the file holds a plan symbol, -2 that the block is missing or empty.
    record.symbolCode = symbol != source.blocks.end() && !symbol->second.isEmpty() ? -1 : -2;
    const auto def = source.blocks.find({model, kDefinitionBlock});
    const bool read = def != source.blocks.end() && readDefinitionBlock(def->second, record);
    *info = record;
    return result(read ? 0 : kNoDefinition);
}

int CCWSDKApi::Mmi_GetPartsDefInfo(const QString& path, int model, Mmt_PartsDefInfo* info)
{
    Source s;
    if (const int e = readFile(path, s))
        return result(e);
    return defInfo(s, model, info);
}

// Reads the file and keeps its blocks and model for the Ex calls with model -1. One file is kept
// at a time: a successful call replaces the earlier one, a failed one leaves it in place.
int CCWSDKApi::Mmi_OpenExtendBlock(const QString& path, int mode, int* blockCount, int* bmpSize, int* modelSize)
{
    if (mode != 1)
        return result(kFailed);
    Source s;
    M3dContainer c;
    if (const int e = readFile(path, s, &c))
        return result(e);
    if (blockCount)
        *blockCount = int(c.blocks.size());
    if (bmpSize)
        *bmpSize = int(c.thumbnail.size());
    if (modelSize)
        *modelSize = int(c.model.size());
    m_openFile = std::make_unique<Source>(std::move(s));
    return result(0);
}

int CCWSDKApi::Mmi_CloseExtendBlock()
{
    m_openFile.reset();
    return result(0);
}

// Picks what an Ex call works on: -1 is the file kept by Mmi_OpenExtendBlock, null when there is
// none, and other numbers are parts, null until they have a model. The pointer must not be held
// across calls that close, replace or reset these.
const CCWSDKApi::Source* CCWSDKApi::source(int model) const
{
    if (model == -1)
        return m_openFile.get();
    const Parts* p = findParts(model);
    return p && p->source.model ? &p->source : nullptr;
}

// `model` chooses the source here; the block is then looked up under model -1 in that source, as
// in the other Ex calls.
int CCWSDKApi::Mmi_GetExtendBlockEx(int model, int id, std::uint32_t* size)
{
    const Source* s = source(model);
    return s ? blockSize(s->blocks, -1, id, size) : result(kFailed);
}

int CCWSDKApi::Mmi_GetExtendBlockDataEx(int model, int id, QByteArray* data)
{
    const Source* s = source(model);
    return s ? blockData(s->blocks, -1, id, data) : result(kFailed);
}

int CCWSDKApi::Mmi_GetPartsDefInfoEx(int model, Mmt_PartsDefInfo* info)
{
    const Source* s = source(model);
    return s ? defInfo(*s, -1, info) : result(kFailed);
}

// Handles count up and are not reused, so a released one does not come to name another symbol. The
// definitions stay in m_symbols until the handle is released.
int CCWSDKApi::newSymbolHandle(std::vector<SymbolDef> defs, int* handle)
{
    if (!handle)
        return result(kFailed);
    *handle = m_nextSymbol++;
    m_symbols.emplace(*handle, std::move(defs));
    return result(0);
}

int CCWSDKApi::symbolBlockHandle(const Source& source, int* handle)
{
    const auto block = source.blocks.find({-1, kPlanSymbolBlock});
    // A missing or empty block gives kNoSymbol, while one that is there but cannot be parsed gives
    // kFailed.
    if (block == source.blocks.end() || block->second.isEmpty())
        return result(kNoSymbol);
    std::vector<SymbolDef> defs;
    if (!parseSymbolBlock(block->second, defs))
        return result(kFailed);
    return newSymbolHandle(std::move(defs), handle);
}

int CCWSDKApi::Mmi_GetSymbolBlockHandle(const QString& path, int* handle)
{
    Source s;
    if (const int e = readFile(path, s))
        return result(e);
    return symbolBlockHandle(s, handle);
}

int CCWSDKApi::Mmi_GetSymbolBlockHandleEx2(int parts, int* handle)
{
    // -1 is refused here, though source() would take it as the file kept open.
    const Source* s = parts == -1 ? nullptr : source(parts);
    return s ? symbolBlockHandle(*s, handle) : result(kFailed);
}

int CCWSDKApi::Mmi_GetLimitedWireSymbolHandle(const QString& path, int* handle, int, int)
{
    // The outline does not depend on the detail level and limit the callers pass.
    Source s;
    if (const int e = readFile(path, s))
        return result(e);
    // readFile() sets the model whenever it returns 0, so it can be dereferenced.
    return newSymbolHandle(wireSymbol(*s.model), handle);
}

// Shared step of the find calls. `state` leaves as the index of the next definition: with two
// definitions the first call sets 1, the second 2, and the third fails with `definition` null and
// the state still 2. The pointer handed out leads into the stored record and holds until the
// handle is released.
int CCWSDKApi::walkSymbols(int handle, int index, int* state, int* kind, const char** definition)
{
    const auto it = m_symbols.find(handle);
    if (!state || !kind || !definition || it == m_symbols.end() || index < 0) {
        if (definition)
            *definition = nullptr;
        return result(kFailed);
    }
    if (size_t(index) >= it->second.size()) {
        *definition = nullptr;
        *state = index;
        return result(kFailed);
    }
    const SymbolDef& def = it->second[size_t(index)];
    *kind = def.kind;
    *definition = def.record.constData();
    *state = index + 1;
    return result(0);
}

int CCWSDKApi::Mmi_FindFirstSymbolDef(int handle, int* state, int* kind, const char** definition)
{
    return walkSymbols(handle, 0, state, kind, definition);
}

int CCWSDKApi::Mmi_FindNextSymbolDef(int handle, int* state, int* kind, const char** definition)
{
    // A null state is passed on as -1, which walkSymbols() refuses.
    return walkSymbols(handle, state ? *state : -1, state, kind, definition);
}

int CCWSDKApi::Mmi_GetSymbolDefLength(int handle, int state, std::uint32_t* length)
{
    const auto it = m_symbols.find(handle);
    // The state is one past the definition last returned, so state 1 asks for the length of record
    // 0, and 0 is out of range.
    if (!length || it == m_symbols.end() || state < 1 || size_t(state) > it->second.size())
        return result(kFailed);
    *length = std::uint32_t(it->second[size_t(state) - 1].record.size());
    return result(0);
}

// Also ends the life of the definition pointers got through this handle; releasing it a second
// time gives kFailed.
int CCWSDKApi::Mmi_ReleaseSymbolBlockHandle(int handle)
{
    return result(m_symbols.erase(handle) ? 0 : kFailed);
}

// Null for an unknown part or one without a model. The caller shares ownership, so the model
// outlives a reload or reset of the part.
std::shared_ptr<const M3dModel> CCWSDKApi::partsModel(int parts) const
{
    const Parts* p = findParts(parts);
    return p ? p->source.model : nullptr;
}

// An unknown part counts as hidden. The flags of parents are not consulted, so a part under a
// hidden one can still return true.
bool CCWSDKApi::partsVisible(int parts) const
{
    const Parts* p = findParts(parts);
    return p && p->visible;
}
