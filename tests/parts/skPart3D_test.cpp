// The part's 3D body on the recording engine: its model stretched over the
// master's solid-area box and the part's scales, loaded once per master and
// duplicated for every further part, and the footprint under it by the rules
// of layer and placement kind.
#include "PartFixture.h"

#include "elements/engine/ElementEngine.h"
#include "platform/engine3d/RecordingEngine.h"

namespace {

using namespace platform::engine3d;
using parttest::PartTest;

class Part3DTest : public PartTest
{
protected:
    Part3DTest() : scope(engine), group(engine.EngineCreateChildGroup(kTop))
    {
        desk->PlanBox = skRect(0, 0, 1200, 800);
        desk->ModelBytes = parttest::BoxModel({100, 50, 0}, {700, 450, 350});
    }

    struct Placed
    {
        double x, y, z, angle, sx, sy, sz;
    };
    Placed LastPlacement() const
    {
        const auto calls = engine.callsOf("EnginePlaceModel");
        EXPECT_FALSE(calls.empty());
        const auto& a = calls.back().args;
        return {a[1], a[2], a[3], a[6], a[7], a[8], a[9]};
    }

    RecordingEngine engine;
    ElementEngineScope scope;
    Handle group;
};

TEST_F(Part3DTest, ModelFillsTheSolidAreaBoxTimesTheScales)
{
    auto part = Place(1000, 2000);
    part->m_widthScale = 1.5;
    part->m_bottomHeight = 400;
    ASSERT_EQ(part->Set3DData(group, &list), 1);
    const Placed p = LastPlacement();
    EXPECT_DOUBLE_EQ(p.sx, 3.0) << "600 wide in the model, 1200 in the box, times 1.5";
    EXPECT_DOUBLE_EQ(p.sy, 2.0);
    EXPECT_DOUBLE_EQ(p.sz, 2.0) << "350 high in the model, 700 the master's height";
    // The model's minimum corner lands on the box's: (0, 0) less 100 x 2 (unscaled) in x.
    EXPECT_DOUBLE_EQ(p.x, 1000 + 1.5 * (0 - 100 * 2.0));
    EXPECT_DOUBLE_EQ(p.y, 2000 - 50 * 2.0);
    EXPECT_DOUBLE_EQ(p.z, 400.0);
    EXPECT_EQ(part->m_3DObject2 >= 0, true);
    EXPECT_EQ(part->m_modelState, 12) << "the fold lines of a box";
    EXPECT_EQ(desk->ModelHandle, part->m_3DObject2) << "the master keeps the loaded model";
}

TEST_F(Part3DTest, FurtherPartsOfAMasterDuplicateItsModel)
{
    auto first = Place(0, 0);
    auto second = Place(5000, 0, 90.0);
    ASSERT_EQ(first->Set3DData(group, &list), 1);
    ASSERT_EQ(second->Set3DData(group, &list), 1);
    EXPECT_EQ(engine.callsOf("EngineLoadModelFromMemory").size(), 1u);
    EXPECT_EQ(engine.callsOf("EngineCopyModel").size(), 1u);
    EXPECT_NE(second->m_3DObject2, first->m_3DObject2);
    EXPECT_DOUBLE_EQ(LastPlacement().angle, 90.0);
    EXPECT_DOUBLE_EQ(LastPlacement().sx, 2.0) << "the duplicate's extent is the kept one";

    // A master without bytes and without a loaded model gives no body.
    auto empty = parttest::MakeDesk();
    auto third = Place(0, 0, 0.0, empty.get());
    const int children = engine.EngineGetChildCount(group);
    EXPECT_EQ(third->Set3DData(group, &list), 0);
    EXPECT_EQ(engine.EngineGetChildCount(group), children) << "no node is left behind";
}

TEST_F(Part3DTest, FlatModelKeepsItsHeightScaleAndStandsAtTheBottomHeight)
{
    desk->ModelBytes = parttest::BoxModel({0, 0, 0}, {600, 400, 0});
    desk->Height = 0;
    auto part = Place(0, 0);
    part->m_bottomHeight = 250;
    ASSERT_EQ(part->Set3DData(group, &list), 1);
    EXPECT_EQ(LastPlacement().sz, 1.0);
    EXPECT_EQ(LastPlacement().z, 250.0);
}

TEST_F(Part3DTest, FootprintFollowsLayerAndPlacementKind)
{
    auto built = [&](std::int32_t layer, std::int32_t kind, double bottom) {
        desk->PlacementKind = kind;
        desk->PlacementHeight = 700;
        auto part = Place(0, 0);
        part->m_layer = layer;
        part->m_bottomHeight = bottom;
        EXPECT_EQ(part->Set3DData(group, &list), 1);
        return part->Build3DInGroup(engine.EngineCreateChildGroup(kTop), group, &list);
    };
    EXPECT_EQ(built(3, 1, 0), 1) << "the hatched symbol's shadow";
    EXPECT_EQ(built(2, 1, 0), 0);
    EXPECT_EQ(built(3, 2, 0), 0);
    EXPECT_EQ(built(3, 4, 0), 0);
    EXPECT_EQ(built(3, 0, 700), 0) << "at the base height only when asked for";
    application.footprintsAtBaseHeight = true;
    EXPECT_EQ(built(3, 0, 700), 1);

    // Without a filled symbol: one frame mesh of (n + t) x 4 + 12 vertices.
    static_cast<skPolygon*>(desk->Symbols[0])->m_hatchStyle = 0;
    desk->ClearFillCache();
    engine.clearCalls();
    EXPECT_EQ(built(3, 1, 0), 1);
    const auto arrays = engine.callsOf("EngineSetArray");
    ASSERT_EQ(arrays.size(), 2u);
    // Inner 1040 x 640: t = 5 segments of 208, n = 3 of 213.3.
    EXPECT_EQ(arrays[0].args[3], (3 + 5) * 4 + 12);
}

// A part kilometres long or wide (a desk stretched ten thousand times one way or both) gets its
// frame all the same, with longer teeth: at most 4000 a side, so that one mesh holds them.
TEST_F(Part3DTest, TheFrameAroundAPartKilometresLongHasABoundedCountOfTeeth)
{
    static_cast<skPolygon*>(desk->Symbols[0])->m_hatchStyle = 0;
    desk->ClearFillCache();
    for (const auto& [width, depth] : {std::pair(1e4, 1e4), std::pair(1e4, 1.0), std::pair(1.0, 1e4)}) {
        auto part = Place(0, 0);
        part->m_widthScale = width;
        part->m_depthScale = depth;
        ASSERT_EQ(part->Set3DData(group, &list), 1);
        engine.clearCalls();
        EXPECT_EQ(part->Build3DInGroup(engine.EngineCreateChildGroup(kTop), group, &list), 1) << width << " " << depth;
        const auto arrays = engine.callsOf("EngineSetArray");
        ASSERT_EQ(arrays.size(), 2u);
        EXPECT_LE(arrays[0].args[3], (4000 + 4000) * 4 + 12) << width << " " << depth;
    }
}

TEST_F(Part3DTest, ShadowLiesOnTheFloorUnderThePartInMillimetresAndDarkensIt)
{
    engine.EngineSetUnit(0);  // as every 3D window sets it
    desk->PlanBox = skRect(0, 0, 1200, 600);  // the model over the symbol's outline
    // The hatched symbol's shadow, then the frame of a master without a filled symbol.
    for (const int hatch : {1, 0}) {
        static_cast<skPolygon*>(desk->Symbols[0])->m_hatchStyle = hatch;
        desk->ClearFillCache();
        for (const double angle : {0.0, 90.0}) {
            auto part = Place(4000, 3000, angle);
            ASSERT_EQ(part->Set3DData(group, &list), 1);
            const Handle shadow = engine.EngineCreateChildGroup(kTop);
            ASSERT_EQ(part->Build3DInGroup(engine.EngineCreateChildGroup(kTop), shadow, &list), 1);
            const Bounds model = engine.scene().subtreeBounds(part->m_3DObject);
            const Bounds patch = engine.scene().subtreeBounds(shadow);
            const auto where = testing::Message() << "hatch " << hatch << ", angle " << angle;
            EXPECT_FLOAT_EQ(patch.min.z, 2.0f) << where << ": just above the floor the part stands on";
            EXPECT_FLOAT_EQ(patch.max.z, 2.0f) << where;
            // The patch covers the desk's plan, its soft edge only a little beyond it.
            for (const auto& [low, high, modelLow, modelHigh] :
                 {std::tuple(patch.min.x, patch.max.x, model.min.x, model.max.x),
                  std::tuple(patch.min.y, patch.max.y, model.min.y, model.max.y)}) {
                EXPECT_LE(low, modelLow + 1) << where;
                EXPECT_GE(high, modelHigh - 1) << where;
                EXPECT_GT(low, modelLow - 50) << where;
                EXPECT_LT(high, modelHigh + 50) << where;
            }
            // Black at some alpha darkens any floor, however dark.
            std::size_t coloured = 0;
            for (const auto& [id, shape] : engine.scene().shapes)
                if (shape.owner == shadow)
                    for (const std::uint32_t colour : shape.colors) {
                        EXPECT_EQ(colour >> 8, 0u) << where;
                        coloured += (colour & 0xFF) != 0;
                    }
            EXPECT_GT(coloured, 0u) << where;
        }
    }
}

} // namespace
