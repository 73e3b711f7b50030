// Part-file blocks that cannot be written or read: result codes, messages, hostile blocks, and
// files left as they were when a change of several blocks fails.

#include "PartFileFixtures.h"
#include "platform/ui/MessageRecorder.h"

#include "parts/partfile/PartBlockAccess.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "platform/resource/ResourceLibrary.h"

#include <QFileInfo>

using namespace parttest;
using platform::m3d::ByteWriter;

namespace {

// Block 0 as written here, with the shift k in front of the part fields.
QByteArray DefinitionWithShift(quint32 k, quint8 code = 1)
{
    ByteWriter w;
    w.u32(1);
    w.zeros(8);
    w.i32(-1);
    for (int i = 0; i < 12; ++i)
        w.f64(i + 1);
    w.f64(0);
    w.u32(k);
    w.u8(3);
    w.zeros(k);
    w.u8(code);
    w.f64(0);
    w.zeros(5);
    return w.data();
}

class PartFileErrorTest : public PartFileTest
{
protected:
    void SetUp() override
    {
        PartFileTest::SetUp();
        if (QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            previous = platform::resource::setCurrentResources(
                platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    }
    void TearDown() override { platform::resource::setCurrentResources(std::move(previous)); }

    std::unique_ptr<platform::resource::ResourceLibrary> previous;
};

} // namespace

TEST(PartFileWriteResult, EveryNonZeroAnswerOfTheLibraryIsAFailure)
{
    for (auto [answer, result] : {std::pair{0, 0}, {-11, 1}, {-13, 2}, {-14, 1}, {-1, 1}, {5, 1}})
        EXPECT_EQ(PartBlockAccess::WriteResult(answer), result) << answer;
}

TEST_F(PartFileErrorTest, ReadOnlyAndMissingFilesAreRefusedByEveryWriter)
{
    TestMaster master;
    const QString missing = dir.filePath(QStringLiteral("gone.m3d"));
    MakeReadOnly(path);
    const QByteArray before = Bytes(path);
    const std::vector<std::function<int(const QString&)>> writers = {
        [&](const QString& p) { return WritePartPropertiesBlock(master, p); },
        [&](const QString& p) { return WritePartProperties(master, p, true); },
        [&](const QString& p) { return WritePartSizeBlock(master, p); },
        [&](const QString& p) { return WritePartSolidAreaBlock(p, master); },
        [&](const QString& p) { return WritePartDataBlock(p, master); },
        [&](const QString& p) { return WritePartPickPointBlock(p, master); },
        [&](const QString& p) { return WritePartOutlineBlock(p, OutlineFront, {{0, 0}}, {}, 1, 1); },
    };
    for (size_t i = 0; i < writers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(writers[i](path), 2);
        EXPECT_EQ(writers[i](missing), 3);
    }
    EXPECT_EQ(WritePartBathMergeBlock(path, {}), 2);
    EXPECT_EQ(Bytes(path), before);

    MessageRecorder boxes;
    EXPECT_EQ(WritePartFileBlocks(master, path, -1, 0, false), 0);
    EXPECT_EQ(WritePartFileBlocks(master, missing, -1, 0, false), 0);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_TRUE(boxes.boxes[0].text.contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(boxes.boxes[1].text.contains(QDir::toNativeSeparators(missing)));
    if (previous || platform::resource::currentResources()) {
        EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("書き込みが禁止されています")));
        EXPECT_TRUE(boxes.boxes[1].text.endsWith(QStringLiteral("は存在しません")));
    }
    EXPECT_EQ(Bytes(path), before);
}

TEST_F(PartFileErrorTest, ReadersAnswerTheirCodesAndLeaveTheirTargets)
{
    TestMaster master;
    master.Name1 = "kept";
    EXPECT_EQ(ReadPartProperties(dir.filePath("gone.m3d"), master), 1);
    EXPECT_EQ(ReadPartProperties(path, master), 2);
    EXPECT_EQ(ReadPartSizeBlock(path, master), 2);
    EXPECT_EQ(master.Name1, "kept");

    // A properties block cut short is unreadable as a whole.
    ByteWriter cut;
    cut.u32(4);
    cut.u32(0);
    cut.u32(0);
    cut.bytes(ArchiveText("x"));
    path = MakeFile("cut.m3d", {{{-1, 101}, cut.data()}});
    EXPECT_EQ(ReadPartProperties(path, master), 2);
    EXPECT_EQ(master.Name1, "kept");
}

TEST_F(PartFileErrorTest, HostileCountsAndLengthsAreRefused)
{
    TestMaster master;
    master.AddPickPoint(new modeltest::TestPoint(1, 2));

    // A pick point count far beyond the block.
    ByteWriter points;
    points.u32(1);
    points.u32(0xFFFFFFF0u);
    points.zeros(16);
    // An area shape array whose element is no drawing object.
    ByteWriter shapes;
    shapes.u32(1);
    shapes.u16(1);
    shapes.u16(0xFFFF);
    shapes.u16(1);
    shapes.u16(8);
    shapes.bytes("TestData");
    shapes.u32(0);
    shapes.f64(0);
    // An outline whose point count runs past the block.
    ByteWriter outline;
    outline.u32(1);
    outline.u8(1);
    outline.u32(1);
    outline.u8(0);
    outline.u32(1000000);
    outline.f64(0);
    path = MakeFile("hostile.m3d", {{{-1, 122}, points.data()}, {{-1, 106}, shapes.data()}, {{-1, 3}, outline.data()}});

    EXPECT_EQ(ReadPartPickPointBlock(path, master), 2);
    EXPECT_EQ(master.PickPoints.GetSize(), 1);
    master.SolidAreaShapes.Add(new modeltest::TestShape(1, 1));
    EXPECT_EQ(ReadPartSolidAreaBlock(path, master), 2);
    EXPECT_EQ(master.SolidAreaShapes.GetSize(), 1);
    int kind = -1;
    std::vector<skPoint> front{{1, 1}}, back;
    EXPECT_EQ(ReadPartOutlineBlock(kind, path, front, back), 2);
    EXPECT_EQ(front.size(), 1u);

    // Bath merge entries: one whose length runs past the block ends the reading with 2,
    // keeping the surfaces read before it; an unknown tag likewise; no EXIT ends at the end.
    struct Case
    {
        QByteArray block;
        int result;
        QByteArray wall, ceiling;
    };
    const Case cases[] = {
        {QByteArray("WALL\x01\x00" "aCEIL\xFF\x7F" "bc", 14), 2, "a", {}},
        {QByteArray("WALL\x01\x00" "aROOF\x00\x00", 13), 2, "a", {}},
        {QByteArray("WALL\x01\x00" "aCEIL\x02\x00" "bc", 15), 0, "a", "bc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block.toHex().toStdString());
        BathMergeSurfaces surfaces;
        EXPECT_EQ(ParseBathMergeBlock(c.block, surfaces), c.result);
        EXPECT_EQ(surfaces.surface[0], c.wall);
        EXPECT_EQ(surfaces.surface[1], c.ceiling);
    }
}

TEST_F(PartFileErrorTest, UpdatingBlockZeroChecksItsShiftAndLeavesTheFileWhenItFails)
{
    TestMaster master;
    master.Name1 = "new";
    master.PlacementKind = 2;
    master.PlacementHeight = 700;

    // A shift that points far outside block 0: nothing of the change is written.
    path = MakeFile("far.m3d", {{{-1, 0}, DefinitionWithShift(0).left(120) + QByteArray("\xF0\xFF\xFF\xFF", 4)
                                                 + DefinitionWithShift(0).mid(124)}});
    QByteArray before = Bytes(path);
    EXPECT_EQ(WritePartProperties(master, path, true), 1);
    EXPECT_EQ(Bytes(path), before);

    // Without block 0 the properties are not written either.
    path = MakeFile("nodef.m3d");
    before = Bytes(path);
    EXPECT_EQ(WritePartProperties(master, path, false), 1);
    EXPECT_EQ(Bytes(path), before);

    // A shift of 4: the code and height move with it, the boundary stays.
    path = MakeFile("shifted.m3d", {{{-1, 0}, DefinitionWithShift(4)}});
    ASSERT_EQ(WritePartProperties(master, path, true), 0);
    QByteArray block0 = Block(0);
    ASSERT_EQ(block0.size(), 139 + 4);
    EXPECT_EQ(quint8(block0[125 + 4]), 3);
    platform::m3d::ByteReader r(block0, 126 + 4);
    EXPECT_EQ(r.f64(), 700);
    EXPECT_EQ(block0.mid(0, 112), DefinitionWithShift(4).mid(0, 112));
    TestMaster read;
    ASSERT_EQ(ReadPartProperties(path, read), 0);
    EXPECT_EQ(read.Name1, "new");

    // Without the update flag a readable definition stays as it was.
    ASSERT_EQ(WritePartProperties(master, path, false), 0);
    EXPECT_EQ(Block(0), block0);
}
