// Clean pictures, checked by pixel samples of small scenes: outline edges show the outline of
// faces and the silhouette of smooth shapes, never the triangles' diagonals.
#include "platform/engine3d/GlEngine.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

using namespace platform::engine3d;

namespace {

constexpr int kSize = 128;

class GlPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(engine.EngineBindOffscreen(kSize, kSize), kOk) << engine.lastError().toStdString();
        engine.EngineSetBackgroundColor(0xFFFFFF);
    }

    Handle shape(int kind, Vec3f centre, Vec3f size, std::uint32_t rgb)
    {
        const Handle g = engine.EngineCreateChildGroup(kTop);
        engine.EnginePlaceShape(g, engine.EngineCreateShape(g, kind), centre, {0, 0, 0}, size);
        engine.EngineSetObjectColor(g, engine.EngineCreateMaterial(), rgb);
        return g;
    }

    // Straight down on the origin in a parallel view `width` millimetres across.
    void topView(float width)
    {
        engine.EngineSetProjection(true);
        engine.EngineSetParallelSize(width, width);
        engine.EngineSetOrbit({90, -90, {0, 0, 0}, 30, 0, 20000, ""});
    }

    QImage picture()
    {
        QImage image;
        EXPECT_EQ(engine.EngineRenderImage(kSize, kSize, image), kOk);
        return image;
    }

    GlEngine engine;
};

// How much darker a pixel is in `after` than in `before`.
int darkening(const QImage& before, const QImage& after, int x, int y)
{
    return qGray(before.pixel(x, y)) - qGray(after.pixel(x, y));
}

}  // namespace

TEST_F(GlPicturesTest, OutlineEdgesDrawAFlatFacesOutlineAndNoLineAcrossIt)
{
    // The box's top face covers the middle half of the picture, from pixel 32 to 96.
    shape(IEngine3D::Box, {0, 0, 0}, {1000, 1000, 1000}, 0xFFFFFF);
    topView(2000);
    const QImage plain = picture();
    ASSERT_EQ(engine.EngineSetOutlineEdges(true), kOk);
    const QImage edged = picture();
    int strongest = 0;
    for (int y = 36; y < 92; ++y)
        for (int x = 36; x < 92; ++x)
            strongest = std::max(strongest, darkening(plain, edged, x, y));
    EXPECT_LT(strongest, 10);  // the diagonal from corner to corner is not drawn
    int outlined = 0;
    for (int t = 36; t < 92; ++t) {
        // Each side of the outline darkens a pixel at every step along it.
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}})
            for (int side : {32, 95}) {
                int darkest = 0;
                for (int d = -1; d <= 1; ++d) {
                    const int x = dx ? side + d : t, y = dy ? side + d : t;
                    darkest = std::max(darkest, darkening(plain, edged, x, y));
                }
                outlined += darkest > 40;
            }
    }
    EXPECT_EQ(outlined, 4 * 56);
}

TEST_F(GlPicturesTest, ASmoothShapeShowsItsSilhouetteOnly)
{
    // A sphere of 1000 mm in a view 2000 mm across: its rim lies about 31 pixels from the centre.
    shape(IEngine3D::Sphere, {0, 0, 0}, {1000, 1000, 1000}, 0xFFFFFF);
    topView(2000);
    const QImage plain = picture();
    engine.EngineSetOutlineEdges(true);
    const QImage edged = picture();
    int inside = 0, rim = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float r = std::hypot(float(x) + 0.5f - kSize / 2, float(y) + 0.5f - kSize / 2);
            const bool dark = darkening(plain, edged, x, y) > 40;
            inside += r < 24 && dark;
            rim += r > 28 && r < 34 && dark;
        }
    EXPECT_EQ(inside, 0);
    EXPECT_GT(rim, 120);  // most of the way around
}
