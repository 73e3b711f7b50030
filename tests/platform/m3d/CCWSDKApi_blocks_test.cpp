// Extension blocks: read, created, replaced and deleted in place; definition information.

#include "M3dTestFiles.h"

#include "platform/m3d/CCWSDKApi.h"
#include "platform/m3d/M3dBitmap.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace platform::m3d;
using namespace m3dtest;

namespace {

// Each test starts from the same file: a thumbnail, the desk model and two blocks, 101 and 108,
// both under model index -1. `original` keeps the file's bytes, so a test can show what a call
// left unchanged.
class Blocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        thumb = makeBmp(2, 1, {0xFFFF0000, 0xFF0000FF});
        original = writeModelFile(deskModel(), thumb, {{{-1, 101}, "props"}, {{-1, 108}, "kv"}});
        path = writeFile(dir, "desk.m3d", original);
    }

    // Reads a block in the two steps callers use, size first and then data. The size starts at 99
    // so that a call that leaves it unset is noticed. Data is asked for only when there is some,
    // because the data call fails for a missing block where the size call succeeds.
    QByteArray block(int model, int id)
    {
        std::uint32_t size = 99;
        EXPECT_EQ(api.Mmi_GetExtendBlock(path, model, id, &size), 0);
        QByteArray data;
        if (size > 0) {
            EXPECT_EQ(api.Mmi_GetExtendBlockData(path, model, id, &data), 0);
        }
        EXPECT_EQ(quint32(data.size()), size);
        return data;
    }

    QTemporaryDir dir;
    QByteArray thumb;
    QByteArray original;
    QString path;
    CCWSDKApi api;
};

} // namespace

TEST_F(Blocks, ReplaceAddAndDeleteInPlaceKeepTheRest)
{
    EXPECT_EQ(block(-1, 101), "props");
    EXPECT_EQ(block(-1, 3), QByteArray()); // missing: success with size 0

    // 5000 bytes take the place of 5, so whatever lies behind the block has to move; block 108
    // must still read the same.
    const QByteArray bigger(5000, 'x');
    EXPECT_EQ(api.Mmi_SetExtendBlockData(path, -1, 101, bigger), 0);
    EXPECT_EQ(api.Mmi_SetExtendBlockData(path, -1, 1, "symbol"), 0);
    EXPECT_EQ(api.Mmi_SetExtendBlockData(path, 0, 110, "elevation"), 0);
    EXPECT_EQ(block(-1, 101), bigger);
    EXPECT_EQ(block(-1, 108), "kv");
    EXPECT_EQ(block(-1, 1), "symbol");
    EXPECT_EQ(block(0, 110), "elevation");
    EXPECT_EQ(block(-1, 110), QByteArray()); // blocks are kept per model index

    EXPECT_EQ(api.Mmi_SetExtendBlockData(path, -1, 101, {}), 0); // no bytes: deleted
    EXPECT_EQ(block(-1, 101), QByteArray());
    EXPECT_EQ(api.Mmi_SetExtendBlockData(path, -1, 3, {}), 0); // deleting a missing block

    // Thumbnail and model are untouched byte for byte.
    const QByteArray now = readFile(path);
    // The thumbnail is the head of the file, so the file must still begin with its bytes.
    EXPECT_TRUE(now.startsWith(thumb));
    M3dContainer before, after;
    ASSERT_EQ(parseM3dFile(original, before), M3dError::None);
    ASSERT_EQ(parseM3dFile(now, after), M3dError::None);
    EXPECT_EQ(after.model, before.model);
    // Left are 108 and 1 under index -1, and 110 under model 0. Block 101 was deleted and 3 never
    // existed.
    EXPECT_EQ(after.blocks.size(), 3u);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"desk.m3d"});
}

TEST_F(Blocks, WriteErrorsLeaveTheFileAlone)
{
    // Setting a block needs an existing file; the call must not create one.
    EXPECT_EQ(api.Mmi_SetExtendBlockData(dir.filePath("none.m3d"), -1, 101, "x"), CCWSDKApi::kCannotOpen);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.m3d")));

    // Seven bytes short, the file cannot be read as a whole, so the write is refused and the size
    // stays as it was.
    const QString bad = writeFile(dir, "bad.m3d", original.left(original.size() - 7));
    EXPECT_EQ(api.Mmi_SetExtendBlockData(bad, -1, 101, "x"), CCWSDKApi::kCannotOpen);
    EXPECT_EQ(readFile(bad).size(), original.size() - 7);

    // The file itself can still be read here; a code of its own tells this case from one that
    // cannot be opened.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
    EXPECT_EQ(api.Mmi_SetExtendBlockData(path, -1, 101, "x"), CCWSDKApi::kWriteProtected);
    EXPECT_EQ(api.Mmi_GetLastReturnCode(), CCWSDKApi::kWriteProtected);
    EXPECT_EQ(readFile(path), original);
}

