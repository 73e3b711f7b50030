// The view list and its cameras: order and indexes by application type, exterior views and
// shown floors, the floor of a camera's height, and the quick-share cameras.
#include "JobScenes.h"
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

using namespace converter_test;
using namespace platform::engine3d;

namespace {

void storeView(IEngine3D& engine, const char* name, Vec3f eye)
{
    const int index = engine.EngineNewView(1);
    CameraView view;
    view.eye = eye;
    view.direction = {0, 1, 0};
    view.viewAngle = 40;
    view.name = name;
    engine.EngineSetView(1, index, view);
}

struct Views {
    RecordingEngine engine;
    CQuilletApp app;
    std::vector<ViewRecord> list;

    explicit Views(int applicationType, int productIndex = 0)
    {
        app.applicationType = applicationType;
        app.productIndex = productIndex;
        storeView(engine, "現在の視点", {0, -5000, 1500});
        storeView(engine, "真上から", {0, 0, 20000});
        storeView(engine, "南側から", {0, -9000, 3000});
        storeView(engine, "寝室", {100, 100, 3000});
    }

    void build(Converter& converter, int floorMask = 2 | 4)
    {
        converter.BuildViewList(list, {0, 0, 0}, {10000, 8000, 6000}, C3DVector(5000, 4000, 3000), floorMask, 2);
    }

    QStringList names() const
    {
        QStringList out;
        for (const ViewRecord& r : list)
            out << QStringLiteral("%1:%2").arg(r.name).arg(r.index);
        return out;
    }
};

const korvath::Node* nodeNamed(const korvath::Scene& scene, const char* utf8)
{
    const std::string name = platform::text::toAnsi(QString::fromUtf8(utf8)).toStdString();
    for (const auto& node : scene.nodes)
        if (node->name == name)
            return node.get();
    return nullptr;
}

}  // namespace

TEST(Views, TheOverallViewGoesSecondForTypesZeroAndThreeAndLastBeforeTheBirdsEyesOtherwise)
{
    Views zero(0);
    Converter converter(zero.app, zero.engine);
    zero.build(converter);
    EXPECT_EQ(zero.names(), (QStringList{"DefaultCamera:0", "全体表示:2", "現在の視点:1", "1階　鳥瞰図:3", "2階　鳥瞰図:4",
                                         "真上から:5", "南側から:6", "寝室:7"}));
    Views one(1);
    Converter other(one.app, one.engine);
    one.build(other);
    EXPECT_EQ(one.names(), (QStringList{"DefaultCamera:0", "現在の視点:1", "全体表示:2", "1階　鳥瞰図:3", "2階　鳥瞰図:4",
                                        "真上から:5", "南側から:6", "寝室:7"}));
    // The bird's-eye views take the view from above; stored exterior views the product's floor.
    EXPECT_FLOAT_EQ(one.list[3].eye.GetZ(), 20000);
    EXPECT_EQ(one.list[3].shownFloor, 1);
    EXPECT_EQ(one.list[4].shownFloor, 2);
    EXPECT_EQ(one.list[6].exterior, 1);
    EXPECT_EQ(one.list[7].exterior, 0);
    EXPECT_EQ(one.list[7].shownFloor, 5);
    // The overall view from the model box.
    EXPECT_FLOAT_EQ(one.list[2].eye.GetX(), 5000 + 2500);
    EXPECT_FLOAT_EQ(one.list[2].eye.GetY(), 4000 - 8000);
    EXPECT_FLOAT_EQ(one.list[2].viewAngle, 60);
}

TEST(Views, ShownFloorOfExteriorViewsFollowsTheProduct)
{
    for (auto [product, shown] : {std::pair{0, 5}, {1, 5}, {2, 2}, {3, 2}, {4, 1}, {-1, 5}}) {
        Views v(1, product);
        Converter converter(v.app, v.engine);
        v.build(converter);
        EXPECT_EQ(v.list[2].shownFloor, shown) << product;  // the overall view (highest floor 2)
    }
}

