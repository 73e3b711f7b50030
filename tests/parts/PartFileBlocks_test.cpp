// The part-file extension blocks byte for byte as the writers put them into a file, and read
// back by the readers.

#include "PartFileFixtures.h"

#include "elements/door/skDoorMaster.h"
#include "elements/polygon/skPolygon.h"
#include "parts/partfile/PartBlockCodecs.h"
#include "parts/partfile/PartFileBlocks.h"
#include "parts/partfile/SceneTag.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/SchemaOverride.h"

using namespace parttest;
using platform::m3d::ByteWriter;

namespace {

// Yields the bare fields of an object, with none of the class header an archive writes when it
// stores an object by pointer. The bytes follow whatever save format and class schema are in force
// at the moment of the call, so a caller has to set those first.
QByteArray Serialized(CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    // The archive buffers what it is given, so it has to be closed before the bytes are taken out
    // of the memory file.
    ar.Close();
    return file.Detach();
}

} // namespace

// Builds the expected block by hand, field by field, so a change of order or width in the writer
// shows up even if the reader changes along with it. The second half checks what does not survive
// the round trip: the reverse flag, the comma in the price, and a price of zero.
TEST_F(PartFileTest, PropertiesBlockIsVersionFourWithThePriceAsANumber)
{
    TestMaster master;
    master.Reverse = 1;
    master.Kind = 2;
    master.Class1 = QStringLiteral("机");
    master.Maker = QStringLiteral("K");
    master.Width = 1200;
    master.Price = QStringLiteral("1,234");
    master.PropertyCode = 7;
    master.Watt = 0.5;
    master.Total = 0;
    ASSERT_EQ(WritePartPropertiesBlock(master, path), 0);

    ByteWriter w;
    w.u32(4);
    w.u32(1);
    w.u32(2);
    // Nine strings stand here in a fixed order: Class1, one left empty, Maker, then the six empty
    // ones of the loop. An unset string still takes its place, as the reader finds fields by
    // position.
    w.bytes(ArchiveText(QStringLiteral("机")) + ArchiveText({}) + ArchiveText(QStringLiteral("K")));
    for (int i = 0; i < 6; ++i)
        w.bytes(ArchiveText({}));
    w.f64(1200);
    w.f64(0);
    w.f64(0);
    // The price text "1,234" is stored as the double 1234, which is why it reads back as "1234"
    // without the comma.
    w.f64(1234);
    w.u32(7);
    w.bytes(ArchiveText({}));
    w.f64(0.5);
    w.u32(0);
    EXPECT_EQ(Block(101).toHex(' '), w.data().toHex(' '));

    TestMaster read;
    ASSERT_EQ(ReadPartProperties(path, read), 0);
    EXPECT_EQ(read.Kind, 2);
    EXPECT_EQ(read.Reverse, 0); // read and dropped
    EXPECT_EQ(read.Class1, QStringLiteral("机"));
    EXPECT_EQ(read.Price, QStringLiteral("1234"));
    EXPECT_EQ(read.PropertyCode, 7u);
    EXPECT_EQ(read.Watt, 0.5);
    EXPECT_EQ(read.Total, 0);
    // Starts non-empty so that the check shows the reader really stored the empty name.
    QString name1 = "x";
    EXPECT_EQ(ReadPartPropertyStrings(path, name1), 0);
    EXPECT_EQ(name1, QString());

    // A price of zero reads back as empty text. The target still holds "1234" from the read above,
    // so this also shows that the old price is cleared.
    master.Price = QStringLiteral("0");
    ASSERT_EQ(WritePartPropertiesBlock(master, path), 0);
    ASSERT_EQ(ReadPartProperties(path, read), 0);
    EXPECT_EQ(read.Price, QString());
}

