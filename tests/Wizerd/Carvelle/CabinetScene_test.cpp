/*
 * The cabinet wizard's scene functions run here against a recording engine, and the tests read
 * cameras, lights, materials, textures and logged calls back from it. The fixture installs that
 * engine globally before each test, which is why calls such as ZoomCloser take no engine argument.
 * Colour and texture tests first build named objects with one face mesh per material name, apply a
 * material or picture to them, and then inspect what each mesh wears. Picture tables and the
 * view's work folder are real files on disk.
 */
#include "Wizerd/Carvelle/CabinetScene.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/engine3d/TextureTile.h"
#include "platform/image/DibPixels.h"
#include "platform/material/MaterialTableWriter.h"
#include "platform/text/CodePage.h"
#include "CarvelleFixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <limits>
#include <optional>

using namespace carvelle;
namespace e3d = platform::engine3d;

namespace {

class CabinetSceneTest : public ::testing::Test
{
protected:
    void SetUp() override { SetWizardEngine(&m_engine); }
    // The global pointer is cleared while m_engine still exists; otherwise it would dangle once
    // the fixture is destroyed.
    void TearDown() override { SetWizardEngine(nullptr); }

    // An object named `name` with one quad mesh per material name, 600 wide and 900 high.
    e3d::Handle door(const std::string &name, const std::vector<std::string> &materials)
    {
        // Returns the group's handle. Meshes follow the order of the names, so {"face", "edge"}
        // gives face at mesh 0 and edge at mesh 1.
        const e3d::Handle object = m_engine.EngineCreateChildGroup(e3d::kTop);
        m_engine.EngineSetObjectName(object, name);
        for (const std::string &materialName : materials)
            carvelletest::addFace(m_engine, object, 600, 900, materialName);
        return object;
    }

