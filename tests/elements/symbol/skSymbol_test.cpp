// Plan symbols placed on the plan: points, lines stretched to the wall, arcs, opening bands,
// the label, and the drawing of them all.

#include "SymbolFixture.h"
#include "elements/ElementFixture.h"

#include "core/dxf/DxfEntities.h"
#include "core/geometry/Geometry2D.h"
#include "elements/polygon/skPolygon.h"
#include "platform/resource/ResourceLibrary.h"

#include <QFileInfo>

#include <cmath>

using namespace elementtest;
using namespace symboltest;
using platform::gdi::Op;
using platform::gdi::RecordingDC;

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The tolerance absorbs rounding: a turn by a rounded half pi leaves a tiny remainder where a
// coordinate should be exactly zero.
void ExpectPoint(const skPoint& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

// Builds a placement with the wall half to each side of the base line. At the default thickness of
// 100 the stretched lines keep the y offsets they were given, so tests that do not depend on the
// wall leave it out.
skSymbolPlacement Place(double size, double wall = 100, int mirror = 0, double angle = 0, skPoint origin = {})
{
    skSymbolPlacement p;
    p.origin = origin;
    p.size = size;
    p.angle = angle;
    p.mirror = mirror;
    p.left = p.right = wall / 2;
    return p;
}

// A new fixture is made for each test, so dc and symbol start fresh there, but within one test the
// recorded calls add up until dc.Clear().
class SymbolTest : public ElementTest
{
protected:
    void SetUp() override
    {
        // The library may be absent from the build directory. The tests still run then, and the
        // label test leaves out the texts that need it.
        if (QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
            platform::resource::setCurrentResources(
                platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    }
    // The current resources outlive the fixture object, so they are reset here to keep one test
    // from affecting the next.
    void TearDown() override { platform::resource::resetCurrentResources(); }

    // One unit per plan millimetre, no matrix.
    ViewTransform view{0, 0, 1, 0};
    RecordingDC dc;
    skSymbol symbol;
};

} // namespace

TEST_F(SymbolTest, PointsArePlacedBySizeMirroredAndTurnedAboutTheBasePoint)
{
    // A coordinate is ratio times size plus offset: x = 0.5 * 800 + 10 = 410 and y = -20, before
    // the origin is added. Mirroring negates x, giving -410 + 100 = -310. The quarter turn maps
    // (410, -20) to (20, 410), giving (120, 610).
    const skSymbolPoint p = At(0.5, 10, 0, -20);
    ExpectPoint(SymbolPointToPlan(0, 800, 0, {100, 200}, p), 510, 180);
    ExpectPoint(SymbolPointToPlan(1, 800, 0, {100, 200}, p), -310, 180);
    ExpectPoint(SymbolPointToPlan(0, 800, kHalfPi, {100, 200}, p), 120, 610);
}

TEST_F(SymbolTest, LinesStretchWithTheWallUnlessTheSymbolHasArcs)
{
    // A wall of 200 has faces at 100 instead of 50. The ends at 60, beyond the nominal face, move
    // out by the extra 50 to 110, keeping their overhang of 10, while 30 and 20 inside the wall
    // double to 60 and 40.
    const skSymbolLine across = Line(At(0, 100, 0, 60), At(0, 100, 0, -60));
    const skSymbolLine along = Line(At(0, 0, 0, 30), At(1, 0, 0, 30));
    const skSymbolLine inside = Line(At(0, 0, 0, 20), At(0, 0, 0, -20));
    struct Case
    {
        double wall;
        skSymbolLine line;
        double y1, y2;
    };
    for (const Case& c : {Case{200, across, 110, -110}, Case{200, along, 60, 60}, Case{200, inside, 40, -40},
                          Case{100, across, 60, -60}, Case{100, along, 30, 30}}) {
        SCOPED_TRACE(c.wall);
        skPoint b, e;
        symbol.LineToPlanStretched(c.line, Place(800, c.wall), b, e);
        EXPECT_DOUBLE_EQ(b.y, c.y1);
        EXPECT_DOUBLE_EQ(e.y, c.y2);
    }

    // Drawn: stretched without arcs; as they stand and 2 units wider with one.
    symbol.m_lines = {across};
    symbol.Draw(view, 0, nullptr, Place(800, 200), 0, -1, dc);
    auto lines = dc.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points[0].y, 110);
    EXPECT_EQ(lines[0].points[1].y, -110);
    EXPECT_EQ(lines[0].state.pen.width, 5);
    // Without this the line from the first drawing would still be counted, and lines[0] would be
    // the old one.
    dc.Clear();
    // One arc anywhere in the symbol changes how its lines are drawn: the same line now keeps y =
    // 60 despite the wall of 200.
    symbol.AddArc(0, 1, 0, At(0, 0, 0, 0), 0.5, 0, 90);
    symbol.Draw(view, 0, nullptr, Place(800, 200), 0, -1, dc);
    lines = dc.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points[0].y, 60);
    EXPECT_EQ(lines[0].state.pen.width, 7);
    EXPECT_EQ(dc.CallsOf(Op::Arc).size(), 1u);
}

