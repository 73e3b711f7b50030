// A polyline that holds an arc or circle as its curve: the points it gives are the curve's
// samples to the last bit, whether read, owned, transformed in place, drawn or stored, and
// reading them for bounds, picking, drawing and storing keeps only the curve.
#include "elements/LineFixture.h"

#include "core/dxf/DxfCurves.h"
#include "elements/polyline/skPolyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using platform::gdi::RecordingDC;

// Bit for bit, NaN included.
bool Same(const std::vector<skPoint>& a, const std::vector<skPoint>& b)
{
    // The empty case is settled first because data() may then be null, which memcmp must not be
    // given. Comparing bytes makes equal NaNs match, which == would not, and keeps 0.0 apart from
    // -0.0.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(skPoint)) == 0);
}

// Bounds get the same strict comparison, so a difference in the last bit of one side fails.
bool Same(const skRect& a, const skRect& b)
{
    return std::memcmp(&a, &b, sizeof(skRect)) == 0;
}

// What the curve stands for: its samples, each mapped by its transform.
std::vector<skPoint> Sampled(const SampledCurve& curve)
{
    // A whole circle ignores the two angles. The transform is applied to the finished samples and
    // not to centre and radius, since another order of arithmetic could round differently.
    std::vector<skPoint> points = curve.whole ? SampleCircle(curve.center, curve.radius)
                                              : SampleArc(curve.center, curve.radius, curve.startDegrees, curve.endDegrees);
    for (skPoint& p : points)
        curve.transform.TransformPointInPlace(p);
    return points;
}

// The matrix turns by about 53 degrees (0.6 and 0.8 are its cosine and sine) and shifts by 1e5.
// Values such as 0.6 and -3.3 have no exact binary form, so a change in the order of calculation
// can show in the last bits.
const SampledCurve kTurnedArc{{30.5, -7.25}, 1234.5, 30.0, 120.0, false, skMatrix2D(0.6, 0.8, -0.8, 0.6, 1e5, -3.3)};

struct CurveCase
{
    const char* name;
    SampledCurve curve;
};

// Besides ordinary curves the table holds the awkward ones: an arc from 300 to 20 degrees that
// passes 0 and so spans 80, a radius of 0 whose samples coincide, and a NaN angle.
const CurveCase kCurves[] = {
    {"circle", {{5, 5}, 2, 0, 0, true, skMatrix2D()}},
    {"turned and scaled arc", kTurnedArc},
    {"arc through 0 degrees, mirrored", {{-1, 2}, 10, 300, 20, false, skMatrix2D(-1, 0, 0, 1, 0, 0)}},
    {"circle of radius 0", {{7, 8}, 0, 0, 0, true, skMatrix2D(2, 0, 0, 2, 1, 1)}},
    {"arc with an angle that is no number", {{0, 0}, 1, std::numeric_limits<double>::quiet_NaN(), 90, false, {}}},
};

class PolylinePointsTest : public ::testing::Test, protected elementtest::LineFixture
{
protected:
    static std::unique_ptr<skPolyline> Curved(const SampledCurve& curve)
    {
        auto line = std::make_unique<skPolyline>(3, 1, 2, 0x00102030u);
        line->m_points.SetCurve(curve);
        line->RecomputeBounds();
        return line;
    }
    // The reference to compare with: the same layer, style, width and colour, but holding the
    // samples as ordinary points from the start.
    static std::unique_ptr<skPolyline> Plain(const SampledCurve& curve)
    {
        auto line = std::make_unique<skPolyline>(3, 1, 2, 0x00102030u, Sampled(curve));
        line->RecomputeBounds();
        return line;
    }
    static std::vector<skPoint> Read(const skPolyline& line)
    {
        std::vector<skPoint> scratch;
        // Returned by value, so the result outlives scratch, the local buffer that Read may fill.
        // Unlike Points(), this leaves the curve in place.
        return line.m_points.Read(scratch);
    }
};

} // namespace

TEST_F(PolylinePointsTest, ACurvesPointsAreItsSamplesWhetherReadOrOwned)
{
    for (const CurveCase& c : kCurves) {
        const std::vector<skPoint> expected = Sampled(c.curve);
        // Count has to agree with the sampler for the radius of 0 and the NaN angle as well.
        EXPECT_EQ(c.curve.Count(), expected.size()) << c.name;
        const auto line = Curved(c.curve);
        EXPECT_EQ(line->GetPointCount(), int(expected.size())) << c.name;
        EXPECT_TRUE(Same(Read(*line), expected)) << c.name;
        EXPECT_TRUE(line->m_points.IsCurve()) << c.name << ": reading leaves the curve";
        // Cloned while the line still holds its curve, so this checks that a copied curve gives
        // the same samples.
        const std::unique_ptr<skPrimitive> copy(line->Clone());
        EXPECT_TRUE(Same(static_cast<skPolyline&>(*copy).Points(), expected)) << c.name;
        // Points() makes the line take the samples as its own and drop the curve. It therefore
        // comes after the checks that need the curve.
        EXPECT_TRUE(Same(line->Points(), expected)) << c.name;
        EXPECT_FALSE(line->m_points.IsCurve()) << c.name << ": the points are its own now";
    }
}

