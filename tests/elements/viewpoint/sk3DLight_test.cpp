/*
 * Checks the 3D lights of a model: the default set with and without a plug-in, the presets derived
 * from a camera, unique names, and saving and loading. The default lights are built from fixed
 * angles and greys, then offered one by one to the registered customizer, which may replace values
 * or decide how many there are. The plug-in and the text source are registered globally, so the
 * fixture puts both back after each test. Light names are compared only when the resource library
 * could be loaded, while the numbers are checked regardless.
 */
#include "elements/viewpoint/LightCustomizer.h"
#include "elements/viewpoint/sk3DLight.h"
#include "elements/viewpoint/sk3DViewPoint.h"

#include "core/ModelTestDoubles.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"
#include "support/ArchiveBytes.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using modeltest::Image;

// A plug-in that answers events 12 and 13.
class TestCustomizer : public ILightCustomizer
{
public:
    int GetDefaultLightCount() override { return count; }
    bool GetDefaultLightSetting(int index, DefaultLightSetting& setting) override
    {
        // The offered intensity is noted before it is overwritten, so the test can see the scale
        // on which the light was handed over.
        asked.push_back({index, setting.intensity});
        if (!answer)
            return false;
        // Elevation is not set here, and every light gets the same answer whatever its index.
        setting.intensity = 128.0;
        setting.azimuth = 10.0;
        setting.name = QStringLiteral("plug-in");
        return true;
    }
    int count = -1;
    bool answer = false;
    std::vector<std::pair<int, double>> asked;
};

// The source refers to the library, so library is declared first and destroyed last.
class LightTest : public ::testing::Test
{
protected:
    LightTest()
    {
        if (QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so"))) {
            library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
            source = std::make_unique<platform::ui::LibraryResources>(*library);
            previous = platform::ui::setResourceSource(source.get());
        }
    }
    ~LightTest() override
    {
        // The customizer is a local variable of the test that registers it, so the registered
        // pointer must not stay behind for later tests.
        LightCustomizer::Set(nullptr);
        if (source)
            platform::ui::setResourceSource(previous);
    }
    // True only if the constructor found and loaded the library, since source is set nowhere else.
    bool haveTexts() const { return source != nullptr; }

    modeltest::ModelFixture model;
    std::unique_ptr<platform::resource::ResourceLibrary> library;
    std::unique_ptr<platform::ui::LibraryResources> source;
    platform::ui::ResourceSource* previous = nullptr;
};

double rad(double degrees) { return degrees * std::numbers::pi / 180.0; }

TEST_F(LightTest, FourDefaultLightsWithoutAPlugIn)
{
    sk3DLightArray lights;
    // The array is not empty beforehand, so a size of 4 afterwards shows that the defaults replace
    // the contents instead of being appended.
    lights.Add(std::make_unique<sk3DLight>());
    lights.CreateDefaultLights();
    ASSERT_EQ(lights.GetSize(), 4);
    const double elevations[] = {49, 29, -40, -20}, azimuths[] = {30, 130, -110, -20};
    const double greys[] = {100.0 / 255, 32.0 / 255, 80.0 / 255, 20.0 / 255}, ambients[] = {0.8, 0.25, 0, 0};
    const char16_t* names[] = {u"主光源", u"副光源1", u"副光源2", u"副光源3"};
    for (int i = 0; i < 4; ++i) {
        const sk3DLight& light = lights.GetAt(i);
        if (haveTexts())
            EXPECT_EQ(light.Name, QString::fromUtf16(names[i]));
        EXPECT_EQ(light.Elevation, elevations[i]);
        EXPECT_EQ(light.Azimuth, azimuths[i]);
        EXPECT_DOUBLE_EQ(light.Color[1], greys[i]);
        EXPECT_EQ(light.Color2, light.Color);
        EXPECT_EQ(light.Ambient, ambients[i]);
        EXPECT_EQ(light.Kind, sk3DLight::Parallel);
        EXPECT_EQ(light.On, 1);
        EXPECT_EQ(light.Attenuation, (std::array<double, 3>{1, 0, 0}));
    }
    const sk3DLight& main = lights.GetAt(0);
    // The position is a unit vector made from azimuth and elevation. For 30 and 49 degrees that is
    // about (0.568, 0.328, 0.755), and the direction is its exact negative, pointing back to the
    // origin.
    EXPECT_NEAR(main.Position[0], std::cos(rad(30)) * std::cos(rad(49)), 1e-12);
    EXPECT_NEAR(main.Position[1], std::sin(rad(30)) * std::cos(rad(49)), 1e-12);
    EXPECT_NEAR(main.Position[2], std::sin(rad(49)), 1e-12);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(main.Direction[std::size_t(k)], -main.Position[std::size_t(k)]);
}

