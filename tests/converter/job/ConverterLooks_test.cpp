// Pictures and materials from the engine's texture slots and colour materials, and the lights
// from the engine's list and from the parts' attribute 330.
#include "JobScenes.h"
#include "converter/job/FileUtilities.h"
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <limits>

using namespace converter_test;
using namespace platform::engine3d;

namespace {

// A 2 x 1 picture: a black pixel and a white one.
QString blackAndWhite(const QTemporaryDir& dir, const char* name)
{
    // The format has no alpha, so any transparency found later in the PNG was put there by the
    // converter.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 255, 255));
    const QString path = dir.filePath(name);
    picture.save(path);
    return path;
}

// An object wearing a texture made from the file, with the mapping flags.
int wearTexture(IEngine3D& engine, const QString& file, int flags, Handle colour = 0)
{
    // Builds an object of its own for each call and returns the texture slot, the number by which
    // the tests find pictures and materials. In these tests flag 2 makes black pixels transparent,
    // 2 with 4 gives them the material's first colour, and 0 leaves them alone.
    const Handle object = addObject(engine, kTop, "textured");
    addQuad(engine, object);
    const int texture = engine.EngineCreateTexture(file);
    TextureMapping mapping;
    mapping.flags = flags;
    engine.EngineSetTextureMapping(texture, mapping);
    // Handle 0 stands for "no colour given" and gets a fresh material.
    const Handle material = colour ? colour : engine.EngineCreateMaterial();
    engine.EngineSetObjectTexture(object, material, texture);
    return texture;
}

}  // namespace

// Four slots use three files, with each treatment of black pixels present at least once. The first
// two slots share a file but differ in flags, which shows that the shared picture follows the slot
// that came first.
TEST(Pictures, SlotsBecomePngsBesideTheSceneFileWithTheirBlackPixelsTreated)
{
    QTemporaryDir dir;
    RecordingEngine engine;
    CQuilletApp app;
    const QString shared = blackAndWhite(dir, "wood.bmp");
    const int first = wearTexture(engine, shared, 2);
    const int second = wearTexture(engine, shared, 0);  // the same file: one picture
    const Handle red = engine.EngineCreateMaterial();
    MaterialRecord pureRed;
    pureRed.values[0] = 1;  // the first colour, the one black pixels take
    engine.EngineSetMaterial(red, pureRed, "red");
    const int tinted = wearTexture(engine, blackAndWhite(dir, "glass.bmp"), 2 | 4, red);
    const int plain = wearTexture(engine, blackAndWhite(dir, "stone.bmp"), 0);

    Converter converter(app, engine);
    korvath::Scene scene;
    const QString sceneFile = dir.filePath("300_iphonetemp/house.aer");
    // The pictures are written into the scene file's folder, so it is made before the converter is
    // called.
    QDir().mkpath(dir.filePath("300_iphonetemp"));
    // Pictures go before materials, because the texture materials checked below point at them.
    converter.AddTexturePictures(scene, sceneFile);
    converter.AddMaterials(scene);

    // Three and not four: wood.bmp is used by two slots, glass.bmp and stone.bmp by one each. The
    // shared picture carries the number of its first slot in both its id and its file name.
    ASSERT_EQ(scene.images.size(), 3u);
    EXPECT_EQ(scene.images[0]->id, QString("texture%1-image").arg(first).toStdString());
    EXPECT_EQ(scene.images[0]->fileName, QString("house_texture%1.png").arg(first).toStdString());
    const QImage transparent(dir.filePath("300_iphonetemp/" + QString::fromStdString(scene.images[0]->fileName)));
    // Only the black pixel loses its alpha; the white one beside it must stay opaque.
    EXPECT_EQ(qAlpha(transparent.pixel(0, 0)), 0);
    EXPECT_EQ(transparent.pixel(1, 0), qRgba(255, 255, 255, 255));
    const QImage redded(dir.filePath("300_iphonetemp/" + QString("house_texture%1.png").arg(tinted)));
    EXPECT_EQ(redded.pixel(0, 0), qRgba(255, 0, 0, 255));
    const QImage kept(dir.filePath("300_iphonetemp/" + QString("house_texture%1.png").arg(plain)));
    EXPECT_EQ(kept.pixel(0, 0), qRgba(0, 0, 0, 255));

    // A material per slot; the two slots of one file point at its one picture.
    ASSERT_EQ(converter.textureMaterials.size(), 4u);
    EXPECT_EQ(converter.textureMaterials[first]->texture, converter.textureMaterials[second]->texture);
    EXPECT_EQ(converter.textureMaterials[first]->id, QString("texture%1material").arg(first).toStdString());
    EXPECT_FLOAT_EQ(converter.textureMaterials[first]->colorD.a, 1);
    // Texture materials first, then the colour materials in the engine's order.
    EXPECT_EQ(scene.materials[4]->id.rfind("color", 0), 0u);
}

