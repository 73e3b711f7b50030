// The wire: numbers of new wires and copies, its ends following their objects
// (side turns, re-routing, a free wire straightened), point drags that keep a
// routed path axis-parallel, grips at the ends only, both stored forms byte for
// byte with damaged streams refused, the older formats' copies, the CBS keys and
// the drawing with rounded corners.
#include "elements/LineFixture.h"

#include "core/controlpoint/skControlPoint.h"
#include "elements/wire/IWireDocument.h"
#include "elements/wire/skWire.h"

#include <gtest/gtest.h>

#include <memory>

using namespace WireExitSide;
using elementtest::expectPoint;
using modeltest::Image;
using platform::gdi::Op;
using platform::gdi::Point;
using platform::gdi::RecordingDC;

namespace {

// Gives the line document a counter for wire numbers, public so that tests can preset it and read
// how far it has moved.
class WireDocument : public elementtest::LineDocument, public IWireDocument
{
public:
    std::int32_t GetNextWireNumber() const override { return next; }
    void SetNextWireNumber(std::int32_t value) override { next = value; }
    std::int32_t next = 1;
};

// A routed wire from (0, 0) leaving right to (1000, 500) entering from the left.
std::unique_ptr<skWire> routed()
{
    // With empty rectangles the path has four points, turning at (500, 0) and (500, 500).
    return std::make_unique<skWire>(0x00FF00u, 2, 0, skWire::kRouted, Right, Left, 3, 0, skPoint(0, 0),
                                    skPoint(1000, 500), skRect(), skRect());
}

std::unique_ptr<skWire> free(std::vector<skPoint> points)
{
    // The free type keeps the given points as they are, whereas a routed wire adjusts its path to
    // its ends.
    return std::make_unique<skWire>(skPolyline(3, 0, 1, 0x0000FFu, points), skWire::kFree);
}

// Points as text, for comparisons that show what differs.
std::string text(const std::vector<skPoint>& points)
{
    // std::to_string writes six decimals, so smaller differences pass as equal.
    std::string out;
    for (const skPoint& p : points)
        out += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    return out;
}

} // namespace

class WireTest : public ::testing::Test, protected elementtest::LineFixture
{
protected:
    WireTest()
    {
        // Has to happen before a test builds a wire, since the constructor takes its number from
        // this document.
        application.document = &wireDocument;
        application.handleHalfSize = 3;
    }
    WireDocument wireDocument;
};

TEST_F(WireTest, NewWiresAndCopiesTakeTheDocumentsNextNumber)
{
    wireDocument.next = 7;
    const auto wire = routed();
    EXPECT_EQ(wire->GetWireNumber(), 7);
    // The order of the two copies matters to the numbers: the clone draws 8, then the copy
    // constructor draws 9, which leaves 10 as the next.
    std::unique_ptr<skPrimitive> copy(wire->Clone());
    std::unique_ptr<skWire> second(new skWire(*wire));
    EXPECT_EQ(dynamic_cast<skWire&>(*copy).GetWireNumber(), 8);
    EXPECT_EQ(second->GetWireNumber(), 9);
    EXPECT_EQ(wireDocument.next, 10);
    EXPECT_EQ(text(second->m_points), text(wire->m_points)) << "everything else is copied";

    // A default-made wire is meant to be filled by loading, which brings the stored number.
    // Drawing one here would use up a number on every load.
    skWire loaded;
    EXPECT_EQ(loaded.GetWireNumber(), 0) << "the run-time creation draws no number";
    EXPECT_EQ(wireDocument.next, 10);
}

