// Catalogue entries and their model files: the path of a file or a pair, the model bytes
// behind the picture, the properties, definition and symbol blocks, plan primitives from symbol
// definitions, and the cached engine models.

#include "DoorFixture.h"

#include "elements/polygon/skPolygon.h"
#include "elements/string/skString.h"
#include "elements/engine/ElementEngine.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/m3d/M3dBuilder.h"

#include <cmath>
#include <cstring>

using namespace doortest;
using platform::m3d::ByteWriter;
using platform::m3d::SymbolDef;

namespace {

// The position of a text decides where it goes: 1 is the second class, 3 and 4 are the names of
// side 0 and side 1, 5 is the number of side 0 and 8 is the spec.
const QStringList kTexts{"建具", "ドア", "Korvath", "片開きL", "片開きR", "KF-1L", "KF-1R", "白", "仕様"};

SymbolDef Def(int kind, const QByteArray& record)
{
    return {kind, record};
}

// A circle (kind 3) or arc (kind 4) definition of the box (0, 0)-(200, 200).
QByteArray ArcRecord(std::uint8_t fill, double start = 0, double end = 0)
{
    // The layout is fixed: two fill bytes and 14 zeros make a 16-byte head, six doubles hold two
    // opposite corners with x, y and z, and the start and end angles in degrees follow at bytes 64
    // and 72.
    ByteWriter w;
    w.u8(fill);
    w.u8(fill);
    w.zeros(14);
    for (double v : {0.0, 0.0, 0.0, 200.0, 200.0, 0.0})
        w.f64(v);
    w.f64(start);
    w.f64(end);
    return w.data();
}

} // namespace

TEST_F(DoorTest, ModelPathsOfASingleFileAndAPair)
{
    skDoorMaster entry;
    // For a pair the side's letter goes in front of the extension, so Door.M3D becomes DoorL.M3D
    // and DoorR.M3D. For a single file both sides name the same file.
    entry.SetModelPath(QStringLiteral("C:\\Fit\\Door.M3D"), true);
    EXPECT_EQ(entry.M3dFolder, QStringLiteral("C:\\Fit"));
    EXPECT_EQ(entry.M3dFile[0], QStringLiteral("DoorL.M3D"));
    EXPECT_EQ(entry.M3dFile[1], QStringLiteral("DoorR.M3D"));
    EXPECT_EQ(entry.M3dLR, 1);
    entry.SetModelPath(QStringLiteral("C:\\Fit\\Door.M3D"), false);
    EXPECT_EQ(entry.M3dFile[0], QStringLiteral("Door.M3D"));
    EXPECT_EQ(entry.M3dFile[1], QStringLiteral("Door.M3D"));
    EXPECT_EQ(entry.M3dLR, 0);
}

