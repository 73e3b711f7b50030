// The placed door on the plan: its widened symbol rectangle, bounds, hits, drag origin, width
// handles, reference points, every kind of transform, the bottom-height rule and drawing.
#include "PlacedDoorFixture.h"
#include "elements/LineFixture.h"

#include "elements/polygon/skPolygon.h"

#include <climits>
#include <cmath>
#include <functional>
#include <string>

using namespace doortest;
using elementtest::edges;
using elementtest::expectPoint;

namespace {

// Uses PlacedDoorTest as it is. A door made from a position alone is 800 wide and 100 deep at
// angle 0, which is where expected values such as 600, 1400 and 450 come from.
class DoorGeometryTest : public PlacedDoorTest
{
};

TEST_F(DoorGeometryTest, WallThicknessWidensTheLongSidesByTheExcess)
{
    struct Case
    {
        double left, right, halfDepth;
    };
    // Half the depth is the larger of 50 and half the summed thicknesses. 30 + 70 just fills the
    // depth of 100 and widens nothing; 150 + 50 exceeds it by 100, so each long side moves out by
    // 50. Uneven thicknesses do not shift the rectangle.
    for (const Case& c : {Case{50, 50, 50}, Case{100, 100, 100}, Case{30, 70, 50}, Case{150, 50, 100}}) {
        auto d = door({1000, 500});
        d->SetWallThickness(c.left, c.right);
        skDoor::Corners corners;
        ASSERT_TRUE(d->GetSymbolRect(corners));
        // The corners start at the left end on the +y side, go to the -y side, then along to the
        // right end and back up.
        expectPoint(corners[0], 600, 500 + c.halfDepth);
        expectPoint(corners[1], 600, 500 - c.halfDepth);
        expectPoint(corners[2], 1400, 500 - c.halfDepth);
        expectPoint(corners[3], 1400, 500 + c.halfDepth);
        // The corners without widening stay the catalogue's.
        ASSERT_TRUE(d->GetSymbolCorners(corners));
        expectPoint(corners[1], 600, 450);
    }
}

TEST_F(DoorGeometryTest, SymbolAngleTurnsTheRectangleAndBounds)
{
    // Must be set before the door is made, because m_bounds is compared without another call to
    // CalcBounds. The quarter turn swaps 800 by 100 into 100 by 800.
    master->SymbolAngle = 90;
    auto d = door({0, 0});
    const elementtest::Edges expected{-50, -400, 50, 400};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(edges(d->m_bounds)[i], expected[i], 1e-9);
    // The axis points keep the door angle.
    skPoint a;
    ASSERT_EQ(d->GetSymbolReferencePoint(0, a), 0);
    expectPoint(a, -400, 0);
}

TEST_F(DoorGeometryTest, DoorWithoutMasterHasNoShapeButStillTransforms)
{
    skDoor::Size size;
    size.width = 900;
    skDoor d(nullptr, 0, 4, 0, {100, 100}, size);
    // Starts with other numbers so that the zeros below prove CalcBounds wrote the rectangle.
    skRect r(1, 2, 3, 4);
    d.CalcBounds(r, nullptr);
    EXPECT_EQ(edges(r), (elementtest::Edges{0, 0, 0, 0}));
    d.MoveBy(10, 0);
    // Rotate takes radians while m_angle holds degrees. The move gives (110, 100), and a quarter
    // turn about the origin takes that to (-100, 110).
    d.Rotate(3.141592653589793 / 2);
    EXPECT_NEAR(d.m_position.x, -100, 1e-9);
    EXPECT_NEAR(d.m_angle, 90, 1e-9);
    // Tests the door's own position with a tolerance of 1000: without a shape even that is no hit.
    EXPECT_FALSE(d.ContainsPoint({-100, 110}, 1000));
    EXPECT_EQ(d.GetMaskPolygon(), nullptr);
    skPoint p;
    // The result is a status: 0 means the point was set, any other value means there is none.
    EXPECT_NE(d.GetSymbolReferencePoint(0, p), 0);
    skRect mask;
    d.GetMaskBounds(mask);
    // An empty mask is an inverted rectangle, with x1 above x2, not the zero rectangle that
    // CalcBounds gives.
    EXPECT_GT(mask.x1, mask.x2);
}

TEST_F(DoorGeometryTest, HitsAndCrossings)
{
    auto d = door({1000, 0}, 30);
    platform::gdi::RecordingDC dc;
    const ViewTransform view{0, 0, 1, 0};
    // The same point answers 4 while the door is unselected and 10 once it is selected.
    EXPECT_EQ(d->HitTest(dc, view, 1000, 0, 1), 4);
    d->Select();
    EXPECT_EQ(d->HitTest(dc, view, 1000, 0, 1), 10);
    // Inside the bounds but outside the turned rectangle.
    const skPoint corner(d->m_bounds.x2 - 1, d->m_bounds.y2 - 1);
    // At 30 degrees the bounds reach about 371 by 243 from the centre. Measured along the door,
    // their corner lies about 442 out, past the end at 400.
    EXPECT_FALSE(d->ContainsPoint(corner, 0));
    EXPECT_EQ(d->HitTest(dc, view, 5000, 0, 1), 0);
    EXPECT_TRUE(d->CrossesRect(skRect(990, -10, 1010, 10)));
    EXPECT_FALSE(d->CrossesRect(skRect(1100, 100, 1120, 120)));
}

TEST_F(DoorGeometryTest, DragOriginJumpsToTheNearestAxisPoint)
{
    auto d = door({1000, 0});
    struct Case
    {
        double x, expectedX;
    };
    // Length 800 from 600: the first quarter ends at 800, the last begins at 1200.
    for (const Case& c : {Case{650, 600}, Case{799, 600}, Case{801, 1000}, Case{1199, 1000}, Case{1300, 1400}}) {
        // The y of 20 is off the axis, so the result also shows the point being pulled onto it.
        // The middle half of the length jumps to the centre.
        skPoint p(c.x, 20);
        EXPECT_EQ(d->AdjustDragOrigin(p), 1);
        expectPoint(p, c.expectedX, 0);
    }
}

TEST_F(DoorGeometryTest, WidthHandlesKeepTheOppositeEnd)
{
    auto d = door({1000, 0});
    // End 0 stays at 600 and only the part of the point along the axis counts, so the y of 300 is
    // ignored: the width is 2200 - 600 = 1600 and the centre lies halfway, at 1400.
    d->SetPointAt(1, {2200, 300});
    EXPECT_DOUBLE_EQ(d->m_width, 1600);
    expectPoint(d->m_position, 1400, 0);
    auto e = door({1000, 0});
    // Now end 1 stays at 1400, giving 1400 - 1000 = 400 and the centre 1200.
    e->SetPointAt(0, {1000, -50});
    EXPECT_DOUBLE_EQ(e->m_width, 400);
    expectPoint(e->m_position, 1200, 0);
    // A newly made door has no mask yet, so this shows that moving the handle rebuilt the symbol.
    EXPECT_NE(e->GetMaskPolygon(), nullptr);
}

TEST_F(DoorGeometryTest, ReferencePointsAreOffsetsFromThePosition)
{
    // The two doors differ only in position, so equal results mean the position is not part of the
    // returned point.
    auto far = door({1000, 500}, 90);
    auto near = door({0, 0}, 90);
    for (int type : {0, 1, 2}) {
        skPoint a, b;
        ASSERT_EQ(far->GetSymbolReferencePoint(type, a), 0);
        ASSERT_EQ(near->GetSymbolReferencePoint(type, b), 0);
        expectPoint(a, b.x, b.y);
    }
    skPoint c(5, 5);
    far->GetSymbolReferencePoint(1, c);
    expectPoint(c, 0, 0);
    skPoint b;
    // Type 2 is the far end of the axis: half the width, 400, turned by 90 degrees.
    far->GetSymbolReferencePoint(2, b);
    expectPoint(b, 0, 400);
    EXPECT_NE(far->GetSymbolReferencePoint(3, b), 0);
}

TEST_F(DoorGeometryTest, TransformsChangePositionAngleHandAndWidth)
{
    // The last five numbers are the expected state after apply. Each case starts from a door at
    // (100, 0), 800 wide, with reverse 0.
    struct Case
    {
        const char* name;
        double angle;
        std::function<void(skDoor&)> apply;
        double x, y, expectedAngle, reverse, width;
    };
    const double quarter = 3.141592653589793 / 2;
    // Angles wrap at half a turn, so 170 + 20 gives -170. One mirror sets reverse and turns 30
    // into -30 or 150; the point reflection equals two mirrors, so it leaves reverse at 0. The
    // scale calls change the width by the x factor, but MultiplyBy and Transform move the position
    // and keep the width.
    const Case cases[] = {
        {"rotate past 180", 170, [](skDoor& d) { d.Rotate(20 * 3.141592653589793 / 180); },
         100 * std::cos(20 * 3.141592653589793 / 180), 100 * std::sin(20 * 3.141592653589793 / 180), -170, 0, 800},
        {"four quarter turns", 30,
         [=](skDoor& d) {
             for (int i = 0; i < 4; ++i)
                 d.RotateAt(quarter, {0, 0});
         },
         100, 0, 30, 0, 800},
        {"cos sin turn", 0, [](skDoor& d) { d.RotateCosSin(0, -1); }, 0, -100, -90, 0, 800},
        {"flip x", 30, [](skDoor& d) { d.FlipX(); }, -100, 0, -30, 1, 800},
        {"flip y", 30, [](skDoor& d) { d.FlipY(); }, 100, 0, 150, 1, 800},
        {"point reflection", 30, [](skDoor& d) { d.ReflectOrigin(); }, -100, 0, -150, 0, 800},
        {"mirror at the x axis", 30, [](skDoor& d) { d.MirrorLine({0, 0}, {1, 0}); }, 100, 0, 150, 1, 800},
        {"degenerate mirror", 30, [](skDoor& d) { d.MirrorLineABC(0, 0, 5); }, 100, 0, 30, 0, 800},
        {"uniform scale", 90, [](skDoor& d) { d.ScaleAt(2, {0, 0}); }, 200, 0, 90, 0, 1600},
        {"x scale along the door", 0, [](skDoor& d) { d.ScaleXY(2, 1); }, 200, 0, 0, 0, 1600},
        // The width takes the x factor whatever way the door faces.
        {"x scale across the door", 90, [](skDoor& d) { d.ScaleXY(2, 1); }, 200, 0, 90, 0, 1600},
        {"y scale along the door", 90, [](skDoor& d) { d.ScaleXYAtXYXY(1, 3, 0, 0); }, 100, 0, 90, 0, 800},
        {"multiply", 0, [](skDoor& d) { d.MultiplyBy(2); }, 200, 0, 0, 0, 800},
        {"matrix", 0,
[](skDoor& d) { d.Transform(skMatrix2D(2, 0, 0, 2, 5, 6)); },
         205, 6, 0, 0, 800},
        {"divide by zero", 0, [](skDoor& d) { d.DivideBy(0); }, 100, 0, 0, 0, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = door({100, 0}, c.angle);
        c.apply(*d);
        EXPECT_NEAR(d->m_position.x, c.x, 1e-9);
        EXPECT_NEAR(d->m_position.y, c.y, 1e-9);
        EXPECT_NEAR(d->m_angle, c.expectedAngle, 1e-9);
        EXPECT_EQ(d->m_reverse, c.reverse);
        EXPECT_NEAR(d->m_width, c.width, 1e-9);
        // Every change leaves the bounds and the mask up to date.
        skRect r;
        // Recomputes the bounds and compares them with the cached ones, which catches a transform
        // that forgets to refresh m_bounds.
        d->CalcBounds(r, nullptr);
        EXPECT_EQ(edges(d->m_bounds), edges(r));
        // Transforms that change nothing leave the door as it was made, without a mask.
        const bool unchanged = std::string(c.name) == "degenerate mirror" || std::string(c.name) == "divide by zero";
        EXPECT_EQ(d->GetMaskPolygon() == nullptr, unchanged);
    }
}

TEST_F(DoorGeometryTest, BottomHeightByTheHeightMethod)
{
    master->BaseHeight = 300;
    struct Case
    {
        std::int32_t method;
        double expected;
    };
    application.answer = 750;
    // Method 0 takes the master's base height, 1 the floor at 0, 2 the height passed in, and 4 the
    // application's answer. The unknown method 9 changes nothing, so the -1 set beforehand
    // remains.
    for (const Case& c : {Case{0, 300}, Case{1, 0}, Case{2, 123}, Case{3, 300}, Case{4, 750}, Case{9, -1}}) {
        master->HeightMethod = c.method;
        auto d = door({0, 0});
        d->m_bottom = -1;
        d->UpdateBottomHeight(123, &document.list, {0, 0});
        EXPECT_EQ(d->m_bottom, c.expected) << c.method;
    }
    // Only method 4 asks, once, and it offers the base height of 300 as the starting value.
    EXPECT_EQ(application.asked, std::vector<double>{300});
    // When the question is declined, the bottom height falls back to the base height.
    application.answerOk = false;
    master->HeightMethod = 4;
    auto d = door({0, 0});
    d->UpdateBottomHeight(0, &document.list, {0, 0});
    EXPECT_EQ(d->m_bottom, 300);
}

TEST_F(DoorGeometryTest, DrawsItsSymbolWithTheSymbolAngle)
{
    auto d = door({1000, 0}, 90);
    platform::gdi::RecordingDC dc;
    // One pixel stands for 10 plan units, so 100 by 800 becomes 10 by 80.
    const ViewTransform view{0, 0, 10, 0};
    d->Draw(view, dc, 0, 0, nullptr, -1);
    const auto rects = dc.CallsOf(platform::gdi::Op::Polygon);
    ASSERT_FALSE(rects.empty());
    // The box of the symbol, turned a quarter: 100 across (x) by 800 along (y), in tenths.
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (const platform::gdi::Point& p : rects.back().points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_EQ(maxX - minX, 10);
    EXPECT_EQ(maxY - minY, 80);
    // A door without master draws nothing.
    platform::gdi::RecordingDC empty;
    skDoor none;
    none.Draw(view, empty, 0, 0, nullptr, -1);
    EXPECT_TRUE(empty.Calls().empty());
}

TEST_F(DoorGeometryTest, WidthHandleFeedbackIsAClosedBandInNotXor)
{
    auto d = door({0, 0});
    platform::gdi::RecordingDC dc;
    // Dragging end 1 to x 600 keeps the other end at -400, and the band has the door's depth of
    // 100. The first point is repeated to close it.
    d->DrawVertexDragFeedback(ViewTransform{0, 0, 1, 0}, dc, 1, {600, 0}, 0);
    const auto lines = dc.CallsOf(platform::gdi::Op::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    // Drawing the same band twice in this mode restores the pixels, so feedback can be erased by
    // repeating it.
    EXPECT_EQ(lines[0].state.rop2, platform::gdi::R2_NOTXORPEN);
    const std::vector<platform::gdi::Point> expected{{600, 50}, {-400, 50}, {-400, -50}, {600, -50}, {600, 50}};
    EXPECT_EQ(lines[0].points, expected);
    // The pen mode must be put back, or later drawing on the same context would be inverted too.
    EXPECT_EQ(dc.State().rop2, platform::gdi::R2_COPYPEN);
}

TEST_F(DoorGeometryTest, AllOrientationBoundsWithoutLabelEqualTheBounds)
{
    auto d = door({0, 0});
    const skRect all = d->GetAllOrientationBounds();
    EXPECT_EQ(edges(all), edges(d->m_bounds));
    // A labelled symbol covers the door turned round as well.
    master->PlanSymbol->m_type = skSymbol::TypeNumbered;
    // Both offsets push out the same side, so a lower bound of -300 can only come from counting
    // the door turned round.
    master->PlanSymbol->m_bound[0].yOffset = 300;
    master->PlanSymbol->m_bound[3].yOffset = 300;
    auto e = door({0, 0});
    const skRect turned = e->GetAllOrientationBounds();
    EXPECT_LE(turned.y1, -300);
    EXPECT_GE(turned.y2, 300);
}

TEST_F(DoorGeometryTest, SnapsToTheEndsOfItsAxis)
{
    elementtest::RecordingSnap snap;
    // The access pointer is shared by all primitive lists and refers to a local object here, so it
    // is reset before the test ends.
    skPrimitiveList::SetSnapAccess(&snap);
    auto d = door({1000, 0}, 90);
    SnapList& list = elementtest::scratchSnapList();
    // The return value is a status, not a count: 1 is given for two points as well as for one.
    EXPECT_EQ(d->CollectSnapPoints(list, skRect(-5000, -5000, 5000, 5000)), 1);
    EXPECT_EQ(snap.lines, (QStringList{"point 1000,-400 kind 1 flag 0", "point 1000,400 kind 1 flag 0"}));
    snap.lines.clear();
    // This rectangle starts at y 0, so it holds the end at 400 but not the one at -400.
    EXPECT_EQ(d->CollectSnapPoints(list, skRect(0, 0, 5000, 5000)), 1);
    EXPECT_EQ(snap.lines.size(), 1);
    EXPECT_EQ(d->CollectSnapPoints(list, skRect(0, 1000, 10, 1010)), 0);
    // With no room left in the list the status becomes 2.
    snap.capacity = 0;
    EXPECT_EQ(d->CollectSnapPoints(list, skRect(-5000, -5000, 5000, 5000)), 2);
    skPrimitiveList::SetSnapAccess(nullptr);
    skDoor none;
    EXPECT_EQ(none.CollectSnapPoints(list, skRect(-5000, -5000, 5000, 5000)), 0);
}

} // namespace
