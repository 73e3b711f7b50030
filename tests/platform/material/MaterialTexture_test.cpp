// A material table laid on a texture: the placement the engine is given for a table, as the
// engine then draws it, and the table applied to a texture of an engine.
#include "SampleTable.h"

#include "platform/engine3d/RecordingEngine.h"
#include "platform/engine3d/TextureTile.h"
#include "platform/material/MaterialTexture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <climits>

using namespace platform::material;
namespace e3d = platform::engine3d;

namespace {

// The header as a reader takes it from a stored record.
MaterialTableHeader Stored(std::int32_t mode, std::int32_t kind, double width, double height, std::int32_t flags = 0)
{
    MaterialTableHeader header;
    header.tiling = mode;
    header.mappingKind = kind;
    header.width = width;
    header.height = height;
    header.flags = flags;
    return MaterialTableHeader::Read(header.ToRecord());
}

} // namespace

// A tiled table is drawn as a tile in millimetres whatever kind it stores (the kind 7 of such a
// table made 2 mm tiles where its counts were taken for a tile); any other gives its stored kind
// and repeat counts across the face.
TEST(MaterialTexture, ATiledTableIsATileInMillimetresAndAnyOtherRepeatCounts)
{
    using Form = e3d::TextureTile::Form;
    const struct {
        const char* what;
        std::int32_t mode, kind;
        double width, height;
        int placedKind;
        Form form;
        float tileWidth, tileHeight;
    } cases[] = {
        {"tiled, storing the tiled kind", 1, 7, 300, 450, 7, Form::TileSize, 300, 450},
        {"tiled, storing kind 0", 1, 0, 300, 450, 7, Form::TileSize, 300, 450},
        {"tiled, storing kind 3", 1, 3, 900, 900, 7, Form::TileSize, 900, 900},
        {"repeating, kind 0", 0, 0, 2, 3, 0, Form::RepeatCounts, 2, 3},
        {"repeating, kind 3", 0, 3, 0.5, 4, 3, Form::RepeatCounts, 0.5, 4},
        {"repeating, storing the tiled kind", 0, 7, 2, 2, 0, Form::RepeatCounts, 2, 2},
        {"an unknown mode repeats", 5, 7, 2, 2, 0, Form::RepeatCounts, 2, 2},
    };
    for (const auto& c : cases) {
        const e3d::TextureMapping mapping = TexturePlacement(Stored(c.mode, c.kind, c.width, c.height));
        EXPECT_EQ(mapping.kind, c.placedKind) << c.what;
        EXPECT_EQ(mapping.flags & 1, 1) << c.what << ": the table's sizes are given";
        EXPECT_EQ(e3d::ResolveTextureTile(mapping), (e3d::TextureTile{c.form, c.tileWidth, c.tileHeight})) << c.what;
    }
    EXPECT_EQ(e3d::ResolveTextureTile(TexturePlacement({})), (e3d::TextureTile{Form::RepeatCounts, 1, 1}))
        << "an undamaged table lays the picture once over the face";
}

// Of the flag word only the bits the engine reads are kept, so the 3D window's step of it (+1
// on every texture) cannot overflow whatever the table stores.
TEST(MaterialTexture, AFlagWordKeepsOnlyTheEnginesBits)
{
    const struct {
        std::int32_t stored, read;
    } cases[] = {{0, 0}, {6, 6}, {2, 2}, {8, 0}, {INT_MAX, 7}, {INT_MIN, 0}, {-1, 7}, {-2, 6}, {INT_MAX - 1, 6}};
    for (const auto& c : cases) {
        const MaterialTableHeader header = Stored(0, 0, 1, 1, c.stored);
        EXPECT_EQ(header.flags, c.read) << c.stored;
        const e3d::TextureMapping mapping = TexturePlacement(header);
        EXPECT_EQ(mapping.flags, c.read | 1) << c.stored;
        EXPECT_LT(mapping.flags, INT_MAX) << c.stored;
    }
}

TEST(MaterialTexture, ATableGivesTheTextureItsReflectionAndPlacement)
{
    QTemporaryDir dir;
    const auto save = [&](const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    };
    MaterialTableHeader header;
    header.tiling = kTiledAttachMode;
    header.mappingKind = 7;
    header.width = 300;
    header.height = 450;
    header.flags = INT_MAX;
    header.opacity = 0.5;
    const QString tiled = save(QStringLiteral("oak.mtb"), material_test::Table(header, {material_test::Reflection(1, 20, 0.3f, 2)}));
    const QString plain = save(QStringLiteral("plain.bmp"), material_test::Picture(qRgb(1, 2, 3)));

    e3d::RecordingEngine engine;
    const int texture = engine.EngineCreateTexture(tiled);
    ASSERT_GE(texture, 0);
    ASSERT_TRUE(ApplyMaterialTable(engine, tiled, texture, QStringLiteral(u"反射方法")));
    e3d::TextureMapping mapping;
    ASSERT_EQ(engine.EngineGetTextureMapping(texture, mapping), e3d::kOk);
    EXPECT_EQ(mapping.kind, 7);
    EXPECT_EQ(mapping.width, 300.0f);
    EXPECT_EQ(mapping.height, 450.0f);
    EXPECT_EQ(mapping.flags, 7);
    EXPECT_EQ(mapping.opacity, 0.5f);
    const auto reflections = engine.callsOf("EngineSetTextureReflection");
    ASSERT_EQ(reflections.size(), 1u);
    EXPECT_EQ(reflections[0].args, (std::vector<double>{double(texture), 1, 80, double(0.3f), 2}));

    engine.clearCalls();
    const int other = engine.EngineCreateTexture(plain);
    ASSERT_GE(other, 0);
    EXPECT_FALSE(ApplyMaterialTable(engine, plain, other, QStringLiteral(u"反射方法")))
        << "a picture without a table";
    EXPECT_TRUE(engine.callsOf("EngineSetTextureMapping").empty());
    EXPECT_TRUE(engine.callsOf("EngineSetTextureReflection").empty());
}