TEST_F(DoorTest, ModelBytesStartWhereThePictureSaysAndStayInsideTheFile)
{
    const QByteArray good = FittingFile({});
    // The picture in front states its length as a little-endian 32-bit value at byte 2, and the
    // model begins at that offset.
    const quint32 p = qFromLittleEndian<quint32>(good.constData() + 2);
    const auto withOffset = [&](quint32 offset) {
        QByteArray bytes = good;
        qToLittleEndian<quint32>(offset, bytes.data() + 2);
        return bytes;
    };
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool read;
    };
    // An offset equal to the file size leaves no model byte, so it is refused like one far beyond
    // the end. Offsets 0 and 2 would point into the header itself, and five bytes are too few to
    // hold the length field, which ends at byte 6.
    const Case cases[] = {
        {"whole file", good, true},
        {"picture as long as the file", withOffset(quint32(good.size())), false},
        {"offset beyond the file", withOffset(0xFFFFFFF0u), false},
        {"offset inside the header", withOffset(2), false},
        {"offset zero", withOffset(0), false},
        {"shorter than the header", good.left(5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        skDoorMaster entry;
        // Bytes from an earlier load are put in first: a failed read has to empty the side, not
        // leave the old model behind.
        entry.ModelData[0] = "old";
        EXPECT_EQ(entry.ReadModelFile(WriteFile(dir.filePath("f.m3d"), c.bytes), 0), c.read);
        EXPECT_EQ(entry.ModelData[0], c.read ? good.mid(p) : QByteArray());
    }
}

TEST_F(DoorTest, LoadingTakesTextsSizesHeightRuleAndSymbolFromTheBlocks)
{
    skSymbol symbol;
    symbol.m_name = "片開き";
    symbol.m_type = 4;
    // Unit 3 (inch): a box 31.5 wide is 800.08425 mm; the base height scales, the angle not.
    const QString path = WriteFile(dir.filePath("Door.m3d"),
                                   FittingFile({{{-1, 101}, PropertiesBlock(kTexts, 0, 120, 2000, 45000)},
                                                {{-1, 0}, DefinitionBlock(31.5f, 5, 80, 6, 2, 3)},
                                                {{-1, 102}, SymbolRecordBlock(symbol)}}));
    // The properties block gives width 0, so the width is taken from the definition block: 31.5 x
    // 25.3995 = 800.08425. The depth of 120 is already set and stays.
    skDoorMaster entry(path, false, true);
    ASSERT_FALSE(entry.ModelData[0].isEmpty());
    // A single file fills side 0 only; side 1 stays empty.
    EXPECT_EQ(entry.ModelData[1], QByteArray());
    EXPECT_EQ(entry.Class2, QStringLiteral("ドア"));
    EXPECT_EQ(entry.Name[0], QStringLiteral("片開きL"));
    EXPECT_EQ(entry.Number[0], QStringLiteral("KF-1L"));
    EXPECT_EQ(entry.Spec[0], QStringLiteral("仕様"));
    EXPECT_EQ(entry.PriceText, QStringLiteral("45000.000000"));
    EXPECT_DOUBLE_EQ(entry.Width, 800.08425);
    EXPECT_EQ(entry.Depth, 120); // not zero: left alone
    // Placement code 6 in the definition block becomes height method 4.
    EXPECT_EQ(entry.HeightMethod, 4);
    EXPECT_DOUBLE_EQ(entry.BaseHeight, 2 * 25.3995);
    EXPECT_EQ(entry.SymbolAngle, 15);
    ASSERT_NE(entry.PlanSymbol, nullptr);
    EXPECT_EQ(entry.PlanSymbol->m_type, 4);

    // An entry that has its symbol reads nothing but the bytes.
    entry.Width = 1;
    ASSERT_TRUE(entry.LoadModel(true));
    // The width of 1 would have gone back to 800.08425 if the blocks had been read again.
    EXPECT_EQ(entry.Width, 1);

    // Placement codes without a height rule.
    for (quint8 code : {1, 5}) {
        WriteFile(path, FittingFile({{{-1, 0}, DefinitionBlock(10, 5, 80, code, 0, 0)}}));
        skDoorMaster other(path, false, false);
        EXPECT_EQ(other.HeightMethod, 0) << int(code);
    }
}

TEST_F(DoorTest, APairReadsBothSidesAndFailsWithoutTheSecondFile)
{
    WriteFile(dir.filePath("PairL.M3D"), FittingFile({{{-1, 101}, PropertiesBlock(kTexts, 800, 100, 2000, 0)}}));
    QStringList right = kTexts;
    // Only texts 4 and 8 differ between the two files. Side 1 must take its name and spec from the
    // right file, while side 0 keeps those of the left one.
    right[4] = QStringLiteral("右");
    right[8] = QStringLiteral("右仕様");
    WriteFile(dir.filePath("PairR.M3D"), FittingFile({{{-1, 101}, PropertiesBlock(right, 800, 100, 2000, 0)}}));
    skDoorMaster pair(dir.filePath("Pair.M3D"), true, false);
    ASSERT_FALSE(pair.ModelData[1].isEmpty());
    EXPECT_EQ(pair.Name[0], QStringLiteral("片開きL"));
    EXPECT_EQ(pair.Name[1], QStringLiteral("右"));
    EXPECT_EQ(pair.Spec[0], QStringLiteral("仕様"));
    EXPECT_EQ(pair.Spec[1], QStringLiteral("右仕様"));

    // PairL.M3D is still there and readable, yet the load fails as a whole and empties both sides,
    // so a pair is never left with half its models.
    QFile::remove(dir.filePath("PairR.M3D"));
    EXPECT_FALSE(pair.LoadModel(false));
    EXPECT_TRUE(pair.ModelData[0].isEmpty());
    EXPECT_TRUE(pair.ModelData[1].isEmpty());
}

TEST_F(DoorTest, WithoutAPropertiesBlockTheHeightIsMeasured)
{
    const QString path = WriteFile(dir.filePath("Bare.m3d"), FittingFile({}));
    skDoorMaster entry(path, false, false);
    // No block states a height, so it comes from the extent of the box model, which is 200 high.
    EXPECT_EQ(entry.Height, 200);
    EXPECT_EQ(entry.PlanSymbol, nullptr);
}

TEST_F(DoorTest, SymbolDefinitionsBecomePlanPrimitivesInsideTheirRecords)
{
    // A line record has two fill bytes, the point count at byte 8 and the points from byte 16,
    // each as three doubles. Three points therefore need 16 + 72 bytes.
    ByteWriter line;
    line.u8(1);
    line.u8(1);
    line.zeros(6);
    line.i32(3);
    line.zeros(4);
    for (double v : {0.0, 0.0, 0.0, 10.0, 0.0, 0.0, 10.0, 5.0, 0.0})
        line.f64(v);
    // A text record has its position in three doubles, the length at byte 24 and the characters
    // from byte 32.
    ByteWriter text;
    text.f64(1);
    text.f64(2);
    text.f64(0);
    text.i32(4);
    text.zeros(4);
    text.bytes("ABCD");
    text.u8(0);
    // The count now claims four points where three are stored. Trusting it would read 24 bytes
    // beyond the record; the same goes for the length of 1000 in the text below.
    QByteArray tooMany = line.data();
    qToLittleEndian<qint32>(4, tooMany.data() + 8);
    QByteArray longText = text.data();
    qToLittleEndian<qint32>(1000, longText.data() + 24);

    skDoorMaster entry;
    // Eleven definitions give five primitives. Kinds 8 and 6 only set the colour and line width
    // for what follows, and the two false counts, the record of four bytes and the unknown kind 99
    // are dropped without stopping the rest.
    entry.AddPrimitives({Def(8, QByteArray("\x10\x20\x30", 3)), Def(6, QByteArray(8, '\0')), Def(2, line.data()),
                         Def(4, ArcRecord(0, 0, 90)), Def(4, ArcRecord(0, 0, 10)), Def(3, ArcRecord(0)),
                         Def(5, text.data()), Def(2, tooMany), Def(5, longText), Def(2, QByteArray(4, '\0')),
                         Def(99, QByteArray())},
                        2.0);
    ASSERT_EQ(entry.PlanPrimitives.GetSize(), 5);
    auto* polygon = dynamic_cast<skPolygon*>(entry.PlanPrimitives[0]);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->m_hatchStyle, 1);
    // The first colour byte is the lowest one: bytes 10, 20, 30 become 0x302010.
    EXPECT_EQ(polygon->m_lineColor, 0x302010u);
    EXPECT_EQ(polygon->m_points[2].y, 10); // scaled by 2
    // Arcs are drawn in steps of 11.25 degrees, 32 to a full circle: 90 degrees give 8 steps and 9
    // points, 10 degrees give one step and 2 points, and the circle gives 33 points with the first
    // repeated at the end.
    EXPECT_EQ(static_cast<skPolyline*>(entry.PlanPrimitives[1])->m_points.size(), 9u);
    EXPECT_EQ(static_cast<skPolyline*>(entry.PlanPrimitives[2])->m_points.size(), 2u);
    EXPECT_EQ(static_cast<skPolyline*>(entry.PlanPrimitives[3])->m_points.size(), 33u);
    // Fill byte 0 makes an open-styled polyline; the line record with fill byte 1 became a
    // polygon.
    EXPECT_EQ(dynamic_cast<skPolygon*>(entry.PlanPrimitives[3]), nullptr);
    auto* label = dynamic_cast<skString*>(entry.PlanPrimitives[4]);
    ASSERT_NE(label, nullptr);
    for (qsizetype i = 0; i < entry.PlanPrimitives.GetSize(); ++i)
        delete entry.PlanPrimitives[i];
}