TEST_F(SymbolTest, ArcsMirrorTheirAnglesAboutTheAxis)
{
    skSymbolArc arc;
    arc.centre = At(0, 0, 0, 0);
    arc.radiusRatio = 0.5;
    arc.startAngle = 0;
    arc.endAngle = 90;
    skRect box;
    skPoint start, end;
    // The radius is 0.5 * 800 = 400 about the origin, so 0 degrees gives (400, 0) and 90 degrees
    // gives (0, 400). The box belongs to the full circle, hence x1 = -400 although the arc itself
    // stays in the first quadrant.
    symbol.ArcToPlan(arc, Place(800), box, start, end);
    ExpectPoint(start, 400, 0);
    ExpectPoint(end, 0, 400);
    EXPECT_EQ(box.x1, -400);
    // Mirrored: from 90 to 180 degrees.
    symbol.ArcToPlan(arc, Place(800, 100, 1), box, start, end);
    // Each angle a becomes 180 - a, and start and end change places so that the arc still runs
    // counter-clockwise: the old end of 90 stays 90 and becomes the start, and the old start of 0
    // becomes the end at 180.
    ExpectPoint(start, 0, 400);
    ExpectPoint(end, -400, 0);
}

TEST_F(SymbolTest, OpeningLinesMakeBandsBoundsAndTheMaskButAreNotDrawnAsLines)
{
    symbol.m_lines = {Opening(0, 1), Line(At(0, 0, 0, 50), At(1, 0, 0, 50)), Opening(0.25, 0.75)};
    // Odd starting values show that a false return leaves the caller's rectangle untouched.
    skRect rect(1, 2, 3, 4);
    EXPECT_FALSE(symbol.GetOpeningBounds(rect, 0, Place(800)));
    EXPECT_EQ(edges(rect), (Edges{1, 2, 3, 4}));
    rect = skRect(0, 0, 0, 0);
    // The width of 0 to 800 comes from the first opening line, since the second alone would give
    // 200 to 600. The height is the wall, 100 to each side.
    EXPECT_TRUE(symbol.GetOpeningBounds(rect, 1, Place(800, 200)));
    EXPECT_EQ(edges(rect), (Edges{0, -100, 800, 100}));

    // The mask is the band of the last opening line.
    std::array<skPoint, 4> corners;
    // The second opening runs from 0.25 * 800 = 200 to 0.75 * 800 = 600, and the wall of 100 gives
    // y = 50 and -50. The corners go round the band in order, as a polygon needs.
    ASSERT_TRUE(symbol.GetOpeningPolygonPoints(Place(800), corners));
    ExpectPoint(corners[0], 200, 50);
    ExpectPoint(corners[1], 200, -50);
    ExpectPoint(corners[2], 600, -50);
    ExpectPoint(corners[3], 600, 50);
    const std::unique_ptr<skPolygon> mask(symbol.MakeOpeningPolygon(Place(800)));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->m_points.size(), 4u);
    EXPECT_EQ(mask->m_hatchStyle, 1);
    EXPECT_EQ(edges(mask->m_bounds), (Edges{200, -50, 600, 50}));
    skSymbol plain;
    EXPECT_EQ(plain.MakeOpeningPolygon(Place(800)), nullptr);

    // Drawn: two white bands 20 shorter of the size, and the one plain line.
    symbol.Draw(view, 0, nullptr, Place(820), 1, -1, dc);
    // Place(820) makes the expected corner a round number: the opening that ends at ratio 1
    // reaches 820 - 20 = 800.
    const auto bands = dc.CallsOf(Op::Polygon);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].points[2].x, 800);
    EXPECT_EQ(bands[0].state.brush, platform::gdi::Brush::Solid(0xFFFFFF));
    EXPECT_EQ(dc.CallsOf(Op::LineTo).size(), 1u);

    // The DXF shows every line, openings included.
    CDxfFile dxf;
    symbol.ExportDxf(dxf, skMatrix2D(), {}, 800, 0, 0, 3);
    EXPECT_EQ(dxf.GetEntities().size(), 3u);
}

