// The engine calls of the 3D window, the walk play and the scene converter, against the
// recording engine: stored views, orbiting, part motions, the texture table, the light
// settings file, part model file information and stereo viewports.
#include "platform/engine3d/RecordingEngine.h"
#include "platform/m3d/M3dBitmap.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dContainer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace platform::engine3d;
namespace m3d = platform::m3d;

namespace {

// Any failure to open is reported but does not stop the test, as a helper with a return value
// cannot use ASSERT. The file is closed when f goes out of scope, so its bytes are on disk before
// the caller hands the path to the engine. A name used twice is overwritten.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

float length(const Vec3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

}  // namespace

TEST(EngineViews, StoredViewsAreWalkedByListAndKeepTheirNames)
{
    RecordingEngine engine;
    std::string name;
    EXPECT_EQ(engine.EngineFirstView(1, name), kNotFound);
    EXPECT_EQ(engine.EngineNewView(0), kNotFound);  // the live list holds the camera alone
    const int a = engine.EngineNewView(1);
    const int b = engine.EngineNewView(1);
    const int c = engine.EngineNewView(1);
    ASSERT_EQ(a, 0);
    ASSERT_EQ(c, 2);
    EXPECT_EQ(engine.EngineSetView(1, b, {{100, 200, 1500}, {0, 2, 0}, 45, 0, 3000, "真上から"}), kOk);
    EXPECT_EQ(engine.EngineSetView(1, 7, {}), kNotFound);
    // Deleting the first view does not renumber the others: b and c keep 1 and 2, as the walk
    // below shows.
    EXPECT_EQ(engine.EngineDeleteView(1, a), kOk);

    std::vector<std::pair<int, std::string>> walked;
    // Each step hands over the number to go on from and fills in the name. The walk ends on
    // kNotFound, which has to be negative for this loop to stop.
    for (int i = engine.EngineFirstView(1, name); i >= 0; i = engine.EngineNextView(1, name))
        walked.emplace_back(i, name);
    ASSERT_EQ(walked.size(), 2u);
    EXPECT_EQ(walked[0], std::make_pair(b, std::string("真上から")));
    EXPECT_EQ(walked[1].first, c);

    CameraView view;
    ASSERT_EQ(engine.EngineGetView(1, b, view), kOk);
    EXPECT_EQ(view.eye, (Vec3f{100, 200, 1500}));
    EXPECT_EQ(view.direction, (Vec3f{0, 1, 0}));  // kept as a unit direction
    EXPECT_EQ(view.viewAngle, 45);
    EXPECT_EQ(engine.EngineGetView(1, a, view), kNotFound);

    // List 0: the live camera, under the name it was given.
    engine.EngineSetCamera({{0, 0, 1000}, {1, 0, 0}, 30, 0, 2000, "現在の視点"});
    EXPECT_EQ(engine.EngineFirstView(0, name), 0);
    EXPECT_EQ(name, "現在の視点");
    EXPECT_EQ(engine.EngineNextView(0, name), kNotFound);
    // Storing into view 0 of list 0 moves the live camera itself, so the new eye is read back
    // through EngineGetCamera.
    ASSERT_EQ(engine.EngineSetView(0, 0, {{5, 6, 7}, {0, 1, 0}, 30, 0, 500, ""}), kOk);
    engine.EngineGetCamera(view);
    EXPECT_EQ(view.eye, (Vec3f{5, 6, 7}));
}

TEST(EngineViews, OrbitingTurnsTheEyeAboutTheCentreAndStopsShortOfTheVertical)
{
    RecordingEngine engine;
    // The view at the start of the drag is passed in with both calls, so the tilt further down is
    // given the same starting view as the turn, not the camera the turn left behind.
    const CameraView pressed{{-1000, 0, 0}, {1, 0, 0}, 30, 0, 1000, ""};
    const Vec3f centre{0, 0, 0};
    // 180 steps give 90 degrees, half a degree a step. Which way the eye goes is left open: the
    // check on y takes its absolute value.
    ASSERT_EQ(engine.EngineOrbitAbout(pressed, centre, -180, 0), kOk);  // 90 degrees about the vertical
    CameraView view;
    engine.EngineGetCamera(view);
    EXPECT_NEAR(length(view.eye), 1000, 0.5f);
    EXPECT_NEAR(view.eye.z, 0, 0.5f);
    EXPECT_NEAR(std::abs(view.eye.y), 1000, 0.5f);
    // Still looking at the centre.
    EXPECT_NEAR(view.eye.x + view.direction.x * 1000, 0, 0.5f);
    // The direction has length 1 and the eye is 1000 from the centre, so eye + direction * 1000
    // must land on the centre in x and y.
    EXPECT_NEAR(view.eye.y + view.direction.y * 1000, 0, 0.5f);

    // A tilt far past the top ends just short of looking straight down.
    engine.EngineOrbitAbout(pressed, centre, 0, 1000);
    engine.EngineGetCamera(view);
    EXPECT_NEAR(length(view.eye), 1000, 0.5f);
    EXPECT_GT(view.eye.z, 990);
    EXPECT_LT(view.direction.z, -0.99f);
    // Strictly more than -1: looking exactly straight down would leave no horizontal part of the
    // direction, and with it no way to tell which side of the picture is up.
    EXPECT_GT(view.direction.z, -1.0f);
}

TEST(EngineMotions, AMotionRunsOnTheClockAndTurnsBackAtItsEnd)
{
    RecordingEngine engine;
    const Handle door = engine.EngineCreateChildGroup(kTop);
    const Handle plain = engine.EngineCreateChildGroup(kTop);
    EXPECT_EQ(engine.EngineGetObjectShape(door), kNoGroup);
    const int shape = engine.EngineCreateShape(door, IEngine3D::Box);
    EXPECT_EQ(engine.EngineGetObjectShape(door), shape);

    // The states met in this test are -1 without a motion, 0 set but standing, 1 running forward,
    // 2 arrived at the end and 3 running back.
    EXPECT_EQ(engine.EngineGetMotionState(door), -1);
    EXPECT_EQ(engine.EngineGetMotionKeyCount(door), 0);
    // From 0 to 90 degrees about z in 10 units of the clock, so 9 degrees a unit. All angles below
    // follow from this.
    const MotionKey keys[] = {{0, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}}, {10, {{0, 0, 0}, {0, 0, 90}, {1, 1, 1}}}};
    ASSERT_EQ(engine.EngineSetMotion(door, keys), kOk);
    EXPECT_EQ(engine.EngineGetMotionKeyCount(door), 2);
    EXPECT_EQ(engine.EngineGetMotionState(door), 0);