TEST_F(DoorTest, ALineWidthOutsideAPenByteDrawsThin)
{
    // Converting a double that does not fit the integer type is undefined in C++, which covers
    // 1e300 and NaN, so the range has to be tested before the conversion. Inside the range the
    // fraction is cut: 2.7 gives 2.
    const struct
    {
        double width;
        int pen;
    } cases[] = {{2.7, 2}, {255.0, 255}, {256.0, 0}, {-3.0, 0}, {1e300, 0}, {std::nan(""), 0}};
    for (const auto& c : cases) {
        QByteArray width(8, '\0');
        qToLittleEndian<double>(c.width, width.data());
        skDoorMaster entry;
        // The width definition must come before the circle, since it applies to primitives made
        // after it.
        entry.AddPrimitives({Def(6, width), Def(3, ArcRecord(0))}, 1.0);
        ASSERT_EQ(entry.PlanPrimitives.GetSize(), 1);
        EXPECT_EQ(static_cast<skPolyline*>(entry.PlanPrimitives[0])->GetLineWidth(), c.pen) << c.width;
        delete entry.PlanPrimitives[0];
    }
}

TEST_F(DoorTest, BoundsMovePrimitivesToTheOrigin)
{
    skDoorMaster entry;
    // The box starts at (100, 50), so everything moves by (-100, -50) and the second point lands
    // on (200, 40).
    entry.PlanPrimitives.Add(new skPolyline(0, 0, 0, 0, {{100, 50}, {300, 90}}));
    entry.ComputeBounds();
    EXPECT_EQ(elementtest::edges(entry.BoundRect), (elementtest::Edges{0, 0, 200, 40}));
    EXPECT_EQ(static_cast<skPolyline*>(entry.PlanPrimitives[0])->m_points[0].x, 0);
    // A second call finds the box at the origin already and must leave the points where they are.
    entry.ComputeBounds();
    EXPECT_EQ(static_cast<skPolyline*>(entry.PlanPrimitives[0])->m_points[1].x, 200);
    delete entry.PlanPrimitives[0];
}