    e3d::RecordingEngine m_engine;
};

TEST_F(CabinetSceneTest, PerspectiveZoomStepsMoveTheEyeTowardsAndFromTheCentre)
{
    CabinetScene scene;
    scene.modelCentre = {0, 0, 0};
    e3d::CameraView view;
    view.eye = {0, -1000, 0};
    // False selects the perspective projection. Projection and camera are set before zooming
    // because the zoom step works on the engine's current view.
    m_engine.EngineSetProjection(false);
    m_engine.EngineSetCamera(view);
    for (int i = 0; i < 4; ++i)
        ZoomCloser(scene);
    m_engine.EngineGetCamera(view);
    // Each step takes a quarter off the distance: 1000, 750, 562.5, 421.875, 316.406.
    EXPECT_NEAR(view.eye.y, -1000 * std::pow(0.75, 4), 0.01);
    ZoomFarther(scene);
    m_engine.EngineGetCamera(view);
    // Closer then farther does not come back: 0.25 against 0.3333.
    EXPECT_NEAR(view.eye.y, -1000 * std::pow(0.75, 4) * 1.3333, 0.01);
}

TEST_F(CabinetSceneTest, OrthographicZoomStepsScaleTheSizeAndKeepAFloor)
{
    CabinetScene scene;
    m_engine.EngineSetProjection(true);
    m_engine.EngineSetParallelSize(800, 600);
    ZoomCloser(scene);
    ZoomCloser(scene);
    float width = 0;
    float height = 0;
    m_engine.EngineGetParallelSize(width, height);
    // Two steps halve both sides, 800 x 600 to 400 x 300, so the proportions of the view stay the
    // same.
    EXPECT_NEAR(width, 400, 0.01);
    EXPECT_NEAR(height, 300, 0.01);
    // Forty more steps would shrink the view to almost nothing; the height must stop at
    // kMinOrthoSize, as a parallel view of no size cannot be drawn.
    for (int i = 0; i < 40; ++i)
        ZoomCloser(scene);
    m_engine.EngineGetParallelSize(width, height);
    EXPECT_GE(height, kMinOrthoSize);
}

TEST_F(CabinetSceneTest, TheWizardsLightsAreAMainLightAndFourSubLights)
{
    // Two lights exist before the set-up. A total of five afterwards shows that they do not remain
    // beside the wizard's own, which would make seven.
    m_engine.EngineCreateLight();
    m_engine.EngineCreateLight();
    SetupWizardLights();
    ASSERT_EQ(m_engine.EngineLightCount(), 5);
    int named2 = 0;
    std::vector<float> headings;
    // A negative handle ends the walk through the lights.
    for (int light = m_engine.EngineFirstLight(); light >= 0; light = m_engine.EngineNextLight(light)) {
        e3d::LightRecord record;
        std::string name;
        m_engine.EngineGetLight(light, record, name);
        // The engine hands names out as bytes, so the expected name is converted to the ANSI code
        // page before comparing. The comparison adds 1 for each match.
        named2 += name == platform::text::toAnsi(QStringLiteral(u"副光源2")).toStdString();
        // Collected in walking order, so the list compared below fixes the order of the lights as
        // well as their values.
        headings.push_back(record.values[14]);
        EXPECT_EQ(m_engine.EngineIsLightOn(light), 1);
    }
    EXPECT_EQ(named2, 3);
    EXPECT_EQ(headings, (std::vector<float>{0.0f, 90.0f, -90.0f, 0.0f, 180.0f}));
}

TEST_F(CabinetSceneTest, ObjectsOfALayerAreCollectedDepthFirst)
{
    // One Door stands at the top, a Body beside it, and a second Door inside the first. The search
    // must go on below an object that already matched, or the inner one would be missed.
    const e3d::Handle a = door("Door", {"face"});
    door("Body", {"face"});
    const e3d::Handle inner = m_engine.EngineCreateChildGroup(a);
    m_engine.EngineSetObjectName(inner, "Door");
    std::vector<int> list;
    EXPECT_EQ(CollectObjectsByName(QStringLiteral("Door"), list, e3d::kTop), 2);
    EXPECT_EQ(list, (std::vector<int>{a, inner}));
}

TEST_F(CabinetSceneTest, AColourMaterialGoesOnTheNamedFaceGroupsOrOnAllOfThemAndTheyKeepTheirNames)
{
    const e3d::Handle object = door("Door", {"face", "edge"});
    const int shape = m_engine.EngineGetObjectShape(object);
    // Both handles are taken before any colouring, to tell later which mesh changed its material
    // and which kept it.
    const e3d::Handle faceBefore = m_engine.EngineGetMeshMaterial(shape, 0);
    const e3d::Handle edgeBefore = m_engine.EngineGetMeshMaterial(shape, 1);
    // Each call makes a new material named "picked". Since the meshes must still report face and
    // edge afterwards, this name must not reach them.
    auto colour = [&](std::uint32_t rgb, const QStringList &names) {
        const e3d::Handle material = m_engine.EngineCreateMaterial();
        m_engine.EngineSetMaterial(material, e3d::MaterialRecord::fromRgb(rgb), "picked");
        ApplyMaterialToTree(object, names, material);
    };
    // Goes through the mesh's current material each time, because the handle from before a
    // colouring may no longer exist.
    auto worn = [&](int mesh, std::string &name) {
        e3d::MaterialRecord record;
        m_engine.EngineGetMaterial(m_engine.EngineGetMeshMaterial(shape, mesh), record, name);
        return record;
    };
    std::string name;
    colour(0x0000FF, {QStringLiteral("face")});
    EXPECT_EQ(worn(0, name), e3d::MaterialRecord::fromRgb(0x0000FF));
    EXPECT_EQ(name, "face");
    EXPECT_EQ(m_engine.EngineGetMeshMaterial(shape, 1), edgeBefore);
    EXPECT_EQ(m_engine.EngineMaterialUseCount(faceBefore), e3d::kNotFound); // no longer worn: deleted
    // The category finds its faces again for the next colour.
    colour(0x00FF00, {QStringLiteral("face")});
    EXPECT_EQ(worn(0, name), e3d::MaterialRecord::fromRgb(0x00FF00));
    // An empty name list means every face group, so the edge mesh changes for the first time here.
    colour(0xFF0000, {});
    EXPECT_EQ(worn(0, name), e3d::MaterialRecord::fromRgb(0xFF0000));
    EXPECT_EQ(name, "face");
    EXPECT_EQ(worn(1, name), e3d::MaterialRecord::fromRgb(0xFF0000));
    EXPECT_EQ(name, "edge");
}

// The picture's table is read and placed as the program places it: with the tiled mode its
// sizes are a tile in millimetres, else repeat counts across the face; values that do not fit
// are an undamaged table's, and a reflection that is no number is left out.
TEST_F(CabinetSceneTest, APictureBecomesATextureWithTheTilesOfItsTable)
{
    QTemporaryDir dir;
    QImage wood(8, 8, QImage::Format_RGB888);
    wood.fill(QColor(150, 100, 50));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    // The values written into a picture's table, followed by what the engine should receive for
    // them.
    struct Case {
        int mode;
        double tileWidth, tileHeight, opacity;
        std::optional<platform::material::ReflectionRecord> reflection;
        e3d::TextureTile drawn;
        float placedOpacity;
        std::optional<std::vector<double>> reflected;  // strength and highlight size
    };
    // Short forms for the expected tile: repeat counts across the face, or a tile size in
    // millimetres.
    const auto counts = [](float u, float v) { return e3d::TextureTile{e3d::TextureTile::RepeatCounts, u, v}; };
    const auto tile = [](float w, float h) { return e3d::TextureTile{e3d::TextureTile::TileSize, w, h}; };
    // Values that fall back do so one by one. In the last case the counts -1 and 0 become 1 while
    // the opacity 0.25 is kept, and a highlight size of 1e30 becomes 0 while the strength 0.5
    // stays. A strength that is no number drops the whole reflection.
    const Case cases[] = {
        {0, 2.0, 3.0, 0.5, platform::material::ReflectionRecord{1, 30, 0.5f, 4.0f}, counts(2, 3), 0.5f,
         std::vector<double>{0.5, 4}},                                          // counts as they are
        {1, 300.0, 450.0, 1, std::nullopt, tile(300, 450), 1, std::nullopt},   // two each way over 600 x 900
        {1, 0.0, -5.0, -1, std::nullopt, tile(1000, 1000), 1, std::nullopt},   // a metre's tile
        {1, 1e-300, nan, nan, std::nullopt, tile(1000, 1000), 1, std::nullopt},
        {0, nan, 1e300, 1e300, platform::material::ReflectionRecord{1, 30, fnan, 4.0f}, counts(1, 1), 1, std::nullopt},
        {0, -1, 0, 0.25, platform::material::ReflectionRecord{1, 30, 0.5f, 1e30f}, counts(1, 1), 0.25f,
         std::vector<double>{0.5, 0}},
    };
    int index = 0;
    for (const Case &c : cases) {
        platform::material::MaterialTableHeader header;
        // The kind stays 2 for repeat counts, but the tiled mode turns it into 7 when the picture
        // is applied.
        header.mappingKind = 2;
        header.secondParameter = 11;
        header.tiling = c.mode;
        header.width = c.tileWidth;
        header.height = c.tileHeight;
        header.opacity = c.opacity;
        std::vector<platform::material::MaterialTableItem> items;
        // Without this item the table has no reflection, and the engine must get no reflection
        // call at all.
        if (c.reflection)
            items.push_back({QStringLiteral(u"反射方法"), c.reflection->ToRecord()});
        // The index grows here, so the failure messages below count the cases from 1.
        const QString path = dir.filePath(QStringLiteral("wood%1.bmp").arg(index++));
        ASSERT_TRUE(carvelletest::writeFile(
            path, platform::material::WriteMaterialTable(platform::image::ImageToBmp(wood), header, items)));
        const e3d::Handle object = door("Door", {"face"});
        // Drops the calls made by earlier cases, so that the reflection calls counted below belong
        // to this picture alone.
        m_engine.clearCalls();
        ApplyColorTexture(path, object, {QStringLiteral("face")});
        const int shape = m_engine.EngineGetObjectShape(object);
        const int texture = m_engine.EngineGetMeshTexture(shape, 0);
        ASSERT_GE(texture, 0);
        e3d::TextureMapping mapping;
        ASSERT_EQ(m_engine.EngineGetTextureMapping(texture, mapping), e3d::kOk);
        EXPECT_EQ(mapping.kind, c.mode == 1 ? 7 : 2) << index << ": the tiled kind for the tiled mode";
        EXPECT_EQ(e3d::ResolveTextureTile(mapping), c.drawn) << index;
        EXPECT_EQ(mapping.flags & 1, 1) << "the table's sizes";
        EXPECT_EQ(mapping.secondParameter, 11) << "the table's further integer";
        EXPECT_FLOAT_EQ(mapping.opacity, c.placedOpacity) << index;
        const auto reflections = m_engine.callsOf("EngineSetTextureReflection");
        ASSERT_EQ(reflections.size(), c.reflected ? 1u : 0u) << index;
        // The record's 30 arrives as 70, its complement to 100; strength and highlight size follow
        // in that order.
        if (c.reflected)
            EXPECT_EQ(reflections[0].args,
                      (std::vector<double>{double(texture), 1, 70, (*c.reflected)[0], (*c.reflected)[1]}));
    }
}

TEST_F(CabinetSceneTest, TheShippedOakAndADamagedTableOnACabinetsBody)
{
    // Reads a material picture from the program's output folder, so the sample data has to be
    // there before this test runs.
    QFile oak(QStringLiteral(TESSARO_BIN_DIR) + QStringLiteral(u"/data/texture/01木目/オーク.mtb"));
    ASSERT_TRUE(oak.open(QIODevice::ReadOnly)) << "the sample material pictures are not written";
    const QByteArray shipped = oak.readAll();
    QTemporaryDir dir;
    const struct {
        const char *what;
        // Cutting seven bytes off the end damages the table but leaves the picture usable. It must
        // still be applied, with its sizes replaced by one repeat each way.
        QByteArray bytes;
        e3d::TextureTile drawn;
    } cases[] = {
        {"the shipped oak: 900 mm boards", shipped, {e3d::TextureTile::TileSize, 900, 900}},
        {"a table cut short: the picture once over the face", shipped.left(shipped.size() - 7),
         {e3d::TextureTile::RepeatCounts, 1, 1}},
    };
    for (const auto &c : cases) {
        // Both cases write to the same name, so the second result has to come from the new bytes
        // and not from anything remembered for that path.
        const QString path = dir.filePath(QStringLiteral("oak.mtb"));
        ASSERT_TRUE(carvelletest::writeFile(path, c.bytes));
        const e3d::Handle object = door("Body", {"face"});
        ApplyColorTexture(path, object, {});
        const int texture = m_engine.EngineGetMeshTexture(m_engine.EngineGetObjectShape(object), 0);
        ASSERT_GE(texture, 0) << c.what;
        e3d::TextureMapping mapping;
        ASSERT_EQ(m_engine.EngineGetTextureMapping(texture, mapping), e3d::kOk);
        EXPECT_EQ(e3d::ResolveTextureTile(mapping), c.drawn) << c.what;
        EXPECT_EQ(mapping.opacity, 1.0f) << c.what << ": drawn, not see-through";
    }
}

TEST_F(CabinetSceneTest, TheViewsWorkFolderIsPrivateEmptiedAtEachSetUpAndRemovedAtTheEnd)
{
    CabinetScene scene;
    InitSceneView(scene, nullptr, 320, 240, true);
    ASSERT_FALSE(scene.searchFolder.isEmpty());
    const QFileInfo folder(scene.searchFolder);
    EXPECT_TRUE(folder.isDir());
    // Group and others must not read the folder, and others must not write to it; the masked bits
    // have to come out empty.
    EXPECT_EQ(folder.permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther), QFile::Permissions());
    EXPECT_EQ(m_engine.EngineGetOutlineEdges(), 1);
    EXPECT_EQ(m_engine.EngineGetDrawFlags() & kGridFlag, 0);
    EXPECT_EQ(scene.viewHeight, 240.0f);
    // A leftover file, to show that the next set-up empties the folder.
    ASSERT_TRUE(carvelletest::writeFile(scene.searchFolder + QStringLiteral("/old.bmp"), "x"));
    const QString first = scene.searchFolder;
    // Setting up the same scene again keeps the folder's path and clears only its content.
    InitSceneView(scene, nullptr, 320, 240, false);
    EXPECT_EQ(scene.searchFolder, first);
    EXPECT_FALSE(QFileInfo::exists(first + QStringLiteral("/old.bmp")));
    // The scene object is still alive afterwards, so the removal is the work of CloseSceneView and
    // not of a destructor.
    CloseSceneView(scene);
    EXPECT_FALSE(QFileInfo::exists(first));
}

// Beginning a drag switches the engine to interactive drawing and ending it switches back. Exactly
// two calls are expected; without the second the engine would stay in interactive mode.
TEST_F(CabinetSceneTest, DragsBracketTheMovesWithInteractiveDrawing)
{
    CabinetScene scene;
    BeginSceneDrag(scene, 10, 20);
    EXPECT_TRUE(scene.dragging);
    EXPECT_EQ(scene.interactionMode, 2);
    EndSceneDrag(scene);
    EXPECT_FALSE(scene.dragging);
    const auto interaction = m_engine.callsOf("EngineSetInteraction");
    ASSERT_EQ(interaction.size(), 2u);
    EXPECT_EQ(interaction[0].args, std::vector<double>{1});
    EXPECT_EQ(interaction[1].args, std::vector<double>{0});
}

} // namespace
