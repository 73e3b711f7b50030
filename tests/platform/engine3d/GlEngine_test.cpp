// Drawing through OpenGL, checked by sampling pixels of offscreen pictures: a lit box is
// seen, a hidden group is not, a picked point hits the object drawn there, see-through
// materials blend, instances share their buffers, and drawing moves between threads.
#include "platform/engine3d/EngineWindow.h"
#include "platform/engine3d/GlEngine.h"
#include "platform/m3d/M3dBuilder.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <thread>

using namespace platform::engine3d;
namespace m3d = platform::m3d;

namespace {

constexpr int kSize = 128;

class GlEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(engine.EngineBindOffscreen(kSize, kSize), kOk) << engine.lastError().toStdString();
        engine.EngineSetBackgroundColor(0xFFFFFF);
        // Looking down at the origin from the south-west, from above.
        engine.EngineSetOrbit({40, -120, {0, 0, 0}, 30, 0, 6000, ""});
    }

    Handle box(Vec3f centre, Vec3f size, std::uint32_t rgb)
    {
        const Handle g = engine.EngineCreateChildGroup(kTop);
        const int s = engine.EngineCreateShape(g, IEngine3D::Box);
        engine.EnginePlaceShape(g, s, centre, {0, 0, 0}, size);
        const Handle m = engine.EngineCreateMaterial();
        engine.EngineSetObjectColor(g, m, rgb);
        return g;
    }

    QImage picture()
    {
        QImage image;
        EXPECT_EQ(engine.EngineRenderImage(kSize, kSize, image), kOk);
        return image;
    }

    GlEngine engine;
};

bool isBackground(QRgb c)
{
    return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245;
}

}  // namespace

TEST_F(GlEngineTest, ALitBoxIsSeenInItsColourWithShadedSides)
{
    box({0, 0, 0}, {1000, 1000, 1000}, 0x0000FF);  // red
    const QImage image = picture();
    const QRgb centre = image.pixel(kSize / 2, kSize / 2);
    EXPECT_GT(qRed(centre), 60);
    EXPECT_LT(qGreen(centre), 40);
    EXPECT_LT(qBlue(centre), 40);
    EXPECT_TRUE(isBackground(image.pixel(2, 2)));
    // The faces turned differently toward the light are shaded differently.
    int darkest = 255, brightest = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (!isBackground(image.pixel(x, y))) {
                darkest = std::min(darkest, qRed(image.pixel(x, y)));
                brightest = std::max(brightest, qRed(image.pixel(x, y)));
            }
    EXPECT_GT(brightest - darkest, 20);
}

TEST_F(GlEngineTest, AHiddenGroupIsNotDrawnAndLineDrawingLeavesFacesEmpty)
{
    const Handle g = box({0, 0, 0}, {1000, 1000, 1000}, 0x00FF00);
    ASSERT_EQ(engine.EngineShowGroup(g, false), kOk);
    EXPECT_TRUE(isBackground(picture().pixel(kSize / 2, kSize / 2)));
    ASSERT_EQ(engine.EngineShowGroup(g, true), kOk);
    EXPECT_FALSE(isBackground(picture().pixel(kSize / 2, kSize / 2)));

    ASSERT_EQ(engine.EngineSetShadingMode(0), kOk);
    const QImage lines = picture();
    int drawn = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            drawn += !isBackground(lines.pixel(x, y));
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, kSize * kSize / 8);  // edges only
}

