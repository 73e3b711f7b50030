// What a frame draws, kept between frames: instances grouped into batches of one mesh with
// each instance's own placement and colour, rebuilt when the scene changes and only then.
#include "EngineTestModels.h"

#include "platform/engine3d/DrawList.h"
#include "platform/engine3d/RecordingEngine.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

using namespace platform::engine3d;

namespace {

// Each call makes a group of its own under kTop, so the handle returned can be hidden, recoloured
// or deleted without touching the other boxes. The low byte of rgb is red: 0x0000FF ends as a
// diffuse[0] of 1.
Handle box(RecordingEngine& e, Vec3f centre, std::uint32_t rgb)
{
    const Handle g = e.EngineCreateChildGroup(kTop);
    e.EnginePlaceShape(g, e.EngineCreateShape(g, IEngine3D::Box), centre, {0, 0, 0}, {100, 100, 100});
    e.EngineSetObjectColor(g, e.EngineCreateMaterial(), rgb);
    return g;
}

}  // namespace

TEST(DrawList, InstancesOfOneMeshShareABatchAndKeepTheirOwnPlaceAndColour)
{
    RecordingEngine e;
    // The loaded chair is kept as a master before kTop is emptied. Without the delete the loaded
    // chair would stay in the scene as well and the batches would count eleven instances, not ten.
    const Handle master = e.EngineKeepModel(e.EngineLoadModel(kTop, engine3d_test::chair()));
    e.EngineDeleteGroup(kTop);
    for (int i = 0; i < 10; ++i) {
        const Handle node = e.EngineCreateChildGroup(kTop);
        e.EngineSelectModel(e.EngineCopyModel(master), 1);
        e.EngineInsertSelected(node);
        e.EnginePlaceModel(node, {{float(i) * 1000, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    }
    // Boxes share one mesh whatever their colour.
    box(e, {0, 2000, 0}, 0x0000FF);
    box(e, {500, 2000, 0}, 0x00FF00);

    DrawList list;
    ASSERT_TRUE(list.update(e.scene(), -1));
    // The chair accounts for two batches of ten, one for each of its meshes, and the two boxes
    // share the third although their colours differ.
    ASSERT_EQ(list.batches().size(), 3u);  // in the order of first use
    EXPECT_EQ(list.batches()[0].instances.size(), 10u);
    EXPECT_EQ(list.batches()[1].instances.size(), 10u);
    EXPECT_EQ(list.batches()[2].instances.size(), 2u);
    // The boxes' records: their own places and colours.
    const DrawBatch& boxes = list.batches()[2];
    // A batch holds numbers, not records: each entry of instances is an index into records(),
    // where the placement and colour lie.
    const InstanceRecord& red = list.records()[std::size_t(boxes.instances[0])];
    const InstanceRecord& green = list.records()[std::size_t(boxes.instances[1])];
    // Element 12 of the column-major matrix is the shift along x, here the box's centre.
    EXPECT_FLOAT_EQ(red.model[12], 0);
    EXPECT_FLOAT_EQ(green.model[12], 500);
    EXPECT_FLOAT_EQ(red.diffuse[0], 1);
    EXPECT_FLOAT_EQ(green.diffuse[1], 1);
    EXPECT_FLOAT_EQ(green.diffuse[0], 0);
    // The last chair stands at 9 * 1000 and reaches 450 beyond its origin. The boxes end at 550,
    // so they do not decide this side.
    EXPECT_NEAR(list.bounds().max.x, 9450, 1e-2);
}

TEST(DrawList, TheListIsBuiltAgainWhenTheSceneOrTheHighlightChangesAndOnlyThen)
{
    RecordingEngine e;
    const Handle g = box(e, {0, 0, 0}, 0x0000FF);
    const Handle other = box(e, {500, 0, 0}, 0x00FF00);
    DrawList list;
    ASSERT_TRUE(list.update(e.scene(), -1));
    // update() returns true only when it built the list again, so a second call on an untouched
    // scene must give false.
    EXPECT_FALSE(list.update(e.scene(), -1));

    // What the drawing does not show leaves the list as it is.
    e.EngineSetOrbit({30, 40, {0, 0, 0}, 30, 0, 5000, ""});
    e.EngineSetObjectName(g, "box");
    e.EngineSwitchLight(e.EngineFirstLight(), false);
    EXPECT_FALSE(list.update(e.scene(), -1));

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"placement", [&] { e.EnginePlaceModel(g, {{10, 0, 0}, {0, 0, 0}, {1, 1, 1}}); }},
        {"hidden", [&] { e.EngineShowGroup(other, false); }},
        {"colour", [&] { e.EngineSetObjectColor(g, e.EngineCreateMaterial(), 0xFF0000); }},
        {"see-through", [&] { e.EngineSetTransparency(g, kTransparent, -1); }},
        {"deleted", [&] { e.EngineDeleteGroup(other); }},
    };
    // The changes pile up on one scene, so their order counts: the other box is already hidden
    // when it is deleted, and that must still cause a rebuild. The second update shows that each
    // change is used up by one rebuild.
    for (const auto& c : changes) {
        c.change();
        EXPECT_TRUE(list.update(e.scene(), -1)) << c.what;
        EXPECT_FALSE(list.update(e.scene(), -1)) << c.what;
    }
    EXPECT_TRUE(list.update(e.scene(), g));  // the highlight glows in the records
    // A scene started anew is never taken for the one before.
    e.EngineEnd();
    // The highlight is the same as in the call before, so only the new scene can be the cause of
    // this rebuild.
    EXPECT_TRUE(list.update(e.scene(), g));
    EXPECT_TRUE(list.instances().empty());
}

TEST(DrawList, LooksSortIntoOpaqueTranslucentAndWireBatchesAndTheFloorIsFound)
{
    RecordingEngine e;
    const Handle floor = e.EngineCreateChildGroup(kTop);
    // The slab is 50 thick about a centre at -25, so its top lies at -25 + 25 = 0, the floor
    // height expected below.
    e.EnginePlaceShape(floor, e.EngineCreateShape(floor, IEngine3D::Box), {0, 0, -25}, {0, 0, 0}, {5000, 5000, 50});
    const Handle glass = box(e, {0, 0, 500}, 0xFF0000);
    const Handle wire = box(e, {500, 0, 500}, 0x00FF00);
    const Handle see = e.EngineCreateMaterial();
    MaterialRecord record = MaterialRecord::fromRgb(0xFF0000);
    // Value 12 is the material's opacity, which arrives as diffuse[3] in the instance's record.
    record.values[12] = 0.5f;
    e.EngineSetMaterial(see, record, "glass");
    e.EngineSetTransparency(glass, see, -1);
    // A material of one's own makes the box translucent, while kTransparent turns it into a wire
    // drawing.
    e.EngineSetTransparency(wire, kTransparent, -1);

    DrawList list;
    list.update(e.scene(), -1);
    ASSERT_EQ(list.batches().size(), 3u);  // one box mesh, three ways of drawing it
    // Goes from the instance to its batch number and on to that batch's kind. Instances stand in
    // the order the objects were made: floor, glass, wire.
    const auto kindOf = [&](std::size_t instance) { return list.batches()[std::size_t(list.instances()[instance].batch)].kind; };
    EXPECT_EQ(kindOf(0), DrawBatch::Opaque);
    EXPECT_EQ(kindOf(1), DrawBatch::Translucent);
    EXPECT_EQ(kindOf(2), DrawBatch::Wire);
    EXPECT_FLOAT_EQ(list.records()[1].diffuse[3], 0.5f);
    ASSERT_TRUE(list.floorHeight().has_value());
    EXPECT_FLOAT_EQ(*list.floorHeight(), 0);
    EXPECT_TRUE(list.instances()[0].receivesShadows);
    EXPECT_FALSE(list.instances()[1].receivesShadows);
}

TEST(DrawList, AReflectingPictureGivesWhatWearsItItsOwnHighlightAndTheEndOfItsMaterialIsChecked)
{
    RecordingEngine e;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // Every call makes a new box, material and texture, so a reflection set on one texture cannot
    // reach the other two boxes. The texture is returned because reflection is set by texture, not
    // by object.
    const auto textured = [&](Vec3f centre) {
        const Handle g = box(e, centre, 0x808080);
        const Handle material = e.EngineCreateMaterial();
        e.EngineSetMaterial(material, MaterialRecord::fromRgb(0x404040), "");
        const int texture = e.EngineCreateTextureFromImage(picture);
        EXPECT_EQ(e.EngineSetObjectTexture(g, material, texture), kOk);
        EXPECT_EQ(e.EngineEndObjectTexture(g, material), kOk);
        return texture;
    };
    const int shining = textured({0, 0, 0});
    textured({500, 0, 0});
    const int off = textured({1000, 0, 0});
    ASSERT_EQ(e.EngineSetTextureReflection(shining, 1, 40, 0.5, 64), kOk);
    ASSERT_EQ(e.EngineSetTextureReflection(off, 0, 0, 1.0, 64), kOk);  // kind 0 does not reflect
    // An unknown object and an unknown material are refused alike, each tried with the other
    // argument changed too.
    EXPECT_EQ(e.EngineEndObjectTexture(999, 1), kNoGroup);
    EXPECT_EQ(e.EngineEndObjectTexture(kTop, 999), kNoGroup);

    DrawList list;
    list.update(e.scene(), -1);
    ASSERT_EQ(list.records().size(), 3u);
    // The expected 0.3 is (100 - 40) / 100 * 0.5, from the second and third values given to the
    // reflection. The last value, 64, is divided by 127 for the fourth component.
    const InstanceRecord& highlight = list.records()[0];
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(highlight.specular[k], 0.3f) << "60 % reflects at half strength";
    EXPECT_NEAR(highlight.specular[3], 64.0f / 127.0f, 1e-6);
    EXPECT_EQ(list.records()[1].specular, list.records()[2].specular) << "without a reflection the material's own";
    EXPECT_FLOAT_EQ(list.records()[1].specular[0], 0.5f);
}
