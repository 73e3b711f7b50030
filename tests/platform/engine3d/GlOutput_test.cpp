// Drawing while moving with option 0x30001, and pictures of the drawing context written by
// 1246 (with and without the picture output of 1244 and 1245), checked by their pixels.
#include "platform/engine3d/GlEngine.h"
#include "support/UsersFileWriting.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

using namespace platform::engine3d;

namespace {

constexpr int kSize = 96;

class GlOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(engine.EngineBindOffscreen(kSize, kSize), kOk) << engine.lastError().toStdString();
        engine.EngineSetBackgroundColor(0xFFFFFF);
        engine.EngineSetOrbit({40, -120, {0, 0, 0}, 30, 0, 6000, ""});
    }

    // A white box wearing a green picture.
    void texturedBox()
    {
        const Handle g = engine.EngineCreateChildGroup(kTop);
        engine.EnginePlaceShape(g, engine.EngineCreateShape(g, IEngine3D::Box), {0, 0, 0}, {0, 0, 0},
                                {1000, 1000, 1000});
        const Handle material = engine.EngineCreateMaterial();
        engine.EngineSetObjectColor(g, material, 0xFFFFFF);
        QImage green(8, 8, QImage::Format_RGB32);
        green.fill(QColor(0, 200, 0));
        engine.EngineSetObjectTexture(g, material, engine.EngineCreateTextureFromImage(green));
    }

    QRgb centre()
    {
        QImage image;
        EXPECT_EQ(engine.EngineRenderImage(kSize, kSize, image), kOk);
        return image.pixel(kSize / 2, kSize / 2);
    }

    GlEngine engine;
};

bool looksGreen(QRgb c)
{
    return qGreen(c) > 60 && qRed(c) < 40;
}

}  // namespace

TEST_F(GlOutputTest, MovingDrawsQuicklyOnlyWhenTheMotionQualityOptionIsZero)
{
    texturedBox();
    EXPECT_EQ(engine.EngineGetOption(kOptionMotionQuality), 1);
    engine.EngineSetInteraction(true);
    EXPECT_TRUE(looksGreen(centre()));  // full quality while moving until told otherwise

    ASSERT_EQ(engine.EngineSetOption(kOptionMotionQuality, 0), kOk);
    const QRgb quick = centre();
    EXPECT_FALSE(looksGreen(quick));
    EXPECT_GT(qRed(quick), 60);  // the material's own colour, lit

    engine.EngineSetInteraction(false);  // standing still draws in full again
    EXPECT_TRUE(looksGreen(centre()));
}

TEST_F(GlOutputTest, PicturesOfTheDrawingContextAreWrittenAtTheOutputSize)
{
    QTemporaryDir dir;
    texturedBox();
    ASSERT_EQ(engine.EngineSetOutputSize(3, 100, 63), kOk);

    // Without picture output: the scene is drawn at the output size for the file.
    const QString direct = dir.filePath("direct.bmp");
    ASSERT_EQ(engine.EngineWritePicture(3, direct), kOk);
    const QImage written(direct);
    ASSERT_EQ(written.size(), QSize(100, 63));
    EXPECT_TRUE(looksGreen(written.pixel(50, 31)));

    // Within picture output the render is caught and written, whatever the scene became.
    ASSERT_EQ(engine.EngineBeginPicture(), kOk);
    ASSERT_EQ(engine.EngineRender(), kOk);
    engine.EngineDeleteGroup(kTop);
    const QString caught = dir.filePath("caught.m3d");  // no picture suffix: a BMP
    ASSERT_EQ(engine.EngineWritePicture(3, caught), kOk);
    ASSERT_EQ(engine.EngineEndPicture(), kOk);
    QImage bmp;
    ASSERT_TRUE(bmp.load(caught, "BMP"));
    EXPECT_TRUE(looksGreen(bmp.pixel(50, 31)));

    ASSERT_EQ(engine.EngineWritePicture(3, "<clipboard>"), kOk);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(100, 63));
    EXPECT_EQ(engine.EngineWritePicture(3, dir.filePath("missing/picture.bmp")), kWriteFailed);
}

TEST_F(GlOutputTest, APictureReplacesItsFileAsEveryUsersFileIs)
{
    texturedBox();
    ASSERT_EQ(engine.EngineSetOutputSize(3, 40, 30), kOk);
    userfile::ExpectWrittenAsAUsersFile(QStringLiteral("view.png"), [&](const QString& link, const QString&) {
        return engine.EngineWritePicture(3, link) == kOk;
    });
}
