// The floor's slab and the slope's wedge as they reach the recording engine:
// two extruded halves with their colours, outlines normalised by the bounds
// (0.1 for a floor without extent), a refused shape; the wedge's faces,
// placement and texture extent.
#include "FloorFixture.h"

#include "elements/engine/ElementEngine.h"
#include "elements/slope/skRectangle.h"
#include "platform/engine3d/RecordingEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

using namespace platform::engine3d;

// Host for the element engine that keeps what ApplyMaterial was given, keyed by shape number. A
// second call for the same shape overwrites the first, so a test reads the last material of each
// shape.
struct MaterialLog : IElementEngineHost
{
    void ApplyMaterial(ElementEngine&, double x, double y, Handle, int shape, int color, int angleFlag, int,
                       double angle) override
    {
        colors[shape] = color;
        extents[shape] = {x, y};
        angles[shape] = {angleFlag, angle};
    }
    void WriteLog(const QString& line) override { log << line; }
    std::map<int, int> colors;
    std::map<int, std::pair<double, double>> extents;
    std::map<int, std::pair<int, double>> angles;
    QStringList log;
};

// Records like its base but can refuse one chosen shape. The refused shape still enters the
// recording, because the base runs first and only the answer is replaced.
class RefusingEngine : public RecordingEngine
{
public:
    int EngineCreateShape(Handle group, int kind) override
    {
        const int shape = RecordingEngine::EngineCreateShape(group, kind);
        // made counts up from 0 and is compared before the increment, so failAt = 1 refuses the
        // second shape and the initial -1 refuses none.
        return made++ == failAt ? kFailedShape : shape;
    }
    int EngineSetOutline(Handle group, int shape, std::span<const platform::engine3d::Point2f> points) override
    {
        // The points are copied, since a span only borrows the caller's memory. Each call replaces
        // the copy, which leaves the outline set last.
        outline.assign(points.begin(), points.end());
        return RecordingEngine::EngineSetOutline(group, shape, points);
    }
    int failAt = -1;
    int made = 0;
    std::vector<platform::engine3d::Point2f> outline;
};

class Floor3DTest : public floortest::FloorTest
{
protected:
    // scope and group are built from engine and materials, so those two must stay declared before
    // them; members are constructed in order of declaration.
    Floor3DTest() : scope(engine, &materials), group(engine.EngineCreateChildGroup(kTop)) {}

    std::vector<std::vector<double>> placements() const
    {
        std::vector<std::vector<double>> out;
        // Drops the first two arguments, the second of which is the shape number. Nine numbers
        // remain: position, rotation and size, three each.
        for (const EngineCall& c : engine.callsOf("EnginePlaceShape"))
            out.emplace_back(c.args.begin() + 2, c.args.end());
        return out;
    }

    RefusingEngine engine;
    MaterialLog materials;
    ElementEngineScope scope;
    Handle group;
};

