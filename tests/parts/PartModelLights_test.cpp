// The light sources of part models: an object that defines a light gets one engine light, named
// after it, set from the definition and switched on as it says, its children left alone; the
// search goes down only when asked; and a part's model load looks for lights only while the
// model-light switch is on.
#include "PartFixture.h"

#include "core/ModelServices.h"
#include "elements/engine/ElementEngine.h"
#include "parts/part/PartModelLights.h"
#include "platform/engine3d/RecordingEngine.h"

namespace {

using namespace platform::engine3d;
using parttest::PartTest;

class PartModelLightsTest : public PartTest
{
protected:
    PartModelLightsTest() : scope(engine), sceneLights(Lights().size()) {}
    ~PartModelLightsTest() override { ModelState::SetObjectLightSwitch(false); }

    Handle Object(Handle parent, const std::string& name)
    {
        const Handle handle = engine.EngineCreateChildGroup(parent);
        engine.EngineSetObjectName(handle, name);
        return handle;
    }
    void DefineLight(Handle object, float red, std::int32_t on)
    {
        ObjectLightDefinition definition;
        definition.record.kind = LightRecord::Spot;
        definition.record.values[0] = red;
        definition.record.values[9] = 100.0f; // position x
        definition.record.values[16] = 30.0f; // spot angle
        definition.on = on;
        engine.EngineSetUserData(object, kObjectLightBlock, &definition, int(sizeof definition));
    }
    std::vector<int> Lights()
    {
        std::vector<int> lights;
        for (int light = engine.EngineFirstLight(); light >= 0; light = engine.EngineNextLight(light))
            lights.push_back(light);
        return lights;
    }

    // The lights besides the scene's own.
    std::size_t ModelLights() { return Lights().size() - sceneLights; }

    RecordingEngine engine;
    ElementEngineScope scope;
    std::size_t sceneLights = 0;
};

TEST_F(PartModelLightsTest, AnObjectWithALightHidesItsChildrensLights)
{
    const Handle root = Object(kTop, "lamp");
    DefineLight(root, 0.5f, 1);
    DefineLight(Object(root, "bulb"), 1.0f, 1);
    EXPECT_EQ(CreateObjectLights(engine, root, true), 1);
    ASSERT_EQ(ModelLights(), 1u);
    const int light = engine.EngineGetAttachedLight(root);
    ASSERT_GE(light, 0);
    LightRecord record;
    std::string name;
    ASSERT_EQ(engine.EngineGetLight(light, record, name), kOk);
    EXPECT_EQ(name, "lamp");
    EXPECT_EQ(record.kind, LightRecord::Spot);
    EXPECT_FLOAT_EQ(record.values[0], 0.5f);
    EXPECT_FLOAT_EQ(record.position().x, 100.0f);
    EXPECT_FLOAT_EQ(record.spotAngle(), 30.0f);
    EXPECT_EQ(engine.EngineIsLightOn(light), 1);
}

TEST_F(PartModelLightsTest, ChildrenAreSearchedInOrderOnlyWhenRecursive)
{
    const Handle root = Object(kTop, "desk");
    const Handle left = Object(root, "left");
    const Handle right = Object(Object(root, "frame"), "right");
    DefineLight(left, 1.0f, 1);
    DefineLight(right, 1.0f, 0); // defined off
    Object(root, "top");
    EXPECT_EQ(CreateObjectLights(engine, root, false), 0);
    EXPECT_EQ(ModelLights(), 0u);
    EXPECT_EQ(CreateObjectLights(engine, root, true), 2);
    EXPECT_EQ(engine.EngineIsLightOn(engine.EngineGetAttachedLight(left)), 1);
    EXPECT_EQ(engine.EngineIsLightOn(engine.EngineGetAttachedLight(right)), 0);

    // A block of another size is no definition.
    const Handle odd = Object(kTop, "odd");
    const char bytes[4] = {};
    engine.EngineSetUserData(odd, kObjectLightBlock, bytes, 4);
    EXPECT_EQ(CreateObjectLights(engine, odd, true), 0);
}

TEST_F(PartModelLightsTest, APartsModelLoadLooksForLightsUnderTheSwitch)
{
    desk->PlanBox = skRect(0, 0, 1200, 800);
    desk->ModelBytes = parttest::BoxModel({0, 0, 0}, {600, 400, 700});
    const Handle group = engine.EngineCreateChildGroup(kTop);
    auto part = Place(0, 0);
    ASSERT_EQ(part->Set3DData(group, &list), 1);
    EXPECT_TRUE(engine.callsOf("EngineGetObjectLight").empty());

    desk->ModelHandle = -1; // loaded afresh
    ModelState::SetObjectLightSwitch(true);
    auto lit = Place(0, 0);
    ASSERT_EQ(lit->Set3DData(group, &list), 1);
    EXPECT_FALSE(engine.callsOf("EngineGetObjectLight").empty());
}

} // namespace
