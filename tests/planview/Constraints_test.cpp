/*
 * Checks with worked numbers how input points are constrained to directions, grid lines,
 * neighbouring vertices and nearby elements. The plain tests call geometry functions that need no
 * document. The fixture tests also pass the document's element list, which is where lines and
 * walls to snap to are found. There a SnapList is given its mode by Init before the call, and the
 * result replaces the point passed in or goes to an output point.
 */
#include "document/DocumentFixture.h"
#include "elements/wall/skWall.h"
#include "planview/PlanGrid.h"
#include "planview/modes/InputShapes.h"
#include "planview/modes/VertexConstraint.h"
#include "planview/snap/Constraints.h"
#include "planview/snap/ShapeSnaps.h"

#include <cmath>

namespace {

void ExpectPoint(const skPoint& actual, double x, double y, const std::string& what)
{
    EXPECT_NEAR(actual.x, x, 1e-9) << what;
    EXPECT_NEAR(actual.y, y, 1e-9) << what;
}

} // namespace

TEST(SnapToOctantTest, HalfOpenRangesGiveTheEightDirections)
{
    struct Case
    {
        double angleDegrees;
        int code;
    };
    const skPoint base(100, 100);
    // Each direction owns 45 degrees centred on itself, so the borders lie at 22.5 and every 45
    // from there: 22.4 still gives 0 and 22.6 gives 1. Negative angles wrap round, -22.6 giving 7.
    for (const Case& c : {Case{0, 0}, Case{22.6, 1}, Case{22.4, 0}, Case{67.6, 2}, Case{90, 2}, Case{112.6, 3},
                          Case{157.6, 4}, Case{180, 4}, Case{-157.4, 5}, Case{-112.4, 6}, Case{-67.4, 7},
                          Case{-22.4, 0}, Case{-22.6, 7}}) {
        const double a = c.angleDegrees * 3.141592653589793 / 180.0;
        const skPoint x(base.x + 1000 * std::cos(a), base.y + 1000 * std::sin(a));
        skPoint out;
        EXPECT_EQ(SnapToOctant(x, base, out), c.code) << c.angleDegrees;
    }
    skPoint out;
    // The foot of the perpendicular on the line x = y is the mean of the coordinates: (400 + 200)
    // / 2 = 300.
    SnapToOctant({400, 200}, {0, 0}, out);
    ExpectPoint(out, 300, 300, "the foot on the 45-degree line");
}

TEST(ConstraintTest, DiagonalWithAndWithoutTheGrid)
{
    const GridSettings grid{1000.0, 0.0, 0.0, 1, 2, 0};
    skPoint p(1400, 900);
    ConstrainDiagonal({0, 0}, p, grid, true);
    ExpectPoint(p, 1000, 1000, "grid row and column 1000");
    // Without the grid the movements are 300 and 120; the smaller length is used for both axes and
    // each keeps its own sign.
    p = skPoint(-300, 120);
    ConstrainDiagonal({0, 0}, p, grid, false);
    ExpectPoint(p, -120, 120, "the smaller movement, signs kept");
}

TEST(ConstraintTest, VertexConstraintsOfDraggedHandles)
{
    // x = 120 falls to the neighbour's 0, while the free y lands on a multiple of 50: 640 to 650,
    // and below 512 to 500 and 410 to 400.
    ExpectPoint(ConstrainBetween({0, 0}, {1000, 1000}, {120, 640}), 0, 650, "between two neighbours");
    ExpectPoint(ConstrainBetween({0, 0}, {1000, 1000}, {150, 900}), 0, 1000, "corner catch");
    ExpectPoint(ConstrainBetween({0, 0}, {0, 1000}, {333, 512}), 0, 500, "neighbours on one vertical");
    ExpectPoint(ConstrainEnd({0, 0}, {30, 410}), 0, 400, "polyline end");
    const std::array<skPoint, 4> image{skPoint(0, 0), skPoint(200, 0), skPoint(200, 100), skPoint(0, 100)};
    // The image is 200 by 100. The drag asks for a factor of 3 in x and 1.1 in y; 3 wins, giving
    // 600 by 300 with corner 0 fixed.
    const auto out = ConstrainImageCorner(image, 2, {600, 110});
    ExpectPoint(out[2], 600, 300, "ratio kept, the larger x offset decides");
    ExpectPoint(out[1], 600, 0, "adjacent corner");
    ExpectPoint(out[3], 0, 300, "adjacent corner");
}

