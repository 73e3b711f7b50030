#pragma once
// The part model file access library: extension blocks, definition information, model
// loading and measuring, attributes and the 2D symbol walk, as the program calls them.
//
// Every call answers a signed 32-bit result, 0 for success unless said otherwise. The state
// (loaded parts, search folders, the open block file, symbol handles) lives in the instance,
// so independent users (the part property window keeps its own) each hold one object. One
// object is used from one thread at a time.
//
// Paths are the file system's; narrow texts (names, attributes) are bytes in the ANSI code
// page as the model file holds them. Block calls take a model index: -1 is the file's own
// model; the elevation symbol is written under model index 0. In the Ex forms the index names
// loaded parts (Mmi_LoadFile's result) or, with -1, the file opened by Mmi_OpenExtendBlock.

#include "platform/m3d/M3dContainer.h"
#include "platform/m3d/M3dModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// A point of the library's boundaries: three floats in the model's unit.
//
// Two sets of axes. The model's own: x and y in the plan (y the depth), z up; the parts'
// corners (Mmi_GetPartsBoundary) and the definition record's boundary use them. The
// definition boundary (Mmi_GetPartsDefBoundary) exchanges y and z: plan width p2.x - p1.x,
// plan depth p2.z - p1.z, height p2.y - p1.y. Block 0 stores its points as that call gives
// them; the record turns them back into the model's axes.
struct PointF_t
{
    float x = 0, y = 0, z = 0;
};

// Definition information of a part model (344 bytes), filled from the file's block 0 and,
// where block 0 does not say, from the model itself.
struct Mmt_PartsDefInfo
{
    std::int32_t version = 0;      // 0: block 0's first word (1)
    std::int32_t kind = 0;         // 4: 10 for a partition made by the partition wizard
    std::int32_t kindFlag = 0;     // 8: 1 for a partition made by the partition wizard
    std::int32_t symbolCode = -2;  // 12: -1 the file holds a plan symbol block, -2 it holds none
    PointF_t boundary[4];          // 16: minimum corner, maximum corner, centre, size (model axes)
    double angle = 0;              // 64: base rotation about the vertical axis, degrees
    double placementHeight = 0;    // 72: reference placement height, model unit
    std::uint8_t placementCode = 0; // 80: height-setting code (2, 3, 4, 6; else none)
    std::uint8_t reserved[260] = {};
    std::uint8_t unitCode = 0;     // 341: 0 mm, 1 cm, 2 m, 3 inch, 4 shaku
    std::uint8_t padding[2] = {};
};
static_assert(sizeof(Mmt_PartsDefInfo) == 344);
static_assert(offsetof(Mmt_PartsDefInfo, boundary) == 16);
static_assert(offsetof(Mmt_PartsDefInfo, angle) == 64);
static_assert(offsetof(Mmt_PartsDefInfo, placementCode) == 80);
static_assert(offsetof(Mmt_PartsDefInfo, unitCode) == 341);

class CCWSDKApi
{
public:
    // Results besides 0.
    static constexpr int kFailed = -1;           // bad argument, unknown handle or index
    static constexpr int kNoParts = -2;          // no such parts (Mmi_SetCurrentParts)
    static constexpr int kNoSymbol = -3;         // the file or model has no symbol
    static constexpr int kCannotOpen = -11;      // missing, unreadable or not a part model file
    static constexpr int kNoDefinition = -12;    // no definition information (block 0)
    static constexpr int kWriteProtected = -13;  // the file or its folder cannot be written
    static constexpr int kWriteFailed = -14;     // the new file could not be written

    CCWSDKApi();
    ~CCWSDKApi();
    CCWSDKApi(const CCWSDKApi&) = delete;
    CCWSDKApi& operator=(const CCWSDKApi&) = delete;

    int Mmi_Initialize();
    // Drops the loaded parts and the search folders.
    int Mmi_Terminate();
    int Mmi_InitExtendBlock();
    int Mmi_GetLastReturnCode() const { return m_lastResult; }

    // Folders searched for a model file given by a relative path.
    int Mmi_SetSearchPath(int kind, int flags, const QString& folder);
    int Mmi_DeleteSearchPath(int kind, int flags);

    // The thumbnail's width, height, bit count and file size (= where the model data starts).
    int Mmi_GetBmpSize(const QString& path, int* width, int* height, int* bitCount, int* size);

    // Loads a model file into parts (-1: the current parts) and returns the parts' index
    // (negative on failure); name receives the model's name. bmpSize, when positive, must be
    // the thumbnail size of Mmi_GetBmpSize. out receives the number of nodes.
    int Mmi_LoadFile(int parts, const QString& path, QByteArray* name, int bmpSize, int* out);
    // The same from model data (the bytes after the thumbnail).
    int Mmi_LoadFileFromMemory(int parts, const QByteArray& modelData, QByteArray* name, int flags, int* out);

