// The part on the plan through the recording context: its master's symbol,
// the texts of the symbol by layer and switches, the two-line label, the
// selection grips and arrow; and the rectangles, grips, containment, crossing
// and drag origin that selection reads.
#include "PartFixture.h"

#include "platform/gdi/RecordingDC.h"

#include <cmath>
#include <limits>

namespace {

using parttest::PartTest;
using platform::gdi::Op;
using platform::gdi::Point;
using platform::gdi::RecordingDC;

class PartDrawTest : public PartTest
{
protected:
    QStringList Texts(const RecordingDC& dc) const
    {
        QStringList texts;
        for (const auto& call : dc.CallsOf(Op::TextOut))
            texts << call.text;
        return texts;
    }
    // A view of 10 plan units per logical unit.
    ViewTransform view{0.0, 0.0, 10.0, 0};
};

TEST_F(PartDrawTest, SymbolTextsFollowTheLayerAndTheSwitches)
{
    struct Case
    {
        std::int32_t layer;
        bool dispPartsString, partSwitch, noneOnAnyLayer, drawn;
    };
    const Case cases[] = {
        {5, false, true, false, false}, {5, true, true, false, true},  {5, true, false, false, false},
        {3, false, true, false, true},  {3, false, true, true, false}, {3, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layer << c.dispPartsString << c.partSwitch << c.noneOnAnyLayer);
        application.dispPartsString = c.dispPartsString;
        application.noTextsOnAnyLayer = c.noneOnAnyLayer;
        auto part = Place(0, 0);
        part->m_layer = c.layer;
        part->m_dispPartsString = c.partSwitch ? 1 : 0;
        RecordingDC dc;
        part->Draw(view, dc, 0, 0, nullptr, -1);
        EXPECT_EQ(dc.CallsOf(Op::Polygon).size(), 1u);
        EXPECT_EQ(Texts(dc).contains(QStringLiteral("DESK")), c.drawn);
    }
    application.document = nullptr;
    auto part = Place(0, 0);
    RecordingDC dc;
    part->Draw(view, dc, 0, 0, nullptr, -1);
    EXPECT_TRUE(dc.Calls().empty()) << "no document, nothing drawn";
}

TEST_F(PartDrawTest, LabelShowsTheAttributeOrTheFixedTextOfEachLine)
{
    auto part = Place(0, 0);
    part->m_layer = 5;
    part->m_attrDisp.m_display1 = 16;
    part->m_attrDisp.m_display2 = 17;
    part->m_attrDisp.m_display2Mode = skAttrDisp::NextLine;
    part->m_dispText2 = QStringLiteral("受付");
    RecordingDC dc;
    part->Draw(view, dc, 0, 0, nullptr, -1);
    const QStringList texts = Texts(dc);
    EXPECT_TRUE(texts.contains(QStringLiteral("机")));
    EXPECT_TRUE(texts.contains(QStringLiteral("受付")));
    EXPECT_FALSE(texts.contains(QStringLiteral("D-1200")));

    // Style 2 (the drag outline) draws no label; empty lines draw none either.
    RecordingDC outline;
    part->Draw(view, outline, 0, 2, nullptr, -1);
    EXPECT_TRUE(Texts(outline).isEmpty());
    part->m_attrDisp.m_display1 = 20; // remarks 2: empty
    part->m_attrDisp.m_display2 = 0;
    part->m_dispText2.clear();
    RecordingDC empty;
    part->Draw(view, empty, 0, 0, nullptr, -1);
    EXPECT_TRUE(Texts(empty).isEmpty());
    // The bounds still make room for the label the record measures.
    skRect bounds;
    part->ComputeBounds(bounds, false, false);
    EXPECT_LE(bounds.x1, -32.0);
    EXPECT_GE(bounds.x2, 1232.0);
}

TEST_F(PartDrawTest, TextsTooSmallToReadAreNotLaidOut)
{
    // The desk's symbol text and its label are 100 high: 4 pixels at 25 plan units a pixel.
    auto part = Place(0, 0);
    part->m_layer = 3;
    part->m_attrDisp.m_display1 = 16;
    part->m_attrDisp.m_size = 100;
    for (const double scale : {25.0, 26.0, 125.0}) {
        SCOPED_TRACE(scale);
        const bool readable = scale <= 25.0;
        RecordingDC dc;
        part->Draw(ViewTransform{0.0, 0.0, scale, 0}, dc, 0, 0, nullptr, -1);
        EXPECT_EQ(Texts(dc), readable ? QStringList({"DESK", "机"}) : QStringList());
        // The symbol text's stroke stands in for its glyphs; the label's background goes with it.
        const auto fills = dc.CallsOf(Op::FillRect);
        ASSERT_FALSE(fills.empty());
        EXPECT_EQ(fills.size() == 1 && fills[0].rect.Height() == 1, !readable);
    }
}

TEST_F(PartDrawTest, SelectionDrawsGripsAndArrowUnlessPositionLocked)
{
    auto part = Place(0, 0);
    part->SelectPrimary();
    RecordingDC dc;
    part->Draw(view, dc, 0, 0, nullptr, -1);
    const auto grips = dc.CallsOf(Op::Ellipse);
    ASSERT_EQ(grips.size(), 4u);
    EXPECT_EQ(grips[0].state.brush.color, platform::gdi::RGB(255, 0, 0));
    EXPECT_EQ(grips[1].rect.left, -3); // anchor 1 at the origin, half-size 3
    const auto arrow = dc.CallsOf(Op::LineTo);
    ASSERT_EQ(arrow.size(), 3u);
    EXPECT_EQ(arrow[0].points, (std::vector<Point>{{60, 60}, {60, 0}})); // top middle to bottom middle

    part->m_positionLocked = 1;
    RecordingDC locked;
    part->Draw(view, locked, 0, 0, nullptr, -1);
    EXPECT_TRUE(locked.CallsOf(Op::Ellipse).empty());
    EXPECT_EQ(locked.CallsOf(Op::LineTo).size(), 3u);
    int index = -1;
    EXPECT_EQ(part->HitTestHandle(locked, view, Point{120, 60}, index), nullptr);
}

TEST_F(PartDrawTest, GripsAreHitAtTheCornersAndVanishWhenTheBoxIsTiny)
{
    auto part = Place(0, 0);
    part->Select();
    RecordingDC dc;
    int index = -1;
    EXPECT_EQ(part->HitTestHandle(dc, view, Point{122, 62}, index), part.get());
    EXPECT_EQ(index, 3);
    EXPECT_EQ(part->HitTestHandle(dc, view, Point{60, 30}, index), nullptr);
    EXPECT_EQ(part->HitTest(dc, view, 60, 30, 1.0), 4);
    EXPECT_EQ(part->HitTest(dc, view, 500, 500, 1.0), 0);
    // At 200 units per logical unit both sides are shorter than 4 grip half-sizes.
    const ViewTransform far{0.0, 0.0, 200.0, 0};
    EXPECT_EQ(part->HitTestHandle(dc, far, Point{6, 3}, index), nullptr);
}

TEST_F(PartDrawTest, RectanglesOfATurnedPart)
{
    auto part = Place(1000, 0, 90.0);
    skRect bounds = part->m_bounds;
    EXPECT_DOUBLE_EQ(bounds.x1, 400.0);
    EXPECT_DOUBLE_EQ(bounds.x2, 1000.0);
    EXPECT_DOUBLE_EQ(bounds.y2, 1200.0);

    // Without solid-area shapes only the two mapped corners (0, 0) and (Width, Depth) count.
    auto diagonal = Place(0, 0, 45.0);
    skRect solid;
    diagonal->GetSolidRect(solid, nullptr);
    EXPECT_NEAR(solid.x1, 0.0, 1e-9);
    EXPECT_NEAR(solid.x2, 600 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(solid.y1, 0.0, 1e-9);
    EXPECT_NEAR(solid.y2, 1800 / std::sqrt(2.0), 1e-9);

    skRect drawn;
    part->GetDrawRect(drawn);
    EXPECT_DOUBLE_EQ(drawn.x1, 400.0 - 32.0);
    EXPECT_DOUBLE_EQ(drawn.y2, 1200.0 + 32.0);
}

TEST_F(PartDrawTest, ContainmentCrossingAndDragOrigin)
{
    auto part = Place(1000, 0, 90.0);
    EXPECT_TRUE(part->ContainsPoint(skPoint(700, 600), 0));
    EXPECT_TRUE(part->ContainsPoint(skPoint(1000, 1200), 0)) << "edges included";
    EXPECT_FALSE(part->ContainsPoint(skPoint(1005, 600), 0));
    EXPECT_TRUE(part->ContainsPoint(skPoint(1005, 600), 100)) << "the box grows by a tenth of the tolerance";
    EXPECT_FALSE(part->ContainsPoint(skPoint(1005, 600), 10));

    EXPECT_TRUE(part->CrossesRect(skRect(950, 1150, 1100, 1300))) << "holds anchor 2 at (1000, 1200)";
    EXPECT_FALSE(part->CrossesRect(skRect(600, 200, 800, 400))) << "inside without an anchor";
    EXPECT_FALSE(part->CrossesRect(skRect(5000, 5000, 6000, 6000)));

    // Unturned: a point exactly on the first quarter line of x belongs to the middle column.
    auto flat = Place(0, 0);
    skPoint p(300, 10);
    EXPECT_EQ(flat->AdjustDragOrigin(p), 1);
    EXPECT_EQ(p.x, 600.0);
    EXPECT_EQ(p.y, 0.0);
    skPoint q(1150, 590);
    flat->AdjustDragOrigin(q);
    EXPECT_EQ(q.x, 1200.0);
    EXPECT_EQ(q.y, 600.0);
}

TEST_F(PartDrawTest, PartsFarOutsideTheViewDrawClampedToItsRange)
{
    application.pin = QImage(16, 16, QImage::Format_ARGB32);
    auto part = Place(1e15, -1e15);
    part->SelectPrimary();
    part->SetMarker(1);
    RecordingDC dc;
    part->Draw(view, dc, 0, 0, nullptr, -1);
    part->DrawMarker(view, dc, 0, 0, nullptr);
    int index = -1;
    EXPECT_EQ(part->HitTestHandle(dc, view, Point{0, 0}, index), nullptr);
    const auto grips = dc.CallsOf(Op::Ellipse);
    ASSERT_EQ(grips.size(), 4u);
    // The grip stands around its place at the device's reach, and no sum with it overflows.
    EXPECT_EQ(grips[0].rect.right, int(kDeviceReach) + 4);
}

TEST_F(PartDrawTest, SearchHitPinStandsOnTheCentreAndWidensTheBounds)
{
    auto part = Place(0, 0);
    RecordingDC none;
    part->DrawMarker(view, none, 0, 0, nullptr);
    EXPECT_TRUE(none.Calls().empty()) << "no marker, no pin";

    application.pin = QImage(16, 16, QImage::Format_ARGB32);
    part->SetMarker(1);
    RecordingDC dc;
    part->DrawMarker(view, dc, 0, 0, nullptr);
    const auto pins = dc.CallsOf(Op::StretchImage);
    ASSERT_EQ(pins.size(), 1u);
    // The centre (600, 300) is (60, 30) on the view; the pin stands 36 high upward.
    EXPECT_EQ(pins[0].rect.left, 42);
    EXPECT_EQ(pins[0].rect.right, 78);
    EXPECT_EQ(pins[0].rect.top, 66);
    EXPECT_EQ(pins[0].rect.bottom, 30);
    EXPECT_DOUBLE_EQ(part->m_extraRect.y2, 1020.0); // (30 + 72) logical units
    skRect bounds;
    part->ComputeBounds(bounds, false, false);
    EXPECT_DOUBLE_EQ(bounds.y2, 1020.0 + 32.0);
}

} // namespace
