// The door in the 3D scene on the recording engine: the model of its side loaded once and copied
// for the next door of the same hand, placed at the wall's base level plus the bottom height,
// turned by the door angle and scaled to the door's sizes; the other side's model when its own
// is missing; nothing without a 3D form; and its walls built again when it is released.
#include "PlacedDoorFixture.h"

#include "elements/door/DoorWallConnections.h"
#include "elements/engine/ElementEngine.h"
#include "platform/engine3d/RecordingEngine.h"

using namespace doortest;
using platform::engine3d::EngineCall;
using platform::engine3d::RecordingEngine;

namespace {

class Door3DDocument : public PlacedDoorDocument
{
public:
    bool Has3DWindow() const override { return window; }
    void MakeObject3D(skPrimitive& object) override { rebuilt.push_back(&object); }
    bool window = true;
    std::vector<skPrimitive*> rebuilt;
};

class Door3DTest : public PlacedDoorTest
{
protected:
    Door3DTest() : elements(engine), top(engine.EngineCreateChildGroup(0))
    {
        application.document = &document3D;
        document3D.masters.Add(PlainMaster());
        model3D = document3D.masters.GetAt(0);
        // A box model of 80 by 12 by 200 (cm) as the model of side 0 only.
        const QString path = WriteFile(dir.filePath("Door.M3D"), FittingFile({}));
        skDoorMaster loaded(path, false, false);
        model3D->ModelData[0] = loaded.ModelData[0];
        model3D->Form3D = 1;
    }

    std::unique_ptr<skDoor> door3D(std::int32_t reverse, double angle = 30)
    {
        auto d = door({1000, 2000}, angle, 1600, reverse);
        d->m_master = model3D;
        d->m_bottom = 100;
        return d;
    }

    RecordingEngine engine;
    ElementEngineScope elements;
    platform::engine3d::Handle top;
    Door3DDocument document3D;
    skDoorMaster* model3D = nullptr;
};

TEST_F(Door3DTest, LoadsTheSideOnceAndCopiesItForTheNextDoor)
{
    // Reverse 1 uses side 0, which holds the model.
    auto first = door3D(1);
    ASSERT_EQ(first->Set3DData(top, nullptr), 1);
    EXPECT_GE(first->m_3DObject, 0);
    ASSERT_EQ(engine.callsOf("EngineLoadModelFromMemory").size(), 1u);
    auto second = door3D(1, 90);
    ASSERT_EQ(second->Set3DData(top, nullptr), 1);
    EXPECT_EQ(engine.callsOf("EngineLoadModelFromMemory").size(), 1u);
    EXPECT_EQ(engine.callsOf("EngineInsertSelected").size(), 1u);
    EXPECT_NE(second->m_3DObject, first->m_3DObject);

    const auto places = engine.callsOf("EnginePlaceModel");
    ASSERT_EQ(places.size(), 2u);
    // Handle, position (x, y, bottom), rotation (0, 0, angle), scale to 1600 by 100 by 2000.
    const std::vector<double>& a = places[0].args;
    ASSERT_GE(a.size(), 10u);
    EXPECT_EQ(std::vector<double>(a.begin() + 1, a.begin() + 7), (std::vector<double>{1000, 2000, 100, 0, 0, 30}));
    // The box is 80 by 12 by 200 in its own unit; the scales bring it to the door's sizes.
    EXPECT_NEAR(a[7] * 80, 1600, 1e-3);
    EXPECT_NEAR(a[8] * 12, 100, 1e-3);
    EXPECT_NEAR(a[9] * 200, 2000, 1e-3);
    EXPECT_EQ(places[1].args[6], 90);
}

TEST_F(Door3DTest, OtherSideStandsInForAMissingModel)
{
    // Reverse 0 uses side 1, which has no bytes: side 0's are loaded and cached as side 0.
    auto d = door3D(0);
    ASSERT_EQ(d->Set3DData(top, nullptr), 1);
    EXPECT_EQ(engine.callsOf("EngineLoadModelFromMemory").size(), 1u);
    EXPECT_GE(model3D->ModelHandle[0].handle, 0);
    EXPECT_EQ(model3D->ModelHandle[1].handle, -1);
}

TEST_F(Door3DTest, NothingWithoutA3DFormOrModel)
{
    auto d = door3D(1);
    model3D->Form3D = 0;
    EXPECT_EQ(d->Set3DData(top, nullptr), 0);
    model3D->Form3D = 1;
    model3D->ModelData[0].clear();
    EXPECT_EQ(d->Set3DData(top, nullptr), 0);
    skDoor none;
    EXPECT_EQ(none.Set3DData(top, nullptr), 0);
    EXPECT_TRUE(engine.callsOf("EnginePlaceModel").empty());
    EXPECT_EQ(d->m_3DObject, skPrimitive::kNo3DObject);
}

TEST_F(Door3DTest, ReleasingADoorBuildsItsLiveWallsAgain)
{
    skWall* w = Walls::wall({{0, 2000}, {4000, 2000}}).release();
    document3D.list.AddTail(w);
    auto d = door3D(1);
    d->AddLinkedID(w->m_id.GetValue());
    d->AddLinkedID(12345);
    EXPECT_EQ(d->Delete3DObject(&document3D.list), 1);
    EXPECT_EQ(document3D.rebuilt, (std::vector<skPrimitive*>{w}));
    document3D.window = false;
    document3D.rebuilt.clear();
    d->Delete3DObject(&document3D.list);
    EXPECT_TRUE(document3D.rebuilt.empty());
}

TEST_F(Door3DTest, WallBuiltWithItsDoorCutsTheDoorsOpening)
{
    skWall* w = Walls::wall({{0, 0}, {4000, 0}}).release();
    document3D.list.AddTail(w);
    w->UpdateClosedState();
    w->BuildOutline();
    auto placed = door3D(1, 0);
    placed->m_position = {1000, 0};
    placed->m_bottom = 0;
    placed->m_width = 800;
    document3D.list.AddTail(placed.release());
    DoorWallConnections::RecalcWallOpenings(document3D.list);
    ASSERT_NE(w->Set3DData(top, &document3D.list), 0);
    // Every face box of the wall is cut where the door stands: 0.2 of the length from 0.15 on,
    // from the bottom up to the door's top.
    const auto cuts = engine.callsOf("EngineCutBoxOpening");
    ASSERT_FALSE(cuts.empty());
    for (const EngineCall& cut : cuts) {
        ASSERT_GE(cut.args.size(), 4u);
        const auto n = cut.args.size();
        EXPECT_NEAR(cut.args[n - 4], 0.2, 1e-6);
        EXPECT_NEAR(cut.args[n - 2], 0.15, 1e-6);
        EXPECT_NEAR(cut.args[n - 1], 0.0, 1e-6);
    }
}

} // namespace