    Placement p;
    engine.EngineSetClock(100);
    // The motion counts from the clock at its start, not from zero: started at 100 and read at
    // 105, it has run 5 units and stands at 45 degrees.
    ASSERT_EQ(engine.EngineStartMotion(door), kOk);
    EXPECT_EQ(engine.EngineGetMotionState(door), 1);
    engine.EngineSetClock(105);
    engine.EngineGetPlacement(door, p);
    EXPECT_NEAR(p.rotation.z, 45, 1e-3);
    engine.EngineSetClock(120);
    // 20 units have gone by for a motion of 10. It stays on its last key at 90 degrees and is not
    // carried beyond it.
    EXPECT_EQ(engine.EngineGetMotionState(door), 2);
    engine.EngineGetPlacement(door, p);
    EXPECT_EQ(p.rotation.z, 90);

    // From its end it runs back; stopped half-way, the next start turns it round again.
    engine.EngineStartMotion(door);
    EXPECT_EQ(engine.EngineGetMotionState(door), 3);
    // Started back at 120, it has run 7.5 units: 90 - 7.5 * 9 = 22.5 degrees.
    engine.EngineSetClock(127.5);
    engine.EngineGetPlacement(door, p);
    EXPECT_NEAR(p.rotation.z, 22.5, 1e-3);
    EXPECT_EQ(engine.EngineStopMotion(kTop), kOk);  // 0 stops every motion
    EXPECT_EQ(engine.EngineGetMotionState(door), 0);
    // The stop at 127.5 kept the angle of 22.5. The start goes on from there instead of from a
    // key, and forward, since the last run went back: 2.5 units later it stands at 22.5 + 2.5 * 9
    // = 45.
    engine.EngineStartMotion(door);
    engine.EngineSetClock(130);
    engine.EngineGetPlacement(door, p);
    EXPECT_NEAR(p.rotation.z, 45, 1e-3);  // on from 22.5 degrees

