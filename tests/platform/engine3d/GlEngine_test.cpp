// Drawing through OpenGL, checked by sampling pixels of offscreen pictures: a lit box is
// seen, a hidden group is not, a picked point hits the object drawn there, see-through
// materials blend, transparent groups and line shapes are drawn as lines, instances and
// placements of one model file share their buffers, batched drawing gives the same picture
// as drawing each instance alone, closed shapes show their outside, and drawing moves
// between threads without leaving contexts behind.
#include "AviWalk.h"
#include "EngineTestModels.h"

#include "platform/engine3d/EngineWindow.h"
#include "platform/engine3d/GlContext.h"
#include "platform/engine3d/GlEngine.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dContainer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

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

    // Outline edges draw dark lines over the faces (smoothed into their neighbours).
    engine.EngineSwitchLight(spot, true);
    const QImage before = picture();
    ASSERT_EQ(engine.EngineSetOutlineEdges(true), kOk);
    const QImage after = picture();
    int darkened = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            darkened += qGray(before.pixel(x, y)) - qGray(after.pixel(x, y)) > 30;
    EXPECT_GT(darkened, 50);
}

// A thin post's long edges lie on the same pixels from afar: one line is drawn for them. Near,
// every edge turned to the eye is drawn, and moving away again leaves fewer.
TEST_F(GlEngineTest, AFarThinPostDrawsOneLineForItsLongEdges)
{
    m3d::M3dModel model;
    model.name = "Post";
    m3d::addBox(model, "post", -1, {-200, -200, 0}, {200, 200, 4000}, m3d::addMaterial(model, "grey", 0x808080));
    std::string name;
    ASSERT_GT(engine.EngineLoadModelFromMemory(kTop, m3d::composeModelData(m3d::writeM3dModel(model), {}), &name), 0);
    ASSERT_EQ(engine.EngineSetOutlineEdges(true), kOk);
    const auto edgesFrom = [&](float distance) {
        engine.EngineSetOrbit({40, -120, {0, 0, 2000}, 30, 0, distance, ""});
        picture();
        return engine.lastOutlineEdges();
    };
    // Three sides of the top, three of the foot and three long edges stand turned to the eye.
    EXPECT_EQ(edgesFrom(9000), 9);
    // The top's and the foot's sides are too short to see; the long edges are a pixel apart.
    EXPECT_EQ(edgesFrom(300000), 1);
    EXPECT_EQ(edgesFrom(9000), 9);
}

