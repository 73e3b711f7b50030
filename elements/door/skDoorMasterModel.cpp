// The entry's model: its file or pair of files, the properties block, the definition
// information, the plan symbol block and the model's height.
#include "elements/door/skDoorMaster.h"

#include "platform/classlib/MemArchive.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/m3d/ModelUnits.h"
#include "platform/paths/FileSystemPath.h"
#include "platform/text/NumberFormat.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

namespace {

constexpr int kPropertiesBlock = 101;
constexpr int kSymbolBlock = 102;
// The picture's header up to its size field and beyond: 'B', 'M', the u32 size.
constexpr qint64 kPictureHead = 6;

// A block of the file, or empty when it is missing or cannot be read.
QByteArray Block(const QString& path, int id)
{
    CCWSDKApi& api = ModelFileAccess();
    std::uint32_t size = 0;
    QByteArray data;
    // Both calls report success with 0. The size is asked for first, and a block of size 0 counts
    // as missing.
    if (api.Mmi_GetExtendBlock(path, -1, id, &size) != 0 || size == 0
        || api.Mmi_GetExtendBlockData(path, -1, id, &data) != 0)
        return {};
    return data;
}

// Loads the fields from an archive over the block; false when it is missing or unreadable.
template <class Load>
bool LoadBlock(const QByteArray& block, Load&& load)
{
    return !block.isEmpty() && LoadFromBytes(block, std::forward<Load>(load));
}

int HeightMethodOf(std::uint8_t placementCode)
{
    // Codes 2, 3 and 4 become the method one lower and 6 becomes 4; any other code, 5 included,
    // gives method 0.
    switch (placementCode) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 6: return 4;
    default: return 0;
    }
}

} // namespace

// Reads the bytes first, then the properties, then the definition information, which fills only
// the sizes still at zero. Success depends on the bytes alone: a missing block does not make the
// load fail.
bool skDoorMaster::LoadModel(bool readSymbol)
{
    FreeModelData();
    // The lock is held until the method returns, so it covers all the reads below.
    std::lock_guard lock(ModelLoadMutex());
    const QString path0 = platform::paths::toFileSystemPath(ModelPath(0));
    const QString path1 = platform::paths::toFileSystemPath(ModelPath(1));
    // A pair needs both files; if the second fails, the first one's bytes are dropped too.
    if (!ReadModelFile(path0, 0) || (M3dLR && !ReadModelFile(path1, 1))) {
        FreeModelData();
        return false;
    }
    // An entry that already has its plan symbol gets only its bytes again, and its names, sizes
    // and height rule stay as they are.
    if (PlanSymbol)
        return true;
    // The height is measured only when the properties block gave none of the sizes.
    if (!ReadPropertiesBlock(path0, 0))
        MeasureModelHeight(path0);
    if (M3dLR)
        ReadPropertiesBlock(path1, 1);
    ReadPartsDefInfo(path0);
    if (readSymbol)
        ReadSymbolBlock(path0);
    return true;
}

bool skDoorMaster::ReadModelFile(const QString& path, int side)
{
    QByteArray& data = ModelData[side == 1 ? 1 : 0];
    // Clearing first means that every failure below leaves this side empty and not with older
    // bytes.
    data.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 length = file.size();
    const QByteArray head = file.read(kPictureHead);
    if (head.size() < kPictureHead)
        return false;
    // The picture's size is where the model data starts; it must leave some inside the file.
    const quint32 offset = qFromLittleEndian<quint32>(head.constData() + 2);
    // In a 1000-byte file a picture size of 600 leaves 400 bytes of model data; a size of 1000
    // leaves none and is refused.
    if (offset < kPictureHead || qint64(offset) >= length || !file.seek(offset))
        return false;
    QByteArray model = file.read(length - offset);
    if (model.size() != length - offset)
        return false;
    data = std::move(model);
    return true;
}