// Feeds the same full-length bytes to the readers under versions 1 to 4, so that only the version
// number decides where reading stops. Version 2 adds the size text, 3 the watt value and 4 the
// total.
TEST_F(PartFileTest, OlderPropertiesBlocksReadWithTheDefaultsOfLaterFields)
{
    struct Case
    {
        std::uint32_t version;
        QString sizeInfo;
        double watt;
        std::int32_t total;
    };
    // For versions 1 to 3 the total is expected to be 1 although the bytes hold 0, which proves
    // that the default was used and the trailing field was not read.
    for (const Case& c : {Case{1, {}, 0, 1}, Case{2, "W1200", 0, 1}, Case{3, "W1200", 2.5, 1}, Case{4, "W1200", 2.5, 0}}) {
        SCOPED_TRACE(c.version);
        ByteWriter w;
        w.u32(c.version);
        w.u32(0);
        w.u32(3);
        // Each string is its own index, "0" to "8", so a field read from the wrong place gives
        // itself away. Spec, the ninth string, must be "8".
        for (int i = 0; i < 9; ++i)
            w.bytes(ArchiveText(QString::number(i)));
        w.f64(1);
        w.f64(2);
        w.f64(3);
        w.f64(45000);
        w.u32(9);
        // The later fields are all there; a reader of the old version stops before them.
        w.bytes(ArchiveText("W1200"));
        w.f64(2.5);
        w.u32(0);
        // Reassigning the fixture's path points the reads below at the new file.
        path = MakeFile(QStringLiteral("v%1.m3d").arg(c.version), {{{-1, 101}, w.data()}});
        TestMaster master;
        // A stale value that version 1 must replace with the empty default, since this reader
        // resets the fields its version lacks.
        master.SizeInfo = "old";
        ASSERT_EQ(ReadPartProperties(path, master), 0);
        EXPECT_EQ(master.Kind, 3);
        EXPECT_EQ(master.Spec, "8");
        EXPECT_EQ(master.Price, "45000");
        EXPECT_EQ(master.SizeInfo, c.sizeInfo);
        EXPECT_EQ(master.Watt, c.watt);
        EXPECT_EQ(master.Total, c.total);

        // Unlike the reader above, the field-wise one leaves the size text alone when the block is
        // version 1, so "kept" has to survive there.
        QString maker, name1, name2, number1, number2, spec, sizeInfo = "kept";
        double price = 0, width = 0, depth = 0, height = 0;
        ASSERT_EQ(ReadPartPropertyFields(path, maker, name1, name2, number1, number2, spec, price, width, depth,
                                         height, sizeInfo),
                  0);
        // Six of the nine strings come back, numbers 2 to 6 and 8. Strings 0, 1 and 7 are not
        // handed out by this reader.
        EXPECT_EQ(maker + name1 + name2 + number1 + number2 + spec, "234568");
        EXPECT_EQ(price, 45000);
        EXPECT_EQ(height, 3);
        EXPECT_EQ(sizeInfo, c.version > 1 ? "W1200" : "kept");
    }
}

// Checks the fixed layout of block 0: 16 bytes of head, 96 of boundary, then 27 bytes that hold
// the shift, the placement code and the height, 139 in all. Code that patches the block in place
// depends on these offsets.
TEST_F(PartFileTest, DefinitionBlockHoldsTheMeasuredBoundaryAndTheHeightRule)
{
    TestMaster master;
    master.PlacementKind = 3;
    master.PlacementHeight = 750;
    ASSERT_EQ(WritePartDefinitionBlock(master, path, false), 1);

    // The box (10, 20, 0)-(130, 80, 72) as the definition boundary gives it: depth on z.
    ByteWriter w;
    w.u32(1);
    w.u32(0);
    w.u32(0);
    w.i32(-1);
    // Four triples: minimum, maximum, centre and size. With the height on y, the x centre is (10 +
    // 130) / 2 = 70 and the size is 120 by 72 by 60.
    for (double v : {10, 0, 20, 130, 72, 80, 70, 36, 50, 120, 72, 60})
        w.f64(v);
    w.f64(0);
    // The shift, at offset 120: the number of extra bytes in front of the placement code. Zero
    // puts the code at offset 125 and the height at 126.
    w.u32(0);
    w.u8(3);
    // The placement code is stored one higher than PlacementKind, so kind 3 becomes 4 and reads
    // back as 3.
    w.u8(4);
    w.f64(750);
    w.zeros(5);
    EXPECT_EQ(Block(0).toHex(' '), w.data().toHex(' '));
    EXPECT_EQ(Block(0).size(), 139);

    TestMaster read;
    ASSERT_EQ(WritePartPropertiesBlock(master, path), 0);
    ASSERT_EQ(ReadPartFileInfo(path, read), 0);
    EXPECT_EQ(read.PlacementKind, 3);
    EXPECT_EQ(read.PlacementHeight, 750);
}