TEST(InputShapesTest, RotatedCentredRectangle)
{
    // The quarter turn swaps the extents to 500 by 1000, yet P0 is still the lower left corner and
    // the order runs counter-clockwise.
    const auto c = BuildInputRect({0, 0}, InputAnchor::Centre, 1000, 500, 90, {});
    ExpectPoint(c[0], -250, -500, "P0");
    ExpectPoint(c[1], 250, -500, "P1");
    ExpectPoint(c[2], 250, 500, "P2");
    ExpectPoint(c[3], -250, 500, "P3");
    // The zero sizes and the 45 degrees have no effect here; the two points alone span x 10 to 30
    // and y 20 to 40.
    const auto d = BuildInputRect({30, 40}, InputAnchor::Diagonal, 0, 0, 45, {10, 20});
    ExpectPoint(d[1], 30, 20, "diagonal rectangles are never rotated");
    const auto e = BuildInputEllipse({0, 0}, 200, 100);
    ExpectPoint(e[8], 0, 50, "a quarter round");
}

TEST(AlignSpanToGridTest, TheEndWithTheSmallestMoveWins)
{
    const GridSettings grid{1000.0, 0.0, 0.0, 1, 2, 0};
    skPoint out;
    // A span of 800 about 1180 ends at 780 and 1580. 1580 is 80 from 1500 and 780 is 220 from
    // 1000, so the centre moves back by 80.
    AlignSpanToGrid(800, 1, 0, out, {1180, 0}, grid);
    ExpectPoint(out, 1100, 0, "the plus end moves 80");
}

namespace {

class ConstrainAndSnapTest : public doctest::DocumentTest
{
protected:
    GridSettings grid{1000.0, 0.0, 0.0, 0, 2, 0};
};

} // namespace

TEST_F(ConstrainAndSnapTest, EastInGridModeKeepsTheBaseYAndRoundsX)
{
    SnapList snap;
    snap.Init(SnapMode::Grid, 0);
    skPoint p(1320, 130);
    ConstrainAndSnap(snap, grid, list(), p, {0, 0}, 100);
    ExpectPoint(p, 1500, 0, "half-pitch lattice");
    snap.Init(SnapMode::None, 0);
    p = skPoint(1320, 130);
    ConstrainAndSnap(snap, grid, list(), p, {0, 0}, 100);
    ExpectPoint(p, 1320, 0, "no snap: only the direction");
}

TEST_F(ConstrainAndSnapTest, AlongTheDirectionOntoANearbyLine)
{
    // The line slants, so at height 0 its x is 2050. Snapping to the line's nearest point instead
    // would leave the base's height.
    add(new skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{2000, -1000}, {2100, 1000}}));
    SnapList snap;
    snap.Init(SnapMode::Automatic, 0);
    skPoint p(2010, 40);
    ConstrainAndSnap(snap, grid, list(), p, {0, 0}, 100);
    ExpectPoint(p, 2050, 0, "the line's point at the base's height");
}

TEST_F(ConstrainAndSnapTest, RectangleBySizeSnapsByItsBestReferencePoint)
{
    // A wall whose centre line ends 300 mm right of the rectangle's right edge midpoint.
    skWall::Attrs attrs;
    attrs.layer = document->GetCurrentLayer();
    skPolyline centre(attrs.layer, 0, 0, 0, {{800, 0}, {800, 3000}});
    add(new skWall(centre, attrs));
    list().UpdateWallJoints(nullptr);
    SnapList snap;
    snap.Init(SnapMode::Automatic, 0);
    // The right edge midpoint is (500, 0) and the wall's centre line ends at (800, 0), hence the
    // shift of 300.
    const auto corners = BuildInputRect({0, 0}, InputAnchor::Centre, 1000, 600, 0, {});
    skPoint centreOut;
    SnapToRectPoints(corners, snap, grid, list(), centreOut);
    ExpectPoint(centreOut, 300, 0, "the right edge midpoint lands on the centre end");
    snap.Init(SnapMode::None, 0);
    SnapToRectPoints(corners, snap, grid, list(), centreOut);
    ExpectPoint(centreOut, 0, 0, "mode 6: the centre unchanged");
}
