// Block 101 (properties) for part masters, and the update of block 0 that follows it.

#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "parts/partfile/PartPropertiesUpdate.h"

#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/ModelFileAccess.h"
#include "platform/m3d/ModelUnits.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {

// Goes through memcpy because the offsets in a block need not be aligned for a double; the bytes
// are little-endian on every host.
double getF64(const char* at)
{
    const quint64 bits = qFromLittleEndian<quint64>(at);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void putF64(double v, char* at)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof v);
    qToLittleEndian<quint64>(bits, at);
}

// Passes on the access code when the block cannot be read, and answers 2 when it does not parse.
// Callers read into a local record, so their own targets stay untouched on failure.
int readRecord(const QString& path, PartPropertiesRecord& record)
{
    QByteArray block;
    if (const int result = PartBlockAccess::ReadBlock(path, PartFileBlock::Properties, block))
        return result;
    return ParsePropertiesBlock(block, record) ? 0 : 2;
}

// The nine texts of the block in their order.
template <class Master>
auto textsOf(Master& m)
{
    // As a template it gives const pointers for a const master, so reading and writing share one
    // order. The pointers lead into the master and must not outlive it.
    return std::array{&m.Class1, &m.Class2, &m.Maker, &m.Name1, &m.Name2, &m.Number1, &m.Number2, &m.Color, &m.Spec};
}

PartPropertiesRecord recordOf(const PartFileMaster& master)
{
    PartPropertiesRecord record;
    record.reverse = std::uint32_t(master.Reverse);
    record.kind = std::uint32_t(master.Kind);
    const auto texts = textsOf(master);
    for (int i = 0; i < 9; ++i)
        record.texts[i] = *texts[i];
    record.width = master.Width;
    record.depth = master.Depth;
    record.height = master.Height;
    // The text "1,200" is stored as the number 1200; a text that is no number is stored as 0.
    record.price = PriceOfText(master.Price);
    record.propertyCode = master.PropertyCode;
    record.sizeInfo = master.SizeInfo;
    record.watt = master.Watt;
    record.total = std::uint32_t(master.Total);
    return record;
}

} // namespace

int ReadPartProperties(const QString& path, PartFileMaster& master)
{
    PartPropertiesRecord r;
    if (const int result = readRecord(path, r))
        return result;
    master.Kind = std::int32_t(r.kind);
    const auto texts = textsOf(master);
    for (int i = 0; i < 9; ++i)
        *texts[i] = r.texts[i];
    master.Width = r.width;
    master.Depth = r.depth;
    master.Height = r.height;
    // The text is built anew from the number: 1200 comes back as "1200" without a comma, and 0 as
    // an empty text.
    master.Price = TextOfPrice(r.price);
    master.PropertyCode = r.propertyCode;
    master.SizeInfo = r.sizeInfo;
    master.Watt = r.watt;
    master.Total = std::int32_t(r.total);
    return 0;
}

int ReadPartFileInfo(const QString& path, PartFileMaster& master)
{
    if (const int result = ReadPartProperties(path, master))
        return result;
    Mmt_PartsDefInfo info;
    // When the library gives no definition information, the read still succeeds, with mode 1 and
    // height 0 in place of stored values.
    if (ModelFileAccess().Mmi_GetPartsDefInfo(path, -1, &info) != 0) {
        master.PlacementKind = 1;
        master.PlacementHeight = 0;
        return 0;
    }
    QByteArray block;
    quint32 k = 0;
    if (PartBlockAccess::ReadBlock(path, PartFileBlock::Definition, block) || !DefinitionBlock::Shift(block, k))
        return 2;
    // The height follows the code byte directly, so one reader takes both in sequence. With k = 4
    // the code is at 129 and the height at 130.
    platform::m3d::ByteReader r(block, DefinitionBlock::kCodeAt + qsizetype(k));
    const std::uint8_t code = r.u8();
    const double height = r.f64();
    master.PlacementKind = DefinitionBlock::ModeOfCode(code);
    master.PlacementHeight = height;
    return 0;
}

