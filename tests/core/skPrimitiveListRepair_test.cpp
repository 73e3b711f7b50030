// The list's repair of data that is never stored: wire links of connection
// points (also when the last wire is gone), part overlap marks and net part
// areas. Walls and their outline are tested with the real walls.
#include "PrimitiveListFixtures.h"
#include "WireTestDoubles.h"

#include "core/RepairInterfaces.h"

#include <cmath>

namespace {

// A square part with one work-area shape and one plan symbol shape (its own
// square), a height range, and the overlap polygons and net area it is given.
class AreaPart : public TestBox, public IRepairPart
{
public:
    AreaPart(const skRect& r, double bottom, double top) : TestBox(4, r), bottom(bottom), top(top) {}
    std::uint32_t GetKindMask() const override { return ModelKind::MaskPart; }
    bool HasAreaShapes() const override { return true; }
    int ClearOverlapChildren() override
    {
        const int had = int(overlaps.size());
        overlaps.clear();
        return had;
    }
    skRect ComputeAreaBounds(bool, bool) const override { return m_bounds; }
    void GetHeightRange(double& b, double& t) const override
    {
        b = bottom;
        t = top;
    }
    std::vector<std::vector<skPoint>> GetAreaShapes(bool) const override { return {square()}; }
    void AddOverlapPolygon(const std::vector<skPoint>& points) override { overlaps.push_back(points); }
    double ComputeSolidArea() override { return m_bounds.Width() * m_bounds.Height() / 1e6; }
    std::vector<std::vector<skPoint>> GetPlanSymbolShapes() const override { return {square()}; }
    void SetNetArea(double area) override { netArea = area; }

    std::vector<skPoint> square() const
    {
        const skRect& r = m_bounds;
        return {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    }
    double bottom, top;
    std::vector<std::vector<skPoint>> overlaps;
    double netArea = -1;
};

// A square pillar: its outline, the two tests that keep it out of the merged
// outline, and what it is given.
class SquarePillar : public TestBox, public IRepairPillar
{
public:
    SquarePillar(const skRect& r, bool solidOwnColor, bool crossed)
        : TestBox(2, r), solid(solidOwnColor), crossed(crossed),
          outline{{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}}
    {
    }
    std::uint32_t GetKindMask() const override { return ModelKind::MaskPillar; }
    const std::vector<skPoint>& GetOutlinePoints() const override { return outline; }
    bool IsSelfIntersecting() const override { return crossed; }
    bool IsSolidInOwnColor() const override { return solid; }
    void AddOwnOutline() override { ++ownOutlines; }
    skRect AddOutlineSegment(const skPoint& v, const skPoint& w, std::int32_t, std::int32_t) override
    {
        segments.emplace_back(v, w);
        return skRect(v.x, v.y, w.x, w.y);
    }
    bool solid, crossed;
    std::vector<skPoint> outline;
    int ownOutlines = 0;
    std::vector<std::pair<skPoint, skPoint>> segments;
};

class SwitchDocument : public ListDocument, public IPartAreaSwitches
{
public:
    bool IsWorkAreaShown() const override { return workArea; }
    bool IsMovableRangeShown() const override { return false; }
    bool workArea = true;
};

class RepairTest : public PrimitiveListTest
{
protected:
    void SetUp() override
    {
        PrimitiveListTest::SetUp();
        app.document = &switches;
    }
    SwitchDocument switches;
};

TEST_F(RepairTest, StaleWireLinksGoAndPointsWhoseWiresAllWentWithThem)
{
    auto* a = Put(new TestWire(4, {0, 0}, {100, 0}));
    auto* b = Put(new TestWire(4, {0, 0}, {0, 100}));
    auto* box = Put(new SocketBox(4, {-10, -10, 10, 10}));
    box->AddSocket({0, 0}, {a->number}, {0});
    skControlPoint* shared = box->AddSocket({0, 0}, {a->number, b->number}, {0, 0});
    skControlPoint* free = box->AddSocket({5, 5}, {}, {});
    skControlPoint* onlyB = box->AddSocket({0, 5}, {b->number}, {0});

    list.NextStep();
    b->MarkDeleted(list);
    list.RemoveStaleWireLinks();
    // The point only the deleted wire linked goes; one that never had a link stays.
    ASSERT_EQ(box->GetControlPointCount(), 3);
    EXPECT_EQ(shared->GetWireNumbers(), std::vector<std::int32_t>{a->number});
    EXPECT_EQ(free->GetLinkCount(), 0);
    for (qsizetype i = 0; i < box->GetControlPointCount(); ++i)
        EXPECT_NE(box->GetControlPoint(i), onlyB);

    // With no live wire left nothing is known to be stale: every point and link stays.
    list.NextStep();
    a->MarkDeleted(list);
    list.RemoveStaleWireLinks();
    EXPECT_EQ(box->GetControlPointCount(), 3);
    EXPECT_EQ(shared->GetWireNumbers(), std::vector<std::int32_t>{a->number});
}

TEST_F(RepairTest, PillarsJoinTheOutlineUnlessSolidInTheirColourOrCrossed)
{
    struct Case
    {
        const char* what;
        bool solid, crossed;
        int flag;
        int segments, ownOutlines;
    };
    const Case cases[] = {
        {"hatched", false, false, 0, 4, 0},
        {"solid in its own colour", true, false, 0, 0, 1},
        {"solid, for the DXF export", true, false, 1, 4, 0},
        {"self-intersecting", false, true, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.DeleteAll();
        auto* pillar = Put(new SquarePillar({0, 0, 500, 500}, c.solid, c.crossed));
        EXPECT_EQ(list.RecalcWallConnections(nullptr, c.flag), c.segments);
        EXPECT_EQ(int(pillar->segments.size()), c.segments);
        EXPECT_EQ(pillar->ownOutlines, c.ownOutlines);
    }
}

TEST_F(RepairTest, OverlapsAreMarkedOnTheEarlierPartWhenHeightsMeet)
{
    auto* first = Put(new AreaPart({0, 0, 1000, 1000}, 0, 700));
    auto* second = Put(new AreaPart({500, 500, 1500, 1500}, 600, 1200));
    auto* touching = Put(new AreaPart({0, 0, 1000, 1000}, 1200, 1500)); // stands on the second's top
    skRect changed(0, 0, 0, 0);
    EXPECT_EQ(list.RecalcPartOverlaps(&changed), 1);
    ASSERT_EQ(first->overlaps.size(), 1u);
    EXPECT_TRUE(second->overlaps.empty()) << "the earlier part carries the mark";
    EXPECT_TRUE(touching->overlaps.empty());
    double area = 0;
    const std::vector<skPoint>& ring = first->overlaps[0];
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        area += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
    EXPECT_NEAR(std::fabs(area / 2), 250000, 1e-6);
    EXPECT_EQ(changed.x2, 1000);
    EXPECT_EQ(changed.y2, 1000);

    // Switched off: the marks go and none are made.
    switches.workArea = false;
    EXPECT_EQ(list.RecalcPartOverlaps(nullptr), 0);
    EXPECT_TRUE(first->overlaps.empty());
}

TEST_F(RepairTest, NetAreasSubtractWhatLaterPartsCover)
{
    auto* first = Put(new AreaPart({0, 0, 2000, 1000}, 0, 700));
    auto* second = Put(new AreaPart({1000, 0, 3000, 1000}, 0, 700));
    EXPECT_EQ(list.ComputePartFootprints(), 0);
    EXPECT_NEAR(first->netArea, 1.0, 1e-9);
    EXPECT_NEAR(second->netArea, 2.0, 1e-9);
}

} // namespace
