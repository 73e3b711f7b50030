// A master filled from a part model file: the model bytes, the catalogue properties, sizes and
// placement rule, the plan symbol and the area, key/value and pick point blocks.
#include "parts/master/skPartMaster.h"

#include "elements/door/skDoorMaster.h"
#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/m3d/ModelUnits.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/text/NumberFormat.h"

#include <cmath>

namespace {

constexpr int kWireLevel = 3;
constexpr int kWireLimit = 1000;

// Placement code of the definition information -> placement kind.
std::int32_t PlacementKindOf(std::uint8_t code)
{
    // The kinds do not simply follow the codes: 4 gives 3 and 6 gives 4, while 5 falls to 0 with
    // the other unlisted codes.
    switch (code) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 6: return 4;
    default: return 0;
    }
}

// A block that is found but has no bytes counts as absent.
bool HasBlock(const QString& path, int id)
{
    std::uint32_t size = 0;
    return ModelFileAccess().Mmi_GetExtendBlock(path, -1, id, &size) == 0 && size > 0;
}

} // namespace

// Replaces ModelBytes in either case: with the bytes taken over from the temporary reader, or with
// nothing when the file can't be read.
bool skPartMaster::ReadModelBytes(const QString& path)
{
    // The catalogue's reader checks the leading picture's length against the file.
    skDoorMaster reader;
    if (!reader.ReadModelFile(path, 0)) {
        ModelBytes.clear();
        return false;
    }
    ModelBytes = std::move(reader.ModelData[0]);
    return true;
}

void skPartMaster::ReadProperties(const QByteArray& block)
{
    PartPropertiesRecord r;
    // A block that can't be parsed leaves the members as they were.
    if (!ParsePropertiesBlock(block, r))
        return;
    Kind = std::int32_t(r.kind);
    // The order must match that of the record's texts, because only the position decides which
    // member gets which text.
    QString* const texts[] = {&Class1, &Class2, &Maker, &Name1, &Name2, &Number1, &Number2, &Color, &Spec};
    for (int i = 0; i < 9; ++i)
        *texts[i] = r.texts[i];
    Width = r.width;
    Depth = r.depth;
    Height = r.height;
    Price = platform::text::format(u"%.0f", r.price);
    PropertyCode = r.propertyCode;
    // Each later version of the block brings one more field: SizeInfo from 2, Watt from 3, Total
    // from 4. For an older block the member keeps its value.
    if (r.version > 1)
        SizeInfo = r.sizeInfo;
    if (r.version > 2)
        Watt = r.watt;
    if (r.version > 3)
        Total = std::int32_t(r.total);
}

// Fills in only sizes that are still 0, so it has to run after ReadProperties for the catalogue's
// sizes to win. The absolute difference makes the order of the corners irrelevant: x from 300 to
// -300 at factor 1 gives a width of 600.
void skPartMaster::ApplyDefinition(const Mmt_PartsDefInfo& info)
{
    const double u = ModelUnitFactor(info.unitCode);
    const PointF_t& low = info.boundary[0];
    const PointF_t& high = info.boundary[1];
    if (Width == 0)
        Width = std::fabs(high.x - low.x) * u;
    if (Depth == 0)
        Depth = std::fabs(high.y - low.y) * u;
    if (Height == 0)
        Height = std::fabs(high.z - low.z) * u;
}

