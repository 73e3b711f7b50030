/*
 * Checks where a pointer position snaps to, first through SnapPoint() on a real document and then
 * on SnapList alone. Each document test adds its objects, snaps a point in one mode and compares
 * the result code and the moved point. Most positions lie close to several candidates at once, so
 * the expected point shows which one the mode prefers. The SnapList tests fill the list by hand
 * and cover its capacity, ties, crossings and projections.
 */
#include "ModeViewDouble.h"

#include "core/pickpoint/skPickPoint.h"
#include "document/DocumentFixture.h"
#include "elements/polyline/skPolyline.h"
#include "elements/wall/skWall.h"
#include "elements/polygon/skPolygon.h"
#include "parts/master/skPartMaster.h"
#include "parts/part/skPart.h"
#include "planview/PlanGrid.h"
#include "planview/snap/SnapPoint.h"

namespace {

// A horizontal wall (centre 0,0 - 4000,0, 100 thick) and a line, in a document.
class SnapPointTest : public doctest::DocumentTest
{
protected:
    // Builds the wall from a two-point centre line. With the default thickness of 100 its faces
    // run 50 to each side, which is where the expected y values of 50 come from.
    skWall* AddWall(const skPoint& a, const skPoint& b)
    {
        skWall::Attrs attrs;
        attrs.layer = document->GetCurrentLayer();
        skPolyline centre(attrs.layer, 0, 0, 0, {a, b});
        auto* wall = new skWall(centre, attrs);
        add(wall);
        // The joints are brought up to date once the wall is in the list, before any snap looks at
        // its ends and faces.
        list().UpdateWallJoints(nullptr);
        return wall;
    }
    skPolyline* AddLine(std::vector<skPoint> points)
    {
        auto* line = new skPolyline(document->GetCurrentLayer(), 0, 0, 0, std::move(points));
        add(line);
        return line;
    }
    // Snaps p in a mode; the result code and the point.
    std::pair<int, skPoint> Snap(int mode, skPoint p, double unit = 100.0)
    {
        // A fresh list for each snap, so that no candidate is carried over from the one before.
        SnapList snap;
        snap.Init(mode, 0);
        // p is this helper's own copy; SnapPoint moves it in place and the caller gets it back in
        // the pair.
        const int result = SnapPoint(grid, list(), p, unit, snap);
        return {result, p};
    }

    GridSettings grid{1000.0, 0.0, 0.0, 0, 2, 0};
};

// Several points are checked in one test, so the text names the case that failed.
void ExpectPoint(const skPoint& actual, double x, double y, const char* what)
{
    EXPECT_NEAR(actual.x, x, 1e-9) << what;
    EXPECT_NEAR(actual.y, y, 1e-9) << what;
}

} // namespace

TEST_F(SnapPointTest, GridRoundsToHalfThePitchWithHalfwayGoingUp)
{
    grid.on = 1;
    ExpectPoint(Snap(SnapMode::Grid, {240, 260}).second, 0, 500, "(240, 260)");
    ExpectPoint(Snap(SnapMode::Grid, {250, 250}).second, 500, 500, "halfway");
    grid.on = 0;
    const auto hidden = Snap(SnapMode::Grid, {240, 260});
    // A result of 1 does not mean that the point has moved: with the grid hidden it comes back
    // unchanged.
    EXPECT_EQ(hidden.first, 1);
    ExpectPoint(hidden.second, 240, 260, "grid hidden");
    ExpectPoint(Snap(SnapMode::None, {241, 263}).second, 241, 263, "mode 6");
}

TEST_F(SnapPointTest, AutomaticModeTakesVerticesFirstThenTheGridThenLines)
{
    AddWall({0, 0}, {4000, 0});
    // The line starts 10 above the wall's face corner (4000, 50). From (3980, 70) its vertex is
    // about 22 away and the corner about 28.
    AddLine({{4000, 60}, {4000, 2000}});
    // Near the wall's end, which is also near the line's vertex: the vertex (kind 1) wins.
    ExpectPoint(Snap(SnapMode::Automatic, {3980, 70}).second, 4000, 60, "vertex first");
    // Only the wall's face line nearby: with the grid shown the lattice wins over the face.
    grid.on = 1;
    // The face line is 5 away and the lattice point about 244, so the order of the kinds decides
    // here and not the distance.
    ExpectPoint(Snap(SnapMode::Automatic, {2240, 45}).second, 2000, 0, "grid before face lines");
    grid.on = 0;
    ExpectPoint(Snap(SnapMode::Automatic, {2240, 45}).second, 2240, 50, "onto the face line");
    // With nothing in reach this mode still answers 1 and leaves the point alone, unlike the wall
    // modes tested below.
    const auto nothing = Snap(SnapMode::Automatic, {9000, 9000});
    EXPECT_EQ(nothing.first, 1);
    ExpectPoint(nothing.second, 9000, 9000, "nothing near");
}

