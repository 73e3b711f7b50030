// The scene the 3D view builds from the document on the recording engine: the group tree by
// layer and kind, display states, shadows and the light marker.
#include "View3DFixture.h"

#include "platform/engine3d/RecordingEngine.h"
#include "platform/material/MaterialTexture.h"
#include "platform/material/SampleTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <climits>
#include <cstring>

namespace {

using namespace platform::engine3d;
using view3dtest::View3DTest;

// Each test fills the document with Add, then calls Build, which opens the view on a
// RecordingEngine, and reads the outcome back from the engine: parents, names, user data,
// visibility and recorded calls. Document objects and engine groups are tied together by the
// handles in m_3DObject and m_3DObject3, so an object has to be added before Build to get one.
// Later steps such as shadows, display states and the light marker run on that built scene and are
// checked both in the object and in the engine.
class SceneTest : public View3DTest
{
protected:
    std::string Name(Handle group)
    {
        std::string name;
        engine->EngineGetObjectName(group, name);
        return name;
    }
    // The values start at -1, so a read that fills in nothing cannot pass for the {1, 0, 0} the
    // tests expect.
    std::array<std::int32_t, 3> Block331(Handle group)
    {
        std::array<std::int32_t, 3> values{-1, -1, -1};
        // The size is given in bytes, not elements: three 32-bit values make 12.
        engine->EngineGetUserData(group, 331, values.data(), int(sizeof values));
        return values;
    }
    // Ownership of the engine goes to Open; `engine` only borrows it through the returned
    // reference and is null until this has run.
    void Build() { engine = &Open(std::make_unique<RecordingEngine>()); }
    // The group tree under `group`: names and whether shown, children in order.
    std::string Tree(Handle group)
    {
        // An empty group named Door gives "Door()" when shown and "Door(hidden)" when not, so a
        // change of visibility alone already makes two trees differ.
        std::string tree = Name(group) + (engine->EngineIsShown(group) ? "(" : "(hidden");
        for (int i = 0, n = engine->EngineGetChildCount(group); i < n; ++i)
            tree += " " + Tree(engine->EngineGetChild(group, i));
        return tree + ")";
    }