// Each light on is shaded by its own kind and its own values, whatever place it holds among
// the lights on: a point light above the box, turned upward, and a parallel light shining down
// from a place below it each light the top, which neither would as the other kind.
TEST_F(GlEngineTest, APointLightAndAParallelLightEachLightTheTopAndAddUp)
{
    box({0, 0, 0}, {1000, 1000, 1000}, 0x808080);
    engine.EngineSetOrbit({89, -90, {0, 0, 0}, 30, 0, 6000, ""});  // the top face fills the centre
    const auto centre = [&] { return qRed(picture().pixel(kSize / 2, kSize / 2)); };
    for (int light = engine.EngineFirstLight(); light >= 0; light = engine.EngineNextLight(light))
        engine.EngineSwitchLight(light, false);
    const int dark = centre();
    const auto addLight = [&](LightRecord::Kind kind, float z) {
        LightRecord record;
        record.kind = kind;
        record.values = {1, 1, 1, 1, 1, 1, 0, 0, z / 3000, 0, 0, z, 0, 90, 0, 1, 60, 1, 0, 0};
        const int light = engine.EngineCreateLight();
        EXPECT_EQ(engine.EngineSetLight(light, record, "light"), kOk);
        return light;
    };
    const int point = addLight(LightRecord::Point, 3000);
    const int pointOnly = centre();
    addLight(LightRecord::Parallel, -3000);
    const int both = centre();
    engine.EngineSwitchLight(point, false);
    const int parallelOnly = centre();
    EXPECT_GT(pointOnly, dark + 20);
    EXPECT_GT(parallelOnly, dark + 20);
    EXPECT_GT(both, std::max(pointOnly, parallelOnly) + 20);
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
            EXPECT_EQ(hits, kNotFound) << "x " << x;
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
    const auto bluePixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qBlue(image.pixel(x, y)) > 150 && qRed(image.pixel(x, y)) < 100;
        return count;
    };
    // Off the diagonals of the pane's faces, which a drawing as lines shows.
    const int x = kSize / 2 + 12, y = kSize / 2;
    const QImage solid = picture();
    const QRgb opaque = solid.pixel(x, y);
    EXPECT_GT(qBlue(opaque), 100);
    EXPECT_LT(qRed(opaque), 40);

    const Handle glass = engine.EngineCreateMaterial();
    MaterialRecord record = MaterialRecord::fromRgb(0xFF0000);
    record.values[12] = 0.5f;
    engine.EngineSetMaterial(glass, record, "glass");
    ASSERT_EQ(engine.EngineSetTransparency(pane, glass, -1), kOk);
    const QImage blended = picture();
    const QRgb mixed = blended.pixel(x, y);
    // Both well above what the solid pane lets through of the other colour (below 40).
    EXPECT_GT(qBlue(mixed), 60);
    EXPECT_GT(qRed(mixed), 50);
    // Blending leaves the picture opaque, as its format says.
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column)
            ASSERT_EQ(qAlpha(reinterpret_cast<const QRgb*>(blended.constScanLine(row))[column]), 255);

    // Transparent: only the edges of the pane's faces are drawn, in its own blue.
    ASSERT_EQ(engine.EngineSetTransparency(pane, kTransparent, -1), kOk);
    const QImage wire = picture();
    EXPECT_GT(qRed(wire.pixel(x, y)), 100);
    EXPECT_LT(qBlue(wire.pixel(x, y)), 40);
    EXPECT_GT(bluePixels(wire), 40);
    EXPECT_LT(bluePixels(wire), bluePixels(solid) / 4);

    // Switched off, whatever the code, or shown again: the pane's own look.
    ASSERT_EQ(engine.EngineSetTransparency(pane, kTransparent, 0), kOk);
    EXPECT_GT(qBlue(picture().pixel(x, y)), 100);
    ASSERT_EQ(engine.EngineSetTransparency(pane, glass, -1), kOk);
    ASSERT_EQ(engine.EngineShowGroup(pane, true), kOk);
    EXPECT_EQ(picture(), solid);
}