// One call writes the symbol block together with its companion blocks. The symbol block is
// compared byte for byte, the companions by size or by reading them back.
TEST_F(PartFileTest, SymbolBlockCarriesThePlanBoxAndEveryShapeRecord)
{
    TestMaster master;
    master.Symbols.Add(new TestLine({0, 0}, {600, 0}));
    master.Symbols.Add(new TestLine({0, 350}, {600, 350}));
    master.PlanBox = skRect(0, 0, 1200, 700);
    master.Width = 1200;
    ASSERT_EQ(WritePartFileBlocks(master, path, -1, 0, false), 1);

    ByteWriter w;
    w.bytes("MSYM");
    w.u32(8);
    w.u32(3);
    w.u32(1);
    w.bytes("SYMB");
    // The length of what follows up to the end of the name, without the shape records: 4 + 4 * 8 +
    // 3 + 4 + 6 = 49. A longer name or another field would change it.
    w.u32(49);
    w.u32(0);
    w.f64(0);
    w.f64(0);
    w.f64(1200);
    w.f64(700);
    w.zeros(3);
    w.u32(6);
    w.bytes("symbol");
    // The shape records are taken from the shapes themselves, in array order, so this test pins
    // their place and order but not their inner format.
    CMemFile shapes;
    for (qsizetype i = 0; i < master.Symbols.GetSize(); ++i)
        master.Symbols[i]->WriteShapeBlock(shapes);
    EXPECT_EQ(Block(1).toHex(' '), (w.data() + shapes.GetData()).toHex(' '));
    // The companions: definition information, properties and the size block.
    EXPECT_EQ(Block(0).size(), 139);
    TestMaster read;
    ASSERT_EQ(ReadPartProperties(path, read), 0);
    EXPECT_EQ(read.Width, 1200);
    ASSERT_EQ(ReadPartSizeBlock(path, read), 0);
    EXPECT_EQ(read.PlanBox.x2, 1200);
    // The model file access is left terminated: no model stays loaded.
    EXPECT_EQ(ModelFileAccess().partsModel(0), nullptr);

    // The elevation symbol goes under model index 0.
    ASSERT_EQ(WritePartFileBlocks(master, path, 0, 1, false), 1);
    EXPECT_EQ(Block(110, 0), Block(1));
}

// The symbols are changed in place, so the pointers kept here see the result after the write. The
// plan box, not set beforehand, is filled from the measured size.
TEST_F(PartFileTest, FittingScalesTheSymbolsToTheMeasuredModel)
{
    TestMaster master;
    auto* line = new TestLine({100, 50}, {160, 80});
    master.Symbols.Add(line);
    auto* point = new TestLine({130, 50}, {130, 50});
    master.PickPoints.Add(point);
    ASSERT_EQ(WritePartFileBlocks(master, path, -1, 0, true), 1);
    // 120 wide and 60 deep: the 60 by 30 symbol doubles, from the origin.
    EXPECT_EQ(line->a.x, 0);
    EXPECT_EQ(line->b.x, 120);
    EXPECT_EQ(line->b.y, 60);
    // Pick points go through the same move and scale as the symbols: (130 - 100) * 2 = 60.
    EXPECT_EQ(point->a.x, 60);
    EXPECT_EQ(master.PlanBox.x2, 120);
    EXPECT_EQ(master.PlanBox.y2, 60);
}