TEST_F(Floor3DTest, SlabInTwoHalvesWithTheirColours)
{
    const auto f = floor();
    ASSERT_EQ(f->Set3DData(group, nullptr), 1);
    const auto shapes = engine.callsOf("EngineCreateShape");
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].args[1], ElementEngine::ExtrudedOutline);
    const auto outlines = engine.callsOf("EngineSetOutline");
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].args[2], 5) << "four corners and the first again";
    // Scaled over the bounds (0 to 1) and placed by the bounds' centre: the slab lies under the floor.
    ASSERT_EQ(engine.outline.size(), 5u);
    for (const auto& [corner, x, y] : {std::tuple{0, 0.0f, 0.0f}, {1, 1.0f, 0.0f}, {2, 1.0f, 1.0f}, {3, 0.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(engine.outline[std::size_t(corner)].x, x) << corner;
        EXPECT_FLOAT_EQ(engine.outline[std::size_t(corner)].y, y) << corner;
    }
    const auto placed = placements();
    ASSERT_EQ(placed.size(), 2u);
    // The fixture's floor has height 150 and thickness 200, so the slab runs from 150 down to -50.
    // Each half is 100 thick and is placed by its centre: 100 for the upper one, 0 for the lower
    // one.
    EXPECT_EQ(placed[0], (std::vector<double>{2000, 1500, 100, 0, 0, 0, 4000, 3000, 100}));
    EXPECT_EQ(placed[1], (std::vector<double>{2000, 1500, 0, 0, 0, 0, 4000, 3000, 100}));
    EXPECT_EQ(materials.colors[f->m_upperSlab], 5);
    EXPECT_EQ(materials.colors[f->m_lowerSlab], 6);
    EXPECT_EQ(materials.extents[f->m_upperSlab], std::make_pair(4000.0, 3000.0));
    EXPECT_EQ(materials.log.first(), QStringLiteral("skFloor::Set3DData 0"));
    EXPECT_EQ(materials.log.last(), QStringLiteral("skFloor::Set3DData 2"));
    EXPECT_EQ(materials.log.size(), 7) << "0, 0.2 to 0.5, 1 and 2";
    // The floor's own points are still in plan units after the outline was scaled to 0 to 1.
    const skPoint point = f->GetPoint(2);
    EXPECT_EQ(point.x, 4000);
}

TEST_F(Floor3DTest, FloorWithoutExtentIsNormalisedByATenthAndARefusedShapeEndsWithZero)
{
    const auto flat = floor({{0, 0}, {4000, 0}, {4000, 0.05}});
    ASSERT_EQ(flat->Set3DData(group, nullptr), 1);
    EXPECT_EQ(materials.extents[flat->m_upperSlab], std::make_pair(4000.0, 0.1));
    // The flat floor has already raised the count, so it restarts here; failAt = 1 then means the
    // second shape of the next floor.
    engine.made = 0;
    engine.failAt = 1;
    const auto f = floor();
    EXPECT_EQ(f->Set3DData(group, nullptr), 0) << "the lower slab was refused";
    // made has passed failAt by now, so the 0 that follows comes from the missing engine and not
    // from another refused shape.
    ElementEngine::SetCurrent(nullptr);
    EXPECT_EQ(f->Set3DData(group, nullptr), 0) << "no 3D window";
}

TEST_F(Floor3DTest, SlopeBuildsAWedgeRisingAcrossItsDepth)
{
    // 3000 x 2000 turned by 90 degrees, rising from 0 to 600.
    const skRectangle shape(skRect(-1500, -1000, 1500, 1000), skMatrix2D(0, 1, -1, 0, 500, 500), 0, 600, 120);
    skFloor s(outline({}), shape, values());
    skRect r;
    s.CalcBounds(r, nullptr);
    s.SetBounds(r);
    ASSERT_EQ(s.Set3DData(group, nullptr), 1);
    // A slope leaves the slab's shape number unset, which is why the mesh number is read from the
    // placement call further down.
    EXPECT_EQ(s.m_upperSlab, skPrimitive::kNo3DObject);
    EXPECT_EQ(engine.callsOf("EngineCreateShape")[0].args[1], ElementEngine::FreeMesh);
    EXPECT_EQ(engine.callsOf("EngineAddPolygon").size(), 3u);
    const auto placed = placements();
    ASSERT_EQ(placed.size(), 1u);
    // The rectangle's centre (0, 0) goes through the matrix to (500, 500). The size stays that of
    // the unturned rectangle, 3000 by 2000, with the quarter turn given as an angle of 90 and the
    // rise of 600 as the third size.
    const std::vector<double> expected{500, 500, 0, 0, 0, 90, 3000, 2000, 600};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(placed[0][i], expected[i], 1e-3) << i;
    const int mesh = int(engine.callsOf("EnginePlaceShape")[0].args[1]);
    // The texture runs along the slanted top, so its first extent is the slope length over a depth
    // of 2000 and a rise of 600, about 2088, and not the 2000 of the plan.
    EXPECT_NEAR(materials.extents[mesh].first, std::hypot(600.0, 2000.0), 1e-9);
    EXPECT_NEAR(materials.extents[mesh].second, 3000, 1e-9);
    EXPECT_EQ(materials.colors[mesh], 5);
    EXPECT_EQ(materials.angles[mesh].first, 1);
    EXPECT_TRUE(materials.log.contains(QStringLiteral("skRectangle::Set3DData")));

    const skRectangle level(skRect(0, 0, 1000, 1000), skMatrix2D(), 300, 300, 0);
    skFloor flat(outline({}), level, values());
    // Without this, placements().at(0) would still be the wedge built above.
    engine.clearCalls();
    flat.Set3DData(group, nullptr);
    EXPECT_NEAR(placements().at(0)[8], 0.1, 1e-6) << "a flat top at Height, 0.1 high";
    EXPECT_NEAR(placements().at(0)[2], 300, 1e-6);
}

} // namespace