TEST_F(GlEngineTest, ALineShapeIsDrawnInItsMaterialsColourOverShadedFaces)
{
    // A light's marker: a transparent group holding a sphere and a line through the scene.
    box({0, 0, -500}, {4000, 4000, 10}, 0xFFFFFF);
    engine.EngineSetOrbit({90, -90, {0, 0, 0}, 30, 0, 6000, ""});
    const Handle marker = engine.EngineCreateChildGroup(kTop);
    const Handle object = engine.EngineCreateObject();
    ASSERT_EQ(engine.EngineAttachObject(object, marker), kOk);
    ASSERT_EQ(engine.EngineSetTransparency(marker, kTransparent, -1), kOk);
    const Handle yellow = engine.EngineCreateMaterial();
    ASSERT_EQ(engine.EngineSetObjectColor(marker, yellow, 0x00FFFF), kOk);
    const int line = engine.EngineCreateShape(marker, IEngine3D::Line);
    ASSERT_GT(line, 0);
    ASSERT_EQ(engine.EngineSetLinePoints(marker, line, {-1, 0, 0}, {1, 0, 0}), kOk);
    ASSERT_EQ(engine.EnginePlaceShape(marker, line, {0, 0, 0}, {0, 0, 0}, {1000, 1000, 1000}), kOk);
    ASSERT_EQ(engine.EngineSetShapeMaterial(marker, line, yellow), kOk);

    const QImage image = picture();
    int yellowPixels = 0, rows = 0;
    for (int y = 0; y < kSize; ++y) {
        int inRow = 0;
        for (int x = 0; x < kSize; ++x) {
            const QRgb c = image.pixel(x, y);
            inRow += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 170;
        }
        yellowPixels += inRow;
        rows += inRow > 0;
    }
    // 2000 mm seen from 6000 mm: about 80 pixels of a thin horizontal line, smoothed over
    // the two rows it runs between.
    EXPECT_GT(yellowPixels, 60);
    EXPECT_LE(rows, 2);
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

// How many times the picture's two halves alternate along the middle row or column of a
// 3600 mm square seen from straight above: its width and height tell how the texture's
// placement was read (a tile in metres, a table's tile in millimetres, or repeat counts).
TEST_F(GlEngineTest, ATexturePlacementIsReadAsTheFlagWordSays)
{
    const Handle g = box({0, 0, -5}, {3600, 3600, 10}, 0xFFFFFF);
    engine.EngineSetOrbit({90, 0, {0, 0, 0}, 30, 0, 7000, ""});
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(230, 20, 20));
    halves.setPixel(1, 0, qRgb(20, 20, 230));
    const int texture = engine.EngineCreateTextureFromImage(halves);
    ASSERT_GE(texture, 0);
    ASSERT_EQ(engine.EngineSetObjectTexture(g, engine.EngineCreateMaterial(), texture), kOk);
    const auto alternations = [&] {
        const QImage image = picture();
        int most = 0;
        for (const bool alongRow : {true, false}) {
            int runs = 0, last = 0;
            for (int i = 0; i < kSize; ++i) {
                const QRgb c = alongRow ? image.pixel(i, kSize / 2) : image.pixel(kSize / 2, i);
                const int side = qRed(c) > qBlue(c) + 40 ? 1 : qBlue(c) > qRed(c) + 40 ? 2 : 0;
                if (side && side != last)
                    ++runs;
                if (side)
                    last = side;
            }
            most = std::max(most, runs);
        }
        return most;
    };
    const struct {
        const char* what;
        TextureMapping mapping;
        int runs;  // halves met along the square: two per picture
    } cases[] = {
        {"a picture's tile of 0.9 m", {0, 0, 0.9f, 0.9f, 0, 0, 1}, 8},
        {"a table's tile of 1800 mm", {7, 0, 1800, 1800, 1, 0, 1}, 4},
        {"a table's two repeats", {0, 0, 2, 2, 1, 0, 1}, 4},
        {"a table's tile that is no number", {7, 0, std::nanf(""), std::nanf(""), 1, 0, 1}, 8},  // a metre's
    };
    for (const auto& c : cases) {
        ASSERT_EQ(engine.EngineSetTextureMapping(texture, c.mapping), kOk);
        const int runs = alternations();
        EXPECT_GE(runs, c.runs - 1) << c.what;
        EXPECT_LE(runs, c.runs + 1) << c.what;
    }
    // The 3D window adds 1 to every texture's flag word once its scene is built: the sizes stay
    // as they were read.
    ASSERT_EQ(engine.EngineSetTextureMapping(texture, {7, 0, 1800, 1800, 1, 0, 1}), kOk);
    ASSERT_EQ(engine.EngineSetTextureMapping(texture, {7, 0, 1800, 1800, 2, 0, 1}), kOk);
    EXPECT_LE(alternations(), 5) << "the tile became 1800 metres or 1.8 mm";
    EXPECT_GE(alternations(), 3);
}

TEST_F(GlEngineTest, InstancesOfOneModelShareTheirBuffers)
{
    const m3d::M3dModel model = engine3d_test::chair();
    const Handle master = engine.EngineKeepModel(engine.EngineLoadModel(kTop, model));
    engine.EngineDeleteGroup(kTop);
    for (int i = 0; i < 10; ++i) {
        const Handle node = engine.EngineCreateChildGroup(kTop);
        engine.EngineSelectModel(engine.EngineCopyModel(master), 1);
        ASSERT_GT(engine.EngineInsertSelected(node), 0);
        engine.EnginePlaceModel(node, {{float(i % 5) * 600 - 1500, float(i / 5) * 600, 0}, {0, 0, 0}, {1, 1, 1}});
    }
    engine.EngineFitView(0, 0, 0.9f);
    const QImage image = picture();
    int drawn = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            drawn += !isBackground(image.pixel(x, y));
    EXPECT_GT(drawn, kSize * kSize / 20);
    EXPECT_EQ(engine.uploadedMeshCount(), 2);  // two meshes of one model, for ten chairs
}

TEST_F(GlEngineTest, AModelFilePlacedAHundredTimesHasOneSetOfBuffers)
{
    const m3d::M3dModel model = engine3d_test::chair();
    QTemporaryDir dir;
    const QString path = dir.filePath("chair.m3d");
    ASSERT_TRUE(m3d::saveFileSafely(path, m3d::writeModelFile(model)));
    for (int i = 0; i < 100; ++i) {
        const Handle node = engine.EngineCreateChildGroup(kTop);
        ASSERT_GT(engine.EngineLoadModelFile(node, path, nullptr), 0);
        engine.EnginePlaceModel(node, {{float(i % 10) * 600 - 3000, float(i / 10) * 600 - 3000, 0}, {}, {1, 1, 1}});
    }
    engine.EngineFitView(0, 0, 0.9f);
    picture();
    EXPECT_EQ(engine.uploadedMeshCount(), 2);
    // When the placements go, so do the buffers.
    engine.EngineDeleteGroup(kTop);
    picture();
    EXPECT_EQ(engine.uploadedMeshCount(), 0);
}

