// The shared definition of one furniture model that placed parts refer to by index: the catalogue
// texts and sizes of its part file, the plan symbol, area shapes, pick points, key/value data and
// the complete model bytes of the file, so that a layout shows and rebuilds its 3D models without
// the parts folders.
#pragma once

#include "core/CPrimitiveData.h"
#include "core/ModelServices.h"
#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"
#include "parts/partfile/PartFileMaster.h"
#include "platform/engine3d/EngineTypes.h"
#include "platform/m3d/M3dModel.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCompoundStorage;
class skPolygon;
struct Mmt_PartsDefInfo;
namespace platform::engine3d {
class IEngine3D;
}

class skPartMaster : public CObject, public PartFileMaster
{
    TESSARO_DECLARE_SERIAL(skPartMaster)
public:
    // The fill of one hatched symbol polygon divided into faces; empty for other symbols.
    struct Fill
    {
        std::vector<double> vertices;        // x, y, z per vertex
        std::vector<std::int32_t> indices;   // vertex indices, face after face
        std::vector<std::int32_t> faceEnds;  // per face: where its indices end
        std::int32_t faceCount = 0;
        std::int32_t vertexCount = 0;
        std::shared_ptr<skPolygon> inner;    // the outline scaled by 0.95 about its centre
        std::shared_ptr<skPolygon> outer;    // and by 1.01
    };

    skPartMaster();
    // The defaults, the path kept (relative to the data folder when inside it), then the model
    // loaded from the path as given.
    explicit skPartMaster(const QString& path);
    skPartMaster(const skPartMaster& other);
    skPartMaster& operator=(const skPartMaster& other);

    // Slots in order after the run-time class query.
    ~skPartMaster() override;
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;
    virtual skPartMaster* Clone() const;
    virtual int SaveLoadStorage(CCompoundStorage& storage, bool save, int index);
    virtual int SaveLoadStorageEx(CCompoundStorage& storage, bool save, int index, bool wideText);
    // The "partmaster" element appended to parent; reference is the box the symbol is written in.
    virtual XmlElementPtr WriteXml(IXmlWriter& writer, const XmlElementPtr& parent, const skRect& reference);
    virtual void ReadXml(XmlElementPtr node);
    virtual QString GetXmlTag() const;

    CObject& KeyValueData() override { return Data; }

    // Same kind, class, maker, first name and number, spec and model bytes.
    bool Equals(const skPartMaster& other) const;
    // Drops the data folder and "\" from the front of FilePath (any case); true when it did.
    bool MakePathRelative();

    // Sets one named value: type 1 takes the integer, 2 the double, 3 the text.
    void SetDataItem(const QString& key, std::int32_t intValue, double doubleValue, const QString& text,
                     std::int16_t type);
    // Every item of the key: a double item writes doubleOut, a text item textOut (null: not asked).
    void GetDataItem(const QString& key, double* doubleOut, QString* textOut) const;

    // The engine's handle of the model loaded from the bytes, and its extent.
    void SetModelHandle(platform::engine3d::Handle handle, const float extent[6]);
    // A new engine copy of the loaded model (its extent written out), or -1 when there is none
    // or the engine no longer knows it.
    platform::engine3d::Handle DuplicateModel(platform::engine3d::IEngine3D& engine, float extent[6]);

    // --- from the part file and its plan symbol ---
    bool LoadFromPartFile(const QString& path);
    // The property texts, sizes and price only; 0 when the file's blocks cannot be opened.
    int ReadPartFileProperties(const QString& path);
    // Appends the plan symbol made from the handle's definitions at the scale; releases the handle.
    static void BuildSymbol(int handle, skPartMaster& master, double scale);
    // The same from definitions already taken from a handle.
    void AddSymbols(const std::vector<platform::m3d::SymbolDef>& definitions, double scale);
    qsizetype AddSymbol(skPrimitive* primitive);
    qsizetype AddSolidAreaShape(skPolygon* shape);
    qsizetype AddWorkAreaShape(skPolygon* shape);
    qsizetype AddMovableAreaShape(skPolygon* shape);
    void ComputeBounds();
    void NormalizeSymbols();
    void MoveSymbols(double dx, double dy);
    void MoveSolidAreaShapes(double dx, double dy);
    void MoveWorkAreaShapes(double dx, double dy);
    void MoveMovableAreaShapes(double dx, double dy);
    void GetSymbolBounds(skRect& out) const;
    skRect GetSolidAreaBounds() const;
    skRect GetWorkAreaBounds() const;
    skRect GetMovableAreaBounds() const;
    // The fill of symbol index (built for every symbol on first use); -1 outside the symbols.
    int BuildFillCache(qsizetype index, const Fill** fill);
    // The number of outline segments, built on first use.
    qsizetype BuildOutlineSegments();
    void ClearFillCache() { m_fills.clear(); }

    std::uint32_t ModelSize() const { return std::uint32_t(ModelBytes.size()); }

    QString Remarks1, Remarks2;
    std::vector<skPoint> Points;
    double BaseOffsetZ = 0; // degrees about the vertical axis
    PrimitiveArray OutlineSegments; // derived from the symbol polygons; never stored
    QString FilePath;
    platform::engine3d::Handle ModelHandle = -1;
    std::array<float, 6> ModelExtent{};
    QByteArray ModelBytes;
    CPrimitiveDataEx Data;
    std::uint64_t XmlId = 0; // the "id" of the XML element; set by an export of several masters

private:
    void CopyFrom(const skPartMaster& other);
    void ShiftSymbols(double dx, double dy);
    bool ReadModelBytes(const QString& path);
    void ReadProperties(const QByteArray& block);
    void ApplyDefinition(const Mmt_PartsDefInfo& info);

    std::vector<Fill> m_fills;
};

// The running index over symbols, area shapes and pick points in a master's storage, and the
// creation of a symbol from the first of its storage names found.
skPrimitive* ReadSymbolObject(CCompoundStorage& storage, int index);