TEST_F(GlEngineTest, LightsHighlightAndOutlineEdgesChangeThePicture)
{
    const Handle g = box({0, 0, 0}, {1000, 1000, 1000}, 0x0000FF);
    auto centre = [&] { return picture().pixel(kSize / 2, kSize / 2); };
    const QRgb lit = centre();

    // The highlight tints the group.
    ASSERT_EQ(engine.EngineSetHighlight(g), kOk);
    EXPECT_GT(qGreen(centre()), qGreen(lit) + 20);
    ASSERT_EQ(engine.EngineSetHighlight(-1), kOk);

    // With every light off only the ambient glow is left.
    for (int light = engine.EngineFirstLight(); light >= 0; light = engine.EngineNextLight(light))
        engine.EngineSwitchLight(light, false);
    EXPECT_LT(qRed(centre()), qRed(lit) - 20);

    // A spot light straight above, pointing down, lights the top face again.
    const int spot = engine.EngineCreateLight();
    LightRecord record;
    record.kind = LightRecord::Spot;
    record.values = {1, 1, 1, 1, 1, 1, 0, 0, -1, 0, 0, 3000, 0, 90, 0, 1, 60, 1, 0, 0};
    ASSERT_EQ(engine.EngineSetLight(spot, record, "spot"), kOk);
    engine.EngineSetOrbit({89, -90, {0, 0, 0}, 30, 0, 6000, ""});
    const QRgb spotLit = centre();
    engine.EngineSwitchLight(spot, false);
    EXPECT_GT(qRed(spotLit), qRed(centre()) + 20);

    // Outline edges draw dark lines over the faces.
    engine.EngineSwitchLight(spot, true);
    auto darkPixels = [&] {
        const QImage image = picture();
        int dark = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                dark += qRed(image.pixel(x, y)) < 20 && qGreen(image.pixel(x, y)) < 20;
        return dark;
    };
    const int before = darkPixels();
    ASSERT_EQ(engine.EngineSetOutlineEdges(true), kOk);
    EXPECT_GT(darkPixels(), before + 50);
}

TEST_F(GlEngineTest, APickedPointHitsTheObjectDrawnThere)
{
    const Handle left = box({-1200, 0, 0}, {800, 800, 800}, 0x0000FF);
    const Handle right = box({1200, 0, 0}, {800, 800, 800}, 0xFF0000);
    engine.EngineSetOrbit({60, -90, {0, 0, 0}, 40, 0, 6000, ""});  // from the south: +x is to the right
    const QImage image = picture();
    for (int x = 0; x < kSize; x += 4) {
        const int y = kSize / 2;
        Vec3f p;
        ASSERT_EQ(engine.EngineWindowToWorld(float(x) + 0.5f, float(y) + 0.5f, p), kOk);
        CameraView v;
        engine.EngineGetCamera(v);
        RayHit hit;
        const int hits =
            engine.EngineRayCast(kTop, v.eye, {p.x - v.eye.x, p.y - v.eye.y, p.z - v.eye.z}, &hit);
        const QRgb c = image.pixel(x, y);
        if (isBackground(c)) {
            EXPECT_EQ(hits, 0) << "x " << x;
        } else if (qRed(c) > qBlue(c)) {
            EXPECT_EQ(hit.group, left) << "x " << x;
        } else {
            EXPECT_EQ(hit.group, right) << "x " << x;
        }
    }
}

TEST_F(GlEngineTest, ATranslucentMaterialShowsWhatIsBehindIt)
{
    box({0, 0, -500}, {4000, 4000, 10}, 0x0000FF);  // a red floor
    const Handle pane = box({0, 0, 200}, {1500, 1500, 10}, 0xFF0000);  // a blue pane over it
    engine.EngineSetOrbit({90, -90, {0, 0, 0}, 30, 0, 6000, ""});
    const QRgb opaque = picture().pixel(kSize / 2, kSize / 2);
    EXPECT_GT(qBlue(opaque), 100);
    EXPECT_LT(qRed(opaque), 40);

    const Handle glass = engine.EngineCreateMaterial();
    MaterialRecord record = MaterialRecord::fromRgb(0xFF0000);
    record.values[12] = 0.5f;
    engine.EngineSetMaterial(glass, record, "glass");
    ASSERT_EQ(engine.EngineSetTransparency(pane, glass), kOk);
    const QRgb mixed = picture().pixel(kSize / 2, kSize / 2);
    EXPECT_GT(qBlue(mixed), 60);
    EXPECT_GT(qRed(mixed), 60);

    ASSERT_EQ(engine.EngineSetTransparency(pane, kTransparent), kOk);
    const QRgb gone = picture().pixel(kSize / 2, kSize / 2);
    EXPECT_GT(qRed(gone), 100);
    EXPECT_LT(qBlue(gone), 40);
}