TEST_F(GlEngineTest, BatchingDrawsTheSamePictureInFewerCalls)
{
    // Boxes in several colours (one of them mirrored), balls, a textured box, a see-through
    // pane and a transparent group on a floor with shadows and outline edges, and a post out
    // of sight whose shadow falls into it.
    box({0, 0, -25}, {8000, 8000, 50}, 0xC0C0C0);
    for (int i = 0; i < 6; ++i)
        box({float(i) * 500 - 1250, -600, 250}, {300, 300, 500}, 0x202020u * std::uint32_t(i + 1) | 0x0000C0);
    const Handle mirrored = box({0, 600, 250}, {300, 600, 500}, 0x00C000);
    engine.EnginePlaceModel(mirrored, {{0, 0, 0}, {0, 0, 30}, {-1, 1, 1}});
    for (int i = 0; i < 3; ++i) {
        const Handle ball = engine.EngineCreateChildGroup(kTop);
        engine.EnginePlaceShape(ball, engine.EngineCreateShape(ball, IEngine3D::Sphere), {float(i) * 600 - 600, 0, 300},
                                {0, 0, 0}, {400, 400, 400});
        engine.EngineSetObjectColor(ball, engine.EngineCreateMaterial(), 0xC000C0);
    }
    const Handle textured = box({1200, 600, 250}, {400, 400, 500}, 0xFFFFFF);
    QImage checks(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            checks.setPixel(x, y, (x + y) % 2 ? qRgb(200, 50, 50) : qRgb(50, 50, 200));
    engine.EngineSetObjectTexture(textured, engine.EngineCreateMaterial(), engine.EngineCreateTextureFromImage(checks));
    const Handle pane = box({-1200, 600, 500}, {600, 20, 1000}, 0xFF0000);
    const Handle glass = engine.EngineCreateMaterial();
    MaterialRecord record = MaterialRecord::fromRgb(0xFF0000);
    record.values[12] = 0.4f;
    engine.EngineSetMaterial(glass, record, "glass");
    engine.EngineSetTransparency(pane, glass, -1);
    engine.EngineSetTransparency(box({-600, 600, 250}, {300, 300, 500}, 0x00FFFF), kTransparent, -1);
    box({3500, -3500, 1500}, {200, 200, 3000}, 0x0000FF);
    engine.EngineSetOption(kOptionShadow, 1);
    engine.EngineSetOutlineEdges(true);
    engine.EngineSetOrbit({35, -70, {0, 0, 0}, 40, 0, 5000, ""});
    // Shadows flattened over every frame, batch by batch, as a scene that changes has them.
    engine.setKeptShadows(false);

    const QImage batched = picture();
    const int batchedCalls = engine.lastDrawCalls();
    engine.setBatching(false);
    const QImage single = picture();
    EXPECT_EQ(batched, single);
    EXPECT_LT(batchedCalls * 2, engine.lastDrawCalls());

    // Looking out past the floor's edge, the view passes over what it cannot show.
    engine.setBatching(true);
    engine.EngineSetCamera({{-3000, -3000, 1500}, {-0.7f, -0.7f, -0.2f}, 40, 0, 5000, ""});
    const QImage away = picture();
    const int awayCalls = engine.lastDrawCalls();
    engine.setBatching(false);
    EXPECT_EQ(away, picture());
    EXPECT_LT(awayCalls, batchedCalls);
}

TEST_F(GlEngineTest, ClosedShapesShowTheirOutsideMirroredOrNotAndTheirInsideToAnEyeWithin)
{
    // A box and its mirror image look alike; their sides facing away are passed over.
    const Handle g = box({0, 0, 0}, {1000, 600, 800}, 0x0000FF);
    const QImage plain = picture();
    engine.EnginePlaceModel(g, {{0, 0, 0}, {0, 0, 0}, {-1, 1, 1}});
    EXPECT_EQ(picture(), plain);
    // From inside a room-sized box its walls are seen.
    engine.EnginePlaceModel(g, {{0, 0, 0}, {0, 0, 0}, {5, 5, 5}});
    engine.EngineSetCamera({{0, 0, 0}, {1, 0, 0}, 60, 0, 1000, ""});
    const QImage inside = picture();
    EXPECT_FALSE(isBackground(inside.pixel(kSize / 2, kSize / 2)));
    EXPECT_FALSE(isBackground(inside.pixel(2, 2)));
}

TEST_F(GlEngineTest, DrawingMovesToAWorkerThatBindsAndBack)
{
    box({0, 0, 0}, {1000, 1000, 1000}, 0x0000FF);
    const int contexts = GlContext::liveCount();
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
    // Each context went on its own thread with its share group: the worker's when the worker
    // ended, the first one when this thread's events ran. None is left behind.
    QCoreApplication::processEvents();
    EXPECT_EQ(GlContext::liveCount(), contexts);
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

TEST_F(GlEngineTest, AModelBuiltFromBoxesIsSeenInItsColour)
{
    m3d::M3dModel model;
    model.name = "Cabinet";
    m3d::addBox(model, "body", -1, {-500, -500, -500}, {500, 500, 500}, m3d::addMaterial(model, "red", 0xFF0000));
    std::string name;
    const QByteArray modelData = m3d::composeModelData(m3d::writeM3dModel(model), {});
    ASSERT_GT(engine.EngineLoadModelFromMemory(kTop, modelData, &name), 0);
    const QRgb c = picture().pixel(kSize / 2, kSize / 2);
    EXPECT_GT(qRed(c), 60);
    EXPECT_LT(qGreen(c), 40);
    EXPECT_LT(qBlue(c), 40);
}

TEST_F(GlEngineTest, TheBackgroundPictureFillsTheViewBehindTheScene)
{
    box({0, 0, 0}, {1000, 1000, 1000}, 0x0000FF);
    QTemporaryDir dir;
    QImage sky(16, 16, QImage::Format_RGB32);
    sky.fill(QColor(0, 180, 0));
    const QString path = dir.filePath("sky.png");
    ASSERT_TRUE(sky.save(path));
    ASSERT_EQ(engine.EngineLoadBackgroundImage(path), kOk);
    EXPECT_TRUE(isBackground(picture().pixel(2, 2)));  // loaded, not yet shown
    ASSERT_EQ(engine.EngineSetBackgroundImage(1, path), kOk);
    const QImage image = picture();
    EXPECT_EQ(qGreen(image.pixel(2, 2)), 180);
    EXPECT_EQ(qRed(image.pixel(2, 2)), 0);
    EXPECT_GT(qRed(image.pixel(kSize / 2, kSize / 2)), 60);  // the scene in front
    engine.EngineSetBackgroundImage(0, path);
    EXPECT_TRUE(isBackground(picture().pixel(2, 2)));
}

TEST_F(GlEngineTest, TheGridFloorLiesOnTheGroundBehindTheScene)
{
    box({0, 0, 0}, {1000, 1000, 1000}, 0x0000FF);
    box({90000, 0, 0}, {1000, 1000, 1000}, 0x0000FF);
    // Grey pixels: the grid's lines (the boxes' faces are red, the background white).
    const auto gridPixels = [](const QImage& image) {
        int grey = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const QRgb c = image.pixel(x, y);
                grey += !isBackground(c) && std::abs(qRed(c) - qGreen(c)) < 16 && std::abs(qRed(c) - qBlue(c)) < 16;
            }
        return grey;
    };
    EXPECT_EQ(gridPixels(picture()), 0) << "the grid is off as the engine starts";
    engine.EngineSetGridInterval(500);
    engine.EngineSetBaseSize(6000);
    engine.EngineSetDrawFlags(GridFloor::kShownFlag);
    EXPECT_EQ(gridPixels(picture()), 0) << "under the scene's middle, 45 m away";
    engine.EngineSetBaseMode(GridFloor::AtOrigin);
    const QImage image = picture();
    EXPECT_GT(gridPixels(image), kSize);
    EXPECT_GT(qRed(image.pixel(kSize / 2, kSize / 2)), 60) << "the box covers the grid";
    EXPECT_LT(qGreen(image.pixel(kSize / 2, kSize / 2)), 40);
}

TEST_F(GlEngineTest, TheShadowOptionDarkensTheFloorBesideARaisedBox)
{
    box({0, 0, -5}, {6000, 6000, 10}, 0xFFFFFF);  // a white floor
    box({0, 0, 600}, {600, 600, 600}, 0x0000FF);
    engine.EngineSetOrbit({90, -90, {0, 0, 0}, 30, 0, 12000, ""});  // from straight above
    auto darkFloor = [](const QImage& image) {
        int dark = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const QRgb c = image.pixel(x, y);
                dark += qRed(c) < 150 && qGreen(c) < 150 && qBlue(c) < 150;
            }
        return dark;
    };
    const QImage plain = picture();
    ASSERT_EQ(engine.EngineSetOption(kOptionShadow, 1), kOk);
    const QImage shadowed = picture();
    EXPECT_GT(darkFloor(shadowed), darkFloor(plain) + 50);
    // The box itself looks the same.
    EXPECT_EQ(shadowed.pixel(kSize / 2, kSize / 2), plain.pixel(kSize / 2, kSize / 2));
    engine.EngineSetShadingMode(0);  // line drawing casts nothing
    EXPECT_EQ(darkFloor(picture()), darkFloor([&] {
                  engine.EngineSetOption(kOptionShadow, 0);
                  return picture();
              }()));
}