    // A new empty parts under parent (0 the root); its index, negative on failure.
    int Mmi_CreateChildParts(int parent);
    int Mmi_SetCurrentParts(int parts);
    int Mmi_SetPartsDisp(int parts, int visible);
    // Corner 0 the minimum, 1 the maximum of the parts' model and its children (model axes).
    int Mmi_GetPartsBoundary(int parts, int corner, PointF_t* point);
    // Minimum corner, maximum corner, centre and size of the model loaded into parts, in the
    // definition boundary's axes: width on x, height on y, plan depth on z.
    int Mmi_GetPartsDefBoundary(int parts, PointF_t* p1, PointF_t* p2, PointF_t* p3, PointF_t* p4);
    // The index of the model loaded into parts, negative when none.
    int Mmi_GetPartsModelIndex(int parts);
    // The attribute index of a model, negative when it has no attribute or maker text.
    int Mmi_GetAttributeIndex(int model);
    int Mmi_GetAttribute(int attribute, QByteArray* text, int* kind);
    int Mmi_GetMakerAttribute(int attribute, QByteArray* text);

    // Extension blocks of a file. A readable file without the block answers 0 and size 0.
    int Mmi_GetExtendBlock(const QString& path, int model, int id, std::uint32_t* size);
    int Mmi_GetExtendBlockData(const QString& path, int model, int id, QByteArray* data);
    // Creates, replaces or (with no bytes) deletes a block; the rest of the file is kept.
    int Mmi_SetExtendBlockData(const QString& path, int model, int id, const QByteArray& data);
    int Mmi_GetPartsDefInfo(const QString& path, int model, Mmt_PartsDefInfo* info);

    // One file held open for several reads (mode 1 reads). The outputs: number of blocks,
    // thumbnail size and model data size. Negative on failure.
    int Mmi_OpenExtendBlock(const QString& path, int mode, int* blockCount, int* bmpSize, int* modelSize);
    int Mmi_CloseExtendBlock();
    int Mmi_GetExtendBlockEx(int model, int id, std::uint32_t* size);
    int Mmi_GetExtendBlockDataEx(int model, int id, QByteArray* data);
    int Mmi_GetPartsDefInfoEx(int model, Mmt_PartsDefInfo* info);

    // Handles on 2D symbols: the file's plan symbol block, the loaded model's plan symbol, or
    // the outline of the file's model. Definitions stay valid until the handle is released.
    int Mmi_GetSymbolBlockHandle(const QString& path, int* handle);
    int Mmi_GetSymbolBlockHandleEx2(int parts, int* handle);
    int Mmi_GetLimitedWireSymbolHandle(const QString& path, int* handle, int level, int limit);
    // state walks the definitions; at the end the definition comes back null (result -1).
    int Mmi_FindFirstSymbolDef(int handle, int* state, int* kind, const char** definition);
    int Mmi_FindNextSymbolDef(int handle, int* state, int* kind, const char** definition);
    // The byte length of the definition the walk handed out last (state as the walk left it),
    // so that a reader keeps its counts and texts inside the record.
    int Mmi_GetSymbolDefLength(int handle, int state, std::uint32_t* length);
    int Mmi_ReleaseSymbolBlockHandle(int handle);

    // For the 3D engine: what parts holds and whether it is shown.
    std::shared_ptr<const platform::m3d::M3dModel> partsModel(int parts) const;
    bool partsVisible(int parts) const;

private:
    struct Parts;
    struct Source;

    int result(int code);
    int loadInto(int parts, const QByteArray& modelData, QByteArray* name, int* out);
    Parts* findParts(int parts);
    const Parts* findParts(int parts) const;
    QString resolve(const QString& path) const;
    int readFile(const QString& path, Source& source, platform::m3d::M3dContainer* container = nullptr) const;
    // The blocks and model behind an Ex model index.
    const Source* source(int model) const;
    int blockSize(const platform::m3d::BlockMap& blocks, int model, int id, std::uint32_t* size);
    int blockData(const platform::m3d::BlockMap& blocks, int model, int id, QByteArray* data);
    int defInfo(const Source& source, int model, Mmt_PartsDefInfo* info);
    int symbolBlockHandle(const Source& source, int* handle);
    int newSymbolHandle(std::vector<platform::m3d::SymbolDef> defs, int* handle);
    int walkSymbols(int handle, int index, int* state, int* kind, const char** definition);
    void boxOf(int parts, platform::m3d::Box3f& box) const;

    std::map<int, std::unique_ptr<Parts>> m_parts;
    int m_nextParts = 1;
    int m_currentParts = 0;
    QStringList m_searchPaths;
    std::unique_ptr<Source> m_openFile;
    std::map<int, std::vector<platform::m3d::SymbolDef>> m_symbols;
    int m_nextSymbol = 1;
    int m_lastResult = 0;
};
