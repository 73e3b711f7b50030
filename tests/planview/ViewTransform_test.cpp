/*
 * Exercises the plan view's transform on its own, with no window or document: zoom steps, fitting
 * a rectangle, scrolling, the ring of earlier views, copying, and conversion between world and
 * device places. Scale is world units per pixel, so zooming in makes it smaller. The tests set the
 * public scale and origin fields directly, call one operation and read the fields back. Zooming
 * and fitting also push an entry to the history, which the ring tests otherwise fill by hand
 * through PushHistory.
 */
#include "planview/ViewTransform.h"

#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Transform = planview::ViewTransform;

namespace {

// Sets the field directly, so a test can start from a scale the zoom steps would never produce,
// such as 120 or 50000.
Transform AtScale(double scale)
{
    Transform t;
    t.scale = scale;
    return t;
}

} // namespace

TEST(ViewTransformTest, ZoomStepsGoToTheNeighbouringTableScale)
{
    struct Case
    {
        double from;
        double in;
        double out;
    };
    // 120 lies between two table scales, so in gives 100 and out gives 150. Starts outside the
    // table, 50000 and 0.1, go to its nearest end in both directions. At an end, 0.5 going in and
    // 35000 going out, the scale stays, yet the step still returns 1.
    const Case cases[] = {
        {120, 100, 150}, {100, 70, 150}, {50000, 35000, 35000}, {35000, 25000, 35000}, {0.5, 0.5, 1},
        {0.1, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        Transform in = AtScale(c.from);
        EXPECT_EQ(in.ZoomInStep(), 1);
        EXPECT_DOUBLE_EQ(in.scale, c.in) << "in from " << c.from;
        Transform out = AtScale(c.from);
        EXPECT_EQ(out.ZoomOutStep(), 1);
        EXPECT_DOUBLE_EQ(out.scale, c.out) << "out from " << c.from;
    }
}

TEST(ViewTransformTest, ZoomToRectCentresAndClampsTheScale)
{
    const skRect visible(-500, -400, 500, 400); // 10 x 8 pixels at scale 100
    struct Case
    {
        skRect target;
        skRect visible;
        double margin;
        double scale;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The scale is the larger of width x margin / 10 pixels and height x margin / 8 pixels, held
    // within 5 to 100000. Row one compares 200 with 100; row two compares 105 with 1600 x 1.05 / 8
    // = 210. The reversed target has negative sizes, which end at the lower limit.
    const Case cases[] = {
        {skRect(0, 0, 2000, 800), visible, 1.0, 200},                  // width decides
        {skRect(0, 0, 1000, 1600), visible, 1.05, 210},                // height decides, with the margin
        {skRect(0, 0, 10, 10), visible, 1.0, 5},                       // below the least scale
        {skRect(0, 0, 1e9, 10), visible, 1.0, 100000},                 // above the largest
        {skRect(0, 0, 2000, 800), skRect(3, 0, 3, 800), 1.0, 100000}, // degenerate visible width
        {skRect(2000, 800, 0, 0), visible, 1.0, 5},                    // reversed target
    };
    for (const Case& c : cases) {
        // A fresh transform for each row starts at scale 100, which the pixel size of the visible
        // rectangle relies on.
        Transform t;
        EXPECT_EQ(t.ZoomToRect(c.margin, c.target, c.visible), 1);
        EXPECT_DOUBLE_EQ(t.scale, c.scale) << c.target.x2 << " x " << c.target.y2;
        EXPECT_DOUBLE_EQ(t.originX, (c.target.x1 + c.target.x2) / 2);
        EXPECT_DOUBLE_EQ(t.originY, (c.target.y1 + c.target.y2) / 2);
        // The fit is also recorded: the current history entry already holds the new scale.
        EXPECT_DOUBLE_EQ(t.HistoryScale(t.CurrentIndex()), c.scale);
    }
    // A NaN in the target makes the fit return 0 and leave scale, origin and history position as
    // they were.
    Transform damaged;
    EXPECT_EQ(damaged.ZoomToRect(1.0, skRect(0, 0, nan, 10), visible), 0);
    EXPECT_DOUBLE_EQ(damaged.scale, 100);
    EXPECT_DOUBLE_EQ(damaged.originX, 0);
    EXPECT_EQ(damaged.CurrentIndex(), 0);
}

TEST(ViewTransformTest, ScrollMovesByAFifthAndAtLeastOneUnit)
{
    Transform t;
    t.ScrollRight(skPoint(1000, 0));
    EXPECT_DOUBLE_EQ(t.originX, 200);
    // 4 / 5 = 0.8 is raised to 1, so the origin goes from 200 to 199.
    t.ScrollLeft(skPoint(4, 0)); // a fifth is under one unit
    EXPECT_DOUBLE_EQ(t.originX, 199);
    t.ScrollUp(skPoint(0, 500));
    EXPECT_DOUBLE_EQ(t.originY, 100);
    // The factor 5 cancels the division by five, so the view moves exactly 30 x 100 = 3000 units.
    t.ScrollDown(skPoint(0, 5 * 30 * 100.0)); // auto-scroll: 30 pixels at scale 100
    EXPECT_DOUBLE_EQ(t.originY, 100 - 3000);
}

TEST(ViewTransformTest, HistoryRingWalksBackAndForthAndWrapsAtSixteen)
{
    Transform t;
    // The first entry is never written: previous after one push stays.
    t.ZoomOutStep();
    EXPECT_FALSE(t.GoPrevious());
    EXPECT_DOUBLE_EQ(t.scale, 150);

    Transform ring;
    // originX numbers the pushed states, so the origin restored later tells which entry was
    // reached.
    for (int i = 1; i <= 20; ++i) {
        ring.originX = i;
        ring.PushHistory();
    }
    EXPECT_EQ(ring.OldestIndex(), (ring.NewestIndex() + 1) % 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(ring.HistoryScale(i), 0.0) << i;
    int back = 0;
    while (ring.GoPrevious())
        ++back;
    // Twenty pushes into sixteen slots keep states 5 to 20, and from 20 there are fifteen steps
    // back to 5.
    EXPECT_EQ(back, 15);
    EXPECT_DOUBLE_EQ(ring.originX, 5); // the oldest kept state
    EXPECT_TRUE(ring.GoNext());
    EXPECT_DOUBLE_EQ(ring.originX, 6);

    // A push after going back drops the states ahead and keeps those behind.
    Transform cut;
    for (int i = 1; i <= 20; ++i) {
        cut.originX = i;
        cut.PushHistory();
    }
    // Five steps back lead from state 20 to 15. The push of 100 then replaces 16 and ends the way
    // forward, leaving 15 down to 5, eleven states, behind it.
    for (int i = 0; i < 5; ++i)
        cut.GoPrevious();
    cut.originX = 100;
    cut.PushHistory();
    EXPECT_FALSE(cut.GoNext());
    int kept = 0;
    while (cut.GoPrevious())
        ++kept;
    EXPECT_EQ(kept, 11);
    EXPECT_DOUBLE_EQ(cut.originX, 5);
}

TEST(ViewTransformTest, CopyFromTakesTheHistoryAndClearsThePrintLineMode)
{
    Transform a;
    // Two steps in go from 100 through 70 to 50, so the copy must have 70 to go back to.
    a.ZoomInStep();
    a.ZoomInStep();
    a.outputMode = 2;
    Transform b;
    b.outputMode = 1;
    b.CopyFrom(a);
    EXPECT_EQ(b.outputMode, 0);
    EXPECT_DOUBLE_EQ(b.scale, 50);
    EXPECT_TRUE(b.GoPrevious());
    EXPECT_DOUBLE_EQ(b.scale, 70);
}

TEST(ViewTransformTest, ConversionsTruncateTowardZeroAndGoThroughTheContext)
{
    ::ViewTransform view{1000, -500, 10, 0};
    platform::gdi::Point corners[4];
    Transform::WorldRectToCorners(skRect(1019, -519, 1039, -481), corners, view);
    // (1019 - 1000) / 10 = 1.9 becomes 1 and (-519 + 500) / 10 = -1.9 becomes -1; rounding or
    // flooring would show here. The corners run x1y1, x1y2, x2y2, x2y1.
    EXPECT_EQ(corners[0], (platform::gdi::Point{1, -1}));
    EXPECT_EQ(corners[1], (platform::gdi::Point{1, 1}));
    EXPECT_EQ(corners[2], (platform::gdi::Point{3, 1}));
    EXPECT_EQ(corners[3], (platform::gdi::Point{3, -1}));

    // A client of 200 x 100 pixels under the view's mapping.
    platform::gdi::RecordingDC dc;
    dc.SetMapMode(platform::gdi::MM_ANISOTROPIC);
    dc.SetViewportOrg(100, 50);
    dc.SetViewportExt(1, -1);
    skRect visible;
    // The context first turns pixel (0, 0) into (-100, 50), then scale and origin give -100 x 10 +
    // 1000 = 0 and 50 x 10 - 500 = 0. The y axis points up, so y2 ends below y1 and the result is
    // not normalized.
    DeviceToWorldRect({0, 0, 200, 100}, view, visible, dc);
    EXPECT_DOUBLE_EQ(visible.x1, 0);
    EXPECT_DOUBLE_EQ(visible.y1, 0);
    EXPECT_DOUBLE_EQ(visible.x2, 2000);
    EXPECT_DOUBLE_EQ(visible.y2, -1000);
    skRect noDc;
    // This variant takes coordinates already relative to the centre, the values the context
    // produced above.
    DeviceToWorldRectNoDC(view, {-100, 50, 100, -50}, noDc);
    EXPECT_DOUBLE_EQ(noDc.x1, 0);
    EXPECT_DOUBLE_EQ(noDc.y1, 0);
}

// A place however far out lands within reach of the device's int range, so that a handle's
// margin added to it, or the width between two such places, does not overflow.
TEST(ViewTransformTest, PlacesFarOutLandWithRoomForMarginsAndWidths)
{
    ::ViewTransform view{1.0e9, -1.0e9, 0.5, 0};
    const double inf = std::numeric_limits<double>::infinity();
    // The first row would be 4e9 pixels away, beyond an int, and is held at the reach. NaN becomes
    // 0, and a near place is still exact: 10.5 / 0.5 = 21.
    const struct
    {
        skPoint place;
        platform::gdi::Point device;
    } cases[] = {
        {{-1.0e9, 1.0e9}, {-int(kDeviceReach), int(kDeviceReach)}},
        {{1.0e300, -inf}, {int(kDeviceReach), -int(kDeviceReach)}},
        {{std::nan(""), 1.0e9 - 2.0e9}, {0, 0}},
        {{1.0e9 + 10.5, -1.0e9 - 10.5}, {21, -21}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorldToDevicePoint(c.place, view), c.device) << c.place.x << ", " << c.place.y;
    const platform::gdi::Rect wide = Transform::WorldToDeviceRect(skRect(-1.0e300, -1.0e300, 1.0e300, 1.0e300), view);
    EXPECT_EQ(wide.Width(), 2 * int(kDeviceReach)) << "the width between the ends fits an int";
}