    // Borrowed, and set by Build; the helpers above dereference it unchecked.
    RecordingEngine* engine = nullptr;
};

TEST_F(SceneTest, GroupsByLayerAndKind)
{
    skWall* wall = Add(Wall({{0, 0}, {4000, 0}}));
    // The last argument picks the layer: 7 lands under the ceiling group, 2 under the floor group,
    // and without it the object lands under the root.
    skWall* ceilingWall = Add(Wall({{0, 1000}, {4000, 1000}}, 7));
    skPart* part = Add(Desk(1000, 2000));
    skPart* ceilingPart = Add(Desk(3000, 2000, 7));
    skPart* floorPart = Add(Desk(2000, 3000, 2));
    Build();

    const Handle root = view->RootGroup();
    EXPECT_EQ(engine->EngineGetParent(root), kNoGroup) << "a top-level group";
    EXPECT_EQ(Name(view->CeilingGroup()), "Ceiling");
    EXPECT_EQ(Name(view->FloorGroup()), "Floor");
    EXPECT_EQ(Name(view->DoorGroup()), "Door");
    for (const Handle shared : {view->CeilingGroup(), view->FloorGroup(), view->DoorGroup()})
        EXPECT_EQ(engine->EngineGetParent(shared), root);
    EXPECT_EQ(Block331(root), (std::array<std::int32_t, 3>{1, 0, 0}));

    // A wall gets a group of its own: under the root (tagged), or under the ceiling group.
    EXPECT_EQ(engine->EngineGetParent(wall->m_3DObject), root);
    EXPECT_EQ(Block331(wall->m_3DObject), (std::array<std::int32_t, 3>{1, 0, 0}));
    EXPECT_EQ(engine->EngineGetParent(ceilingWall->m_3DObject), view->CeilingGroup());
    // A part's node lands straight in the group of its layer.
    EXPECT_EQ(engine->EngineGetParent(part->m_3DObject), root);
    EXPECT_EQ(engine->EngineGetParent(ceilingPart->m_3DObject), view->CeilingGroup());
    EXPECT_EQ(engine->EngineGetParent(floorPart->m_3DObject), view->FloorGroup());
    // Each object is found again by its group (picking relies on it).
    EXPECT_EQ(list.FindBy3DObjectID(wall->m_3DObject), wall);
    EXPECT_EQ(list.FindBy3DObjectID(part->m_3DObject), part);
}

TEST_F(SceneTest, AnObjectThatBuildsNothingLeavesNoGroup)
{
    skPart* part = Add(Desk(1000, 2000));
    // Emptied before Build, so the part has no model data when the scene is made.
    desk->ModelBytes.clear();
    Build();
    EXPECT_EQ(part->m_3DObject, skPrimitive::kNo3DObject);
    EXPECT_NE(view->RootGroup(), kNoGroup);
    // An empty group left behind for the part would make this 5.
    EXPECT_EQ(engine->EngineGetChildCount(view->RootGroup()), 4) << "the root object and the three shared groups";
    // Starting from -1 shows that the 0 below was written by the call. The return value stays 1:
    // building no object is not a failure.
    int count = -1;
    EXPECT_EQ(view->Make3DData(&count), 1);
    EXPECT_EQ(count, 0);
}

TEST_F(SceneTest, RebuildingAnObjectTouchesOnlyItsGroup)
{
    skWall* wall = Add(Wall({{0, 0}, {4000, 0}}));
    skPart* part = Add(Desk(1000, 2000));
    Build();
    const Handle partNode = part->m_3DObject;
    // Drops the calls made by Build, so the deletions counted below belong to the rebuild alone.
    engine->clearCalls();
    // The old group has to go first; MakeObject3D then gives the wall a new handle.
    wall->Delete3DObject(&list);
    view->MakeObject3D(&list, wall, false, true);
    EXPECT_NE(wall->m_3DObject, skPrimitive::kNo3DObject);
    EXPECT_EQ(part->m_3DObject, partNode) << "the part's node is not touched";
    // Exactly one deletion, the wall's old group; a second would mean that the rebuild reached
    // beyond it.
    EXPECT_TRUE(engine->callsOf("EngineDeleteGroup").size() == 1u);
}

TEST_F(SceneTest, ShadowsFollowTheDocumentSwitch)
{
    Add(Wall({{0, 0}, {4000, 0}}));
    skPart* part = Add(Desk(1000, 2000));
    Build();
    int flag = -1;
    EXPECT_EQ(view->MakeShadowData(&flag), 0);
    EXPECT_EQ(view->ShadowGroup(), kNoGroup);

    // The switch is turned on after the scene was built: MakeShadowData reads it at each call and
    // needs no new scene to add the shadows.
    document.shadows = true;
    EXPECT_EQ(view->MakeShadowData(&flag), 1);
    EXPECT_EQ(flag, 1);
    ASSERT_NE(view->ShadowGroup(), kNoGroup);
    EXPECT_EQ(Name(view->ShadowGroup()), "Shadow");
    // A part keeps two handles: m_3DObject for its own node and m_3DObject3 for its shadow, which
    // hangs under the shared shadow group.
    EXPECT_EQ(engine->EngineGetParent(part->m_3DObject3), view->ShadowGroup());
}

// Opening the window with shadows on builds the scene, then its shadows, once: the same
// scene a rebuild of both makes, and each object's shadow made once.
TEST_F(SceneTest, OpeningWithShadowsBuildsTheShadowsOnceAfterTheScene)
{
    Add(Wall({{0, 0}, {4000, 0}}));
    skPart* part = Add(Desk(1000, 2000));
    Add(Desk(3000, 2000));
    document.shadows = true;
    Build();
    // Searches the whole top level by name instead of asking the view, which knows just one group:
    // shadows built twice would show up here as a second entry.
    const auto shadowGroups = [&] {
        std::vector<Handle> found;
        for (int i = 0, n = engine->EngineGetChildCount(kTop); i < n; ++i)
            if (Name(engine->EngineGetChild(kTop, i)) == "Shadow")
                found.push_back(engine->EngineGetChild(kTop, i));
        return found;
    };
    ASSERT_EQ(shadowGroups(), std::vector<Handle>{view->ShadowGroup()}) << "no shadow group left over";
    EXPECT_EQ(engine->EngineGetParent(part->m_3DObject3), view->ShadowGroup());
    // Three objects but two shadows: the two desks have one each, the wall adds none.
    EXPECT_EQ(engine->EngineGetChildCount(view->ShadowGroup()), 2) << "one shadow a part";
    // The text holds names, order and visibility but no handles, so it can equal the tree of a
    // rebuild whose groups have new handles.
    const std::string opened = Tree(kTop);

    ASSERT_TRUE(view->Renew3DView());
    EXPECT_EQ(Tree(kTop), opened);
}

TEST_F(SceneTest, DisplayStatesLiveInTheObjectsAndSurviveShadowRebuilds)
{
    skPart* part = Add(Desk(1000, 2000));
    skWall* wall = Add(Wall({{0, 0}, {4000, 0}}));
    document.shadows = true;
    Build();
    const Handle group = part->m_3DObject;

    view->SetObjectTranslucent(group, true);
    EXPECT_EQ(part->m_valueC, skViewChild::StateTranslucent);
    // SetObjectTranslucent may have recorded the same kind of call; after clearing, what is found
    // can come only from the shadow rebuild.
    engine->clearCalls();
    view->MakePrimitiveShadow(part, &list);
    const auto transparency = engine->callsOf("EngineSetTransparency");
    ASSERT_FALSE(transparency.empty()) << "the rebuilt shadow applies the state again";
    // The object's own group is the target, still under the handle taken before the rebuild.
    EXPECT_EQ(transparency.back().args[0], group);
    EXPECT_EQ(transparency.back().args[1], view->TranslucentMaterial());

    view->HideObject(wall->m_3DObject);
    view->HideObject(group);
    EXPECT_EQ(wall->m_valueC, skViewChild::StateHidden);
    EXPECT_FALSE(engine->EngineIsShown(wall->m_3DObject));
    // Read again from the part, because the shadow was rebuilt since the scene was opened.
    ASSERT_NE(part->m_3DObject3, skPrimitive::kNo3DObject);
    EXPECT_FALSE(engine->EngineIsShown(part->m_3DObject3)) << "the shadow hides with its object";

    // The part was translucent before it was hidden. It comes back as StateShown: m_valueC holds
    // one state, and the earlier one is not restored.
    view->ShowAllObjects();
    EXPECT_EQ(wall->m_valueC, skViewChild::StateShown);
    EXPECT_EQ(part->m_valueC, skViewChild::StateShown);
    EXPECT_TRUE(engine->EngineIsShown(wall->m_3DObject));
    EXPECT_TRUE(engine->EngineIsShown(part->m_3DObject3));
}

// The refresh after every edit applies each object's own state: to that object, and not to
// whichever object the list holds first with a matching handle.
TEST_F(SceneTest, AnObjectsStateIsAppliedToThatObject)
{
    skWall* wall = Add(Wall({{0, 0}, {4000, 0}}));
    skPart* part = Add(Desk(1000, 2000));
    Build();
    view->SetObjectTranslucent(wall->m_3DObject, true);
    // Written straight into the object, past the view, so the engine can learn of it only through
    // ApplyObjectState.
    part->m_valueC = skViewChild::StateHidden;
    view->ApplyObjectState(*part);
    EXPECT_EQ(wall->m_valueC, skViewChild::StateTranslucent);
    EXPECT_FALSE(engine->EngineIsShown(part->m_3DObject));

    // Without a group in the scene (its build failed, say) there is nothing to apply.
    skPart* unbuilt = Add(Desk(7000, 2000));
    // Added after Build, so no scene pass has given it a handle.
    ASSERT_EQ(unbuilt->m_3DObject, skPrimitive::kNo3DObject);
    view->ApplyObjectState(*unbuilt);
    // The call with no handle must not fall through to another object: the wall and the part keep
    // the states they had.
    EXPECT_EQ(wall->m_valueC, skViewChild::StateTranslucent);
    EXPECT_EQ(part->m_valueC, skViewChild::StateHidden);
}

TEST_F(SceneTest, LightMarkerIsYellowWhenOnAndBlueWhenOff)
{
    Add(Wall({{0, 0}, {4000, 0}}));
    Build();
    // The second round replaces the marker of the first, so both colours are checked on the same
    // scene.
    for (const bool on : {true, false}) {
        sk3DLight light;
        light.Kind = sk3DLight::Spot;
        light.On = on ? 1 : 0;
        light.Position = {1000, 1000, 2000};
        ASSERT_EQ(view->MakeLightMarker(&light), 1);
        MaterialRecord record;
        std::string name;
        Handle material = kNoGroup;
        // Walks the materials until a negative handle ends the list and keeps the last one, which
        // is taken to be the marker's because it was made latest.
        for (Handle m = engine->EngineFirstMaterial(); m >= 0; m = engine->EngineNextMaterial(m))
            material = m;
        ASSERT_EQ(engine->EngineGetMaterial(material, record, name), kOk);
        // The colours have red in the lowest byte: 0x00FFFF is red plus green, so yellow, and
        // 0xFF0000 is blue.
        EXPECT_EQ(record.diffuse(), MaterialRecord::fromRgb(on ? 0x00FFFF : 0xFF0000).diffuse());
        EXPECT_EQ(engine->EngineGetParent(view->LightMarkerGroup()), kNoGroup) << "a top-level group";
        EXPECT_GE(engine->EngineGetChildCount(view->LightMarkerGroup()), 1);
    }
    // A null light takes the marker of the last round away and answers 0.
    EXPECT_EQ(view->MakeLightMarker(nullptr), 0);
    EXPECT_EQ(view->LightMarkerGroup(), kNoGroup);
}

TEST_F(SceneTest, UserBlock330TakesTheValueAndLeavesOversizeBlocksAlone)
{
    skWall* wall = Add(Wall({{0, 0}, {4000, 0}}));
    skWall* other = Add(Wall({{0, 1000}, {4000, 1000}}));
    Build();
    std::array<std::uint8_t, 200> big{};
    big.fill(0xAB);
    // Stored before SetObjectBlock330 runs, so the view meets a block of 200 bytes where it works
    // with 96.
    engine->EngineSetUserData(other->m_3DObject, 330, big.data(), int(big.size()));
    view->SetObjectBlock330(7);
    std::array<std::uint8_t, 96> block{};
    ASSERT_EQ(engine->EngineGetUserDataSize(wall->m_3DObject, 330), 96);
    engine->EngineGetUserData(wall->m_3DObject, 330, block.data(), 96);
    std::int32_t last = 0;
    // The value sits in the last four of the 96 bytes, at offset 92. Copying avoids reading an int
    // through a byte pointer.
    std::memcpy(&last, block.data() + 92, 4);
    EXPECT_EQ(last, 7);
    EXPECT_EQ(engine->EngineGetUserDataSize(other->m_3DObject, 330), 200) << "an oversize block is skipped";
}

// Every texture's flag word steps by one once the scene is built; a material table's flag word,
// whatever it stores, is read down to the engine's bits, so the step stays inside an int.
TEST_F(SceneTest, TheSceneStepsAMaterialTablesFlagWordWithoutOverflow)
{
    QTemporaryDir dir;
    Build();
    // The two ends of the int range, all bits set, and a small value whose lowest bit is clear.
    for (const std::int32_t stored : {INT_MAX, INT_MIN, -1, 6}) {
        platform::material::MaterialTableHeader header;
        header.tiling = platform::material::kTiledAttachMode;
        header.width = header.height = 300;
        header.flags = stored;
        const QString path = dir.filePath(QStringLiteral("floor%1.mtb").arg(stored));
        QFile file(path);
        const QByteArray bytes = material_test::Table(header, {});
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        // Closed so that the buffered bytes are on disk before the engine opens the file by its
        // path.
        file.close();
        const int texture = engine->EngineCreateTexture(path);
        ASSERT_GE(texture, 0);
        ASSERT_TRUE(platform::material::ApplyMaterialTable(*engine, path, texture, QStringLiteral(u"反射方法")));
        // The count pointer may be null when the caller does not want the number.
        ASSERT_EQ(view->Make3DData(nullptr), 1);
        TextureMapping mapping;
        ASSERT_EQ(engine->EngineGetTextureMapping(texture, mapping), kOk);
        // Only the low three bits survive, bit 0 is set, then the build adds one: INT_MAX and -1
        // give 7 and so 8, INT_MIN gives 0, then 1 and so 2, and 6 gives 7 and so 8.
        EXPECT_EQ(mapping.flags, ((stored & 7) | 1) + 1) << stored;
        // Removed so that the next round's build has only its own texture to step.
        engine->EngineDeleteTexture(texture);
    }
}

} // namespace
