// Snap candidates of a placed part: the sides and anchors of its box, its
// symbol's edges and vertices under the placement, the area outlines the
// document asks for, and a full list refusing at once.
#include "PartFixture.h"

namespace {

using parttest::PartTest;

class SnapSink : public ISnapListAccess
{
public:
    std::int32_t GetInputLayer(const SnapList&) const override { return 0; }
    void ClearSegmentCounters(SnapList&) override {}
    void ClearPointCounters(SnapList&) override {}
    int GetSegmentCount(const SnapList&) const override { return int(segments.size()); }
    int GetPointCount(const SnapList&) const override { return int(points.size()); }
    bool AddPointCandidate(SnapList&, const skPoint& p, int kind, skPrimitive*, int index) override
    {
        if (int(points.size()) >= capacity)
            return false;
        points.push_back({kind, index, p});
        return true;
    }
    bool AddSegmentCandidate(SnapList&, const skPoint& a, const skPoint&, int kind, skPrimitive*, int index,
                             int) override
    {
        if (int(segments.size()) >= capacity)
            return false;
        segments.push_back({kind, index, a});
        return true;
    }
    struct Candidate
    {
        int kind, index;
        skPoint at;
    };
    std::vector<Candidate> points, segments;
    int capacity = 48;
};

class PartSnapTest : public PartTest
{
protected:
    PartSnapTest() { previous = skPrimitiveList::SnapAccess(), skPrimitiveList::SetSnapAccess(&sink); }
    ~PartSnapTest() override { skPrimitiveList::SetSnapAccess(previous); }

    static int Count(const std::vector<SnapSink::Candidate>& list, int kind)
    {
        return int(std::count_if(list.begin(), list.end(), [kind](const auto& c) { return c.kind == kind; }));
    }

    SnapSink sink;
    ISnapListAccess* previous = nullptr;
    // The plan view's list is not built here; the sink keeps the candidates itself.
    char storage = 0;
    SnapList& snap = reinterpret_cast<SnapList&>(storage);
};

TEST_F(PartSnapTest, BoxAndSymbolOfferTheirSidesAndPoints)
{
    auto part = Place(1000, 0, 90.0);
    const skRect everywhere(-10000, -10000, 10000, 10000);
    EXPECT_EQ(part->CollectSnapEdges(snap, everywhere), 1);
    EXPECT_EQ(Count(sink.segments, skPart::SnapBox), 4);
    EXPECT_EQ(Count(sink.segments, skPart::SnapSymbol), 4) << "the hatched rectangle's edges, placed";
    EXPECT_EQ(part->CollectSnapPoints(snap, everywhere), 1);
    EXPECT_EQ(Count(sink.points, skPart::SnapBox), 8) << "anchors 0 to 7, not the centre";
    EXPECT_EQ(sink.points.front().at.x, 400.0); // anchor 0 of the turned box

    // Only what meets the search rectangle: the corner at (1000, 0) and its two sides.
    sink.points.clear();
    sink.segments.clear();
    EXPECT_EQ(part->CollectSnapPoints(snap, skRect(990, -10, 1010, 10)), 1);
    EXPECT_EQ(Count(sink.points, skPart::SnapBox), 1);
    EXPECT_EQ(part->CollectSnapEdges(snap, skRect(990, -10, 1010, 10)), 1);
    EXPECT_EQ(Count(sink.segments, skPart::SnapBox), 2);
}

TEST_F(PartSnapTest, AFullListRefusesAtOnce)
{
    auto part = Place(0, 0);
    sink.capacity = 0;
    EXPECT_EQ(part->CollectSnapEdges(snap, skRect(-1e4, -1e4, 1e4, 1e4)), 2);
    EXPECT_EQ(part->CollectSnapPoints(snap, skRect(-1e4, -1e4, 1e4, 1e4)), 2);
    application.document = nullptr;
    EXPECT_EQ(part->CollectSnapEdges(snap, skRect(-1e4, -1e4, 1e4, 1e4)), 0);
}

} // namespace