TEST_F(GlEngineTest, ATextureFromAPictureCoversTheObject)
{
    const Handle g = box({0, 0, 0}, {1000, 1000, 1000}, 0xFFFFFF);
    QImage green(8, 8, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    const int texture = engine.EngineCreateTextureFromImage(green);
    ASSERT_GE(texture, 0);
    ASSERT_EQ(engine.EngineSetTextureMapping(texture, {0, 0, 0.9f, 1.8f, 0, 1}), kOk);
    const Handle material = engine.EngineCreateMaterial();
    ASSERT_EQ(engine.EngineSetObjectTexture(g, material, texture), kOk);
    const QRgb c = picture().pixel(kSize / 2, kSize / 2);
    EXPECT_GT(qGreen(c), 60);
    EXPECT_LT(qRed(c), 40);
    EXPECT_EQ(engine.EngineCreateTexture("/nonexistent/picture.bmp"), kNotFound);
}

TEST_F(GlEngineTest, InstancesOfOneModelShareTheirBuffers)
{
    m3d::M3dModel model;
    model.name = "Chair";
    const int fabric = m3d::addMaterial(model, "fabric", 0x3366CC);
    m3d::addBox(model, "seat", -1, {0, 0, 400}, {450, 450, 450}, fabric);
    m3d::addBox(model, "back", -1, {0, 400, 450}, {450, 450, 900}, fabric);
    const Handle master = engine.EngineKeepModel(engine.EngineLoadModel(kTop, model));
    engine.EngineDeleteGroup(kTop);
    for (int i = 0; i < 10; ++i) {
        const Handle node = engine.EngineCreateChildGroup(kTop);
        engine.EngineSelectModel(engine.EngineCopyModel(master), 1);
        ASSERT_GT(engine.EngineInsertSelected(node), 0);
        engine.EnginePlaceModel(node, {{float(i % 5) * 600 - 1500, float(i / 5) * 600, 0}, {0, 0, 0}, {1, 1, 1}});
    }
    engine.EngineFitView(0.9f);
    const QImage image = picture();
    int drawn = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            drawn += !isBackground(image.pixel(x, y));
    EXPECT_GT(drawn, kSize * kSize / 20);
    EXPECT_EQ(engine.uploadedMeshCount(), 2);  // two meshes of one model, for ten chairs
}

TEST_F(GlEngineTest, DrawingMovesToAWorkerThatBindsAndBack)
{
    box({0, 0, 0}, {1000, 1000, 1000}, 0x0000FF);
    QImage fromWorker;
    int bound = -1, drawn = -1;
    std::thread worker([&] {
        bound = engine.EngineBindOffscreen(64, 64);
        drawn = engine.EngineRenderImage(64, 64, fromWorker);
    });
    worker.join();
    EXPECT_EQ(bound, kOk);
    EXPECT_EQ(drawn, kOk);
    EXPECT_GT(qRed(fromWorker.pixel(32, 32)), 60);
    QImage refused;
    EXPECT_EQ(engine.EngineRenderImage(kSize, kSize, refused), kWrongThread);
    ASSERT_EQ(engine.EngineBindOffscreen(kSize, kSize), kOk);
    EXPECT_GT(qRed(picture().pixel(kSize / 2, kSize / 2)), 60);
}

TEST(GlEngineWindow, AWindowIsDrawnOnScreen)
{
    GlEngine engine;
    EngineWindow window;
    window.resize(160, 120);
    window.show();
    ASSERT_EQ(engine.EngineBindWindow(&window), kOk) << engine.lastError().toStdString();
    EXPECT_EQ(engine.EngineSetViewport(160, 120), kOk);
    EXPECT_EQ(engine.EngineRender(), kOk);
    int other = 0;
    std::thread([&] { other = engine.EngineRender(); }).join();
    EXPECT_EQ(other, kWrongThread);
    engine.EngineUnbind();
    EXPECT_EQ(engine.EngineRender(), kNotBound);
}