// Covers the plain size block and the three area blocks, which hold archived shape arrays. The
// array is written in an older format, so the expected bytes have to be made under that same
// format and schema.
TEST_F(PartFileTest, SizeBlockAndAreaShapesInTheirArchivedForms)
{
    TestMaster master;
    master.PlanBox = skRect(0, 0, 900, 450);
    master.SolidArea = 0.4;
    master.WorkArea = 0.5;
    master.MovableArea = 0.6;
    master.AllowedStorage = 120;
    ASSERT_EQ(WritePartSizeBlock(master, path), 0);
    ByteWriter w;
    w.u32(1);
    // The plan box comes first, then the solid, work and movable areas in that order, then the
    // allowed storage.
    for (double v : {0.0, 0.0, 900.0, 450.0, 0.4, 0.5, 0.6, 120.0})
        w.f64(v);
    EXPECT_EQ(Block(107).toHex(' '), w.data().toHex(' '));

    auto* shape = new skPolygon({{0, 0}, {10, 0}, {10, 5}}, 2, 0x123456, 1, 0x654321);
    master.SolidAreaShapes.Add(shape);
    ASSERT_EQ(WritePartSolidAreaBlock(path, master), 0);
    // Written in the version-25 format under schema 17; both are put back afterwards.
    EXPECT_EQ(fixture.document.selector, SaveFormatCurrent);
    EXPECT_EQ(RUNTIME_CLASS(skPolygon)->GetSchema(), VERSIONABLE_SCHEMA | 25);
    fixture.document.selector = SaveFormatVersion25;
    // Declared at the level of the test body, so it lives on through the loop over the three area
    // blocks below, while the save format is set back before it.
    const platform::classlib::SchemaOverride schema17({RUNTIME_CLASS(skPolygon)}, VERSIONABLE_SCHEMA | 17);
    ByteWriter area;
    area.u32(1);
    // The archive form of an object array: a 16-bit count, then for the first object of a class
    // the new-class mark 0xFFFF, the schema, the name length and the name.
    area.u16(1);
    area.u16(0xFFFF);
    area.u16(17);
    area.u16(9);
    area.bytes("skPolygon");
    const QByteArray fields = Serialized(*shape);
    fixture.document.selector = SaveFormatCurrent;
    EXPECT_EQ(Block(106).toHex(' '), (area.data() + fields).toHex(' '));

    for (auto [writer, reader, id] : {std::tuple{&WritePartMovableAreaBlock, &ReadPartMovableAreaBlock, 104},
                                      std::tuple{&WritePartWorkAreaBlock, &ReadPartWorkAreaBlock, 105},
                                      std::tuple{&WritePartSolidAreaBlock, &ReadPartSolidAreaBlock, 106}}) {
        SCOPED_TRACE(id);
        TestMaster source;
        CObArray& shapes = id == 104 ? source.MovableAreaShapes : id == 105 ? source.WorkAreaShapes
                                                                              : source.SolidAreaShapes;
        // The hatch width is 4, 5 or 6 depending on the block, so a reader that took a
        // neighbouring area block would be noticed.
        shapes.Add(new skPolygon(0, 0, 0, 0, 0, std::uint8_t(id - 100), 0, 3));
        ASSERT_EQ(writer(path, source), 0);
        TestMaster read;
        CObArray& target = id == 104 ? read.MovableAreaShapes : id == 105 ? read.WorkAreaShapes
                                                                            : read.SolidAreaShapes;
        target.Add(new skPolygon(0, 0, 0, 0, 0, 0, 0, 3)); // replaced by what the block holds
        ASSERT_EQ(reader(path, read), 0);
        ASSERT_EQ(target.GetSize(), 1);
        EXPECT_EQ(static_cast<skPolygon*>(target[0])->m_hatchWidth, id - 100);
    }
}