TEST_F(SymbolTest, RectanglesFillByKindInTheirOwnColourOrTheOneGiven)
{
    // The last argument is the fill kind: 1 gives a solid brush, 4 a hatched one and 8 none. The
    // colour passed to Draw reaches only the pen, and the fill keeps the rectangle's own colour.
    symbol.m_rects = {Rect(0, -50, 1, 50, 1), Rect(0, -50, 1, 50, 4), Rect(0, -50, 1, 50, 8)};
    symbol.Draw(view, 0, nullptr, Place(800), 0, 0x0000FF, dc);
    const auto polygons = dc.CallsOf(Op::Polygon);
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[0].state.brush, platform::gdi::Brush::Solid(0x405060));
    EXPECT_EQ(polygons[1].state.brush, platform::gdi::Brush::Hatched(2, 0x405060));
    EXPECT_EQ(polygons[2].state.brush, platform::gdi::Brush::Null());
    EXPECT_EQ(polygons[0].state.pen.color, 0x0000FFu);
    EXPECT_EQ(polygons[0].points[2].x, 800);
    EXPECT_EQ(polygons[0].points[2].y, 50);
}

TEST_F(SymbolTest, LabelsOfTypesTwoAndFourAndTheirRectangles)
{
    symbol.m_bound = {At(0, 0, -0.1, 0), At(1, 0, -0.1, 0), At(1, 0, 0.1, 0), At(0, 0, 0.1, 0)};
    symbol.m_type = 1;
    // A type without a label must return false and leave these sevens as they are.
    skRect rect(7, 7, 7, 7);
    EXPECT_FALSE(symbol.GetLabelRect(view, dc, 0, 800, 0, {}, rect));
    symbol.DrawLabel(0, 0, 1, 1, 800, 0, {}, view, dc);
    EXPECT_TRUE(dc.CallsOf(Op::TextOut).empty());
    EXPECT_EQ(rect.x1, 7);

    // Type 4: the number beyond the symbol's x end (1.3 x 800), 750 below the base line.
    symbol.m_type = skSymbol::TypeNumbered;
    // The third argument is the number that gets printed.
    symbol.DrawLabel(0, 0xFF, 12, 0, 800, 0, {}, view, dc);
    auto texts = dc.CallsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("12"));
    EXPECT_EQ(texts[0].points[0].x, 1040);
    EXPECT_GT(texts[0].points[0].y, -750);
    // Its rectangle lies where the label is drawn.
    ASSERT_TRUE(symbol.GetLabelRect(view, dc, 0, 800, 0, {}, rect));
    EXPECT_TRUE(rect.Contains({1040, -750}));
    // Mirrored, on the other end.
    symbol.DrawLabel(1, 0, 12, 0, 800, 0, {}, view, dc);
    // The recorder was not cleared, so the mirrored label is the second text. This also relies on
    // GetLabelRect measuring without recording a text of its own.
    EXPECT_EQ(dc.CallsOf(Op::TextOut)[1].points[0].x, -1040);

    if (platform::resource::currentResources()) {
        symbol.m_type = skSymbol::TypeInsideOutside;
        dc.Clear();
        // With the third and fourth arguments equal the text is the one for outside, and with 3
        // and 4 it is the one for inside.
        symbol.DrawLabel(0, 0, 3, 3, 800, 0, {}, view, dc);
        symbol.DrawLabel(0, 0, 3, 4, 800, 0, {}, view, dc);
        texts = dc.CallsOf(Op::TextOut);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, QStringLiteral("外"));
        EXPECT_EQ(texts[1].text, QStringLiteral("内"));
        EXPECT_EQ(texts[0].points[0].x, 0);
    }
}

TEST_F(SymbolTest, ReferencePointsTakeTheBoundPointsXOnTheBaseLine)
{
    // The y parts differ on purpose, because the reference points must ignore them.
    symbol.m_bound = {At(0, 0, -0.1, 0), At(1, 10, -0.1, 5), At(0.5, 0, 0.1, 7), At(0, 0, 0.1, 0)};
    skPoint out[3];
    // The second bound point has x = 1 * 800 + 10 = 810 and its y is dropped. The quarter turn
    // about (100, 0) then puts it at (100, 810). The third gives 0.5 * 800 = 400 in the same way.
    symbol.GetReferencePoints(800, kHalfPi, out, 0, {100, 0});
    ExpectPoint(out[0], 100, 810);
    ExpectPoint(out[1], 100, 400);
    ExpectPoint(out[2], 100, 0);
    double bound[16];
    // Each of the four points fills four numbers: x ratio, x offset, y ratio, y offset. Index 4
    // therefore starts the second point, and index 7 is its y offset.
    symbol.GetBoundPoints(bound);
    EXPECT_EQ(bound[4], 1);
    EXPECT_EQ(bound[5], 10);
    EXPECT_EQ(bound[7], 5);
}