// The colour black pixels take, from a material whose channels are no colour: a channel that is
// not a number is dark, one beyond the range is held to it.
TEST(Pictures, BlackPixelsTakeAColourEvenFromChannelsThatAreNoColour)
{
    QTemporaryDir dir;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Infinity and 1e30 end at 255, minus infinity and the lowest int at 0. In the last row 0.5 x
    // 255 = 127.5 is cut to 127, not rounded up. The limits of int are here because turning a
    // float beyond them into an int is undefined in C++, so a channel has to be held to its range
    // before it is converted.
    const struct
    {
        float red, green, blue;
        QRgb pixel;
    } cases[] = {
        {nan, inf, -inf, qRgba(0, 255, 0, 255)},
        {1e30f, float(std::numeric_limits<int>::max()), float(std::numeric_limits<int>::min()), qRgba(255, 255, 0, 255)},
        {0.5f, 2.0f, nan, qRgba(127, 255, 0, 255)},
    };
    for (const auto& c : cases) {
        // A new engine for each row, so that no texture or material of the row before takes part.
        RecordingEngine engine;
        CQuilletApp app;
        const Handle colour = engine.EngineCreateMaterial();
        MaterialRecord record;
        record.values[0] = c.red;
        record.values[1] = c.green;
        record.values[2] = c.blue;
        engine.EngineSetMaterial(colour, record, "odd");
        // The flags 2 and 4 together are what sends the material's colour into the black pixel;
        // with other flags the row would not reach the code under test.
        const int slot = wearTexture(engine, blackAndWhite(dir, "glass.bmp"), 2 | 4, colour);
        Converter converter(app, engine);
        korvath::Scene scene;
        QDir().mkpath(dir.filePath("out"));
        converter.AddTexturePictures(scene, dir.filePath("out/house.aer"));
        const QImage tinted(dir.filePath(QString("out/house_texture%1.png").arg(slot)));
        // The channels are added to the message, since the rows share one line of code and could
        // not be told apart otherwise.
        EXPECT_EQ(tinted.pixel(0, 0), c.pixel) << c.red << " " << c.green << " " << c.blue;
    }
}

TEST(Materials, ColourMaterialsCarryTheirColoursAlphaAndShininess)
{
    RecordingEngine engine;
    CQuilletApp app;
    MaterialRecord record;
    for (int i = 0; i < 16; ++i)
        record.values[std::size_t(i)] = float(i) / 20;
    // Breaks the ramp, which would give 0.75 here, to have a round result: 0.5 x 128 = 64.
    record.values[15] = 0.5f;
    const Handle material = engine.EngineCreateMaterial();
    engine.EngineSetMaterial(material, record, "m");
    Converter converter(app, engine);
    korvath::Scene scene;
    converter.AddMaterials(scene);
    const korvath::Material* m = converter.colorMaterials.at(material);
    EXPECT_EQ(m->id, QString("color%1material").arg(material).toStdString());
    EXPECT_FLOAT_EQ(m->shininess, 64);
    EXPECT_FLOAT_EQ(m->colorB.r, 0);
    // 0.15 is 3 / 20, so colorA starts at values[3], while its alpha of 0.6 is 12 / 20 from
    // values[12].
    EXPECT_FLOAT_EQ(m->colorA.r, 0.15f);
    EXPECT_FLOAT_EQ(m->colorA.a, 0.6f);  // the material's alpha
    EXPECT_FLOAT_EQ(m->colorD.g, 0.35f);
    EXPECT_FLOAT_EQ(m->colorC.b, 0.55f);
    // The material's alpha goes to colorA alone of these two: colorC stays at 1.
    EXPECT_FLOAT_EQ(m->colorC.a, 1);
}