TEST_F(WireTest, MovingAConnectedEndTurnsItsSideAndReroutes)
{
    struct Case
    {
        const char* name;
        std::int32_t side;
        // A rotation of 1 is a quarter turn counter-clockwise and 3 a clockwise one; 2 leaves the
        // side alone. Flips apply before the turn: Right flipped in x is Left, and clockwise from
        // there is Top. The other order would end at Bottom.
        int flipX, flipY, rotation;
        std::int32_t turned;
    };
    const Case cases[] = {
        {"flip x turns right into left", Right, 1, 0, 0, Left},
        {"flip y turns top into bottom", Top, 0, 1, 0, Bottom},
        {"a quarter turn counter-clockwise", Top, 0, 0, 1, Left},
        {"a quarter turn clockwise", Top, 0, 0, 3, Right},
        {"counter-clockwise from left", Left, 0, 0, 1, Bottom},
        {"flip x then clockwise", Right, 1, 0, 3, Top},
        {"other codes leave it", Bottom, 0, 0, 2, Bottom},
    };
    for (const Case& c : cases) {
        const auto wire = routed();
        // Setting the side directly leaves the old path in place; the call below has to rebuild
        // it.
        wire->m_startSide = c.side;
        const skRect box(90, -50, 110, 50);
        // The end to move is found by its old position, here (0, 0) for the start, and not by an
        // index.
        wire->MoveEndPoint(&box, c.flipX, c.flipY, c.rotation, skPoint(0, 0), skPoint(100, 0));
        EXPECT_EQ(wire->m_startSide, c.turned) << c.name;
        EXPECT_EQ(wire->m_startRectFlag, 1) << c.name;
        expectPoint(wire->m_points.front(), 100, 0);
        expectPoint(wire->m_startPoint, 100, 0);
        // The expected path comes from the routing function itself, so this checks what the wire
        // passes on: the new start, the turned side and the object's box, with the other end
        // unchanged.
        const WirePath expected = BuildWirePath({100, 0}, {1000, 500}, 1, c.turned, Left, box, skRect());
        EXPECT_EQ(text(wire->m_points), text(expected.points)) << c.name;
    }

    const auto unmatched = routed();
    const auto before = unmatched->m_points;
    // The old position is one unit off the start, so neither end matches and even the flip must
    // have no effect.
    unmatched->MoveEndPoint(nullptr, 1, 0, 0, skPoint(1, 0), skPoint(100, 0));
    EXPECT_EQ(text(unmatched->m_points), text(before)) << "a point that is neither end changes nothing";
    EXPECT_EQ(unmatched->m_startSide, Right);
}

TEST_F(WireTest, AFreeWireWhoseEndMovesBecomesOneStraightSegment)
{
    const auto wire = free({{0, 0}, {100, 0}, {100, 100}, {200, 100}, {200, 200}});
    ASSERT_EQ(wire->m_bends.size(), 4u);
    // Moving an end of a free wire throws away the three points between, leaving the start and the
    // new end.
    wire->MoveEndPoint(nullptr, 0, 0, 0, skPoint(200, 200), skPoint(300, 300));
    ASSERT_EQ(wire->m_points.size(), 2u);
    expectPoint(wire->m_points[0], 0, 0);
    expectPoint(wire->m_points[1], 300, 300);
    // No rectangle was passed, so the end is not marked as having one.
    EXPECT_EQ(wire->m_endRectFlag, 0);

    const auto two = free({{0, 0}, {0, 500}});
    EXPECT_EQ(two->m_bends.size(), 1u) << "one bend per segment";
    EXPECT_EQ(two->m_bends[0].kind, 0);
    // The segment runs upwards, so it leaves the start by its top and reaches the end from below.
    EXPECT_EQ(two->m_startSide, Top);
    EXPECT_EQ(two->m_endSide, Bottom);
}

TEST_F(WireTest, DraggingPointsKeepsARoutedPathAxisParallel)
{
    // Up, right, up: the first segment is vertical.
    auto wire = std::make_unique<skWire>(skPolyline(0, 0, 0, 0, {{0, 0}, {0, 100}, {200, 100}, {200, 300}}),
                                         skWire::kRouted);
    // The first run is vertical, so point 1 follows the start in x alone: (0, 100) becomes (50,
    // 100).
    wire->SetPointAt(0, {50, -20});
    expectPoint(wire->m_points[1], 50, 100);
    // The wire records its ends apart from the points. Both must change together, as a later
    // MoveEndPoint finds the end by them.
    expectPoint(wire->m_startPoint, 50, -20);
    wire->SetPointAt(2, {260, 150});
    // The run into the dragged point (horizontal) keeps its direction; the next point follows in x.
    expectPoint(wire->m_points[3], 260, 300);
    expectPoint(wire->m_points[2], 260, 150);

    // A routed wire of four points that lines up keeps only its ends.
    auto straightened = std::make_unique<skWire>(
        skPolyline(0, 0, 0, 0, {{0, 0}, {100, 0}, {100, 50}, {300, 50}}), skWire::kRouted);
    // The last run is horizontal, so the end follows the dragged point down to y 0. Now all four
    // points lie on one line and the two inner ones are dropped.
    straightened->SetPointAt(2, {200, 0});
    ASSERT_EQ(straightened->m_points.size(), 2u);
    expectPoint(straightened->m_points[1], 300, 0);
    expectPoint(straightened->m_endPoint, 300, 0);

    auto freeWire = free({{0, 0}, {100, 0}, {100, 100}});
    freeWire->SetPointAt(1, {150, 30});
    expectPoint(freeWire->m_points[1], 150, 30);
    expectPoint(freeWire->m_points[2], 100, 100); // a free wire moves only that point
}