TEST_F(LightTest, PlugInDecidesCountAndValuesOnOneIntensityScale)
{
    TestCustomizer customizer;
    LightCustomizer::Set(&customizer);
    sk3DLightArray lights;
    // Two more than the four built-in lights, so indexes 4 and 5 come from the general fallback,
    // with a grey of 0.1 and an elevation of 45.
    customizer.count = 6;
    lights.CreateDefaultLights();
    ASSERT_EQ(lights.GetSize(), 6);
    if (haveTexts())
        EXPECT_EQ(lights.GetAt(5).Name, QStringLiteral("補助光源"));
    EXPECT_DOUBLE_EQ(lights.GetAt(4).Color[0], 0.1);
    EXPECT_EQ(lights.GetAt(4).Elevation, 45.0);
    // Each light is offered on the grey scale 0..255, the scale the answer is read on.
    ASSERT_EQ(customizer.asked.size(), 6u);
    // Stored colours run from 0 to 1 and are multiplied by 255 for the plug-in: 100 / 255 is
    // offered as 100, and 0.1 as 25.5.
    EXPECT_DOUBLE_EQ(customizer.asked[0].second, 100.0);
    EXPECT_DOUBLE_EQ(customizer.asked[4].second, 25.5);

    customizer.answer = true;
    lights.CreateDefaultLights();
    const sk3DLight& answered = lights.GetAt(0);
    // The answer of 128 is divided by 255 on the way back, giving about 0.502.
    EXPECT_DOUBLE_EQ(answered.Color[2], 128.0 / 255.0);
    EXPECT_EQ(answered.Azimuth, 10.0);
    EXPECT_EQ(answered.Name, QStringLiteral("plug-in"));
    // The direction keeps the one of the built-in angles.
    EXPECT_NEAR(answered.Direction[0], -std::cos(rad(30)) * std::cos(rad(49)), 1e-12);

    // A count of zero is taken at its word: the six lights go and the built-in four do not come
    // back.
    customizer.count = 0;
    lights.CreateDefaultLights();
    EXPECT_EQ(lights.GetSize(), 0);
}

TEST_F(LightTest, ReverseViewAzimuth)
{
    // The angle is that of the negated direction in plan, in whole degrees. For (0.6, -0.8) the
    // reverse is (-0.6, 0.8) at 126.87 degrees, which rounds to 127. The length does not matter,
    // as (1, 1) shows, and a vertical view, which has no plan direction, gives 0.
    const struct
    {
        std::array<double, 3> direction;
        int azimuth;
    } cases[] = {
        {{0, 1, 0}, -90}, {{1, 0, 0}, 180}, {{-1, 0, 0}, 0}, {{0, 0, -1}, 0}, {{0, -1, 0}, 90},
        {{1, 1, 0}, -135}, {{-1, -1, 0}, 45}, {{0.6, -0.8, 0}, 127},
    };
    for (const auto& c : cases) {
        sk3DViewPoint camera;
        camera.Direction = c.direction;
        EXPECT_EQ(ReverseViewAzimuth(camera), c.azimuth) << c.direction[0] << "," << c.direction[1];
    }
    // A direction read from a damaged file still gives an angle of the circle.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Converting a NaN to int is undefined in C++, so such values have to be caught before the
    // rounding. Only the range is checked, not which angle comes out.
    for (const std::array<double, 3> wild : {std::array<double, 3>{nan, 1, 0}, {inf, inf, 0}, {-inf, 1e300, 0}, {1e300, nan, 0}}) {
        sk3DViewPoint camera;
        camera.Direction = wild;
        const int azimuth = ReverseViewAzimuth(camera);
        EXPECT_TRUE(azimuth >= -180 && azimuth <= 180) << wild[0] << "," << wild[1] << ": " << azimuth;
    }
}