TEST_F(DoorTest, EachSideCachesOneEngineModelForAllItsDoors)
{
    using namespace platform::engine3d;
    RecordingEngine engine;
    platform::m3d::M3dModel model;
    platform::m3d::addBox(model, "leaf", platform::m3d::addNode(model, "door", -1, {}), {0, 0, 0}, {1, 1, 1}, -1);
    // The cache hands out copies made by the engine, so it needs a model the engine really holds.
    const Handle loaded = engine.EngineLoadModel(engine.EngineCreateChildGroup(kTop), model);
    ASSERT_GT(loaded, 0);

    ElementEngine elements(engine);
    skDoorMaster entry;
    // The nines show that a miss also clears the box and does not leave the caller's old numbers
    // in it.
    float box[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(entry.GetCachedModel(elements, 0, box), -1);
    EXPECT_EQ(box[0] + box[5], 0);
    const float kept[6] = {1, 2, 3, 4, 5, 6};
    entry.SetCachedModel(elements, loaded, 0, kept);
    EXPECT_EQ(entry.ModelHandle[0].handle, -1); // reverse 0 is side 1
    const Handle copy = entry.GetCachedModel(elements, 0, box);
    EXPECT_GT(copy, 0);
    // The door gets a copy with a handle of its own while the cached one stays with the entry, so
    // one door's placement or release does not touch the next door's model.
    EXPECT_NE(copy, entry.ModelHandle[1].handle);
    EXPECT_EQ(box[5], 6);
    // A model the engine no longer knows is dropped.
    entry.ModelHandle[1].handle = 999999;
    // The stale handle counts as a miss and is reset to -1, so the next door loads the model anew.
    EXPECT_EQ(entry.GetCachedModel(elements, 0, box), -1);
    EXPECT_EQ(entry.ModelHandle[1].handle, -1);
}

TEST_F(DoorTest, EntriesWithoutModelDataAreNeverTheSame)
{
    skDoorMaster a, b;
    // Two empty sides would compare equal byte for byte, so the empty case needs its own test. It
    // holds even for an entry compared with itself.
    EXPECT_FALSE(a.HasSameModelData(a));
    a.ModelData = {QByteArray("L"), QByteArray("R")};
    b.ModelData = a.ModelData;
    EXPECT_TRUE(a.HasSameModelData(b));
    // Side 0 still matches here; a difference in one side is enough.
    b.ModelData[1] = "r";
    EXPECT_FALSE(a.HasSameModelData(b));
}
