// Dimensions: the recalculation of the twelve points and the number, locked
// texts, transforms that switch the kind on quarter turns, both stored forms,
// drawing through the recording context, and the CBS, XML and DXF outputs.
#include "elements/LineFixture.h"

#include "core/dxf/DxfEntities.h"
#include "elements/dimension/skDimension.h"
#include "support/HostileNumbers.h"

#include <cmath>
#include <memory>

using namespace elementtest;
using platform::gdi::Op;
using platform::gdi::RGB;

namespace {

// Dimensions are built from three points: the two measured ones and one that the dimension line
// passes through. The tests then read the public point array, where 7 and 9 are the ends of the
// dimension line, 3 to 6 the two extension lines and 11 the place of the text.
class DimensionTest : public ElementTest
{
protected:
    // The points are assigned straight into the array, which updates nothing else, so Recalculate
    // has to run before the number, the other points or the bounds can be read. The first colour
    // is that of the lines, the second that of the text; 250 is the text height.
    static skDimension Make(std::uint8_t kind, skPoint a, skPoint b, skPoint line)
    {
        skDimension d(4, 2, kind, 0, 1, 0, RGB(0, 0, 255), RGB(255, 0, 0), kFace, 250);
        d.m_points[0] = a;
        d.m_points[1] = b;
        d.m_points[2] = line;
        d.Recalculate(true);
        return d;
    }
    // The measured points differ in y by 500, so a horizontal dimension must ignore that
    // difference: the number is 12,345, the x distance alone.
    static skDimension Sample() { return Make(skDimension::Horizontal, {0, 0}, {12345, 500}, {0, 1000}); }
};

} // namespace

TEST_F(DimensionTest, HorizontalDimensionLaysOutItsLinesAndNumber)
{
    const skDimension d = Sample();
    EXPECT_EQ(d.m_text, "12,345");
    expectPoint(d.m_points[7], 0, 1000);
    expectPoint(d.m_points[9], 12345, 1000);
    // The line's point is given as (0, 1000) but comes back as (12345, 1000): recalculating moves
    // it along the dimension line to the end at point 9.
    expectPoint(d.m_points[2], 12345, 1000);
    // Each extension line overshoots the dimension line by 250 and stops 250 short of its measured
    // point: A runs from 1250 to 0 + 250, B from 1250 to 500 + 250 = 750. The text stands 50 above
    // the middle of the line.
    expectPoint(d.m_points[3], 0, 1250);
    expectPoint(d.m_points[4], 0, 250);
    expectPoint(d.m_points[5], 12345, 1250);
    expectPoint(d.m_points[6], 12345, 750);
    expectPoint(d.m_points[11], 6172.5, 1050);
    EXPECT_EQ(d.m_textAngle, 0.0);
    // The bounds reach down to y 0, the first measured point itself, although the extension line
    // drawn for it ends at 250.
    EXPECT_EQ(edges(d.m_bounds), (Edges{0, 0, 12345, 1250}));
    EXPECT_GT(d.m_textWidth, 0.0);

    // Below both points the extension lines run down; the text still stands above the line.
    const skDimension below = Make(skDimension::Horizontal, {0, 0}, {1000, 500}, {0, -1000});
    expectPoint(below.m_points[3], 0, -1250);
    expectPoint(below.m_points[4], 0, -250);
    // The gap changes sign with the side of the line: 500 - 250 = 250 here, against 500 + 250
    // above. The text offset does not: -1000 + 50 = -950.
    expectPoint(below.m_points[6], 1000, 250);
    expectPoint(below.m_points[11], 500, -950);
    EXPECT_EQ(below.m_text, "1,000");

    const skDimension vertical = Make(skDimension::Vertical, {0, 0}, {500, 2000}, {-1000, 0});
    expectPoint(vertical.m_points[7], -1000, 0);
    expectPoint(vertical.m_points[9], -1000, 2000);
    expectPoint(vertical.m_points[3], -1250, 0);
    expectPoint(vertical.m_points[6], 250, 2000);
    // The text of a vertical dimension is turned by 90 degrees, so the side above it is the left
    // one: -1000 - 50 = -1050.
    expectPoint(vertical.m_points[11], -1050, 1000);
    EXPECT_EQ(vertical.m_textAngle, 90.0);

    // The measured distance is the 3-4-5 triangle times 100, so 500. The line's point lies at a
    // right angle to it, and both ends are the measured points moved by (-400, 300): (300, 400)
    // becomes (-100, 700). The angle is atan(400 / 300).
    const skDimension parallel = Make(skDimension::Parallel, {0, 0}, {300, 400}, {-400, 300});
    EXPECT_EQ(parallel.m_text, "500");
    expectPoint(parallel.m_points[7], -400, 300);
    expectPoint(parallel.m_points[9], -100, 700);
    EXPECT_NEAR(parallel.m_textAngle, 53.130102354155978, 1e-9);

    // Coinciding points measure 0; a parallel one then lies along x.
    const skDimension none = Make(skDimension::Parallel, {5, 5}, {5, 5}, {5, 105});
    EXPECT_EQ(none.m_text, "0");
    EXPECT_EQ(none.m_textAngle, 0.0);
}