// The pointer lies exactly on the line, while the pick point is about 32 away and still wins. Its
// odd coordinates would show any rounding to the grid.
TEST_F(SnapPointTest, APickPointOffersExactlyItsPosition)
{
    add(new skPickPoint(0, document->GetCurrentLayer(), 1234.5, -678.25));
    AddLine({{1200, -600}, {1300, -700}});
    grid.on = 1;
    const auto snapped = Snap(SnapMode::Automatic, {1250, -650});
    EXPECT_EQ(snapped.first, 1);
    ExpectPoint(snapped.second, 1234.5, -678.25, "the pick point before the line and the grid");
}

TEST_F(SnapPointTest, CrossingsOfOrdinaryLines)
{
    AddLine({{-1000, 0}, {1000, 0}});
    AddLine({{0, -1000}, {0, 1000}});
    // The crossing is 50 away and the two lines just 40 and 30, so a crossing is preferred to the
    // nearer lines.
    ExpectPoint(Snap(SnapMode::Automatic, {30, -40}).second, 0, 0, "crossing");
    // Lines that only touch at an end do not cross.
    SnapList snap;
    // The first two segments meet at (100, 0), exactly where the search starts. The crossing at
    // (100, 10) is found all the same, since a shared end does not count.
    snap.Init(0, 0);
    snap.AddSegmentCandidate({0, 0}, {100, 0}, SnapKind::Ordinary, nullptr, 0, nullptr);
    snap.AddSegmentCandidate({100, 0}, {100, 100}, SnapKind::Ordinary, nullptr, 0, nullptr);
    snap.AddSegmentCandidate({0, 10}, {200, 10}, SnapKind::Ordinary, nullptr, 0, nullptr);
    EXPECT_EQ(snap.FindIntersection({100, 0}, SnapKind::Ordinary, nullptr), 1) << "the third crosses the second";
    ExpectPoint(snap.crossing, 100, 10, "proper crossing only");
}

TEST_F(SnapPointTest, WallModesWeighTheirCandidates)
{
    AddWall({0, 0}, {4000, 0});
    // Mode 3: a centre end at 100 and an ordinary vertex at 96 (96 x 1.05 = 100.8): the end wins.
    AddLine({{4096, 100}, {4096, 3000}});
    // The face corner (4000, 50) is nearer still, at 50, but plays no part in this mode.
    ExpectPoint(Snap(SnapMode::WallCentreEnds, {4000, 100}, 100.0).second, 4000, 0, "centre end");
    // Mode 2 in an empty area refuses and leaves the point.
    const auto empty = Snap(SnapMode::WallFaceEnds, {20000, 20000});
    EXPECT_EQ(empty.first, 0);
    ExpectPoint(empty.second, 20000, 20000, "empty area");
    // Mode 5 puts the point on the centre line.
    ExpectPoint(Snap(SnapMode::OnWallCentres, {1234, 80}).second, 1234, 0, "on the centre line");
}

TEST_F(SnapPointTest, OnFaceLinesIgnoresSelectedObjects)
{
    skWall* wall = AddWall({0, 0}, {4000, 0});
    ExpectPoint(Snap(SnapMode::OnWallFaces, {1000, 80}).second, 1000, 50, "face line");
    // The wall is the one candidate here, so once it is selected the mode finds nothing. Without
    // this rule a selected wall could snap to itself.
    wall->Select();
    EXPECT_EQ(Snap(SnapMode::OnWallFaces, {1000, 80}).first, 0);
}

TEST_F(SnapPointTest, ElementAutomaticIgnoresWallFaces)
{
    AddWall({0, 0}, {4000, 0});
    ExpectPoint(Snap(SnapMode::ElementAutomatic, {3990, 45}).second, 4000, 0, "the centre end, not the face corner");
    ExpectPoint(Snap(SnapMode::ElementAutomatic, {1500, 45}).second, 1500, 0, "onto the centre line");
}

