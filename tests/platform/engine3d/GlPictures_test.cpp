// Clean pictures, checked by pixel samples of small scenes: outline edges show the outline of
// faces and the silhouette of smooth shapes, never the triangles' diagonals; floor shadows
// stay on the floor and darken it once however many overlap.
#include "platform/engine3d/GlEngine.h"
#include "EngineTestLights.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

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

TEST_F(GlPicturesTest, EdgesBehindASeeThroughBoxShowAndThoseBehindASolidOneDoNot)
{
    // Seen from above at an angle, a box's back edges lie behind its faces: a solid box hides
    // them, a see-through one shows them (three more edges' worth of dark pixels), and a
    // mirrored solid one hides them as the plain one does.
    // Edge pixels are those the edges darken: the faces' own shading plays no part.
    const Handle box = shape(IEngine3D::Box, {0, 0, 0}, {1000, 800, 600}, 0xFFFFFF);
    engine.EngineSetOrbit({30, -60, {0, 0, 0}, 30, 0, 5000, ""});
    const auto black = [&] {
        engine.EngineSetOutlineEdges(false);
        const QImage plain = picture();
        engine.EngineSetOutlineEdges(true);
        const QImage edged = picture();
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                count += darkening(plain, edged, x, y) > 60;
        return count;
    };
    const int solid = black();
    EXPECT_GT(solid, 150);
    engine.EnginePlaceModel(box, {{0, 0, 0}, {0, 0, 0}, {-1, 1, 1}});
    EXPECT_NEAR(black(), solid, solid / 20);
    engine.EnginePlaceModel(box, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    const Handle glass = engine.EngineCreateMaterial();
    MaterialRecord record = MaterialRecord::fromRgb(0xFFFFFF);
    record.values[12] = 0.4f;
    engine.EngineSetMaterial(glass, record, "glass");
    engine.EngineSetTransparency(box, glass, -1);
    EXPECT_GT(black(), solid + solid / 5);
}

TEST_F(GlPicturesTest, EdgesBehindANearerBoxAreHiddenAndShowWhenItMovesAway)
{
    // A low white slab with a red box high above one of its sides, seen from straight above:
    // the slab's edge runs beneath the box, where the box's top hides it. Moved away, the box
    // takes its own edges along and uncovers the slab's.
    shape(IEngine3D::Box, {0, 0, 0}, {1000, 1000, 100}, 0xFFFFFF);
    const Handle box = shape(IEngine3D::Box, {500, 0, 500}, {600, 600, 100}, 0x0000FF);
    topView(2000);
    const auto pictures = [&] {
        engine.EngineSetOutlineEdges(false);
        const QImage plain = picture();
        engine.EngineSetOutlineEdges(true);
        return std::pair{plain, picture()};
    };
    // Named copies, not structured bindings: the lambdas below capture them.
    const auto before = pictures();
    const QImage& plain = before.first;
    const QImage& edged = before.second;
    // The box's top, and the ring of its outline around it.
    std::vector<QPoint> inside, ring;
    const auto red = [&](int x, int y) {
        const QRgb c = plain.pixel(std::clamp(x, 0, kSize - 1), std::clamp(y, 0, kSize - 1));
        return qRed(c) > 2 * qGreen(c) + 40;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int near = 0;
            for (int d = -3; d <= 3; ++d)
                near += red(x + d, y) + red(x, y + d);
            if (near == 14)
                inside.push_back({x, y});
            else if (near > 0)
                ring.push_back({x, y});
        }
    ASSERT_GT(inside.size(), 500u);
    const auto dark = [](const QImage& before, const QImage& after, const std::vector<QPoint>& points) {
        int count = 0;
        for (const QPoint& p : points)
            count += darkening(before, after, p.x(), p.y()) > 40;
        return count;
    };
    EXPECT_EQ(dark(plain, edged, inside), 0);     // the slab's edge beneath is hidden
    EXPECT_GT(dark(plain, edged, ring), 4 * 30);  // the box's own outline shows
    engine.EnginePlaceModel(box, {{-1500, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    const auto after = pictures();
    const QImage& plainAfter = after.first;
    const QImage& edgedAfter = after.second;
    // The slab's edge crosses where the box was, about 38 pixels of it; the box's outline is
    // gone from there but for where the slab's edge crosses it.
    EXPECT_GT(dark(plainAfter, edgedAfter, inside), 30);
    EXPECT_LT(dark(plainAfter, edgedAfter, ring), 40);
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

namespace {

// A white floor 2000 mm square at the origin under a light falling toward +x at 45 degrees,
// seen from straight above in a view 4000 mm across: the floor covers pixels 32 to 96.
class GlShadowsTest : public GlPicturesTest {
protected:
    void SetUp() override
    {
        GlPicturesTest::SetUp();
        shape(IEngine3D::Box, {0, 0, -25}, {2000, 2000, 50}, 0xFFFFFF);
        engine3d_test::aimFirstLight(engine, {0.7071f, 0, -0.7071f});
        topView(4000);
    }

    // The picture without and with shadows.
    std::pair<QImage, QImage> pictures()
    {
        engine.EngineSetOption(kOptionShadow, 0);
        const QImage plain = picture();
        engine.EngineSetOption(kOptionShadow, 1);
        return {plain, picture()};
    }
};

}  // namespace

TEST_F(GlShadowsTest, ShadowsFallOnTheFloorOnly)
{
    // A post near the floor's edge: its shadow, 1500 mm long, would run 1100 mm past it.
    shape(IEngine3D::Box, {700, 0, 750}, {200, 200, 1500}, 0x0000FF);
    const auto [plain, shadowed] = pictures();
    int onFloor = 0, beyond = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool changed = darkening(plain, shadowed, x, y) > 20;
            const bool floor = x >= 32 && x < 96 && y >= 32 && y < 96;
            (floor ? onFloor : beyond) += changed;
        }
    EXPECT_GT(onFloor, 15);  // from the post to the floor's edge
    EXPECT_EQ(beyond, 0);
}

TEST_F(GlShadowsTest, OverlappingShadowsDarkenLikeOne)
{
    // A tall post whose shadow runs over a low one's: where both fall the floor is as dark as
    // where the tall one's falls alone (and where a post's own faces overlap in its shadow).
    shape(IEngine3D::Box, {-800, 0, 600}, {100, 400, 1200}, 0x0000FF);
    shape(IEngine3D::Box, {-500, 0, 200}, {100, 400, 400}, 0x0000FF);
    const auto [plain, shadowed] = pictures();
    const int y = kSize / 2;
    // Both shadows over x -450..-100 (pixels 50 to 61), the tall one's alone over 0..350
    // (pixels 64 to 75).
    const int both = darkening(plain, shadowed, 55, y), alone = darkening(plain, shadowed, 70, y);
    EXPECT_GT(alone, 40);
    EXPECT_NEAR(both, alone, 2);
}

TEST_F(GlShadowsTest, AFloatingBoxCastsItsWholeShadowWhicheverSidesTheEyeSees)
{
    // A box from 200 to 600 mm above the floor over x -900..-700: its top throws its shadow
    // over x -300..-100 (pixels 54 to 61), its bottom over -700..-500 (42 to 48) and the
    // sides between. Seen from above, the eye sees the top only; the shadow is whole all the
    // same.
    shape(IEngine3D::Box, {-800, 0, 400}, {200, 400, 400}, 0x0000FF);
    const auto [plain, shadowed] = pictures();
    const int y = kSize / 2;
    for (const int x : {44, 51, 58})
        EXPECT_GT(darkening(plain, shadowed, x, y), 40) << x;
    EXPECT_LT(darkening(plain, shadowed, 63, y), 5);
}

TEST_F(GlShadowsTest, AStillScenesShadowsFollowAMovedCasterAndTheLight)
{
    // A post at x -500 throws its shadow toward +x, over the floor's middle (pixel 64). The
    // first frames after a change flatten the casters over it, the later ones take the
    // shadows from the mask a still scene keeps: all show them where they now fall.
    const Handle post = shape(IEngine3D::Box, {-500, 0, 400}, {200, 200, 800}, 0x0000FF);
    engine.EngineSetOption(kOptionShadow, 1);
    // How much darker a floor pixel is than the floor's far corner, where no shadow falls.
    const auto shade = [](const QImage& image, int x, int y) {
        return qGray(image.pixel(90, 90)) - qGray(image.pixel(x, y));
    };
    const auto frames = [&](auto&& check) {
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(frame);
            check(picture());
        }
    };
    frames([&](const QImage& image) { EXPECT_GT(shade(image, 64, 64), 40); });
    // Moved 600 mm along y (pixel 45): the old shadow goes with it.
    engine.EnginePlaceModel(post, {{0, 600, 0}, {0, 0, 0}, {1, 1, 1}});
    frames([&](const QImage& image) {
        EXPECT_LT(shade(image, 64, 64), 5);
        EXPECT_GT(shade(image, 64, 45), 40);
    });
    // The light turned toward -x: the shadow falls on the other side (x -800, pixel 38).
    engine3d_test::aimFirstLight(engine, {-0.7071f, 0, -0.7071f});
    frames([&](const QImage& image) {
        EXPECT_LT(shade(image, 64, 45), 5);
        EXPECT_GT(shade(image, 38, 45), 40);
    });
}

TEST_F(GlPicturesTest, EdgesAreSmoothedUnlessTheOptionTurnsItOff)
{
    // A black box turned 20 degrees on white: across its slanting sides rows pass from white
    // to black through greys, or without smoothing in one step.
    const Handle g = shape(IEngine3D::Box, {0, 0, 0}, {1200, 1200, 100}, 0x000000);
    engine.EnginePlaceModel(g, {{0, 0, 0}, {0, 0, 20}, {1, 1, 1}});
    topView(2000);
    const auto greys = [&] {
        const QImage image = picture();
        int count = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const int v = qGray(image.pixel(x, y));
                count += v > 30 && v < 225;
            }
        return count;
    };
    EXPECT_EQ(engine.EngineGetOption(kOptionAntialias), 4);
    EXPECT_GT(greys(), 100);  // most of the way around
    ASSERT_EQ(engine.EngineSetOption(kOptionAntialias, 0), kOk);
    EXPECT_EQ(greys(), 0);
}

TEST_F(GlPicturesTest, OfTwoFacesInOnePlaceTheFirstShowsOnTheFloorAsAboveIt)
{
    // The opaque faces are drawn the other way round, the floor first: the picture is still
    // the one drawn in order, where of two faces equally near the first drawn shows.
    shape(IEngine3D::Box, {0, 0, -25}, {2000, 2000, 50}, 0x0000FF);  // two floors, red first
    shape(IEngine3D::Box, {0, 0, -25}, {2000, 2000, 50}, 0xFF0000);
    shape(IEngine3D::Box, {500, 500, 300}, {400, 400, 600}, 0x00FF00);  // two posts, green first
    shape(IEngine3D::Box, {500, 500, 300}, {400, 400, 600}, 0xFF0000);
    topView(4000);
    const QImage image = picture();
    const QRgb floor = image.pixel(40, 88), post = image.pixel(80, 48);  // x, y -750 and 500
    EXPECT_GT(qRed(floor), qBlue(floor) + 60);
    EXPECT_GT(qGreen(post), qBlue(post) + 60);
}

TEST_F(GlPicturesTest, SmoothedPicturesOfOtherSizesComeUpright)
{
    // A red box upper left and a blue one lower right, in pictures of changing size and
    // smoothing: each picture is resolved upright at its own size.
    shape(IEngine3D::Box, {-500, 500, 0}, {600, 600, 100}, 0x0000FF);
    shape(IEngine3D::Box, {500, -500, 0}, {600, 600, 100}, 0xFF0000);
    topView(2000);
    for (const auto& [size, samples] : {std::pair(128, 4), std::pair(64, 4), std::pair(100, 0), std::pair(100, 4)}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(engine.EngineSetOption(kOptionAntialias, samples), kOk);
        QImage image;
        ASSERT_EQ(engine.EngineRenderImage(size, size, image), kOk);
        const QRgb upperLeft = image.pixel(size / 4, size / 4), lowerRight = image.pixel(3 * size / 4, 3 * size / 4);
        EXPECT_GT(qRed(upperLeft), qBlue(upperLeft) + 60);
        EXPECT_GT(qBlue(lowerRight), qRed(lowerRight) + 60);
    }
}

TEST_F(GlPicturesTest, APictureLargerThanOneTileIsDrawnWholeAtItsSize)
{
    // 3000 x 2500 pixels come in four tiles: the box, 1500 pixels square, is whole and even
    // across the tiles' seams.
    const Handle g = shape(IEngine3D::Box, {0, 0, 0}, {1200, 1200, 100}, 0x0000FF);
    engine.EnginePlaceModel(g, {{0, 0, 0}, {0, 0, 20}, {1, 1, 1}});
    topView(2000);
    QImage image;
    ASSERT_EQ(engine.EngineRenderImage(3000, 2500, image), kOk);
    ASSERT_EQ(image.size(), QSize(3000, 2500));
    int red = 0;
    for (int y = 0; y < 2500; ++y)
        for (int x = 0; x < 3000; ++x)
            red += qRed(image.pixel(x, y)) > 60 && qBlue(image.pixel(x, y)) < 40;
    EXPECT_NEAR(red, 1500 * 1500, 1500 * 1500 / 50);
    // Where the picture is even a few pixels either side of a seam, it is even across it.
    const auto seam = [&](QPoint a, QPoint b, QPoint step) {
        int broken = 0;
        for (; a.x() < 3000 && a.y() < 2500; a += step, b += step) {
            const QPoint across = b - a;
            if (image.pixel(a - 3 * across) == image.pixel(b + 3 * across))
                broken += image.pixel(a) != image.pixel(a - 3 * across) || image.pixel(b) != image.pixel(a);
        }
        return broken;
    };
    EXPECT_EQ(seam({2047, 0}, {2048, 0}, {0, 1}), 0);
    EXPECT_EQ(seam({0, 451}, {0, 452}, {1, 0}), 0);
}

TEST_F(GlPicturesTest, AParallelFitFillsTheViewWithTheSceneAndLightsAFloorEvenly)
{
    // A room's floor, 6 x 5 m, with a cabinet, in a picture 128 x 96.
    shape(IEngine3D::Box, {0, 0, -25}, {6000, 5000, 50}, 0x808080);
    shape(IEngine3D::Box, {2500, 2000, 500}, {900, 450, 1000}, 0x0000FF);
    engine.EngineSetProjection(true);
    const struct {
        float elevation, azimuth;
    } views[] = {{90, -90}, {30, -60}};
    for (const auto& v : views) {
        engine.EngineSetOrbit({v.elevation, v.azimuth, {0, 0, 0}, 30, 0, 20000, ""});
        ASSERT_EQ(engine.EngineFitView(0, 0, 0.95f), kOk);
        QImage image;
        ASSERT_EQ(engine.EngineRenderImage(128, 96, image), kOk);
        int left = 128, right = -1, top = 96, bottom = -1;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x)
                if (qGray(image.pixel(x, y)) < 250) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        EXPECT_GE(std::max(right - left + 1, bottom - top + 1), 0.9 * 96) << v.elevation;
        EXPECT_TRUE(left > 0 && top > 0 && right < 127 && bottom < 95) << v.elevation;  // nothing cut off
    }
    // Seen from straight above under a light from straight above, whose glint a view from
    // one eye point would show in the middle of the floor, the floor is one even colour.
    engine3d_test::aimFirstLight(engine, {0, 0, -1});
    engine.EngineSetOrbit({90, -90, {0, 0, 0}, 30, 0, 20000, ""});
    engine.EngineFitView(0, 0, 0.95f);
    QImage image;
    ASSERT_EQ(engine.EngineRenderImage(128, 96, image), kOk);
    int lightest = 0, darkest = 255;
    for (int y = 20; y < 76; ++y)
        for (int x = 20; x < 60; ++x) {
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
    EXPECT_LE(lightest - darkest, 1);
}
