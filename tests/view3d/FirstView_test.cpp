// A layout's first look in the 3D window, measured in the rendered picture: the scene fills
// the window, and under the document's default lights a floor shows its own colour lit from
// above while the faces of a box turned toward the viewer are told apart.
#include "View3DFixture.h"

#include "platform/engine3d/GlEngine.h"

#include <QImage>

#include <algorithm>

namespace {

using namespace platform::engine3d;
using view3dtest::View3DTest;

constexpr int kWidth = 400, kHeight = 300;
constexpr std::uint32_t kGrey = 0x808080;

class FirstViewTest : public View3DTest
{
protected:
    GlEngine& OpenOnGl()
    {
        GlEngine& engine = Open(std::make_unique<GlEngine>());
        EXPECT_TRUE(view->IsEngineReady()) << engine.lastError().toStdString();
        return engine;
    }
    static QImage Picture(GlEngine& engine)
    {
        QImage image;
        EXPECT_EQ(engine.EngineRenderImage(kWidth, kHeight, image), kOk);
        return image;
    }
    // A grey box of its own, lit by the lights the view applied from the document.
    static void GreyBox(GlEngine& engine, Vec3f centre, Vec3f size)
    {
        const Handle group = engine.EngineCreateChildGroup(kTop);
        engine.EnginePlaceShape(group, engine.EngineCreateShape(group, IEngine3D::Box), centre, {0, 0, 0}, size);
        engine.EngineSetObjectColor(group, engine.EngineCreateMaterial(), kGrey);
    }
    static void LookAt(GlEngine& engine, Vec3f target, float elevation, float azimuth)
    {
        engine.EngineSetOrbit({elevation, azimuth, target, 30, 0, 12000, ""});
    }
};

TEST_F(FirstViewTest, TheLayoutFillsTheWindow)
{
    // A room of 6 by 4 metres with two desks.
    for (const auto& [from, to] : {std::pair{skPoint(0, 0), skPoint(6000, 0)}, {skPoint(6000, 0), skPoint(6000, 4000)},
                                   {skPoint(6000, 4000), skPoint(0, 4000)}, {skPoint(0, 4000), skPoint(0, 0)}})
        Add(Wall({from, to}));
    Add(Desk(1000, 1000));
    Add(Desk(3500, 2000));
    GlEngine& engine = OpenOnGl();
    const QImage image = Picture(engine);
    // The background changes only down the picture: a pixel unlike its row's first is the scene.
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 1; x < kWidth; ++x)
            if (image.pixel(x, y) != image.pixel(0, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "nothing drawn";
    const double across = double(right - left + 1) / kWidth, down = double(bottom - top + 1) / kHeight;
    EXPECT_GE(std::max(across, down), 0.5) << "the layout spans " << across << " of the width, " << down
                                          << " of the height";
    EXPECT_LE(std::max(across, down), 0.9) << "the layout is framed with room around it";
}

TEST_F(FirstViewTest, TheDefaultLightsLightAFloorFromAboveAndTellFacesApart)
{
    GlEngine& engine = OpenOnGl();
    GreyBox(engine, {0, 0, -50}, {20000, 20000, 100});
    GreyBox(engine, {0, 0, 1000}, {1000, 1000, 2000});
    const int colour = qRed(kGrey);

    // The floor from above, beside the box.
    LookAt(engine, {5000, 5000, 0}, 89, -90);
    const QRgb floor = Picture(engine).pixel(kWidth / 2, kHeight / 2);
    EXPECT_GE(qRed(floor), colour * 0.8) << "the floor is lit from above";
    EXPECT_LE(qRed(floor), colour * 1.1) << "and shows its own colour";

    // The box's two faces seen from each corner: one face against the other.
    for (const float azimuth : {-45.0f, 45.0f, 135.0f, -135.0f}) {
        LookAt(engine, {0, 0, 1000}, 20, azimuth);
        const QImage image = Picture(engine);
        const int leftFace = qRed(image.pixel(kWidth / 2 - 8, kHeight / 2));
        const int rightFace = qRed(image.pixel(kWidth / 2 + 8, kHeight / 2));
        EXPECT_GE(std::min(leftFace, rightFace), colour * 0.55) << azimuth << ": a face in the dark";
        EXPECT_GE(std::abs(leftFace - rightFace), 4) << azimuth << ": faces at right angles look alike";
    }
}

} // namespace