    // A group that was never given a motion has nothing to start, which is answered like an
    // unknown group.
    EXPECT_EQ(engine.EngineStartMotion(plain), kNoGroup);
    // Key times must not run backwards, and a single key is no motion either. Both are refused
    // with kBadArgument, unlike the empty list below, which takes the motion away.
    const MotionKey backwards[] = {{5, {}}, {1, {}}};
    EXPECT_EQ(engine.EngineSetMotion(door, std::span(keys, 1)), kBadArgument);
    EXPECT_EQ(engine.EngineSetMotion(door, backwards), kBadArgument);
    EXPECT_EQ(engine.EngineSetClock(std::nan("")), kBadArgument);
    EXPECT_EQ(engine.EngineSetMotion(door, {}), kOk);
    EXPECT_EQ(engine.EngineGetMotionState(door), -1);
}

TEST(EngineTextures, TheTextureTableTellsSourcesFlagsAndColourMaterials)
{
    QTemporaryDir dir;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QString file = dir.filePath("wood.png");
    ASSERT_TRUE(picture.save(file));

    RecordingEngine engine;
    EXPECT_EQ(engine.EngineTextureSlotCount(), 0);
    const int fromFile = engine.EngineCreateTexture(file);
    const int fromImage = engine.EngineCreateTextureFromImage(picture);
    // Texture numbers are slots of the table, so the count is one more than the highest number
    // handed out.
    ASSERT_EQ(engine.EngineTextureSlotCount(), fromImage + 1);
    ASSERT_EQ(engine.EngineSetTextureMapping(fromFile, {0, 0, 1, 1, 2 | 4, 1}), kOk);

    QString source;
    ASSERT_EQ(engine.EngineGetTextureSource(fromFile, source), kOk);
    EXPECT_EQ(source, file);
    TextureMapping mapping;
    ASSERT_EQ(engine.EngineGetTextureMapping(fromFile, mapping), kOk);
    EXPECT_EQ(mapping.flags, 6);
    // A texture nobody wears is counted as 0 uses and has no colour material. Both answers change
    // once an object is given the texture together with a material.
    EXPECT_EQ(engine.EngineTextureUseCount(fromFile), 0);
    EXPECT_EQ(engine.EngineGetTextureColorMaterial(fromFile), kNoGroup);

    const Handle object = engine.EngineCreateChildGroup(kTop);
    const Handle material = engine.EngineCreateMaterial();
    ASSERT_EQ(engine.EngineSetObjectTexture(object, material, fromFile), kOk);
    EXPECT_EQ(engine.EngineTextureUseCount(fromFile), 1);
    EXPECT_EQ(engine.EngineGetTextureColorMaterial(fromFile), material);

    engine.EngineDeleteTexture(fromImage);
    // A deleted texture answers kNotFound and not 0, so an empty slot can be told from a texture
    // that exists but is not in use.
    EXPECT_EQ(engine.EngineTextureUseCount(fromImage), kNotFound);
    EXPECT_EQ(engine.EngineGetTextureSource(fromImage, source), kNotFound);
    EXPECT_EQ(engine.EngineGetTextureMapping(99, mapping), kNotFound);

    // A model's textures are named by the model.
    m3d::M3dModel model;
    const int wood = m3d::addMaterial(model, "wood", 0x996633);
    QByteArray png;
    {
        // The buffer lives in a block of its own so that it is closed and gone before png is
        // copied into the model.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    model.textures.push_back({"oak.png", "png", png});
    // The material points at its texture by index into model.textures. The box wears this
    // material, which is how the picture gets a use and a colour material in the engine.
    model.materials[std::size_t(wood)].texture = 0;
    m3d::addBox(model, "top", -1, {0, 0, 0}, {100, 100, 100}, wood);
    ASSERT_GT(engine.EngineLoadModel(kTop, model), 0);
    // The model's texture is looked up in the last slot of the table. The number is kept to show
    // later that a failed picture adds no slot.
    const int slot = engine.EngineTextureSlotCount() - 1;
    ASSERT_EQ(engine.EngineGetTextureSource(slot, source), kOk);
    EXPECT_EQ(source, "oak.png");
    EXPECT_GE(engine.EngineTextureUseCount(slot), 1);
    EXPECT_GT(engine.EngineGetTextureColorMaterial(slot), 0);

    // A picture that ends early makes no texture: the model's faces keep their colour.
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        QImage(64, 64, QImage::Format_RGB32).save(&buffer, "BMP");
    }
    // A 64 x 64 picture takes 12288 bytes even at three bytes a pixel, so the first 1000 hold a
    // whole header but only part of the pixels. The model must still load: a bad picture costs the
    // texture, not the model.
    model.textures[0] = {"oak.bmp", "bmp", bmp.left(1000)};
    ASSERT_GT(engine.EngineLoadModel(kTop, model), 0);
    EXPECT_EQ(engine.EngineTextureSlotCount() - 1, slot) << "a texture of the cut picture";
}

