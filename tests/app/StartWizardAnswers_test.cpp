// The start wizard's floor outlines for every shape and orientation, and the drawing-scale table.
#include "app/startmenu/DrawingArea.h"
#include "app/startmenu/StartWizardAnswers.h"

#include "PointCompare.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Sizes = std::array<double, 6>;

std::vector<skPoint> Turned(const WizardOutline& outline, int orientation)
{
    const skMatrix2D m = WizardOrientationTransform(orientation, outline.width, outline.height);
    std::vector<skPoint> out;
    for (const skPoint& p : outline.points) {
        skPoint q;
        m.TransformPoint(q, p);
        out.push_back(q);
    }
    return out;
}

double SignedArea(const std::vector<skPoint>& points)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const skPoint& a = points[i];
        const skPoint& b = points[(i + 1) % points.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

struct OutlineCase
{
    int shape;
    Sizes sizes;
    std::vector<skPoint> points;
    double width, height;
};

TEST(StartWizardOutline, EachShapeFromItsSizes)
{
    const std::vector<OutlineCase> cases{
        {StartWizardAnswers::Rectangle, {15000, 10000, 0, 0, 0, 0},
         {{0, 0}, {15000, 0}, {15000, 10000}, {0, 10000}}, 15000, 10000},
        // U shape: W1..W3 5000, D1 10000, D2 4000, D3 3000; the right arm is lower than the left.
        {StartWizardAnswers::UShape, {5000, 5000, 5000, 10000, 4000, 3000},
         {{0, 0}, {15000, 0}, {15000, 9000}, {10000, 9000}, {10000, 6000}, {5000, 6000}, {5000, 10000}, {0, 10000}},
         15000, 10000},
        // D3 larger than D2: the right arm is higher and sets the bounding height.
        {StartWizardAnswers::UShape, {5000, 5000, 5000, 10000, 3000, 4000},
         {{0, 0}, {15000, 0}, {15000, 11000}, {10000, 11000}, {10000, 7000}, {5000, 7000}, {5000, 10000}, {0, 10000}},
         15000, 11000},
        {StartWizardAnswers::DShape, {5000, 5000, 5000, 7000, 4000, 4000},
         {{0, 0}, {15000, 0}, {15000, 7000}, {10000, 11000}, {5000, 11000}, {0, 7000}}, 15000, 11000},
        {StartWizardAnswers::LShape, {8000, 7000, 8000, 7000, 0, 0},
         {{0, 0}, {15000, 0}, {15000, 8000}, {8000, 8000}, {8000, 15000}, {0, 15000}}, 15000, 15000},
        {StartWizardAnswers::TShape, {5000, 5000, 5000, 7000, 3000, 4000},
         {{0, 0}, {15000, 0}, {15000, 6000}, {10000, 6000}, {10000, 10000}, {5000, 10000}, {5000, 7000}, {0, 7000}},
         15000, 10000},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.shape << " D2 " << c.sizes[4]);
        const WizardOutline outline = MakeWizardOutline(c.shape, c.sizes);
        EXPECT_EQ(outline.points, c.points);
        EXPECT_EQ(outline.width, c.width);
        EXPECT_EQ(outline.height, c.height);
        EXPECT_GT(SignedArea(outline.points), 0.0) << "counter-clockwise";
    }
}

TEST(StartWizardOutline, EveryOrientationKeepsTheShapeInsideItsTurnedBounds)
{
    const Sizes defaults[] = {{15000, 10000}, {5000, 5000, 5000, 10000, 4000, 3000},
                              {5000, 5000, 5000, 7000, 4000, 4000}, {8000, 7000, 8000, 7000},
                              {5000, 5000, 5000, 7000, 3000, 4000}};
    for (int shape = 0; shape < StartWizardAnswers::ShapeCount; ++shape) {
        const WizardOutline outline = MakeWizardOutline(shape, defaults[shape]);
        for (int orientation = 0; orientation < StartWizardAnswers::OrientationCount; ++orientation) {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " orientation " << orientation);
            const std::vector<skPoint> turned = Turned(outline, orientation);
            double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
            for (const skPoint& p : turned) {
                minX = std::min(minX, p.x), minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
            }
            const bool sideways = orientation == StartWizardAnswers::Left || orientation == StartWizardAnswers::Right;
            EXPECT_DOUBLE_EQ(minX, 0.0);
            EXPECT_DOUBLE_EQ(minY, 0.0);
            EXPECT_DOUBLE_EQ(maxX, sideways ? outline.height : outline.width);
            EXPECT_DOUBLE_EQ(maxY, sideways ? outline.width : outline.height);
            // Turning never mirrors: the outline stays counter-clockwise with its area.
            EXPECT_DOUBLE_EQ(SignedArea(turned), SignedArea(outline.points));
        }
    }
}

TEST(StartWizardOutline, OrientationsMapTheCornersAsNamed)
{
    // An L shape turned left maps its corner (W1 + W2, 0) to (H, W1 + W2).
    const WizardOutline l = MakeWizardOutline(StartWizardAnswers::LShape, {8000, 7000, 8000, 6000});
    EXPECT_EQ(Turned(l, StartWizardAnswers::Left)[1], skPoint(14000, 15000));
    EXPECT_EQ(Turned(l, StartWizardAnswers::Down)[0], skPoint(15000, 14000));
    EXPECT_EQ(Turned(l, StartWizardAnswers::Right)[1], skPoint(0, 0));
    EXPECT_EQ(Turned(l, StartWizardAnswers::Up), l.points);
    EXPECT_EQ(Turned(l, 7), l.points) << "an unknown orientation leaves the outline";
}

TEST(DrawingScale, FirstTableValueAboveTheNeededScale)
{
    const std::pair<double, double> cases[] = {
        {0.5, 5}, {5, 7.5}, {75, 80}, {600, 800}, {34999, 35000}, {35000, 35000}, {35000.5, 36000}, {40000, 40000}, {40001, 41000},
    };
    for (const auto& [needed, scale] : cases)
        EXPECT_EQ(DrawingArea::ScaleAbove(needed), scale) << needed;
    EXPECT_TRUE(std::is_sorted(DrawingArea::kScaleTable.begin(), DrawingArea::kScaleTable.end()));
}

} // namespace