TEST_F(Blocks, ReadErrors)
{
    std::uint32_t size = 7;
    EXPECT_EQ(api.Mmi_GetExtendBlock(dir.filePath("none.m3d"), -1, 101, &size), CCWSDKApi::kCannotOpen);
    QByteArray data;
    // The size call reports a missing block as success with 0, but asking for its data is a
    // failure.
    EXPECT_EQ(api.Mmi_GetExtendBlockData(path, -1, 3, &data), CCWSDKApi::kFailed);
    EXPECT_EQ(api.Mmi_GetExtendBlock(path, -1, 101, nullptr), CCWSDKApi::kFailed);
}

TEST_F(Blocks, DefinitionInformationFromBlockZero)
{
    // Without block 0 the record still carries the model's unit and box: -12.
    Mmt_PartsDefInfo info;
    // The call fails and still fills the record, so a caller may use the unit and box after
    // kNoDefinition.
    EXPECT_EQ(api.Mmi_GetPartsDefInfo(path, -1, &info), CCWSDKApi::kNoDefinition);
    EXPECT_EQ(info.unitCode, 1);
    EXPECT_EQ(info.symbolCode, -2);
    EXPECT_FLOAT_EQ(info.boundary[1].x, 120);
    EXPECT_FLOAT_EQ(info.boundary[1].z, 70);

    // The shift is stored in the block itself, at byte 120. The same fields must come out of the
    // block with either shift.
    for (quint32 shift : {0u, 5u}) {
        SCOPED_TRACE(shift);
        ASSERT_EQ(api.Mmi_SetExtendBlockData(path, -1, 0, definitionBlock(shift, 4, 700.0, 3)), 0);
        Mmt_PartsDefInfo d;
        ASSERT_EQ(api.Mmi_GetPartsDefInfo(path, -1, &d), 0);
        const auto* raw = reinterpret_cast<const unsigned char*>(&d);
        EXPECT_EQ(raw[341], 3); // where every caller reads the unit code
        EXPECT_EQ(d.version, 1);
        EXPECT_EQ(d.kind, 10);
        EXPECT_EQ(d.kindFlag, 1);
        EXPECT_EQ(d.symbolCode, -2); // no plan symbol block, whatever block 0 says
        // Block 0 keeps the points as the definition boundary gives them (depth on z); the
        // record has them in the model's axes (depth on y, z up).
        EXPECT_FLOAT_EQ(d.boundary[0].x, 1);
        EXPECT_FLOAT_EQ(d.boundary[1].y, 6);
        EXPECT_FLOAT_EQ(d.boundary[1].z, 5);
        float minX, maxZ;
        // Callers take these values by byte offset. Points are three floats, 12 bytes each, from
        // byte 16 on: the second starts at 28 and its z lies at 36. Moving a field of the record
        // would break them.
        std::memcpy(&minX, raw + 16, 4);
        std::memcpy(&maxZ, raw + 36, 4);
        EXPECT_FLOAT_EQ(minX, 1);
        EXPECT_FLOAT_EQ(maxZ, 5);
        EXPECT_DOUBLE_EQ(d.angle, 90.0);
        EXPECT_EQ(d.placementCode, 4);
        EXPECT_DOUBLE_EQ(d.placementHeight, 700.0);
    }

    // A block 0 too short for its shift is unreadable definition information.
    QByteArray shortBlock = definitionBlock(0, 4, 1, 0);
    // 130 bytes still hold the shift at 120 to 123 but too little of what follows it.
    shortBlock.truncate(130);
    ASSERT_EQ(api.Mmi_SetExtendBlockData(path, -1, 0, shortBlock), 0);
    EXPECT_EQ(api.Mmi_GetPartsDefInfo(path, -1, &info), CCWSDKApi::kNoDefinition);
    QByteArray hugeShift = definitionBlock(0, 4, 1, 0);
    // With the first and last of its four bytes set, the shift is 0xFF0000FF, about 4.28 billion.
    // Added to a position in 32 bits it could wrap round to a small number, so it has to be held
    // against the block's size.
    hugeShift[120] = char(0xFF);
    hugeShift[123] = char(0xFF);
    ASSERT_EQ(api.Mmi_SetExtendBlockData(path, -1, 0, hugeShift), 0);
    EXPECT_EQ(api.Mmi_GetPartsDefInfo(path, -1, &info), CCWSDKApi::kNoDefinition);
}