int ReadPartPropertyFields(const QString& path, QString& maker, QString& name1, QString& name2, QString& number1,
                           QString& number2, QString& spec, double& price, double& width, double& depth,
                           double& height, QString& sizeInfo)
{
    PartPropertiesRecord r;
    if (const int result = readRecord(path, r))
        return result;
    maker = r.texts[2];
    name1 = r.texts[3];
    name2 = r.texts[4];
    number1 = r.texts[5];
    number2 = r.texts[6];
    spec = r.texts[8];
    price = r.price;
    width = r.width;
    depth = r.depth;
    height = r.height;
    // A version 1 block holds no size text, so the caller's string keeps its value.
    if (r.version > 1)
        sizeInfo = r.sizeInfo;
    return 0;
}

int ReadPartPropertyStrings(const QString& path, QString& name1)
{
    PartPropertiesRecord r;
    if (const int result = readRecord(path, r))
        return result;
    name1 = r.texts[3];
    return 0;
}

int WritePartPropertiesBlock(const PartFileMaster& master, const QString& path)
{
    return PartBlockAccess::WriteBlock(path, -1, PartFileBlock::Properties, ComposePropertiesBlock(recordOf(master)));
}

int WritePartProperties(const PartFileMaster& master, const QString& path, bool update)
{
    return WritePropertiesAndDefinition(path, ComposePropertiesBlock(recordOf(master)), update,
                                        master.PlacementKind, master.PlacementHeight);
}

// Works on a copy: writes block 101, patches single fields of the existing block 0, and commits
// last. The patching keeps the bytes of block 0 that are not named here. Each return before a
// Commit gives up the copy, so block 101 does not reach the file without the block 0 change that
// belongs to it.
int WritePropertiesAndDefinition(const QString& path, const QByteArray& properties, bool update, int mode,
                                 double height)
{
    PartBlockAccess::FileCopy copy(path);
    if (const int result = copy.Open())
        return result;
    const QString work = copy.Path();
    CCWSDKApi& api = ModelFileAccess();
    Mmt_PartsDefInfo info;
    // Asked before anything is written; the answer decides below whether block 0 must change even
    // without update.
    const bool readable = api.Mmi_GetPartsDefInfo(work, -1, &info) == 0;
    const std::uint8_t unit = info.unitCode;
    if (const int result = PartBlockAccess::WriteResult(
            api.Mmi_SetExtendBlockData(work, -1, PartFileBlock::Properties, properties)))
        return result;
    // Block 0 can stay as it is here, so the properties alone are committed.
    if (readable && !update)
        return copy.Commit();

    QByteArray block;
    quint32 k = 0;
    // Shift also proves that the block reaches through 137 + k, which keeps the writes below
    // inside it.
    if (PartBlockAccess::ReadBlock(work, PartFileBlock::Definition, block) || !DefinitionBlock::Shift(block, k))
        return 1;
    char* bytes = block.data();
    // With update, mode 3 is stored as code 4. Without it, the code is 2, which ModeOfCode reads
    // back as mode 1.
    bytes[DefinitionBlock::kCodeAt + k] = char(update ? DefinitionBlock::CodeOfMode(mode) : 2);
    if (update)
        putF64(height, bytes + DefinitionBlock::kHeightAt + k);
    if (!readable) {
        const double factor = ModelUnitFactor(unit);
        // The boundary lies before the shift field at 120, so its offsets take no k: the twelve
        // values start at 16, and the last, i = 11, is at 104 and ends at 112. The unit code lies
        // after that field and does take k.
        for (int i = 0; i < 12; ++i) {
            char* at = bytes + DefinitionBlock::kBoundaryAt + 8 * i;
            putF64(getF64(at) / factor, at);
        }
        bytes[DefinitionBlock::kUnitAt + k] = char(unit);
    }
    if (api.Mmi_SetExtendBlockData(work, -1, PartFileBlock::Definition, block) != 0)
        return 2;
    return copy.Commit();
}