TEST_F(WireTest, TyingAnEndToAnObjectTakesItsSideAndBounds)
{
    const auto wire = routed();
    // A control point serves as the object because any primitive with bounds will do.
    skControlPoint desk({1500, 600}, 0);
    desk.m_bounds = skRect(1400, 400, 1600, 800);
    // The index counts ends here, not points: 0 is the start and 1 the end, although the path has
    // four points.
    wire->SetPointAtEx(1, {1400, 600}, &desk);
    // The other end serves as the reference for the side. Comparing with the function's own result
    // checks that the wire asks it with these arguments.
    EXPECT_EQ(wire->m_endSide, ClassifyWireExitSideAt(&desk, {1400, 600}, {0, 0}));
    EXPECT_EQ(wire->m_endRectFlag, 1);
    EXPECT_EQ(wire->m_endRect.x1, 1400);
    expectPoint(wire->m_points.back(), 1400, 600);
    // Without an object the side depends on the other end: the start lies to the left of it, so it
    // leaves by the right, and no rectangle is recorded.
    wire->SetPointAtEx(0, {-10, 0}, nullptr);
    EXPECT_EQ(wire->m_startSide, Right);
    EXPECT_EQ(wire->m_startRectFlag, 0);
    expectPoint(wire->m_points.front(), -10, 0);
}

TEST_F(WireTest, TransformsMoveTheRecordedEndsWithThePoints)
{
    const auto wire = routed();
    wire->MoveFromTo({0, 0}, {10, 20});
    expectPoint(wire->m_startPoint, 10, 20);
    wire->FlipX();
    // The move takes the end to (1010, 520), and the flip negates x.
    expectPoint(wire->m_endPoint, -1010, 520);
    expectPoint(wire->m_points.back(), -1010, 520);
    EXPECT_EQ(wire->m_startSide, Right) << "only a connection point's move turns a side";
    // The moved end is still recognised by its connection point afterwards.
    wire->MoveEndPoint(nullptr, 0, 0, 0, skPoint(-1010, 520), skPoint(-1000, 500));
    expectPoint(wire->m_points.back(), -1000, 500);
}

TEST_F(WireTest, OnlyTheEndsOfASelectedWireAreGrips)
{
    const auto wire = free({{0, 0}, {100, 0}, {100, 100}});
    RecordingDC dc;
    const ViewTransform view;
    int index = -1;
    EXPECT_EQ(wire->HitTestHandle(dc, view, {0, 0}, index), nullptr) << "unselected";
    wire->SelectPrimary();
    struct Case
    {
        Point at;
        int index; // -1: none
    };
    // With a handle half size of 3 the grip reaches 4 units: 104 still hits and 105 misses. The
    // last point reports its index among the points, 2, while the middle point at (100, 0) has no
    // grip.
    for (const Case& c : {Case{{0, 0}, 0}, Case{{-4, -4}, 0}, Case{{100, 100}, 2}, Case{{104, 104}, 2},
                          Case{{105, 100}, -1}, Case{{100, 0}, -1}}) {
        // Reset for each case, so that the index of an earlier hit cannot pass for the result of a
        // miss.
        index = -1;
        skPrimitive* hit = wire->HitTestHandle(dc, view, c.at, index);
        EXPECT_EQ(hit != nullptr, c.index >= 0) << c.at.x << "," << c.at.y;
        EXPECT_EQ(index, c.index);
    }
}