TEST_F(Blocks, BlockZeroFromTheDefinitionBoundaryReadsBackInTheModelAxes)
{
    // Block 0 as the part file writer composes it: the points of Mmi_GetPartsDefBoundary.
    const QString cabinet = writeFile(dir, "cabinet.m3d", writeModelFile(cabinetModel(), thumb));
    // Mmi_GetPartsDefBoundary takes a model index and no path, so the file has to be loaded first.
    ASSERT_EQ(api.Mmi_LoadFile(-1, cabinet, nullptr, 0, nullptr), 0);
    PointF_t p[4];
    ASSERT_EQ(api.Mmi_GetPartsDefBoundary(0, &p[0], &p[1], &p[2], &p[3]), 0);
    DefinitionBoundary stored;
    // Point i goes to places 3i to 3i + 2, so point 2 fills 6 to 8. The axes are not swapped here;
    // that happens when the block is read.
    for (int i = 0; i < 4; ++i) {
        stored[size_t(i) * 3] = p[i].x;
        stored[size_t(i) * 3 + 1] = p[i].y;
        stored[size_t(i) * 3 + 2] = p[i].z;
    }
    Mmt_PartsDefInfo fromModel, fromBlock;
    // No block 0 yet, so this record's points come from the model itself and serve as the measure
    // for those read from the block.
    EXPECT_EQ(api.Mmi_GetPartsDefInfo(cabinet, -1, &fromModel), CCWSDKApi::kNoDefinition);
    ASSERT_EQ(api.Mmi_SetExtendBlockData(cabinet, -1, 0, definitionBlock(0, 2, 0, 0, stored)), 0);
    ASSERT_EQ(api.Mmi_GetPartsDefInfo(cabinet, -1, &fromBlock), 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(fromBlock.boundary[i].x, fromModel.boundary[i].x);
        EXPECT_FLOAT_EQ(fromBlock.boundary[i].y, fromModel.boundary[i].y);
        EXPECT_FLOAT_EQ(fromBlock.boundary[i].z, fromModel.boundary[i].z);
    }
    // Depth and height differ, so points read without the swap of y and z would give 72 here and
    // 60 below.
    EXPECT_FLOAT_EQ(fromBlock.boundary[1].y - fromBlock.boundary[0].y, 60); // depth
    EXPECT_FLOAT_EQ(fromBlock.boundary[1].z - fromBlock.boundary[0].z, 72); // height

    // The symbol code says whether the plan symbol block is there.
    EXPECT_EQ(fromBlock.symbolCode, -2);
    // Block 1 is the plan symbol block; its presence turns the code from -2 to -1.
    ASSERT_EQ(api.Mmi_SetExtendBlockData(cabinet, -1, 1, symbolBlock({})), 0);
    ASSERT_EQ(api.Mmi_GetPartsDefInfo(cabinet, -1, &fromBlock), 0);
    EXPECT_EQ(fromBlock.symbolCode, -1);
}

TEST_F(Blocks, OpenFileExForms)
{
    ASSERT_EQ(api.Mmi_SetExtendBlockData(path, -1, 0, definitionBlock(0, 2, 0, 2)), 0);
    int count = 0, bmp = 0, model = 0;
    // The second argument must be 1 here; 2 is refused.
    EXPECT_EQ(api.Mmi_OpenExtendBlock(path, 2, &count, &bmp, &model), CCWSDKApi::kFailed);
    ASSERT_EQ(api.Mmi_OpenExtendBlock(path, 1, &count, &bmp, &model), 0);
    // The two blocks from SetUp and the block 0 added above.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(bmp, thumb.size());
    std::uint32_t size = 0;
    // The Ex calls take no path: they work on the file opened above, until it is closed.
    EXPECT_EQ(api.Mmi_GetExtendBlockEx(-1, 101, &size), 0);
    EXPECT_EQ(size, 5u);
    QByteArray data;
    EXPECT_EQ(api.Mmi_GetExtendBlockDataEx(-1, 101, &data), 0);
    EXPECT_EQ(data, "props");
    Mmt_PartsDefInfo info;
    EXPECT_EQ(api.Mmi_GetPartsDefInfoEx(-1, &info), 0);
    EXPECT_EQ(info.unitCode, 2);
    EXPECT_EQ(api.Mmi_CloseExtendBlock(), 0);
    // The same call as before, now with nothing open.
    EXPECT_EQ(api.Mmi_GetExtendBlockEx(-1, 101, &size), CCWSDKApi::kFailed);
}
