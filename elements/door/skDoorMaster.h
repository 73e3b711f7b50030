// A door and window catalogue entry: one fitting type with its classes and names, default
// sizes, bounding rectangle, where its model file (or left and right pair) lies, its height
// rule, the texts read from the model, its plan symbol and the model file's bytes themselves,
// so that a layout file holds every fitting it shows. Placed doors and windows refer to an
// entry by index and share it.
#pragma once

#include "core/ModelServices.h"
#include "core/geometry/skRect.h"
#include "elements/symbol/skSymbol.h"
#include "platform/classlib/TypedPtr.h"
#include "platform/engine3d/EngineTypes.h"
#include "platform/m3d/M3dModel.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CCompoundStorage;
namespace platform::storage {
class Stream;
}
class skPrimitive;
class ElementEngine;

class skDoorMaster : public CObject
{
    TESSARO_DECLARE_SERIAL(skDoorMaster)
public:
    // Height methods of a placed door's bottom (0 to 4).
    using PrimitiveArray = CTypedPtrArray<CObArray, skPrimitive*>;

    // A cached engine model of one side and its box (minimum x, y, z, maximum x, y, z).
    struct CachedModel
    {
        platform::engine3d::Handle handle = -1;
        std::array<float, 6> box{};
    };

    skDoorMaster();
    // Both side names; the price text "0". (The fitting palettes.)
    explicit skDoorMaster(const QString& name);
    // A 3D entry from a model path (a pair of files when pair is set); the model and what is
    // derived from it are loaded at once, a failure leaves the entry without model data.
    skDoorMaster(const QString& path, bool pair, bool readSymbol);
    // Every field but the plan primitives, the size information, File1, File2 and XmlId; the
    // plan symbol is cloned, the model bytes and cached handles copied.
    skDoorMaster(const skDoorMaster& other);
    skDoorMaster& operator=(const skDoorMaster&) = delete;

    // Slots in order after the run-time class query.
    // The plan symbol and model bytes go with the entry; the plan primitives are not deleted.
    ~skDoorMaster() override;
    void Serialize(CArchive& ar) override;
    virtual void AssertValid() const;
    virtual void Dump(QDebug& dc) const;
    virtual skDoorMaster* Clone() const;
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save, int index);
    // The "doormaster" element with the plan symbol at the entry's width.
    virtual XmlElementPtr WriteXml(const XmlElementPtr& parent, IXmlWriter& writer);
    virtual void XmlHook(int argument, XmlElementPtr node);
    virtual QString GetXmlName() const;

    // Asks for a file and writes the entry as an XML document; a failed save is reported.
    void SaveXmlFile();

    // --- the model (file, blocks, definition information, symbol) ---
    void SetModelPath(const QString& path, bool pair);
    bool LoadModel(bool readSymbol);
    bool ReadModelFile(const QString& path, int side);
    bool ReadPropertiesBlock(const QString& path, int side);
    void MeasureModelHeight(const QString& path);
    bool ReadPartsDefInfo(const QString& path);
    bool ReadSymbolBlock(const QString& path);
    // Appends plan primitives made from the handle's symbol definitions at the scale, then
    // releases the handle.
    void MakePrimitives(int handle, double scale);
    // The same from definitions (kind and record each) already taken from a handle.
    void AddPrimitives(const std::vector<platform::m3d::SymbolDef>& definitions, double scale);
    // BoundRect from the plan primitives, which are moved to the origin.
    void ComputeBounds();
    // reverse: the placed door's reverse flag; its side is 1 - reverse. A new copy of the
    // side's cached model (its box written out), or -1.
    platform::engine3d::Handle GetCachedModel(ElementEngine& engine, int reverse, float box[6]);
    void SetCachedModel(ElementEngine& engine, platform::engine3d::Handle model, int reverse,
                        const float box[6]);
    void FreeModelData();
    // Both sides' bytes equal; never for an entry without model data.
    bool HasSameModelData(const skDoorMaster& other) const;
    // The model file path of a side (M3dFolder + "\" + M3dFile).
    QString ModelPath(int side) const;

    void SetSizeInfo(const QString& text) { m_sizeInfo = text; }
    QString GetSizeInfo() const { return m_sizeInfo; }

    QString Class1;
    QString Class2;
    std::int32_t Symbol = 0; // number in the application's plan symbol table
    double SizeDefault = 0;
    double Width = 0;
    double Depth = 0;
    double Height = 0;
    skRect BoundRect;
    PrimitiveArray PlanPrimitives; // not stored, not copied; whoever fills it deletes them
    std::int32_t Form3D = 0;       // 1 when the entry has a 3D body
    QString M3dFolder;             // without a trailing backslash
    std::array<QString, 2> M3dFile;
    std::int32_t HeightMethod = 0; // 0 to 4
    double BaseHeight = 0;
    std::array<CachedModel, 2> ModelHandle;
    std::int32_t M3dLR = 0; // 1: a pair of side-0 and side-1 model files
    QString Maker;
    std::array<QString, 2> Name;
    std::array<QString, 2> Number;
    QString Color;
    std::array<QString, 2> Spec;
    QString PriceText;
    double SymbolAngle = 0; // degrees added to a placed door's angle for its symbol
    std::unique_ptr<skSymbol> PlanSymbol;
    std::array<QByteArray, 2> ModelData; // the model file's bytes after its picture
    QString File1, File2;                // from cbfit.dat, kept only there
    std::int32_t M3dConvertReversed = 0;
    std::uint64_t XmlId = 0;

private:
    // Both sides' bytes with their sizes, through the customizer's conversion.
    void StoreModelData(platform::storage::Stream& stream, bool save);
    QString m_sizeInfo;
};

// Serialises every reading of catalogue model files; taken without time-out.
std::mutex& ModelLoadMutex();

// A model folder stored in a layout file follows the installation it is opened on: from its
// "\fit\" on it is put under the common data folder. The result stays inside that folder: a
// folder that would leave it (".." parts) gives an empty text, as does a missing data folder.
// A folder without "\fit\" is kept as it is.
QString RerootModelFolder(const QString& folder, const QString& commonDataFolder);