// Checks the node matrices element by element. Get takes the row first; the position stands in
// column 3 and the bottom row is 0, 0, 0, 1, so a transposed matrix would fail.
TEST(Lights, SunAndSpotNodesAreBuiltFromTheirDirections)
{
    RecordingEngine engine;
    CQuilletApp app;
    Converter converter(app, engine);
    korvath::Scene scene;
    LightRecord sun;
    sun.kind = LightRecord::Parallel;
    // Values 6 to 8 hold the direction, here straight down.
    sun.values[6] = 0, sun.values[7] = 0, sun.values[8] = -1;
    converter.AddLight(scene, 0, "sun", sun, nullptr);
    LightRecord spot;
    spot.kind = LightRecord::Spot;
    spot.values[6] = 0, spot.values[7] = 0, spot.values[8] = -1;
    // Values 9 to 11 are the spot's position, and value 16 its cone angle, which comes back as
    // param[1].
    spot.values[9] = 10, spot.values[10] = 20, spot.values[11] = 2400;
    spot.values[16] = 45;
    // A red of 1 together with 0.5 in values[12] is expected to come out as a red of 0.5.
    spot.values[3] = 1, spot.values[12] = 0.5f;
    converter.AddLight(scene, 3, "spot", spot, nullptr);

    ASSERT_EQ(scene.lights.size(), 2u);
    EXPECT_EQ(scene.lights[0]->lightType, 1);
    EXPECT_FLOAT_EQ(scene.lights[0]->param[1], 180);
    const korvath::Matrix44& s = scene.nodes[0]->GetMatrix();
    // The direction is (0, 0, -1), so the node stands at (0, 0, 1) and is otherwise the identity.
    EXPECT_FLOAT_EQ(s.Get(2, 3), 1);  // at minus the direction
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(s.Get(i, i), 1);
    EXPECT_FLOAT_EQ(s.Get(3, 3), 1);
    EXPECT_FLOAT_EQ(s.Get(3, 0), 0);

    // The index 3 is padded to three digits in the light's id but not in the node's.
    EXPECT_EQ(scene.lights[1]->id, "Light_003");
    EXPECT_EQ(scene.nodes[1]->id, "Light_3");
    EXPECT_EQ(scene.lights[1]->lightType, 3);
    EXPECT_FLOAT_EQ(scene.lights[1]->param[1], 45);
    EXPECT_FLOAT_EQ(scene.lights[1]->color1.r, 0.5f);
    const korvath::Matrix44& m = scene.nodes[1]->GetMatrix();
    // Straight down: the reference axis is x, so right = x cross forward.
    EXPECT_FLOAT_EQ(m.Get(0, 3), 10);
    EXPECT_FLOAT_EQ(m.Get(2, 3), 2400);
    // Column 2 is the forward axis and column 0 the right one. A z axis as reference would be
    // parallel to a light that points straight down, and their cross product would be zero.
    EXPECT_FLOAT_EQ(m.Get(2, 2), -1);  // forward
    EXPECT_FLOAT_EQ(m.Get(1, 0), 1);   // right = (1,0,0) x (0,0,-1) = (0,1,0)
    EXPECT_FLOAT_EQ(m.Get(3, 0), 0);
}

// An id follows the light's index in the engine and not its place in the scene, so a skipped light
// leaves a gap in the numbers.
TEST(Lights, SwitchedOffEngineLightsAreSkippedAndKeepTheOthersIndexes)
{
    QTemporaryDir dir;
    RecordingEngine engine;
    CQuilletApp app;
    // The engine starts with one light; seven more, the last switched off, then one on.
    for (int i = 0; i < 8; ++i) {
        const int light = engine.EngineCreateLight();
        LightRecord record;
        record.kind = LightRecord::Point;
        engine.EngineSetLight(light, record, "L" + std::to_string(light));
    }
    engine.EngineSwitchLight(7, false);
    Converter converter(app, engine);
    korvath::Scene scene;
    converter.AddSceneLights(scene, nullptr, dir.filePath("LightData.ini"));
    // One light from the start and eight created make nine; without number 7 there are eight.
    ASSERT_EQ(scene.lights.size(), 8u);
    // The eighth light of the scene has engine index 8: indexes 0 to 6 fill places 0 to 6, and 7
    // is missing.
    EXPECT_EQ(scene.lights[7]->id, "Light_008");
    for (const auto& light : scene.lights)
        EXPECT_NE(light->id, "Light_007");
}