TEST(Views, CamerasCarryTheirFloorsAndTheWalkThroughCopy)
{
    Views v(0);
    v.app.floorLevels = {{0, 0}, {1, 2900}, {2, 5800}};
    storeView(v.engine, "書斎", {0, 0, -100});
    Converter converter(v.app, v.engine);
    converter.PrepareThumbnail(QStringLiteral("/no/such/file.m3d"), QStringLiteral("/no/such/thumb.bmp"));
    v.build(converter);
    korvath::Scene scene;
    for (const ViewRecord& r : v.list)
        converter.AddViewCamera(scene, r, nullptr);

    const korvath::Node* south = nodeNamed(scene, "南側から");
    ASSERT_TRUE(south);
    EXPECT_EQ(south->attributes.count(kFloorNo), 0u);  // a preset name
    EXPECT_EQ(south->attributes.at(kInteriorFlag).value.b, false);
    const korvath::Node* bedroom = nodeNamed(scene, "寝室");
    ASSERT_TRUE(bedroom);
    EXPECT_EQ(bedroom->attributes.at(kFloorNo).value.i, 1);  // 3000 lies between 2900 and 5800
    EXPECT_EQ(bedroom->attributes.at(kInteriorFlag).value.b, true);
    EXPECT_EQ(bedroom->attributes.at(kShowFloorNo).value.i, 5);
    EXPECT_EQ(nodeNamed(scene, "書斎")->attributes.at(kFloorNo).value.i, 2);  // no level fits: the last

    const korvath::Node* overall = nodeNamed(scene, "全体表示");
    EXPECT_EQ(overall->id, "camera2");
    EXPECT_EQ(overall->GetItem()->id, "cameraShape2");
    EXPECT_FLOAT_EQ(static_cast<const korvath::Camera*>(overall->GetItem())->farClip, 10000);

    // Without the preset names (the thumbnail step skipped) every camera gets its floor.
    Converter bare(v.app, v.engine);
    korvath::Scene other;
    for (const ViewRecord& r : v.list)
        bare.AddViewCamera(other, r, nullptr);
    for (const auto& node : other.nodes)
        EXPECT_EQ(node->attributes.count(kFloorNo), 1u) << node->id;
}

TEST(Views, CameraAxesLookAlongTheViewDirection)
{
    ViewRecord r;
    r.name = QStringLiteral("x");
    r.eye = C3DVector(1, 2, 3);
    r.direction = C3DVector(0, 1, 0);
    RecordingEngine engine;
    CQuilletApp app;
    Converter converter(app, engine);
    korvath::Scene scene;
    converter.AddViewCamera(scene, r, nullptr);
    const korvath::Matrix44& m = scene.nodes[0]->GetMatrix();
    // forward = -direction in column 2, up = z in column 1, the eye in column 3.
    EXPECT_FLOAT_EQ(m.Get(1, 2), -1);
    EXPECT_FLOAT_EQ(m.Get(2, 1), 1);
    EXPECT_FLOAT_EQ(m.Get(0, 3), 1);
    EXPECT_FLOAT_EQ(m.Get(3, 3), 1);
    // The camera node of the quick-share mode looks the other way and makes no camera.
    converter.AddCameraNode(scene, r, nullptr);
    EXPECT_FLOAT_EQ(scene.nodes[1]->GetMatrix().Get(1, 2), 1);
    EXPECT_EQ(scene.cameras.size(), 1u);
    EXPECT_EQ(scene.nodes[1]->GetItem(), scene.cameras[0].get());
}

TEST(Views, WithoutStoredViewsTheBirdsEyesTakeTheOverallView)
{
    RecordingEngine engine;
    CQuilletApp app;
    app.applicationType = 2;
    Converter converter(app, engine);
    std::vector<ViewRecord> list;
    converter.BuildViewList(list, {0, 0, 0}, {100, 100, 100}, C3DVector(50, 50, 50), 2, 1);
    // The live camera is the one view; it has no name, so it is not a stored view.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0].name, QStringLiteral("全体表示"));
    korvath::Scene scene;
    converter.AddQuickShareCameras(scene, C3DVector(50, 50, 50));
    ASSERT_EQ(scene.nodes.size(), 1u);  // no "現在の視点": only DefaultCamera
    EXPECT_EQ(scene.nodes[0]->id, "camera0");
    EXPECT_EQ(scene.nodes[0]->GetItem(), nullptr);
}