bool skPartMaster::LoadFromPartFile(const QString& path)
{
    const QString file = platform::paths::toFileSystemPath(path);
    if (file.isEmpty() || !ReadModelBytes(file))
        return false;
    const IModelApplication* application = ModelServices::Application();
    if (!application || !application->GetDocument())
        return false;
    CCWSDKApi& api = ModelFileAccess();
    // The size block is read before anything else, and whether that worked decides at the end how
    // the plan box is found.
    const bool sized = ReadPartSizeBlock(file, *this) == 0;

    // A master that already has symbols skips this whole part, so its properties, sizes and
    // placement stay as they are too.
    if (Symbols.IsEmpty()) {
        QByteArray properties;
        if (PartBlockAccess::ReadBlock(file, PartFileBlock::Properties, properties) == 0) {
            ReadProperties(properties);
        } else if (!ModelBytes.isEmpty()) {
            // Without a properties block the height is measured from the model itself, on a copy
            // of the bytes. Width and depth can still come from the definition below.
            skDoorMaster measure;
            measure.ModelData[0] = ModelBytes;
            measure.MeasureModelHeight(file);
            Height = measure.Height;
        }

        Mmt_PartsDefInfo info;
        const int definition = api.Mmi_GetPartsDefInfo(file, -1, &info);
        // Stays 1 when the file has no definition to name a unit.
        double unit = 1;
        if (definition == 0) {
            unit = ModelUnitFactor(info.unitCode);
            ApplyDefinition(info);
            BaseOffsetZ = info.angle;
            PlacementKind = PlacementKindOf(info.placementCode);
            PlacementHeight = info.placementHeight * unit;
        }

        bool fromSymbolBlocks = false;
        int handle = -1;
        // Symbol code -1 takes the symbol stored in the file, provided both blocks are there. Code
        // -2, or a file without a definition, has one derived from the model's wires instead.
        if (definition == 0 && info.symbolCode == -1 && HasBlock(file, PartFileBlock::Definition)
            && HasBlock(file, PartFileBlock::PlanSymbol)) {
            if (api.Mmi_GetSymbolBlockHandle(file, &handle) == 0) {
                BuildSymbol(handle, *this, unit);
                fromSymbolBlocks = !Symbols.IsEmpty();
            }
        } else if ((definition == 0 && info.symbolCode == -2) || definition == CCWSDKApi::kNoDefinition) {
            if (api.Mmi_GetLimitedWireSymbolHandle(file, &handle, kWireLevel, kWireLimit) == 0)
                BuildSymbol(handle, *this, unit);
        }
        // The box is kept and merely shifted to the origin when the size block was read and the
        // symbols came from the file's own blocks. In the other cases it is measured from the
        // symbols.
        if (!sized || !fromSymbolBlocks)
            ComputeBounds();
        else
            NormalizeSymbols();
    }

    // The area blocks do not depend on the symbol: each is read when its own array is empty, so
    // shapes already present are kept.
    if (SolidAreaShapes.IsEmpty())
        ReadPartSolidAreaBlock(file, *this);
    if (WorkAreaShapes.IsEmpty())
        ReadPartWorkAreaBlock(file, *this);
    if (MovableAreaShapes.IsEmpty())
        ReadPartMovableAreaBlock(file, *this);
    ReadPartDataBlock(file, *this);
    ReadPartPickPointBlock(file, *this);
    return true;
}

// Reads the catalogue data without loading the model. Returns 0 only when the path is empty or the
// file can't be opened; a file with neither block still gives 1.
int skPartMaster::ReadPartFileProperties(const QString& path)
{
    const QString file = platform::paths::toFileSystemPath(path);
    CCWSDKApi& api = ModelFileAccess();
    int blocks = 0, bmpSize = 0, modelSize = 0;
    if (file.isEmpty() || api.Mmi_OpenExtendBlock(file, 1, &blocks, &bmpSize, &modelSize) < 0)
        return 0;
    std::uint32_t size = 0;
    QByteArray block;
    if (api.Mmi_GetExtendBlockEx(-1, PartFileBlock::Properties, &size) == 0 && size > 0
        && api.Mmi_GetExtendBlockDataEx(-1, PartFileBlock::Properties, &block) == 0)
        ReadProperties(block);
    Mmt_PartsDefInfo info;
    if (api.Mmi_GetPartsDefInfoEx(-1, &info) == 0)
        ApplyDefinition(info);
    // Pairs with the open call above. Nothing between the two returns early, and a new exit there
    // would have to close the file as well.
    api.Mmi_CloseExtendBlock();
    return 1;
}