// Both blocks are a leading 1 followed by what the objects serialize themselves. The pick point
// block also has a 32-bit count, and its points carry no class header, unlike the shapes in the
// area blocks.
TEST_F(PartFileTest, DataAndPickPointBlocksWrapTheObjectsOwnForms)
{
    TestMaster master;
    master.data.count = 3;
    master.data.value = 1.5;
    ASSERT_EQ(WritePartDataBlock(path, master), 0);
    ByteWriter w;
    w.u32(1);
    w.u32(3);
    w.f64(1.5);
    EXPECT_EQ(Block(108).toHex(' '), w.data().toHex(' '));
    TestMaster read;
    ASSERT_EQ(ReadPartDataBlock(path, read), 0);
    EXPECT_EQ(read.data.count, 3u);
    EXPECT_EQ(read.data.value, 1.5);

    master.AddPickPoint(new modeltest::TestPoint(10, 20));
    master.AddPickPoint(new modeltest::TestPoint(30, 40));
    ASSERT_EQ(WritePartPickPointBlock(path, master), 0);
    ByteWriter head;
    head.u32(1);
    head.u32(2);
    EXPECT_EQ(Block(122).toHex(' '),
              (head.data() + Serialized(*master.PickPoints[0]) + Serialized(*master.PickPoints[1])).toHex(' '));
    // Reading appends to the points the master has.
    read.AddPickPoint(new modeltest::TestPoint(1, 1));
    ASSERT_EQ(ReadPartPickPointBlock(path, read), 0);
    ASSERT_EQ(read.PickPoints.GetSize(), 3);
    // Index 2 is the second point of the file, (30, 40), because the point added beforehand keeps
    // index 0.
    EXPECT_EQ(static_cast<modeltest::TestPoint*>(read.PickPoints[2])->position.y, 40);
}

// Each surface is a four-letter tag, a 16-bit little-endian length and that many bytes. An empty
// surface still gets its entry, with length 0, and reading it clears what the target held.
TEST_F(PartFileTest, BathMergeBlockHasThreeSurfacesAndAnEnd)
{
    BathMergeSurfaces surfaces;
    surfaces.surface[0] = "ab";
    surfaces.surface[2] = "c";
    ASSERT_EQ(WritePartBathMergeBlock(path, surfaces), 0);
    // The literal is split because a hex escape would swallow a following a, c or F as another
    // digit. The size is given since the text contains zero bytes: 8 + 6 + 7 + 4 = 25.
    EXPECT_EQ(Block(2), QByteArray("WALL\x02\x00" "abCEIL\x00\x00" "FLOR\x01\x00" "cEXIT", 25));
    BathMergeSurfaces read;
    read.surface[1] = "old";
    ASSERT_EQ(ReadPartBathMergeBlock(path, read), 0);
    EXPECT_EQ(read.surface[0], "ab");
    EXPECT_EQ(read.surface[1], QByteArray());
    EXPECT_EQ(read.surface[2], "c");
}

