// Walls built through the elements' engine and drawn by the OpenGL engine, seen
// square-on in a parallel view: meshes and placed boxes share one scale, and a
// window is cut through both sides.
#include "elements/wall/WallFixture.h"

#include "elements/engine/ElementEngine.h"
#include "platform/engine3d/GlEngine.h"

#include <QImage>

namespace {

using namespace platform::engine3d;

constexpr int kSize = 128;
constexpr double kMmPerPixel = 4000.0 / kSize;

// Every face in blue.
struct BlueFaces : IElementEngineHost
{
    void ApplyMaterial(ElementEngine& engine, double, double, Handle group, int shape, int, int, int, double) override
    {
        engine.ApplyPlainColor(group, shape, 0xFF0000);
    }
};

class ElementPicturesTest : public walltest::WallTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(gl.EngineBindOffscreen(kSize, kSize), kOk) << gl.lastError().toStdString();
        gl.EngineSetBackgroundColor(0xFFFFFF);
        // From the -y side onto the point (0, 0, 1000), 4000 mm across.
        gl.EngineSetProjection(true);
        gl.EngineSetParallelSize(4000, 4000);
        gl.EngineSetOrbit({0, -90, {0, 0, 1000}, 30, 0, 20000, ""});
    }

    QImage draw(skWall& w)
    {
        ElementEngineScope scope(gl, &blue);
        EXPECT_EQ(w.Set3DData(gl.EngineCreateChildGroup(kTop), nullptr), 2);
        QImage image;
        EXPECT_EQ(gl.EngineRenderImage(kSize, kSize, image), kOk);
        return image;
    }

    // Whether the picture shows the wall at plan x and height z (mm).
    static bool wallAt(const QImage& image, double x, double z)
    {
        const QRgb pixel = image.pixel(int(kSize / 2 + x / kMmPerPixel), int(kSize / 2 - (z - 1000) / kMmPerPixel));
        return qBlue(pixel) > qRed(pixel) + 40;
    }

    GlEngine gl;
    BlueFaces blue;
};

TEST_F(ElementPicturesTest, AMitredWallStandsAtItsPlanSize)
{
    auto w = wall({{-1000, 0}, {1000, 0}});
    w->m_top = 2000;
    w->BuildOutline();
    const QImage image = draw(*w);
    EXPECT_TRUE(wallAt(image, 0, 1000));
    EXPECT_TRUE(wallAt(image, -900, 100));
    EXPECT_TRUE(wallAt(image, 900, 1900));
    EXPECT_FALSE(wallAt(image, 0, 2300));
    EXPECT_FALSE(wallAt(image, -1300, 1000));
    EXPECT_FALSE(wallAt(image, 1300, 1000));
}

TEST_F(ElementPicturesTest, AWindowIsCutThroughBothSides)
{
    auto w = wall({{-1000, 0}, {1000, 0}});
    w->m_top = 2000;
    w->m_holes = {{0, 0.25, 0.75, 0.25, 0.75}};
    const QImage image = draw(*w);
    EXPECT_FALSE(wallAt(image, 0, 1000));
    EXPECT_TRUE(wallAt(image, -750, 1000));
    EXPECT_TRUE(wallAt(image, 750, 1000));
    EXPECT_TRUE(wallAt(image, 0, 250));
    EXPECT_TRUE(wallAt(image, 0, 1750));
}

} // namespace