TEST(EngineLights, TheLightSettingsFileCarriesEveryLightBetweenEngines)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("LightData.ini");
    RecordingEngine from;
    const int spot = from.EngineCreateLight();
    LightRecord record;
    record.kind = LightRecord::Spot;
    // Every value differs from the others, so a swapped pair would show, and some are negative.
    // Steps of a quarter are exact in a float, which lets the records be compared for equality
    // after their way through text.
    for (std::size_t i = 0; i < record.values.size(); ++i)
        record.values[i] = float(i) * 0.25f - 1.5f;
    ASSERT_EQ(from.EngineSetLight(spot, record, "スポット"), kOk);
    from.EngineSwitchLight(spot, false);
    from.EngineSetLightOption(spot, 3);
    ASSERT_EQ(from.EngineWriteLightFile(file), kOk);

    RecordingEngine to;
    ASSERT_EQ(to.EngineReadLightFile(file), kOk);
    // A new engine already has one light, so the spot created in the first engine is the second of
    // two. Reading replaces the lights of the receiving engine: added to its own they would make
    // three.
    ASSERT_EQ(to.EngineLightCount(), 2);
    const int second = to.EngineNextLight(to.EngineFirstLight());
    LightRecord read;
    std::string name;
    ASSERT_EQ(to.EngineGetLight(second, read, name), kOk);
    EXPECT_EQ(read, record);
    EXPECT_EQ(name, "スポット");
    // Whether a light is on is not part of LightRecord, so it is asked for separately after the
    // records have been compared.
    EXPECT_EQ(to.EngineIsLightOn(second), 0);

    // A damaged file changes nothing.
    const struct {
        const char* what;
        QByteArray text;
    } damaged[] = {
        {"no count", "[Light0]\nkind=0\n"},
        {"too many", "[MLT]\nnumber=100000\n"},
        {"section missing", "[MLT]\nnumber=1\n"},
        {"short values", "[MLT]\nnumber=1\n[Light0]\nkind=0\non=1\noption=0\nvalues=1,2,3\n"},
        {"bad kind", "[MLT]\nnumber=1\n[Light0]\nkind=9\non=1\noption=0\nvalues=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"},
        {"not a number", "[MLT]\nnumber=1\n[Light0]\nkind=0\non=1\noption=0\nvalues=nan,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"},
    };
    // The engine still holds the two lights read from the good file. If lights were replaced while
    // the text was being read, a fault in a later section would leave a mixture behind, and the
    // count after each refusal guards against that.
    for (const auto& d : damaged) {
        EXPECT_EQ(to.EngineReadLightFile(writeFile(dir, "bad.ini", d.text)), kNotFound) << d.what;
        EXPECT_EQ(to.EngineLightCount(), 2) << d.what;
    }
    EXPECT_EQ(to.EngineReadLightFile(dir.filePath("missing.ini")), kNotFound);
    // A file that cannot take the whole text is a failed write, not a written one.
    if (QFile::exists("/dev/full"))
        EXPECT_EQ(to.EngineWriteLightFile("/dev/full"), kNotFound);
}