TEST(Lights, PartLightsReadTheirAttributeAndCountFromTheScenesLights)
{
    RecordingEngine engine;
    CQuilletApp app;
    Converter converter(app, engine);
    korvath::Scene scene;
    // Four lights to begin with, so that the numbers of the part lights visibly start from the
    // scene's count and not from zero.
    for (int i = 0; i < 4; ++i)
        scene.AddLight(new korvath::Light("Light_00" + std::to_string(i), ""));
    korvath::Node* part = scene.AddNode(new korvath::Node("Part", ""));

    // Builds the attribute as 32-bit words and cuts it to the wanted length. Word n starts at byte
    // 4n, so the switch in word 23 occupies bytes 92 to 95: 92 bytes end just before it and 96
    // just include it.
    const auto attribute = [](std::size_t bytes, std::int32_t onSwitch) {
        // At least 24 words, so that the writes below stay inside the vector even for an attribute
        // of 40 bytes.
        std::vector<std::uint32_t> q(std::max<std::size_t>(bytes / 4 + 1, 24), 0);  // cut to `bytes` below
        const float down = -1, angle = 30;
        // Copied byte by byte to keep the float's bit pattern; an assignment would convert -1 to
        // an integer.
        std::memcpy(&q[20], &down, 4);  // direction z
        std::memcpy(&q[13], &angle, 4);  // cone angle
        q[7] = 1;                       // a point light
        if (q.size() > 23)
            q[23] = std::uint32_t(onSwitch);
        std::vector<char> out(bytes);
        std::memcpy(out.data(), q.data(), bytes);
        return out;
    };
    struct Case {
        const char* what;
        std::size_t bytes;
        std::int32_t onSwitch;
        bool made;
    };
    // The first two rows differ only in length: a missing switch means on, a switch of 0 means
    // off. The last row ends after word 9, before the cone angle and the direction.
    const Case cases[] = {{"92 bytes: on whatever q23 would be", 92, 0, true},
                          {"96 bytes, q23 = 0: off", 96, 0, false},
                          {"96 bytes, q23 = 1: on", 96, 1, true},
                          {"a short attribute reads zeros past its end", 40, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Handle lamp = addObject(engine, kTop, "lamp");
        const std::vector<char> bytes = attribute(c.bytes, c.onSwitch);
        engine.EngineSetUserData(lamp, 330, bytes.data(), int(bytes.size()));
        engine.EnginePlaceModel(lamp, {{0, 0, 0}, {90, 0, 0}, {1, 1, 1}});
        // The number of the new light comes from this count plus 100: the first lamp becomes
        // Light_104, the lamp that is off uses up no number, and the next becomes Light_105.
        const std::size_t before = scene.lights.size();
        converter.AddPartLight(scene, lamp, part, C3DMatrix());
        ASSERT_EQ(scene.lights.size(), before + (c.made ? 1 : 0));
        if (!c.made)
            continue;
        const korvath::Light& light = *scene.lights.back();
        EXPECT_EQ(light.id, QString::asprintf("Light_%03d", int(before) + 100).toStdString());
        // The name carries the part's handle, whereas the id carries the running number.
        EXPECT_EQ(light.name, QString::asprintf("PartsLight_%03d", lamp).toStdString());
        // Direction z is word 20, bytes 80 to 83, so a shorter attribute does not hold the values
        // compared here.
        if (c.bytes >= 84) {
            EXPECT_EQ(light.lightType, 2);
            EXPECT_FLOAT_EQ(light.param[1], 30);
            // Turned a quarter about x: down becomes along y.
            EXPECT_NEAR(light.direction.y, 1, 1e-6);
            EXPECT_NEAR(light.direction.z, 0, 1e-6);
        }
        // The light hangs below the part's node, as its newest child.
        EXPECT_EQ(part->children.back()->GetItem(), &light);
    }
    // The third part light of a scene with four engine lights: 4 + 2 + 100.
    EXPECT_EQ(scene.lights[6]->id, "Light_106");
}