TEST_F(DimensionTest, TransformsMoveTheDefiningPointsAndRecalculate)
{
    skDimension turned = Sample();
    // A quarter turn puts the measured 12345 along y. The kind has to become vertical with it, or
    // the number would be taken from the 500 that now lies along x.
    turned.Rotate(M_PI / 2);
    EXPECT_EQ(turned.m_kind, skDimension::Vertical);
    EXPECT_EQ(turned.m_textAngle, 90.0);
    EXPECT_EQ(turned.m_text, "12,345");
    skDimension half = Sample();
    half.RotateCosSin(-1, 0);
    EXPECT_EQ(half.m_kind, skDimension::Horizontal);
    skDimension slanted = Sample();
    // At 45 degrees neither axis matches the old one, so the kind stays as it was.
    slanted.Rotate(M_PI / 4);
    EXPECT_EQ(slanted.m_kind, skDimension::Horizontal);

    skDimension doubled = Sample();
    doubled.Scale(2);
    EXPECT_EQ(doubled.m_text, "24,690");
    // Scaling changes the measured points and the number, but not the height of the text.
    EXPECT_EQ(doubled.m_textHeight, 250.0);
    skDimension kept = Sample();
    // With 0 as the last argument the number stays 12,345 in spite of the factor 2.
    kept.ScaleAtEx(2, skPoint(), 0);
    EXPECT_EQ(kept.m_text, "12,345");

    // A locked text survives a move, a scale and a change of the points.
    skDimension locked = Sample();
    locked.m_textLocked = 1;
    locked.m_text = QStringLiteral("約12m");
    locked.MoveBy(10, 10);
    locked.Scale(3);
    locked.SetPointAt(1, skPoint(99, 99));
    EXPECT_EQ(locked.m_text, QStringLiteral("約12m"));
    // The lock holds only the text; the point itself still moves.
    EXPECT_EQ(locked.m_points[1].x, 99.0);

    // Handles 2 and 3 move the line's point.
    skDimension dragged = Sample();
    dragged.SetPointAt(3, skPoint(6000, 2000));
    // A horizontal dimension takes only the y of the dragged point. The 6000 is dropped, and the
    // end stays above the second measured point at x 12345.
    expectPoint(dragged.m_points[9], 12345, 2000);
    dragged.SetPointAt(7, skPoint(0, 0)); // no such handle
    expectPoint(dragged.m_points[9], 12345, 2000);
}