TEST_F(WireTest, StreamHoldsTheFieldsByteForByte)
{
    const auto wire = routed();
    // Bends set by hand, with values unlike those of the path, show that they are stored as they
    // stand and not worked out again.
    wire->m_bends = {{0, 1.0}, {1, 2.0}, {0, 3.0}};
    wire->m_radius = 50;
    wire->m_startRect = skRect(1, 2, 3, 4);
    wire->m_endRectFlag = 1;
    Image image;
    // The last argument becomes the suffix of the element names, Polyline.4 and Wire.4, and the
    // flag chooses saving over loading.
    ASSERT_TRUE(wire->LoadSaveOle(image.cs, true, 4));
    ASSERT_TRUE(image.cs.OpenStorage(u"Wire"));
    EXPECT_EQ(image.Elements(), QStringList({"Polyline.4/", "Wire.4"}));
    const QByteArray bytes = image.Stream("Wire.4");
    // 20 bytes up to the bend count, 3 bends of 12, two sides of 4, eight doubles for the
    // rectangles and three closing integers: 20 + 36 + 8 + 64 + 12 = 140.
    EXPECT_EQ(bytes.size(), 140);
    // Copies the integer as it lies in memory, so the expected bytes have the machine's own byte
    // order.
    auto i32 = [](std::int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    // Rectangles are written as x1, x2, y1, y2, which is why (1, 2, 3, 4) appears as 1, 3, 2, 4.
    // The wire number is stored twice, before the bend count and after the rectangles.
    const QByteArray expected = i32(1) + elementtest::doubles({50}) + i32(wire->m_number) + i32(3) + i32(0)
        + elementtest::doubles({1}) + i32(1) + elementtest::doubles({2}) + i32(0) + elementtest::doubles({3})
        + i32(Right) + i32(Left) + elementtest::doubles({1, 3, 2, 4, 0, 0, 0, 0}) + i32(wire->m_number) + i32(0)
        + i32(1);
    EXPECT_EQ(bytes.toHex(), expected.toHex());
    image.cs.LeaveStorage();

    image.Reopen();
    skWire loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, 4));
    EXPECT_EQ(loaded.m_number, wire->m_number);
    EXPECT_EQ(loaded.m_radius, 50);
    EXPECT_EQ(loaded.m_bends.size(), 3u);
    EXPECT_EQ(text(loaded.m_points), text(wire->m_points));
    // The recorded ends are not among the stored fields, so loading has to take them from the
    // polyline's points.
    expectPoint(loaded.m_endPoint, 1000, 500);
    EXPECT_EQ(loaded.m_startRect.y2, 4);
    EXPECT_EQ(loaded.m_endRectFlag, 1);

    const QByteArray archive = elementtest::archived(*wire);
    // Both forms must keep the same field order, so a field added to one has to be added to the
    // other.
    EXPECT_TRUE(archive.endsWith(expected)) << "the archive holds the same fields after the polyline part";
    skWire fromArchive;
    ASSERT_TRUE(elementtest::fromArchive(archive, fromArchive));
    EXPECT_EQ(fromArchive.m_number, wire->m_number);
    EXPECT_EQ(fromArchive.m_bends.size(), 3u);
    expectPoint(fromArchive.m_startPoint, 0, 0);
    elementtest::expectEveryCutRefused<skWire>(archive);
}

TEST_F(WireTest, DamagedOrMissingStreamsRefuseTheWire)
{
    const auto wire = routed();
    wire->m_bends = {{0, 1.0}, {1, 2.0}, {0, 3.0}};
    Image image;
    ASSERT_TRUE(wire->LoadSaveOle(image.cs, true, 0));
    ASSERT_TRUE(image.cs.OpenStorage(u"Wire"));
    QByteArray bytes = image.Stream("Wire.0");
    image.cs.LeaveStorage();

    // Builds a storage with a sound polyline part and the given wire stream, or none for a null
    // pointer, then loads it. It returns whether loading succeeded and how many bends the wire
    // holds afterwards.
    auto withStream = [&](const QByteArray* content) {
        Image damaged;
        damaged.cs.CreateStorage(u"Wire");
        // The polyline part is always intact, so a refusal can come only from the wire's own
        // stream.
        skPolyline(0, 0, 0, 0, {{5, 5}, {6, 6}}).LoadSaveOle(damaged.cs, true, 0);
        if (content)
            skData::OpenStream(damaged.cs, u"Wire.0", true)->WriteBytes(*content);
        damaged.cs.LeaveStorage();
        damaged.Reopen();
        skWire loaded;
        const bool intact = loaded.LoadSaveOle(damaged.cs, false, 0);
        return std::make_pair(intact, loaded.m_bends.size());
    };
    QByteArray wild = bytes;
    // Byte 16 is the low byte of the bend count, after an integer, a double and the wire number (4
    // + 8 + 4). 64 bends would need 768 bytes, far more than the stream has, so the count must be
    // checked before it is used.
    wild[16] = char(0x40); // 64 bends announced, 3 stored
    // The cut hits the last field, after the bends have been read in full. The wire must still end
    // up without bends, so a refused load may not leave a half-filled object.
    QByteArray cut = bytes.left(bytes.size() - 2);
    EXPECT_EQ(withStream(&bytes), std::make_pair(true, std::size_t(3)));
    EXPECT_EQ(withStream(&wild), std::make_pair(false, std::size_t(0)));
    EXPECT_EQ(withStream(&cut), std::make_pair(false, std::size_t(0)));
    EXPECT_FALSE(withStream(nullptr).first) << "a wire without its stream would follow nothing";
}

