// A material picture on a cabinet in Carvelle and on a floor of the program: the same table on
// a face of the same size is given the same placement, drawn as the same tile; a picture that
// ends early is laid by neither.
#include "Wizerd/Carvelle/CabinetScene.h"
#include "Wizerd/Carvelle/WizardEngine.h"
#include "CarvelleFixture.h"

#include "core/FakeColorTableHost.h"
#include "core/skColor.h"
#include "elements/engine/ApplicationMaterial.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/engine3d/TextureTile.h"
#include "platform/image/DibPixels.h"
#include "platform/material/SampleTable.h"
#include "platform/resource/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <QImage>

#include <optional>

namespace {

namespace e3d = platform::engine3d;
using platform::material::MaterialTableHeader;

class SamePlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::resource::setCurrentResources(
            platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
        carvelle::SetWizardEngine(&m_wizard);
        auto* plain = new skColor;
        plain->m_kind = skColor::KindColor;
        MakeMaterialFromRGB(0x0000FF, plain->m_material);
        m_colors.table.m_colors.Add(plain);
    }
    void TearDown() override
    {
        carvelle::SetWizardEngine(nullptr);
        platform::resource::resetCurrentResources();
    }

    // The picture's placement on a floor of the program, `width` by `depth`; none when no
    // texture is laid.
    std::optional<e3d::TextureMapping> program(const QString& file, double width, double depth)
    {
        auto* entry = new skColor;
        entry->m_kind = skColor::KindMaterialFile;
        MakeMaterialFromRGB(0x00FF00, entry->m_material);
        entry->m_fileName = file;
        m_colors.table.m_colors.Add(entry);
        e3d::RecordingEngine engine;
        ApplicationMaterial host;
        ElementEngine elements{engine, &host};
        elements.ApplyMaterial(width, depth, 5, 0, m_colors.table.GetSize() - 1);
        const auto placed = engine.callsOf("EngineSetObjectTexture");
        e3d::TextureMapping mapping;
        if (placed.empty() || engine.EngineGetTextureMapping(int(placed[0].args[2]), mapping) != e3d::kOk)
            return std::nullopt;
        return mapping;
    }

    // The picture's placement on the face of a cabinet's part of Carvelle, `width` by `height`.
    std::optional<e3d::TextureMapping> carvelle(const QString& file, float width, float height)
    {
        const e3d::Handle part = m_wizard.EngineCreateChildGroup(e3d::kTop);
        carvelletest::addFace(m_wizard, part, width, height, "face");
        carvelle::ApplyColorTexture(m_colors.folder("texture") + u'/' + file, part, {});
        const int texture = m_wizard.EngineGetMeshTexture(m_wizard.EngineGetObjectShape(part), 0);
        e3d::TextureMapping mapping;
        if (texture < 0 || m_wizard.EngineGetTextureMapping(texture, mapping) != e3d::kOk)
            return std::nullopt;
        return mapping;
    }

    FakeColorTableHost m_colors;
    e3d::RecordingEngine m_wizard;
};

// A 300 x 450 tile on a 600 x 900 part: two tiles across each way in both, whatever kind the
// tiled table stores (Carvelle once drew a stored kind 7 in tiles of 2 mm).
TEST_F(SamePlacementTest, ATableIsPlacedAlikeOnTheSameFace)
{
    const struct {
        const char* what;
        std::int32_t mode, kind;
        double width, height;
        std::int32_t flags;
        e3d::TextureTile drawn;
    } cases[] = {
        {"tiled, storing the tiled kind", 1, 7, 300, 450, 0, {e3d::TextureTile::TileSize, 300, 450}},
        {"tiled, storing kind 2", 1, 2, 300, 450, 6, {e3d::TextureTile::TileSize, 300, 450}},
        {"repeating, kind 3", 0, 3, 2, 4, 2, {e3d::TextureTile::RepeatCounts, 2, 4}},
        {"a flag word past the engine's bits", 1, 7, 300, 450, 0x7FFFFFFF, {e3d::TextureTile::TileSize, 300, 450}},
    };
    int index = 0;
    for (const auto& c : cases) {
        MaterialTableHeader header;
        header.tiling = c.mode;
        header.mappingKind = c.kind;
        header.width = c.width;
        header.height = c.height;
        header.flags = c.flags;
        header.opacity = 0.75;
        const QString file = QStringLiteral("table%1.mtb").arg(index++);
        m_colors.writeFile("texture", file, material_test::Table(header, {material_test::Reflection(1, 20, 0.5f, 2)}));
        const auto inProgram = program(file, 600, 900);
        const auto inCarvelle = carvelle(file, 600, 900);
        ASSERT_TRUE(inProgram && inCarvelle) << c.what;
        const auto fields = [](const e3d::TextureMapping& m) {
            return std::vector<double>{double(m.kind), double(m.parameter), m.width, m.height,
                                       double(m.flags), double(m.secondParameter), m.opacity};
        };
        EXPECT_EQ(fields(*inCarvelle), fields(*inProgram)) << c.what;
        EXPECT_EQ(e3d::ResolveTextureTile(*inCarvelle), c.drawn) << c.what;
        EXPECT_EQ(e3d::ResolveTextureTile(*inProgram), c.drawn) << c.what;
    }
}

// A picture cut at byte 1,000 or 20,000 (its table with it) lays no texture: the face keeps its
// colour, in the program as for a missing picture.
TEST_F(SamePlacementTest, APictureThatEndsEarlyIsLaidByNeither)
{
    QImage wood(96, 96, QImage::Format_RGB32);
    wood.fill(qRgb(180, 138, 84));
    MaterialTableHeader header;
    header.tiling = 1;
    header.width = 300;
    header.height = 300;
    const QByteArray whole =
        platform::material::WriteMaterialTable(platform::image::ImageToBmp(wood), header, {});
    ASSERT_GT(whole.size(), 20000);
    for (const qsizetype cut : {qsizetype(1000), qsizetype(20000), whole.size()}) {
        const QString file = QStringLiteral("cut%1.mtb").arg(cut);
        m_colors.writeFile("texture", file, whole.left(cut));
        const bool laid = cut == whole.size();
        EXPECT_EQ(program(file, 600, 900).has_value(), laid) << cut;
        EXPECT_EQ(carvelle(file, 600, 900).has_value(), laid) << cut;
    }
}

} // namespace