TEST_F(GlEngineTest, StereoViewportsDrawTheSceneOnceForEachEye)
{
    box({0, 0, 0}, {800, 800, 800}, 0x0000FF);
    ASSERT_EQ(engine.EngineSetOutputSize(3, kSize, kSize / 2), kOk);
    engine.EngineSetSubViewport(2, 0, 0, kSize / 2, kSize / 2);
    engine.EngineSetSubViewport(1, kSize / 2, 0, kSize / 2, kSize / 2);
    engine.EngineSetViewportEye(2, kLeftEye);
    engine.EngineSetViewportEye(1, kRightEye);
    engine.EngineSwitchSubViewport(2, true);
    engine.EngineSwitchSubViewport(1, true);
    engine.EngineSetOption(kOptionStereoSeparation, 400);
    QImage image;
    ASSERT_EQ(engine.EngineRenderImage(kSize, kSize / 2, image), kOk);
    const QImage left = image.copy(0, 0, kSize / 2, kSize / 2);
    const QImage right = image.copy(kSize / 2, 0, kSize / 2, kSize / 2);
    EXPECT_GT(qRed(left.pixel(kSize / 4, kSize / 4)), 60);
    EXPECT_GT(qRed(right.pixel(kSize / 4, kSize / 4)), 60);
    EXPECT_NE(left, right);  // the eyes see the box from apart
}