TEST_F(WireTest, OlderFormatsKeepAPolylineOrAFreeWireWithTheSameNumber)
{
    auto wire = routed();
    wire->m_radius = 20;
    const std::int32_t next = wireDocument.next;
    const auto oldest = wire->ConvertForOldFormat(SaveFormatVersion18);
    ASSERT_EQ(oldest.size(), 1u);
    // The conversion returns new objects as plain pointers, and the caller has to delete them.
    std::unique_ptr<skPrimitive> line(oldest[0]);
    // Compares the exact class: a wire is a polyline too, so a cast would not tell them apart.
    EXPECT_EQ(line->GetRuntimeClass(), RUNTIME_CLASS(skPolyline));
    EXPECT_EQ(text(static_cast<skPolyline&>(*line).m_points), text(wire->m_points));
    for (const std::int32_t selector : {SaveFormatVersion25, SaveFormatVersion28}) {
        const auto converted = wire->ConvertForOldFormat(selector);
        ASSERT_EQ(converted.size(), 1u);
        std::unique_ptr<skPrimitive> copy(converted[0]);
        const auto& w = dynamic_cast<const skWire&>(*copy);
        EXPECT_EQ(w.m_wireType, skWire::kFree);
        // Clone draws a new number, so a conversion that relied on it alone would lose this one
        // and move the counter checked at the end.
        EXPECT_EQ(w.GetWireNumber(), wire->GetWireNumber()) << "its connection points still name it";
        EXPECT_EQ(text(w.m_points), text(wire->m_points));
    }
    EXPECT_EQ(wireDocument.next, next) << "saving does not advance the counter";
}

TEST_F(WireTest, CbsSectionAddsTypeAndRadius)
{
    const auto wire = routed();
    wire->m_radius = 12.5;
    const QString text = elementtest::cbsText(*wire);
    // Checks just the heading and the tail, since the keys between them are not this test's
    // concern. The radius is written with six decimals and lines end in CR LF.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Wire]\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Type=1\r\nRadius=12.500000\r\n"))) << text.toStdString();
}

TEST_F(WireTest, RoundsOnlyCornersBetweenAHorizontalAndAVerticalRun)
{
    const ViewTransform view; // scale 1
    struct Case
    {
        const char* name;
        std::vector<skPoint> points;
        double radius;
        int arcs;
    };
    // A corner is rounded if the radius is not zero and one of its runs is horizontal and the
    // other vertical. The slanted case has a radius of 10 and still gets no arc.
    const Case cases[] = {
        {"sharp corners", {{0, 0}, {100, 0}, {100, 100}}, 0, 0},
        {"a right turn", {{0, 0}, {100, 0}, {100, 100}}, 10, 1},
        {"a slanted run", {{0, 0}, {100, 50}, {100, 100}}, 10, 0},
        {"two corners", {{0, 0}, {100, 0}, {100, 100}, {200, 100}}, 10, 2},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case keeps the arcs of one from being counted in the next.
        RecordingDC dc;
        const auto wire = free(c.points);
        wire->m_radius = c.radius;
        wire->Draw(view, dc, 0, 0, nullptr, -1);
        EXPECT_EQ(int(dc.CallsOf(Op::Arc).size()), c.arcs) << c.name;
    }

    RecordingDC dc;
    const auto wire = free({{0, 0}, {100, 0}, {100, 100}});
    wire->m_radius = 10;
    wire->Draw(view, dc, 0, 0, nullptr, -1);
    const auto lines = elementtest::recordedLines(dc);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::make_pair(Point{0, 0}, Point{90, 0})) << "the line stops the radius before the corner";
    // The second line starts the radius after the corner, at y 0 + 10, so that the arc fills the
    // gap between the two.
    EXPECT_EQ(lines[1], std::make_pair(Point{100, 10}, Point{100, 100}));
    const auto arc = dc.CallsOf(Op::Arc)[0];
    // The circle has its centre at (90, 10) and spans x 80 to 100 and y 0 to 20; the right and
    // bottom edges lie one further, at 101 and 21.
    EXPECT_EQ(arc.rect, (platform::gdi::Rect{80, 0, 101, 21})) << "a square of side 2r + 1 with a corner at the turn";

    RecordingDC selected;
    // Without rounding and with the wire selected, the filled squares can come from the selection
    // marks alone: three points give two.
    wire->m_radius = 0;
    wire->SelectPrimary();
    wire->Draw(view, selected, 0, 0, nullptr, -1);
    EXPECT_EQ(selected.CallsOf(Op::FillRect).size(), 2u) << "the points after the first get filled squares";

    RecordingDC closed;
    // Comes last because the drawings before it need the document.
    application.document = nullptr;
    wire->Draw(view, closed, 0, 0, nullptr, -1);
    EXPECT_TRUE(closed.Calls().empty()) << "nothing without a document";
}