// Every in-place transform of a curve gives the points and bounds that the same transform gives
// the sampled points: a few are kept with the curve, the rest map the points it makes its own.
TEST_F(PolylinePointsTest, InPlaceTransformsGiveWhatTheyGiveThePoints)
{
    using Step = std::function<void(skPrimitive&)>;
    const std::vector<std::pair<const char*, Step>> steps = {
        {"move", [](skPrimitive& o) { o.MoveBy(-1e5 / 3.0, 17.125); }},
        {"turn", [](skPrimitive& o) { o.RotateAtXY(0.3, 11.0, -2.0); }},
        {"mirror", [](skPrimitive& o) { o.MirrorAtX(4.5); }},
        {"reflect", [](skPrimitive& o) { o.ReflectAtXY(1.0, 2.0); }},
        {"scale", [](skPrimitive& o) { o.ScaleAt(1.75, skPoint(3.0, 3.0)); }},
        {"matrix", [](skPrimitive& o) { o.Transform(skMatrix2D(1, 0.5, 0, 1, -3, 0)); }},
    };
    const auto curved = Curved(kTurnedArc);
    const auto plain = Plain(kTurnedArc);
    // Both lines go through the steps one after another without being rebuilt, so each step starts
    // from the result of the last and a rounding difference would carry on.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].second(*curved);
        steps[i].second(*plain);
        // The curved line is read through Read, because calling Points() on it would end the curve
        // at the first step.
        EXPECT_TRUE(Same(Read(*curved), plain->Points())) << steps[i].first;
        skRect a, b;
        curved->GetBoundsRect(a);
        plain->GetBoundsRect(b);
        EXPECT_TRUE(Same(a, b)) << steps[i].first;
        // Move, turn, mirror and reflect, at 0 to 3, keep the curve. Scale at 4 makes the points
        // the line's own, and they are still so when the matrix step runs.
        EXPECT_EQ(curved->m_points.IsCurve(), i < 4) << steps[i].first;
    }
}

TEST_F(PolylinePointsTest, BoundsPickingDrawingAndStoringKeepTheCurveAndAnEditTakesThePoints)
{
    const auto curved = Curved(kTurnedArc);
    const auto plain = Plain(kTurnedArc);
    skRect a, b;
    curved->CalcBounds(a, nullptr);
    plain->CalcBounds(b, nullptr);
    EXPECT_TRUE(Same(a, b));
    // Taken from the plain line, since asking the curved one for Points() would turn it into
    // points and defeat the check further down.
    const skPoint near = plain->Points()[3];
    EXPECT_EQ(curved->DistanceTo(skPoint(near.x + 2, near.y)), plain->DistanceTo(skPoint(near.x + 2, near.y)));
    EXPECT_TRUE(curved->ContainsPoint(near, 0.5));
    // The arc is shifted by 1e5 in x with a radius of 1234.5, so it comes nowhere near the origin.
    EXPECT_FALSE(curved->CrossesRect(skRect(0, 0, 1, 1)));

    ViewTransform view;
    view.scale = 25.0;
    // Close to the arc's own shift of 1e5, which brings the drawing near the device's origin.
    view.originX = 9e4;
    RecordingDC drawnCurved, drawnPlain;
    curved->Draw(view, drawnCurved, 0, 0, nullptr, -1);
    plain->Draw(view, drawnPlain, 0, 0, nullptr, -1);
    EXPECT_EQ(elementtest::recordedLines(drawnCurved), elementtest::recordedLines(drawnPlain));
    // Two empty records would also be equal, so this shows that something was drawn.
    EXPECT_FALSE(elementtest::recordedLines(drawnCurved).empty());

    EXPECT_EQ(elementtest::archived(*curved), elementtest::archived(*plain));
    // Each line needs an image of its own, because both are saved under the same number and so the
    // same storage name.
    modeltest::Image fromCurve, fromPlain;
    ASSERT_TRUE(curved->LoadSaveOle(fromCurve.cs, true, 1));
    ASSERT_TRUE(plain->LoadSaveOle(fromPlain.cs, true, 1));
    const QString storage = QStringLiteral("Polyline.1");
    EXPECT_EQ(elementtest::streamBytes(fromCurve, storage, storage), elementtest::streamBytes(fromPlain, storage, storage));
    // Has to stand after all the reading calls and before the edit, as it covers the whole run
    // above.
    EXPECT_TRUE(curved->m_points.IsCurve()) << "nothing above needed the points as the object's own";

    // Changing one point cannot be expressed by the curve, so the line takes over the samples
    // first. The last comparison shows that the other points keep their sampled values.
    curved->SetPointAt(2, skPoint(1, 1));
    plain->SetPointAt(2, skPoint(1, 1));
    EXPECT_FALSE(curved->m_points.IsCurve());
    EXPECT_TRUE(Same(curved->Points(), plain->Points()));
}