TEST_F(DimensionTest, OldArchivesTakeTheDefaultsAndStorageIsRoundTripped)
{
    skDimension d = Sample();
    d.m_textLocked = 1;
    d.m_linePushSize = 3;
    const QByteArray bytes = archived(d);
    skDimension loaded;
    EXPECT_TRUE(fromArchive(bytes, loaded));
    EXPECT_EQ(loaded.m_text, "12,345");
    EXPECT_EQ(loaded.m_textLocked, 1);
    EXPECT_EQ(loaded.m_linePushSize, 3.0);
    expectPoint(loaded.m_points[11], 6172.5, 1050);
    expectEveryCutRefused<skDimension>(bytes);

    // Version 1: the same bytes up to the points, without the later fields.
    QByteArray old = bytes.left(bytes.size() - 4 - 24);
    // The version is searched for because other data precedes it in the archive. It is a
    // little-endian number, so changing its first byte turns 3 into 1.
    const qsizetype versionAt = old.indexOf(QByteArray("\x03\x00\x00\x00\x00\x00\x01\x00", 8));
    ASSERT_GT(versionAt, 0);
    old[versionAt] = 1;
    skDimension fromOld;
    // A value other than the default is set first, to show that loading an old record resets the
    // lock rather than leaving it alone.
    fromOld.m_textLocked = 5;
    EXPECT_TRUE(fromArchive(old, fromOld));
    EXPECT_EQ(fromOld.m_textLocked, 0);
    EXPECT_EQ(fromOld.m_linePushSize, 2.5);
    EXPECT_EQ(fromOld.m_distance, 2.5);
    EXPECT_EQ(fromOld.m_stringDistance, 0.5);

    modeltest::Image image;
    ASSERT_TRUE(d.LoadSaveOle(image.cs, true, -1));
    image.Reopen();
    const QByteArray stream = streamBytes(image, "Dimension", "Dimension");
    // version, four bytes, three doubles, two colours, two texts, the count, 12 points, lock, three doubles
    EXPECT_EQ(stream.size(), 4 + 4 + 24 + 8 + (4 + 12) + (4 + 2 * kFace.size()) + 4 + 192 + 4 + 24);
    EXPECT_TRUE(stream.startsWith(QByteArray("\x03\x00\x00\x00\x00\x00\x01\x00", 8)));
    skDimension back;
    EXPECT_TRUE(back.LoadSaveOle(image.cs, false, -1));
    // A stream whose text claims more than the stream holds is not taken.
    modeltest::Image hostile;
    ASSERT_TRUE(hostile.cs.CreateStorage(u"Dimension"));
    hostile.cs.CreateStream(u"Dimension");
    // The first 40 bytes are the version, the four bytes, three doubles and two colours (4 + 4 +
    // 24 + 8). The length of the first text follows, and is replaced here by 0x7FFFFFFF while
    // everything after it stays.
    const QByteArray head = stream.left(40) + QByteArray::fromHex("ffffff7f") + stream.mid(44);
    hostile.cs.m_stream->Write(head.constData(), std::uint32_t(head.size()));
    hostile.cs.LeaveStorage();
    hostile.Reopen();
    skDimension untouched = Sample();
    // The call still returns true for such a stream; that it was not taken shows only in the text
    // keeping its old value.
    EXPECT_TRUE(untouched.LoadSaveOle(hostile.cs, false, -1));
    EXPECT_EQ(untouched.m_text, "12,345");
    EXPECT_EQ(back.m_fontFace, kFace);
    EXPECT_EQ(back.m_linePushSize, 3.0);
    expectPoint(back.m_points[5], 12345, 1250); // as stored, not recalculated
}

// A text angle that is not a number reads as level, and a large one loses its whole turns, in
// both stored forms: the text's box, and so the dimension's drawn area, stay numbers.
TEST_F(DimensionTest, ATextAngleThatIsNoNumberReadsLevel)
{
    for (const double angle : testsupport::kHostileNumbers) {
        skDimension d = Sample();
        // The angle is set after the recalculation, which would otherwise replace it, so this very
        // value is what gets stored.
        d.m_textAngle = angle;
        skDimension fromBytes;
        ASSERT_TRUE(fromArchive(archived(d), fromBytes)) << angle;
        modeltest::Image image;
        ASSERT_TRUE(d.LoadSaveOle(image.cs, true, -1));
        image.Reopen();
        skDimension fromImage;
        ASSERT_TRUE(fromImage.LoadSaveOle(image.cs, false, -1)) << angle;
        for (const skDimension* read : {&fromBytes, &fromImage}) {
            // fmod keeps the sign of the angle: 725 reads as 5 and -725 as -5.
            EXPECT_EQ(read->m_textAngle, std::isfinite(angle) ? std::fmod(angle, 360.0) : 0.0) << angle;
            skRect drawn;
            read->GetDrawRect(drawn);
            // One sum checks all four edges, since an infinite or NaN term leaves the sum infinite
            // or NaN.
            EXPECT_TRUE(std::isfinite(drawn.x1 + drawn.y1 + drawn.x2 + drawn.y2)) << angle;
        }
    }
}

