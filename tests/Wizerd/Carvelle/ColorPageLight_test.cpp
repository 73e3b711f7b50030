// The colour page's preview drawn by the OpenGL engine: a colour shows as light there as the
// program's 3D window shows the same cabinet in the same material.
#include "Wizerd/Carvelle/CabinetScene.h"
#include "Wizerd/Carvelle/WizardEngine.h"

#include "elements/viewpoint/sk3DLight.h"
#include "platform/engine3d/GlEngine.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

namespace e3d = platform::engine3d;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr QRgb kBackground = 0x000000;

QString Catalogue(const QString& file)
{
    return QStringLiteral(TESSARO_BIN_DIR) + QStringLiteral(u"/data/Wizard/Cabinet/") + file;
}

// The mean lightness (0-255) of the pixels that are not the background, and their count.
std::pair<double, int> BodyLightness(const QImage& image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if ((pixel & 0xFFFFFF) == kBackground)
                continue;
            sum += qGray(pixel);
            ++count;
        }
    return {count ? sum / count : 0, count};
}

class ColorPageLightTest : public ::testing::Test
{
protected:
    void SetUp() override { carvelle::SetWizardEngine(&m_gl); }
    void TearDown() override
    {
        carvelle::CloseSceneView(m_scene);
        carvelle::SetWizardEngine(nullptr);
    }

    // The colour page's scene: the piece from the front, its faces in the colour.
    void ColourPage(const QString& piece, const QString& colour)
    {
        carvelle::InitSceneView(m_scene, nullptr, kWidth, kHeight, false);
        m_gl.EngineSetBackgroundColor(kBackground);
        const int part = carvelle::LoadPartModel(Catalogue(piece), m_scene, true, false);
        ASSERT_GE(part, 0) << m_gl.lastError().toStdString();
        carvelle::SetTopView();
        carvelle::SetupWizardLights();
        if (carvelle::IsColorMaterialFile(colour))
            carvelle::ApplyColorMaterial(Catalogue(colour), part, {});
        else
            carvelle::ApplyColorTexture(Catalogue(colour), part, {});
    }

    // The lights of the program's 3D window over a new layout, handed to the engine as the
    // window hands them.
    void WindowLights()
    {
        sk3DLightArray lights;
        lights.CreateDefaultLights();
        for (int light = m_gl.EngineFirstLight(); light >= 0; light = m_gl.EngineFirstLight())
            m_gl.EngineDeleteLight(light);
        for (const auto& light : lights) {
            e3d::LightRecord record;
            const std::array<double, 20> values = light->GetValues();
            for (std::size_t i = 0; i < values.size(); ++i)
                record.values[i] = float(values[i]);
            record.kind = light->Kind;
            const int made = m_gl.EngineCreateLight();
            m_gl.EngineSetLight(made, record, "");
            m_gl.EngineSwitchLight(made, light->On != 0);
        }
        m_gl.EngineSetLightBoost(0, 0);
    }

    QImage Render()
    {
        QImage image;
        EXPECT_EQ(m_gl.EngineRenderImage(kWidth, kHeight, image), e3d::kOk);
        return image;
    }

    e3d::GlEngine m_gl;
    carvelle::CabinetScene m_scene;
};

// The page's first view of the body in ホワイト and in the oak: the preview is at least nearly as
// light as the same view under the 3D window's lights (it showed the piece's unlit underside, a
// white body dark grey and the oak near black).
TEST_F(ColorPageLightTest, AColourShowsAsLightAsInTheProgramsWindow)
{
    for (const QString& colour : {QStringLiteral("Color/white.cwc"), QStringLiteral("Color/oak.bmp")}) {
        ColourPage(QStringLiteral(u"扉ユニット600.m3d"), colour);
        const QImage preview = Render();
        WindowLights();
        const QImage window = Render();
        const auto [previewLight, previewPixels] = BodyLightness(preview);
        const auto [windowLight, windowPixels] = BodyLightness(window);
        ASSERT_GT(previewPixels, kWidth * kHeight / 20) << "the piece is drawn";
        EXPECT_EQ(previewPixels, windowPixels) << "the same view";
        EXPECT_GE(previewLight, windowLight * 0.9) << colour.toStdString();
        if (colour.endsWith(QStringLiteral(".cwc")))
            EXPECT_GE(previewLight, 200) << "white shows white";
    }
}

} // namespace