// Back outlines are held in memory with x moved by 3000 and stored without it, so 3100 becomes 100
// in the file and the reader adds the 3000 again.
TEST_F(PartFileTest, OutlineBlockKeepsBackOutlinesShiftedBy3000)
{
    const std::vector<skPoint> front{{0, 0}, {800, 0}};
    const std::vector<skPoint> back{{3100, 10}};
    ASSERT_EQ(WritePartOutlineBlock(path, OutlineFrontAndBack, front, back, 800, 100), 0);
    ByteWriter w;
    w.u32(1);
    w.u8(3);
    w.u32(2);
    w.u8(0);
    w.u32(2);
    for (double v : {0, 0, 800, 0})
        w.f64(v);
    // Each outline ends with the last two arguments halved and negated: 800 and 100 give -400 and
    // -50.
    w.f64(-400);
    w.f64(-50);
    w.u8(1);
    w.u32(1);
    w.f64(100);
    w.f64(10);
    w.f64(-400);
    w.f64(-50);
    EXPECT_EQ(Block(3).toHex(' '), w.data().toHex(' '));
    // 9 bytes of head plus 21 for each of the two outlines make 51, and each point adds 16. With a
    // single outline the fixed part is 9 + 21 = 30, as checked in the loop.
    EXPECT_EQ(Block(3).size(), 51 + 16 * 3);

    struct Case
    {
        int kind;
        int readKind;
        bool inFront;
    };
    // These kinds store one outline only. For both sides it is the front one, so the back points
    // passed in are not written and come back empty.
    for (const Case& c : {Case{OutlineFront, OutlineFront, true}, Case{OutlineBack, OutlineBack, false},
                          Case{OutlineBothSides, OutlineBothSides, true}}) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(WritePartOutlineBlock(path, c.kind, front, {{3000, 5}, {3200, 5}}, 800, 100), 0);
        EXPECT_EQ(Block(3).size(), 30 + 16 * 2);
        int kind = -1;
        std::vector<skPoint> f, b;
        ASSERT_EQ(ReadPartOutlineBlock(kind, path, f, b), 0);
        EXPECT_EQ(kind, c.readKind);
        const std::vector<skPoint>& got = c.inFront ? f : b;
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1].x, c.inFront ? 800 : 3200);
        EXPECT_TRUE((c.inFront ? b : f).empty());
    }
}

// An entry has two names and two specs but the block has one spec, so the last argument of the
// writer picks the side: false stores "S2", true stores "S1". Either way it is read into Spec[0],
// while both names are kept.
TEST_F(PartFileTest, CatalogueEntriesWriteAndReadTheirPropertiesBlock)
{
    skDoorMaster entry;
    entry.Class1 = "建具";
    entry.Name = {QStringLiteral("左"), QStringLiteral("右")};
    entry.Spec = {QStringLiteral("S1"), QStringLiteral("S2")};
    entry.Width = 800;
    entry.PriceText = "12,000";
    entry.SetSizeInfo("W800");
    // Serves only to give the file a block 0, whose bytes are compared after the entry is written.
    TestMaster definition;
    ASSERT_EQ(WritePartDefinitionBlock(definition, path, false), 1);
    const QByteArray block0 = Block(0);
    ASSERT_EQ(WritePartRecordProperties(entry, path, false), 0);
    // A reversible fitting of kind 0, the second side's details; a readable block 0 stays.
    const QByteArray block = Block(101);
    EXPECT_EQ(block.left(12), QByteArray("\x04\0\0\0\x01\0\0\0\0\0\0\0", 12));
    EXPECT_EQ(Block(0), block0);

    skDoorMaster read;
    ASSERT_EQ(ReadPartRecordProperties(path, read), 0);
    EXPECT_EQ(read.Name[1], QStringLiteral("右"));
    EXPECT_EQ(read.Spec[0], QStringLiteral("S2"));
    EXPECT_EQ(read.PriceText, QStringLiteral("12000"));
    EXPECT_EQ(read.GetSizeInfo(), QStringLiteral("W800"));
    EXPECT_EQ(read.Width, 800);
    ASSERT_EQ(WritePartRecordProperties(entry, path, true), 0);
    ASSERT_EQ(ReadPartRecordProperties(path, read), 0);
    EXPECT_EQ(read.Spec[0], QStringLiteral("S1"));
}

// The tag is three little-endian 32-bit words: a leading 1, then the two numbers passed in, here 0
// and 7. The size is asserted first because the buffer below holds exactly 12 bytes.
TEST(SceneTag, SceneObjectsCarryUserData331OfThreeWords)
{
    platform::engine3d::RecordingEngine engine;
    const auto group = engine.EngineCreateChildGroup(platform::engine3d::kTop);
    EXPECT_EQ(TagSceneObject(engine, group, 0, 7), 1);
    ASSERT_EQ(engine.EngineGetUserDataSize(group, 331), 12);
    unsigned char data[12] = {};
    engine.EngineGetUserData(group, 331, data, 12);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data), 12), QByteArray("\1\0\0\0\0\0\0\0\7\0\0\0", 12));
}