// The candidates lie at x = 0, 1, 2 and so on: ten ordinary ones, then those of kind 255. The last
// two of the 50 find the list full and are turned away with 0.
TEST(SnapListTest, FullListKeepsTheFirst48AndCountsKindsExactly)
{
    SnapList snap;
    snap.Init(0, 0);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(snap.AddPointCandidate({double(i), 0}, i < 10 ? SnapKind::Ordinary : SnapKind::Transformed, nullptr,
                                         i),
                  i < SnapList::kCapacity ? 1 : 0);
    EXPECT_EQ(snap.PointCount(), SnapList::kCapacity);
    EXPECT_EQ(snap.PointsOf(SnapKind::Ordinary), 10) << "kind 255 raises only the count";
    // Ties go to the earlier candidate; kind 255 matches every mask.
    snap.FindNearestPoint({20.5, 0}, SnapKind::WallFace, nullptr);
    ExpectPoint(snap.pointResult, 20, 0, "tie");
    double d = 0;
    // Init empties the list again, and a search without candidates reports kNone as its distance.
    snap.Init(0, 0);
    snap.FindNearestPoint({0, 0}, 1, &d);
    EXPECT_EQ(d, SnapList::kNone);
}

TEST(SnapListTest, ProjectionSkipsDegenerateSegmentsAndClampsToEnds)
{
    SnapList snap;
    snap.Init(0, 0);
    // A segment without length has no direction to project onto, so it must not yield a result.
    snap.AddSegmentCandidate({5, 5}, {5, 5}, SnapKind::Ordinary, nullptr, 0, nullptr);
    snap.AddSegmentCandidate({0, 0}, {100, 0}, SnapKind::Ordinary, nullptr, 1, nullptr);
    double d = 0;
    // The foot of the perpendicular would be at x = 150, beyond the segment, so the end (100, 0)
    // is taken. The distance runs to that end: the root of 50² + 40².
    snap.ProjectToSegments({150, 40}, SnapKind::Ordinary, &d);
    ExpectPoint(snap.segmentPoint, 100, 0, "beyond the end");
    EXPECT_DOUBLE_EQ(d, 64.03124237432849);
    EXPECT_EQ(snap.segmentIndex, 1);
}

TEST(SnapKindNamesTest, TheShortTableServesNoWallPick)
{
    plantest::ResourceScope resources;
    if (!resources.Loaded())
        GTEST_SKIP() << "libRes.so is not built in this tree";
    // The names come from the resource library, so they have to be loaded before the first lookup.
    LoadSnapKindNames();
    // The same mode number is looked up in both tables: the full one has a name for mode 2, the
    // short one answers with an empty string.
    EXPECT_EQ(SnapModeName(2, false), QStringLiteral("壁面端点吸着"));
    EXPECT_EQ(SnapModeName(6, true), QStringLiteral("吸着なし"));
    EXPECT_TRUE(SnapModeName(2, true).isEmpty());
    EXPECT_EQ(SnapKindNames().size(), 7);
}

TEST_F(SnapPointTest, ConnectionSnapNearAPartConnectsToThePartThroughItsSymbol)
{
    // The symbol lies 100 inside the part's box, so its side is the nearest segment.
    auto* desk = new skPartMaster;
    // The box is the larger outline. From (600, 120) its lower side is 120 away and the symbol's
    // just 20.
    desk->PlanBox = skRect(0, 0, 1200, 600);
    desk->AddSymbol(new skPolygon({skPoint(100, 100), skPoint(1100, 100), skPoint(1100, 500), skPoint(100, 500)}, 1,
                                  0, 1, 0));
    const int index = document->AddPartMaster(desk);
    auto* part = new skPart(desk, 0, document->GetCurrentLayer(), nullptr, 0.0, 0.0);
    // Links the part to its master by the index that the document gave out when the master was
    // added.
    part->m_masterIndex = index;
    skRect bounds;
    // The bounds are worked out and stored before the part enters the list, so that the snap meets
    // it with its real extent.
    part->CalcBounds(bounds, nullptr);
    part->SetBounds(bounds);
    add(part);

    // The list is made here and not in Snap(), because the connected object has to be read from it
    // afterwards.
    SnapList snap;
    snap.Init(SnapMode::Connection, 0);
    skPoint p(600, 120);
    SnapPoint(grid, list(), p, 100.0, snap);
    ExpectPoint(p, 600, 100, "the midpoint of the symbol's side");
    EXPECT_EQ(snap.connected, part) << "the part, not its master's symbol";
}
