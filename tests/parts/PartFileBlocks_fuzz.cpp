// libFuzzer target: the part-file block readers over arbitrary bytes. The input is parsed in
// memory by every block codec, then put as every block a reader takes into one part file, which
// one reader reads: a reader of a part master (with its key/value data), of a catalogue entry or of
// the shape blocks, picked by the input's last byte. Each reader opens and parses the whole file, so
// one reader an input keeps the target fast enough to be fuzzed under the sanitizers.

#include "elements/door/skDoorMaster.h"
#include "parts/master/skPartMaster.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dModel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

const QString& PartFile()
{
    static QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("partblocks-fuzz-XXXXXX")));
    static const QString path = dir.filePath(QStringLiteral("part.m3d"));
    return path;
}

QByteArray PartFileWith(const QByteArray& block)
{
    platform::m3d::M3dModel model;
    model.name = "part";
    platform::m3d::addBox(model, "box", platform::m3d::addNode(model, "part", -1, {}), {0, 0, 0}, {1, 1, 1}, -1);
    platform::m3d::BlockMap blocks;
    for (int id : {PartFileBlock::Definition, PartFileBlock::BathMerge, PartFileBlock::Outline,
                   PartFileBlock::Properties, PartFileBlock::MovableArea, PartFileBlock::WorkArea,
                   PartFileBlock::SolidArea, PartFileBlock::Size, PartFileBlock::Data, PartFileBlock::PickPoints})
        blocks[{-1, id}] = block;
    return platform::m3d::writeModelFile(model, {}, blocks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // The codecs in memory.
    quint32 shift = 0;
    DefinitionBlock::Shift(bytes, shift);
    BathMergeSurfaces surfaces;
    ParseBathMergeBlock(bytes, surfaces);
    int kind = 0;
    std::vector<skPoint> front, back;
    ParseOutlineBlock(bytes, kind, front, back);
    PartPropertiesRecord properties;
    ParsePropertiesBlock(bytes, properties);
    PartSizeRecord sizes;
    ParseSizeBlock(bytes, sizes);

    // The readers through a part file.
    const QString& path = PartFile();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(PartFileWith(bytes));
    file.close();
    skPartMaster master;
    skDoorMaster entry;
    QString maker, name1, name2, number1, number2, spec, sizeInfo;
    double price = 0, width = 0, depth = 0, height = 0;
    constexpr int readers = 13;
    switch (size ? data[size - 1] % readers : 0) {
    case 0: ReadPartProperties(path, master); break;
    case 1: ReadPartFileInfo(path, master); break;
    case 2: ReadPartSizeBlock(path, master); break;
    case 3: ReadPartMovableAreaBlock(path, master); break;
    case 4: ReadPartWorkAreaBlock(path, master); break;
    case 5: ReadPartSolidAreaBlock(path, master); break;
    case 6: ReadPartDataBlock(path, master); break;
    case 7: ReadPartPickPointBlock(path, master); break;
    case 8: ReadPartRecordProperties(path, entry); break;
    case 9:
        ReadPartPropertyFields(path, maker, name1, name2, number1, number2, spec, price, width, depth, height,
                               sizeInfo);
        break;
    case 10: ReadPartPropertyStrings(path, name1); break;
    case 11: ReadPartBathMergeBlock(path, surfaces); break;
    default: ReadPartOutlineBlock(kind, path, front, back); break;
    }
    return 0;
}