TEST(EngineFiles, FileInformationAndTheModelSummaryComeFromThePartFile)
{
    QTemporaryDir dir;
    m3d::M3dModel model;
    model.name = "Desk";
    model.maker = "Tessaro";
    // The box is given by its least and greatest corners, not by a corner and a size, so the
    // second one comes back unchanged as the summary's max.
    m3d::addBox(model, "top", -1, {0, 0, 700}, {1200, 700, 730}, m3d::addMaterial(model, "top", 0xCCCCCC));
    m3d::M3dContainer container;
    container.thumbnail = m3d::makeBmp(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFF));
    container.model = m3d::writeM3dModel(model);
    container.blocks[{-1, 200}] = "block";
    const QByteArray bytes = m3d::composeM3dFile(container);
    const QString path = writeFile(dir, "desk.m3d", bytes);

    RecordingEngine engine;
    EngineFileInfo info;
    ASSERT_EQ(engine.EngineGetFileInfo(path, info), kOk);
    EXPECT_EQ(info.byteCount, bytes.size());
    // The thumbnail comes first in the file, so its size is the offset of the model. All that
    // follows counts as model bytes, the extension block included.
    EXPECT_EQ(info.modelOffset, container.thumbnail.size());
    EXPECT_EQ(info.modelBytes, bytes.size() - container.thumbnail.size());
    EXPECT_EQ(info.blockCount, 1);
    ModelFileSummary summary;
    ASSERT_EQ(engine.EngineQueryModelFile(path, summary), kOk);
    EXPECT_EQ(summary.name, "Desk");
    EXPECT_EQ(summary.maker, "Tessaro");
    EXPECT_EQ(summary.meshCount, 1);
    EXPECT_EQ(summary.blockCount, 1);
    EXPECT_EQ(summary.max, (Vec3f{1200, 700, 730}));

    EXPECT_EQ(engine.EngineGetFileInfo(dir.filePath("none.m3d"), info), kNotFound);
    // A file that is there but cannot be read as a model gives kBadModel, whereas a missing one
    // gives kNotFound, so callers can tell the two apart.
    EXPECT_EQ(engine.EngineGetFileInfo(writeFile(dir, "cut.m3d", bytes.left(bytes.size() / 2)), info), kBadModel);
    EXPECT_EQ(engine.EngineQueryModelFile(writeFile(dir, "text.m3d", "not a model"), summary), kBadModel);
}

TEST(EngineStereo, ViewportsAndTheOutputSizeAreCheckedAndKept)
{
    RecordingEngine engine;
    EXPECT_EQ(engine.EngineSetOutputSize(3, 800, 300), kOk);
    int w = 0, h = 0;
    engine.EngineGetOutputSize(3, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 300);
    EXPECT_EQ(engine.EngineSetOutputSize(3, 0, 300), kBadArgument);

    // A viewport must have its rectangle before it can be switched on, hence the order of the
    // calls that follow.
    EXPECT_EQ(engine.EngineSwitchSubViewport(1, true), kBadArgument);  // no size yet
    // Two halves side by side fill the 800 x 300 output: viewport 2 from x = 0 for the left eye,
    // viewport 1 from x = 400 for the right. The viewport's number says nothing about its place.
    ASSERT_EQ(engine.EngineSetSubViewport(2, 0, 0, 400, 300), kOk);
    ASSERT_EQ(engine.EngineSetSubViewport(1, 400, 0, 400, 300), kOk);
    EXPECT_EQ(engine.EngineSetViewportEye(2, kLeftEye), kOk);
    EXPECT_EQ(engine.EngineSetViewportEye(1, kRightEye), kOk);
    EXPECT_EQ(engine.EngineSwitchSubViewport(1, true), kOk);
    EXPECT_EQ(engine.EngineSwitchSubViewport(0, false), kOk);
    EXPECT_EQ(engine.EngineIsSubViewportOn(1), 1);
    EXPECT_EQ(engine.EngineIsSubViewportOn(0), 0);
    SubViewport v;
    ASSERT_EQ(engine.EngineGetSubViewport(1, v), kOk);
    EXPECT_EQ(v.x, 400);
    EXPECT_EQ(v.eye, kRightEye);

    // One number below the range and one above it, so that both ends of the check are tried.
    for (int bad : {-1, 4})
        EXPECT_EQ(engine.EngineSetSubViewport(bad, 0, 0, 10, 10), kBadArgument);
    EXPECT_EQ(engine.EngineSetSubViewport(0, -5, 0, 10, 10), kBadArgument);
    EXPECT_EQ(engine.EngineSetViewportEye(1, 7), kBadArgument);
    EXPECT_EQ(engine.EngineLoadBackgroundImage("/nonexistent/sky.jpg"), kNotFound);
    EXPECT_EQ(engine.EngineSetBackgroundImage(1, "/nonexistent/sky.jpg"), kNotFound);
    // With 0 as its first argument the call needs no file and accepts an empty path, while with 1
    // the picture has to be found.
    EXPECT_EQ(engine.EngineSetBackgroundImage(0, ""), kOk);
}
