// The wall preview control: the sunken frame, the strip of the first segment
// in the wall's colours, and the letters A and B on the left and right faces.
#include "WallFixture.h"

#include "elements/wall/skWallSample.h"

#include <QImage>
#include <QPolygon>
#include <QRegion>

#include <gtest/gtest.h>

namespace {

using platform::gdi::Op;

// Paint draws on a recording device, so most tests compare exact calls and coordinates rather than
// pixels.
class WallSampleTest : public walltest::WallTest
{
protected:
    // The recorded painting of a 200 x 100 control showing the wall.
    std::vector<platform::gdi::RecordedCall> paint(const skWall* w, int reversed = 0)
    {
        // The control receives a plain pointer, so the caller keeps the wall alive while it is
        // painted. Wall and direction are set anew on each call, because one control serves
        // several paintings in a test.
        sample.AttachWall(w);
        sample.SetDirection(reversed);
        // Fill and pen differ so that a mix-up of brush and pen shows in the recorded strip.
        sample.m_fillColor = 0x00FF00;
        sample.m_penColor = 0x0000FF;
        platform::gdi::RecordingDC dc;
        sample.Paint(dc, 200, 100, {});
        return dc.Calls();
    }
    static std::vector<platform::gdi::RecordedCall> of(const std::vector<platform::gdi::RecordedCall>& calls, Op op)
    {
        std::vector<platform::gdi::RecordedCall> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
                     [&](const platform::gdi::RecordedCall& c) { return c.op == op; });
        return out;
    }
    // The device y of the letter.
    static int letterY(const std::vector<platform::gdi::RecordedCall>& calls, const QString& letter)
    {
        for (const auto& call : of(calls, Op::TextOut))
            if (call.text == letter)
                return call.points.at(0).y;
        // The failure is recorded but the test goes on. Without it the 0 returned here would pass
        // for a letter near the top edge and satisfy the "above" comparisons.
        ADD_FAILURE() << "no " << letter.toStdString();
        return 0;
    }

    skWallSample sample;
};

TEST_F(WallSampleTest, StripInTheWallColoursWithALeftAndBRight)
{
    // The second segment must leave no trace: there is one strip, and the scale comes from the
    // 4000 of the first segment.
    auto w = wall({{0, 0}, {4000, 0}, {4000, 3000}});
    const auto calls = paint(w.get());
    EXPECT_EQ(of(calls, Op::LineTo).size(), 8u) << "the sunken frame";
    ASSERT_EQ(of(calls, Op::FillRect).size(), 1u);
    EXPECT_EQ(of(calls, Op::FillRect)[0].fillBrush.color, 0xFFFFFFu);

    const auto strips = of(calls, Op::Polygon);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].state.brush.color, 0x00FF00u);
    EXPECT_EQ(strips[0].state.pen.color, 0x0000FFu);
    // 4000 mm over 200 pixels at 0.7: the strip runs from x 30 to 170, 8 pixels high about the centre.
    const auto& p = strips[0].points;
    // 70 percent of 200 pixels is 140, which leaves 30 on either side. The points run around the
    // strip, so p[0] and p[2] are opposite corners.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], (platform::gdi::Point{30, 46}));
    EXPECT_EQ(p[2], (platform::gdi::Point{170, 54}));

    const auto letters = of(calls, Op::TextOut);
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0].state.textColor, 0xC80000u);
    EXPECT_EQ(letters[0].state.font.weight, 800);
    EXPECT_EQ(letters[0].state.font.height, 36);
    // Device y grows downwards, so a smaller value than the centre's 50 is above the strip.
    EXPECT_LT(letterY(calls, "A"), 50) << "A above a wall running to the right: its left face";
    EXPECT_GT(letterY(calls, "B"), 50);

    const auto reversed = paint(w.get(), 1);
    EXPECT_GT(letterY(reversed, "A"), 50) << "reversing swaps the sides";
    EXPECT_LT(letterY(reversed, "B"), 50);
}

// The letters stand clear of the strip, whichever way the wall runs.
TEST_F(WallSampleTest, LettersStandClearOfTheStrip)
{
    // Right, straight up, diagonal, and left with a slight slope: the letters have to move around
    // the strip with the direction.
    for (const skPoint& end : {skPoint(4000, 0), skPoint(0, 4000), skPoint(3000, 3000), skPoint(-4000, 100)}) {
        SCOPED_TRACE(std::to_string(end.x) + "," + std::to_string(end.y));
        auto w = wall({{0, 0}, end});
        const auto calls = paint(w.get());
        const auto strips = of(calls, Op::Polygon);
        ASSERT_EQ(strips.size(), 1u);
        QPolygon strip;
        for (const auto& p : strips[0].points)
            strip << QPoint(p.x, p.y);
        for (const auto& call : of(calls, Op::TextOut)) {
            // The recorded call holds only position and font. Measuring the same text in that font
            // gives the size of the letter's box.
            platform::gdi::RecordingDC measure;
            measure.SelectFont(call.state.font);
            const platform::gdi::Size extent = measure.GetTextExtent(call.text);
            const QRect box(call.points.at(0).x, call.points.at(0).y, extent.cx, extent.cy);
            // The region follows the polygon itself. The bounding rectangle of a diagonal strip
            // would cover most of the control and report letters that are clear of it.
            EXPECT_FALSE(QRegion(strip).intersects(box)) << call.text.toStdString();
        }
    }
}

TEST_F(WallSampleTest, OnePointShowsOnlyTheFrameAndCoincidingPointsAPointSizedStrip)
{
    // A single point makes no segment, so the painting stops after the frame.
    auto single = wall({{100, 100}});
    const auto frameOnly = paint(single.get());
    EXPECT_EQ(of(frameOnly, Op::LineTo).size(), 8u);
    EXPECT_TRUE(of(frameOnly, Op::Polygon).empty());
    EXPECT_TRUE(of(frameOnly, Op::TextOut).empty());

    // This segment exists but has length zero, which gives neither a direction nor a scale. The
    // strip must still come out finite, within 5 pixels of the centre (100, 50).
    auto dot = wall({{100, 100}, {100, 100}});
    const auto strips = of(paint(dot.get()), Op::Polygon);
    ASSERT_EQ(strips.size(), 1u);
    for (const auto& point : strips[0].points) {
        EXPECT_LE(std::abs(point.x - 100), 5);
        EXPECT_LE(std::abs(point.y - 50), 5);
    }
}

TEST_F(WallSampleTest, WidgetPaintsTheStripOnScreen)
{
    auto w = wall({{0, 0}, {4000, 0}});
    // Here the widget is painted through Qt, at the same size as the recorded paintings.
    sample.resize(200, 100);
    sample.AttachWall(w.get());
    sample.m_lineStyle = 99; // an unknown style still paints
    sample.m_fillColor = 0x00FF00;
    // Pen and fill are the same, so the centre pixel is green whether the outline or the filling
    // covers it.
    sample.m_penColor = 0x00FF00;
    const QImage image = sample.grab().toImage();
    EXPECT_EQ(image.pixelColor(100, 50), QColor(0, 255, 0));
    // A point inside the frame but away from strip and letters shows the white background.
    EXPECT_EQ(image.pixelColor(15, 85), QColor(255, 255, 255));
}

} // namespace
