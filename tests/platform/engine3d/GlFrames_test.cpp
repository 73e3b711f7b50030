// Whole frames of a furnished floor with outline edges and floor shadows, compared with
// reference pictures of the same scene (tests/data/engine3d): the ways the renderer keeps
// edges and shadows between frames must not change what a frame shows beyond a few pixels
// along edges. TESSARO_WRITE_REFERENCE=1 writes the pictures anew (after a change meant to
// alter them, looked at first).
#include "platform/engine3d/GlEngine.h"
#include "EngineTestLights.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

using namespace platform::engine3d;

namespace {

constexpr int kWidth = 256, kHeight = 192;

class GlFramesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(engine.EngineBindOffscreen(kWidth, kHeight), kOk) << engine.lastError().toStdString();
        engine.EngineSetBackgroundColor(0xFFFFFF);
        box({0, 0, -25}, {6000, 4000, 50}, {}, 0xC0C0C0);
        // Desks turned this way and that, one of them mirrored, balls and a tall post whose
        // shadow runs past the floor's edge.
        for (int i = 0; i < 6; ++i)
            box({float(i % 3) * 1500 - 1500, float(i / 3) * 1600 - 800, 375}, {1000, 600, 750},
                {0, 0, float(i) * 25}, 0x302010u * std::uint32_t(i + 1) | 0x0000A0);
        const Handle mirrored = box({0, 0, 0}, {400, 800, 500}, {}, 0x00A000);
        engine.EnginePlaceModel(mirrored, {{2300, 1200, 250}, {0, 0, 30}, {-1, 1, 1}});
        for (int i = 0; i < 2; ++i) {
            const Handle ball = engine.EngineCreateChildGroup(kTop);
            engine.EnginePlaceShape(ball, engine.EngineCreateShape(ball, IEngine3D::Sphere),
                                    {float(i) * 1200 - 600, 0, 400}, {0, 0, 0}, {500, 500, 500});
            engine.EngineSetObjectColor(ball, engine.EngineCreateMaterial(), 0xA000A0);
        }
        box({2700, -1700, 1200}, {200, 200, 2400}, {}, 0x0000FF);
        engine3d_test::aimFirstLight(engine, {0.5f, 0.3f, -0.8f});
        engine.EngineSetOption(kOptionShadow, 1);
        engine.EngineSetOutlineEdges(true);
    }

    Handle box(Vec3f centre, Vec3f size, Vec3f turn, std::uint32_t rgb)
    {
        const Handle g = engine.EngineCreateChildGroup(kTop);
        engine.EnginePlaceShape(g, engine.EngineCreateShape(g, IEngine3D::Box), centre, turn, size);
        engine.EngineSetObjectColor(g, engine.EngineCreateMaterial(), rgb);
        return g;
    }

    // The share of pixels whose colour differs from the reference's by more than a little.
    // Written anew from the frame with shadows flattened over it, when asked.
    double differingShare(const QString& reference, bool keptShadows)
    {
        QImage image;
        engine.setKeptShadows(keptShadows);
        EXPECT_EQ(engine.EngineRenderImage(kWidth, kHeight, image), kOk);
        const QString path = QStringLiteral(TESSARO_TEST_DATA "/engine3d/") + reference;
        if (!keptShadows && qEnvironmentVariableIsSet("TESSARO_WRITE_REFERENCE"))
            image.save(path);
        const QImage expected(path);
        EXPECT_EQ(expected.size(), image.size()) << path.toStdString();
        if (expected.size() != image.size())
            return 1;
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const QRgb a = image.pixel(x, y), b = expected.pixel(x, y);
                differing += std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
                             std::abs(qBlue(a) - qBlue(b)) > 24;
            }
        return double(differing) / (kWidth * kHeight);
    }

    GlEngine engine;
};

}  // namespace

TEST_F(GlFramesTest, AFloorWithEdgesAndShadowsLooksAsItDid)
{
    struct Case {
        const char* reference;
        OrbitView orbit;
        int samples;
    };
    const Case cases[] = {
        {"floor-above.png", {35, -60, {0, 0, 0}, 40, 0, 9000, ""}, 4},
        {"floor-above-sharp.png", {35, -60, {0, 0, 0}, 40, 0, 9000, ""}, 0},
        // Low over the floor's edge: its side shows, and the post's shadow beyond it.
        {"floor-low.png", {8, -20, {1000, -500, 0}, 40, 0, 8000, ""}, 4},
        {"floor-near.png", {50, -120, {-1500, -800, 700}, 40, 0, 2500, ""}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        engine.EngineSetOption(kOptionAntialias, c.samples);
        engine.EngineSetOrbit(c.orbit);
        // Shadows flattened over the frame, and from the mask a still scene keeps (drawn by
        // its third still frame).
        EXPECT_LT(differingShare(c.reference, false), 0.005);
        differingShare(c.reference, true);
        EXPECT_LT(differingShare(c.reference, true), 0.005);
    }
}