TEST_F(DimensionTest, DrawsLinesDiamondsTheTextAndHandles)
{
    skDimension d = Make(skDimension::Horizontal, {0, 0}, {1000, 0}, {0, 500});
    d.Select();
    platform::gdi::RecordingDC dc;
    // The view has 10 units to a pixel, so the extension line from 750 to 250 is drawn from 75 to
    // 25, the text point (500, 550) lands on (50, 55) and the text height 250 gives a font of 25.
    d.Draw(ViewTransform{0, 0, 10, 0}, dc, 0, 0, nullptr, -1);
    const auto lines = dc.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].points, (std::vector<platform::gdi::Point>{{0, 75}, {0, 25}}));
    EXPECT_EQ(lines[2].points, (std::vector<platform::gdi::Point>{{0, 50}, {100, 50}}));
    EXPECT_EQ(lines[2].state.pen.color, RGB(0, 0, 255));
    const auto diamonds = dc.CallsOf(Op::Polyline);
    ASSERT_EQ(diamonds.size(), 2u);
    // The second diamond starts 2 pixels inside the line's end at x 100.
    EXPECT_EQ(diamonds[1].points[0], (platform::gdi::Point{98, 50}));
    const auto texts = dc.CallsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "1,000");
    EXPECT_EQ(texts[0].points[0], (platform::gdi::Point{50, 55}));
    EXPECT_EQ(texts[0].state.textAlign, platform::gdi::TA_CENTER | platform::gdi::TA_BOTTOM);
    EXPECT_EQ(texts[0].state.font.height, 25);
    EXPECT_EQ(dc.CallsOf(Op::Rectangle).size(), 4u);

    // A matrix moves everything but draws no diamonds nor handles; the switch hides it all.
    dc.Clear();
    const skMatrix2D shift(1, 0, 0, 1, 100, 0);
    d.Draw(ViewTransform{0, 0, 10, 0}, dc, 0, 0, &shift, -1);
    EXPECT_TRUE(dc.CallsOf(Op::Polyline).empty());
    EXPECT_TRUE(dc.CallsOf(Op::Rectangle).empty());
    // The shift of 100 units is 10 pixels, from 50 to 60.
    EXPECT_EQ(dc.CallsOf(Op::TextOut)[0].points[0], (platform::gdi::Point{60, 55}));
    dc.Clear();
    document.switches[IModelDocument::DisplayDimensions] = false;
    d.Draw(ViewTransform{0, 0, 10, 0}, dc, 0, 0, nullptr, -1);
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_FALSE(d.IsEditable());
}

TEST_F(DimensionTest, PickedByItsTextOrItsLines)
{
    const skDimension d = Sample();
    // The text stands on y 1050 and is 250 high, so y 1100 hits it even with a tolerance of 0.
    EXPECT_TRUE(d.ContainsPoint(skPoint(6172.5, 1100), 0));      // the text
    EXPECT_TRUE(d.ContainsPoint(skPoint(3000, 1005), 10));       // the dimension line
    EXPECT_FALSE(d.ContainsPoint(skPoint(3000, 600), 10));       // inside the bounds, on no line
    EXPECT_TRUE(d.CrossesRect(skRect(-10, 400, 10, 500)));       // extension line A
    // This rectangle lies within the bounds but between the extension lines and under the
    // dimension line, so it crosses nothing.
    EXPECT_FALSE(d.CrossesRect(skRect(100, 100, 200, 200)));
}