TEST_F(LightTest, RenderPresetsFollowTheCamera)
{
    sk3DViewPoint camera;
    camera.Eye = {1, 2, 3};
    camera.Direction = {0, 1, 0}; // reversed azimuth -90
    sk3DLight key;
    key.SetPreset(0, &camera, -1, 10);
    EXPECT_DOUBLE_EQ(key.Color[0], 64.0 / 255);
    EXPECT_EQ(key.Direction, camera.Direction);
    EXPECT_EQ(key.Azimuth, -90.0);
    EXPECT_EQ(key.Elevation, 70.0);
    EXPECT_EQ(key.Ambient, 0.0);
    EXPECT_EQ(key.EngineOption, 0);
    if (haveTexts())
        EXPECT_EQ(key.Name, QStringLiteral("Lumara用光源"));

    sk3DLight under;
    under.SetPreset(1, &camera, -5, 5);
    // With 5 as the last argument this is (128 - 32) / 255 = 96 / 255.
    EXPECT_DOUBLE_EQ(under.Color[0], (128.0 - 6.4 * 5) / 255);
    // Opposite the reversed view azimuth: -90 + 180 = 90.
    EXPECT_EQ(under.Azimuth, 90.0);
    EXPECT_EQ(under.Elevation, -80.0);
    EXPECT_EQ(under.EngineOption, 3);

    sk3DLight point;
    // This preset takes its place from the camera's eye, where the first one takes its direction
    // from the camera.
    point.SetPreset(2, &camera, -4, 7);
    EXPECT_EQ(point.Kind, sk3DLight::Point);
    EXPECT_DOUBLE_EQ(point.Color[0], 30.0 / 255);
    EXPECT_EQ(point.Position, camera.Eye);

    sk3DLight side;
    side.SetPreset(3, &camera, -7, 4); // another scheme: no grey
    EXPECT_EQ(side.Color[0], 0.0);
    EXPECT_EQ(side.Azimuth, 10.0);
    EXPECT_EQ(side.Elevation, -20.0);
    EXPECT_EQ(side.Attenuation, (std::array<double, 3>{1, 0, 0}));
}

TEST_F(LightTest, StoredAndReloadedWithoutTheEngineOption)
{
    sk3DLightArray written;
    written.CreateDefaultLights();
    // Each change puts a value other than the default into a different field, so a field lost in
    // saving shows up in the comparison.
    written.GetAt(1).On = 0;
    written.GetAt(2).Kind = sk3DLight::Spot;
    written.GetAt(3).EngineOption = 3;
    written.GetAt(3).Name = QStringLiteral("窓の光");
    // EngineOption is not stored and comes back as 0, so the comparison clears it in a copy and
    // leaves the written light alone.
    auto expected = [&](int i) {
        sk3DLight light(written.GetAt(i));
        light.EngineOption = 0;
        return light;
    };
    // Both storage versions must give back the same lights. Each gets its own image, which is
    // reopened between writing and reading.
    for (const int version : {103, 25}) {
        Image image(version);
        written.LoadSaveOle(image.cs, true, -1);
        image.Reopen();
        sk3DLightArray read;
        read.LoadSaveOle(image.cs, false, -1);
        ASSERT_EQ(read.GetSize(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(read.GetAt(i), expected(i)) << version << " " << i;
    }
    sk3DLightArray archived;
    EXPECT_TRUE(unarchived(stored([&](CArchive& ar) { written.Serialize(ar); }),
                           [&](CArchive& ar) { archived.Serialize(ar); }));
    ASSERT_EQ(archived.GetSize(), 4);
    EXPECT_EQ(archived.GetAt(3), expected(3));
}

TEST_F(LightTest, UniqueLightNamesAlwaysNumbered)
{
    // Even in an empty array the plain name L is not handed out. The return value 1 means a name
    // was found.
    sk3DLightArray lights;
    QString out;
    EXPECT_EQ(lights.MakeUniqueName(QStringLiteral("L"), out), 1);
    EXPECT_EQ(out, QStringLiteral("L001"));
}

} // namespace