TEST_F(GlEngineTest, BlackTexelsVanishWhenTheTextureSaysSo)
{
    const Handle g = box({0, 0, 0}, {1000, 1000, 1000}, 0xFFFFFF);
    QImage black(8, 8, QImage::Format_RGB32);
    black.fill(Qt::black);
    const int texture = engine.EngineCreateTextureFromImage(black);
    engine.EngineSetObjectTexture(g, engine.EngineCreateMaterial(), texture);
    EXPECT_LT(qRed(picture().pixel(kSize / 2, kSize / 2)), 40);
    engine.EngineSetTextureMapping(texture, {0, 0, 1, 1, 2, 1});
    EXPECT_TRUE(isBackground(picture().pixel(kSize / 2, kSize / 2)));
}

TEST_F(GlEngineTest, AnAviRecordsTheRenderedScene)
{
    box({0, 0, 0}, {1000, 1000, 1000}, 0x0000FF);
    QTemporaryDir dir;
    const QString path = dir.filePath("walk.avi");
    int handle = 0;
    ASSERT_EQ(engine.EngineBeginAvi(path, 64, 48, 30, handle, nullptr, ""), kOk);
    ASSERT_EQ(engine.EngineWriteAviFrame(handle, 3, 0), kOk);
    ASSERT_EQ(engine.EngineEndAvi(handle), kOk);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const AviWalk avi = AviWalk::of(bytes);
    ASSERT_EQ(avi.error, "");
    ASSERT_EQ(avi.frames.size(), 1u);
    // The middle pixel of the bottom-up BGR frame shows the red box.
    const qint64 stride = (64 * 3 + 3) & ~3;
    const char* middle = bytes.constData() + avi.frames[0].offset + 8 + 24 * stride + 32 * 3;
    EXPECT_GT(std::uint8_t(middle[2]), 60);
    EXPECT_LT(std::uint8_t(middle[0]), 40);
}