bool skDoorMaster::ReadPropertiesBlock(const QString& path, int side)
{
    const int s = side == 1 ? 1 : 0;
    QString texts[9];
    double sizes[3] = {}, price = 0;
    // The values are taken only when the whole block was read.
    if (!LoadBlock(Block(path, kPropertiesBlock), [&](CArchive& ar) {
            std::uint32_t version = 0, reverse = 0, kind = 0, code = 0;
            // These three values are not used, but they must be read so that the texts after them
            // come from the right place.
            ar >> version >> reverse >> kind;
            for (QString& text : texts)
                ar >> text;
            ar >> sizes[0] >> sizes[1] >> sizes[2] >> price >> code;
        }))
        return false;
    Class1 = texts[0];
    Class2 = texts[1];
    Maker = texts[2];
    // A block holds the names and numbers of both sides, and each call takes only its own: side 1
    // takes texts 4 and 6. The fields without a side are written by both calls, so for a pair the
    // second file's values remain when its block can be read.
    Name[s] = texts[3 + s];
    Number[s] = texts[5 + s];
    Color = texts[7];
    Spec[s] = texts[8];
    Width = sizes[0];
    Depth = sizes[1];
    Height = sizes[2];
    // The price becomes text with six decimals, so 12500 is stored as "12500.000000".
    PriceText = platform::text::format(u"%f", price);
    return true;
}

// Measures the bytes in ModelData[0] and not the file, so ReadModelFile must have run before.
// Without an application or an open document the height is left alone.
void skDoorMaster::MeasureModelHeight(const QString&)
{
    const IModelApplication* application = ModelServices::Application();
    if (!application || !application->GetDocument())
        return;
    CCWSDKApi& api = ModelFileAccess();
    api.Mmi_Initialize();
    const int parts = api.Mmi_CreateChildParts(0);
    if (parts >= 0) {
        api.Mmi_SetPartsDisp(parts, 0);
        api.Mmi_SetSearchPath(0, 0, application->GetTempWorkFolder());
        QByteArray name;
        int out = 0;
        api.Mmi_LoadFileFromMemory(parts, ModelData[0], &name, 0, &out);
        // The search path is needed only for the load and is removed straight after it.
        api.Mmi_DeleteSearchPath(0, 0);
        PointF_t low, high;
        // Both corners must be available; otherwise the height keeps its earlier value.
        if (api.Mmi_GetPartsBoundary(parts, 0, &low) == 0 && api.Mmi_GetPartsBoundary(parts, 1, &high) == 0)
            Height = std::fabs(high.z - low.z);
        api.Mmi_SetCurrentParts(0);
    }
    // Reached also when no parts could be created, so each initialisation has its matching end.
    api.Mmi_Terminate();
}

bool skDoorMaster::ReadPartsDefInfo(const QString& path)
{
    CCWSDKApi& api = ModelFileAccess();
    int blocks = 0, bmpSize = 0, modelSize = 0;
    if (api.Mmi_OpenExtendBlock(path, 1, &blocks, &bmpSize, &modelSize) < 0)
        return false;
    Mmt_PartsDefInfo info;
    const int result = api.Mmi_GetPartsDefInfoEx(-1, &info);
    // The block is closed before the result is tested, so a failure does not leave it open.
    api.Mmi_CloseExtendBlock();
    if (result != 0)
        return false;
    const double u = ModelUnitFactor(info.unitCode);
    const PointF_t& low = info.boundary[0];
    const PointF_t& high = info.boundary[1];
    // Only a size still at zero is filled in, so values from the properties block win. With a
    // factor of 1, x limits of -450 and 450 give a width of 900.
    if (Width == 0)
        Width = std::fabs(double(high.x) - double(low.x)) * u;
    if (Depth == 0)
        Depth = std::fabs(double(high.y) - double(low.y)) * u;
    if (Height == 0)
        Height = std::fabs(double(high.z) - double(low.z)) * u;
    // Unlike the sizes, these three values replace what the entry held before.
    HeightMethod = HeightMethodOf(info.placementCode);
    BaseHeight = u * info.placementHeight;
    SymbolAngle = info.angle;
    return true;
}

bool skDoorMaster::ReadSymbolBlock(const QString& path)
{
    // The symbol is read into a separate object and handed over only when the whole block was
    // read, so a failure leaves PlanSymbol as it was.
    auto symbol = std::make_unique<skSymbol>();
    if (!LoadBlock(Block(path, kSymbolBlock), [&](CArchive& ar) { symbol->Serialize(ar); }))
        return false;
    PlanSymbol = std::move(symbol);
    return true;
}