TEST_F(DimensionTest, CbsXmlAndDxfOutputs)
{
    skDimension d = Make(skDimension::Horizontal, {0, 0}, {1000, 0}, {0, 500});
    // Position holds the first three points as recalculated, so the third pair is 1000,500 and not
    // the 0,500 passed in. Colours are written with red first.
    EXPECT_EQ(cbsText(d), QStringLiteral("[DimensionHorz]\r\nLayer=2\r\nGroup=2\r\nString=1,000\r\nStringFont=ＭＳ ゴシック\r\n"
                                         "Position=0.000,0.000,1000.000,0.000,1000.000,500.000\r\n"
                                         "StringHeight=250.000\r\nStringColor=FF0000\r\nLineColor=0000FF\r\n"
                                         "LineStyle=0\r\nItalic=0\r\nBold=0\r\nUnderline=0\r\nStringLock=0\r\n"
                                         "LinePushSize=2.500000\r\nDistance=2.500000\r\nStringDistance=0.500000\r\n"));
    // A kind that is none of the known ones writes no section at all. The kind is put back
    // afterwards because the XML and DXF outputs below use the same object.
    d.m_kind = 7;
    EXPECT_EQ(cbsText(d), QString());
    d.m_kind = skDimension::Horizontal;

    modeltest::TestXmlWriter writer;
    auto root = std::make_shared<modeltest::TestXmlElement>("root");
    auto element = std::dynamic_pointer_cast<modeltest::TestXmlElement>(d.WriteXml(writer, root, nullptr));
    ASSERT_TRUE(element);
    EXPECT_EQ(element->name, "dimension");
    QStringList names;
    for (const auto& attribute : element->attributes)
        names << attribute.first;
    EXPECT_EQ(names, (QStringList{"PID", "layer", "DimType", "DimStyle", "DimWidth", "StrAttr", "StrWidth", "StrHeight",
                                  "StrAngle", "DimColor", "StrColor", "string", "font", "points", "StringLock", "DimExe",
                                  "DimExo", "DimTxt"}));
    // The indexes here and below rely on the order of names just checked: 9 is DimColor, 13 is
    // points and 15 is DimExe.
    EXPECT_EQ(element->attributes[9].second, "#0000ff");
    EXPECT_TRUE(element->attributes[13].second.startsWith("0.000000,0.000000 1000.000000,0.000000 1000.000000,500.000000 "));
    EXPECT_EQ(element->attributes[15].second, "2.500000");

    CDxfFile file;
    d.ExportDxf(file, skMatrix2D(1, 0, 0, 1, 10, 20));
    QStringList types;
    for (const auto& entity : file.GetEntities())
        types << entity->GetTypeName();
    EXPECT_EQ(types, (QStringList{"LINE", "LINE", "LINE", "TEXT", "POINT", "POINT"}));
    const auto& text = dynamic_cast<const CDxfText&>(*file.GetEntities()[3]);
    EXPECT_EQ(text.m_text, "1,000");
    EXPECT_EQ(text.m_color, 1);
    // The matrix adds 20 to the text point's 550, and the insertion lies one text height, 250,
    // further up. Colour 1 is red and 5 is blue in the DXF colour index.
    EXPECT_DOUBLE_EQ(text.m_insertion.y, 20 + 550 + 250);
    const auto& end = dynamic_cast<const CDxfPoint&>(*file.GetEntities()[5]);
    EXPECT_EQ(end.m_position, (DxfVector{1010, 520, 0, 1}));
    EXPECT_EQ(end.m_color, 5);
}

TEST_F(DimensionTest, SnapsAndDragFeedback)
{
    skDimension d = Make(skDimension::Horizontal, {0, 0}, {1000, 0}, {0, 500});
    RecordingSnap snap;
    // The access pointer is shared by all primitive lists and points to a local object here, so it
    // must be reset before the test ends, or it would be left dangling.
    skPrimitiveList::SetSnapAccess(&snap);
    SnapList& list = elementtest::scratchSnapList();
    EXPECT_EQ(d.CollectSnapEdges(list, skRect(-10, -10, 2000, 600)), 1);
    // The dimension line comes first. The extension segments start at the measured points
    // themselves, without the gap of 250 that drawing leaves.
    EXPECT_EQ(snap.lines, (QStringList{"segment 0,500 1000,500 kind 1 index 0 flag 0",
                                       "segment 0,0 0,500 kind 1 index 1 flag 0",
                                       "segment 1000,0 1000,500 kind 1 index 2 flag 0"}));
    snap.lines.clear();
    EXPECT_EQ(d.CollectSnapPoints(list, skRect(900, -10, 1100, 10)), 1);
    EXPECT_EQ(snap.lines, QStringList{"point 1000,0 kind 1 flag 0"});
    snap.capacity = 0;
    // With no capacity left, the result is 2 where the same call gave 1 before.
    EXPECT_EQ(d.CollectSnapPoints(list, skRect(900, -10, 1100, 10)), 2);
    skPrimitiveList::SetSnapAccess(nullptr);

    // Dragging the line's end shows the three lines of the dimension it would give.
    platform::gdi::RecordingDC dc;
    d.DrawVertexDragFeedback(ViewTransform{0, 0, 10, 0}, dc, 3, skPoint(700, 900), 0);
    const auto lines = dc.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), 3u);
    // Only the y of the dragged point counts: 900 gives 90 pixels, while the line keeps its span
    // from 0 to 100.
    EXPECT_EQ(lines[2].points, (std::vector<platform::gdi::Point>{{0, 90}, {100, 90}}));
    // In this mode, drawing the same lines a second time restores the pixels beneath, which is how
    // feedback is wiped during a drag.
    EXPECT_EQ(lines[2].state.rop2, platform::gdi::R2_NOTXORPEN);
    expectPoint(d.m_points[9], 1000, 500); // the dimension itself is unchanged
}
