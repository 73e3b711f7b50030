// The application's material routine: plain colours, a texture scaled to the entry's size in
// metres, a material picture placed and reflecting as its table says (a tile in millimetres for
// the tiled mode, else repeat counts, flagged by bit 0), and the first entry's
// colour for a picture that cannot be read. A table that cannot be read still ends the material.
#include "elements/engine/ApplicationMaterial.h"

#include "core/FakeColorTableHost.h"
#include "core/skColor.h"
#include "platform/engine3d/RecordingEngine.h"
#include "platform/material/SampleTable.h"
#include "platform/resource/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace {

using platform::engine3d::EngineCall;
using platform::material::MaterialTableHeader;

// Allocates with new and does not delete; the callers in this document pass the pointer straight
// to the colour table's m_colors. A temporary value other than 0 marks a file that belongs in the
// temporary folder.
skColor* Entry(std::int32_t kind, std::uint32_t rgb, const QString& file = {}, std::int32_t temporary = 0)
{
    auto* color = new skColor;
    color->m_kind = kind;
    MakeMaterialFromRGB(rgb, color->m_material);
    color->m_fileName = file;
    color->m_temporary = temporary;
    return color;
}

// The calls that make a material, in order, by role.
std::vector<std::string> MaterialRoles(const platform::engine3d::RecordingEngine& engine)
{
    // Picks out five roles and keeps their recorded order, so a test can compare the whole
    // sequence at once. Other recorded calls, such as the one that creates a material, are dropped
    // and do not disturb the expected lists.
    std::vector<std::string> roles;
    for (const EngineCall& call : engine.calls())
        if (call.role == "EngineSetObjectTexture" || call.role == "EngineSetTextureReflection"
            || call.role == "EngineSetTextureMapping" || call.role == "EngineEndObjectTexture"
            || call.role == "EngineSetShapeMaterial")
            roles.push_back(call.role);
    return roles;
}

// ApplyMaterial on the wrapper goes to the application's routine held in host, and the resulting
// engine calls end up in the recorder. The tests therefore drive the routine through elements and
// judge it by the recorded arguments alone.
class ApplicationMaterialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The current resources must be set before a table is applied, because reflection items
        // are recognised by a name in the resource texts. The assertion on string 29 stops the
        // test at once if the library is absent or holds another text.
        platform::resource::setCurrentResources(
            platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
        ASSERT_EQ(platform::resource::loadString(29), QStringLiteral(u"反射方法"));
        // Takes index 0, the entry whose colour stands in for a picture that cannot be read.
        // Entries added by the tests therefore start at index 1.
        colors.table.m_colors.Add(Entry(skColor::KindColor, 0x0000FF));
    }
    void TearDown() override { platform::resource::resetCurrentResources(); }

    // Applies entry `color` afresh, with the calls of that alone recorded.
    void Apply(int color, double width = 900, double height = 1800)
    {
        // The recorder accumulates calls, so without this the size checks and at(0) lookups after
        // an Apply would see calls from earlier ones.
        engine.clearCalls();
        // The 5 is the group and the 0 the shape. Width and height are the entry's size in
        // millimetres.
        elements.ApplyMaterial(width, height, 5, 0, color);
    }
    int Add(std::int32_t kind, std::uint32_t rgb, const QString& file, std::int32_t temporary = 0)
    {
        colors.table.m_colors.Add(Entry(kind, rgb, file, temporary));
        // The new entry is the last one, so its index is the size less one: after the first Add
        // the table holds two entries and this gives 1. Indexes stay valid because the tests only
        // append.
        return colors.table.GetSize() - 1;
    }
    int AddTable(const QString& file, const QByteArray& bytes, const char* folder = "texture")
    {
        // The file has to exist before the entry is applied. An entry written to the "temp" folder
        // also gets temporary = 1, since the comparison below converts to that number; the two
        // must agree for the file to be found.
        colors.writeFile(folder, file, bytes);
        return Add(skColor::KindMaterialFile, 0x00FF00, file, QByteArray(folder) == "temp");
    }

    // The declaration order matters: elements is built from engine and the address of host, so
    // both must come before it, and they are destroyed after it.
    FakeColorTableHost colors;
    platform::engine3d::RecordingEngine engine;
    ApplicationMaterial host;
    ElementEngine elements{engine, &host};
};

TEST_F(ApplicationMaterialTest, PlainColoursTexturesAndTheFallback)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    ASSERT_TRUE(picture.save(colors.folder("texture") + QStringLiteral("/wood.bmp"), "BMP"));
    // The two entries get colours different from entry 0, so a fallback to the first entry can be
    // told from the use of the entry's own colour.
    const int wood = Add(skColor::KindTexture, 0x00FF00, QStringLiteral("wood.bmp"));
    const int missing = Add(skColor::KindTexture, 0xFF0000, QStringLiteral("missing.bmp"));

    engine.clearCalls();
    // The trailing 0 and 3 are the flag and the mapping kind. The 3 comes back as args[1] of the
    // mapping call, and 900 x 1800 mm comes back as 0.9 x 1.8.
    elements.ApplyMaterial(900, 1800, 5, 0, wood, 0, 3);
    const auto mappings = engine.callsOf("EngineSetTextureMapping");
    ASSERT_EQ(mappings.size(), 1u);
    // Texture, kind, parameter, width and height in metres, flags, second parameter, opacity.
    EXPECT_EQ(mappings[0].args[1], 3);
    EXPECT_EQ(mappings[0].args[2], 0);
    EXPECT_FLOAT_EQ(float(mappings[0].args[3]), 0.9f);
    EXPECT_FLOAT_EQ(float(mappings[0].args[4]), 1.8f);
    EXPECT_EQ(mappings[0].args[5], 0);
    EXPECT_EQ(MaterialRoles(engine), (std::vector<std::string>{"EngineSetShapeMaterial", "EngineSetObjectTexture",
                                                               "EngineSetTextureMapping", "EngineEndObjectTexture"}));

    Apply(0);
    Apply(missing);
    // Copied out before the next Apply clears the recorder.
    const auto plain = engine.callsOf("EngineSetShapeMaterial");
    Apply(0);
    const auto first = engine.callsOf("EngineSetShapeMaterial");
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(first.size(), 1u);
    // args[2] is the engine material given to the shape. Shapes of one colour share a material, so
    // equal values mean that both applications ended in the same colour, not in the 0xFF0000 of
    // the missing picture's own entry.
    EXPECT_EQ(plain[0].args[2], first[0].args[2]) << "a missing picture takes the first entry's colour";
    EXPECT_TRUE(engine.callsOf("EngineSetObjectTexture").empty());

    // The table holds three entries here, so this is index 3, the first one past the end.
    Apply(colors.table.GetSize());
    EXPECT_TRUE(engine.calls().empty()) << "an index outside the table does nothing";
}

TEST_F(ApplicationMaterialTest, AMaterialPictureIsPlacedAndReflectsAsItsTableSays)
{
    // The fields get values that differ from each other, so that two arguments passed in the wrong
    // order would show in the comparison below.
    MaterialTableHeader header;
    header.mappingKind = 2;
    header.mappingParameter = 5;
    header.width = 0.6;
    header.height = 0.3;
    header.flags = 4;
    header.secondParameter = 11;
    header.opacity = 0.5;
    // The last item named exactly "反射方法" counts; the value of its second float is truncated.
    const int table = AddTable(QStringLiteral("oak.mtb"),
                               material_test::Table(header, {material_test::Reflection(1, 20, 0.25f, 3.5f),
                                                             material_test::Reflection(2, 30, 0.75f, -7.9f),
                                                             material_test::Reflection(3, 90, 0.5f, 1.0f,
                                                                                       QStringLiteral(u"反射方法 "))}));
    Apply(table);
    EXPECT_EQ(MaterialRoles(engine),
              (std::vector<std::string>{"EngineSetShapeMaterial", "EngineSetObjectTexture", "EngineSetTextureReflection",
                                        "EngineSetTextureMapping", "EngineEndObjectTexture"}));
    // The texture handle is taken from the call that starts the texture and must reappear first in
    // the reflection and mapping calls. at(0) throws if the call was not made, which fails the
    // test.
    const auto texture = engine.callsOf("EngineSetObjectTexture").at(0).args[2];
    // These are the second item's values: 30 arrives as 70, that is 100 - 30, and -7.9 is cut
    // towards zero to -7, where rounding down would give -8. The first item loses to this later
    // one, and the third does not count because its name ends in a space.
    EXPECT_EQ(engine.callsOf("EngineSetTextureReflection").at(0).args,
              (std::vector<double>{texture, 2, 70, 0.75, -7}));
    // The header's doubles pass through float on the way, so the expected sizes are double(0.6f)
    // and double(0.3f); a plain 0.6 would not compare equal. The flag word is 4 with bit 0 added,
    // which makes 5.
    EXPECT_EQ(engine.callsOf("EngineSetTextureMapping").at(0).args,
              (std::vector<double>{texture, 2, 5, double(0.6f), double(0.3f), 5, 11, 0.5}))
        << "the header's placement, its flag word with bit 0 set, whatever the entry's size";

    // Tiled, without a reflection item, from the temporary folder.
    header.tiling = 1;
    // The header still carries mapping kind 2 from above, so the 7 expected below shows that
    // tiling overrides it.
    const int tiled = AddTable(QStringLiteral("$TX1.mtb"), material_test::Table(header, {}), "temp");
    Apply(tiled);
    EXPECT_TRUE(engine.callsOf("EngineSetTextureReflection").empty());
    ASSERT_EQ(engine.callsOf("EngineSetTextureMapping").size(), 1u);
    EXPECT_EQ(engine.callsOf("EngineSetTextureMapping")[0].args[1], 7) << "a tiled table's mapping kind";
}

TEST_F(ApplicationMaterialTest, TheShippedOakIsLaidInTilesOf900Millimetres)
{
    // The sample is read from the program's data folder and written again into the test's texture
    // folder by AddTable, so the routine finds it as it finds the made-up tables.
    QFile oak(QStringLiteral(TESSARO_BIN_DIR) + QStringLiteral(u"/data/texture/01木目/オーク.mtb"));
    ASSERT_TRUE(oak.open(QIODevice::ReadOnly)) << "the sample material pictures are not written";
    Apply(AddTable(QStringLiteral(u"オーク.mtb"), oak.readAll()));
    const auto mapping = engine.callsOf("EngineSetTextureMapping");
    ASSERT_EQ(mapping.size(), 1u);
    // Kind 7 is the tiled mode, whose sizes reach the engine in millimetres: 900 stays 900 and is
    // not turned into 0.9.
    EXPECT_EQ(mapping[0].args[1], 7);
    EXPECT_EQ(mapping[0].args[3], 900);
    EXPECT_EQ(mapping[0].args[4], 900);
    // Recorded arguments are doubles, so the flag word is converted to int before the bit test.
    EXPECT_EQ(int(mapping[0].args[5]) & 1, 1) << "bit 0 tells the engine that it is given a table's sizes";
    EXPECT_EQ(mapping[0].args[7], 1);
}

TEST_F(ApplicationMaterialTest, ATableThatCannotBeReadEndsTheMaterialPlainlyAndAPictureThatCannotBeReadGivesTheFirstColour)
{
    const QByteArray good = material_test::Table(MaterialTableHeader{}, {material_test::Reflection(1, 20, 0.5f, 2)});
    // The picture comes first in the file and the table follows it, so the picture's size is the
    // offset at which the table starts.
    const qsizetype trailer = material_test::Picture(qRgb(40, 90, 200)).size();
    QByteArray counted = good;
    // Overwrites the item count, 28 bytes into the table, with 2147483647, far more items than the
    // file has bytes for. data() detaches the copy, so good keeps its bytes for the truncated
    // case.
    qToLittleEndian<quint32>(0x7FFFFFFF, counted.data() + trailer + 28);
    const struct {
        const char* what;
        QByteArray bytes;
    } plainEnds[] = {
        {"a picture without a table", material_test::Picture(qRgb(1, 2, 3))},
        {"a truncated table", good.left(good.size() - 5)},
        {"a count past the end", counted},
    };
    for (const auto& c : plainEnds) {
        Apply(AddTable(QStringLiteral("damaged.mtb"), c.bytes));
        // The picture itself is readable in these cases, so the texture is started and must also
        // be ended. Only the placement and reflection, which come from the table, are left out.
        EXPECT_EQ(MaterialRoles(engine), (std::vector<std::string>{"EngineSetShapeMaterial", "EngineSetObjectTexture",
                                                                   "EngineEndObjectTexture"}))
            << c.what;
    }

    // Values that are no number or do not fit give an undamaged table's; a reflection whose
    // strength is no number does not reach the engine, nor does a highlight size past the integers.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        std::int32_t mode;
        double width, height, opacity;
        float strength, highlight;
        std::vector<double> placed;  // kind, width, height, opacity
        // False for the rows whose strength is NaN or infinite; those must produce no reflection
        // call at all.
        bool reflects;
    } wild[] = {
        {0, nan, 1e300, inf, 0.5f, std::nanf(""), {0, 1, 1, 1}, true},
        {0, 0, -1, -1, 0.5f, 1e30f, {0, 1, 1, 1}, true},
        {0, 1e-300, 2, -1e300, std::nanf(""), 2, {0, 1, 2, 1}, false},
        {1, 0, -inf, -5, std::numeric_limits<float>::infinity(), 2, {7, 1000, 1000, 1}, false},
        {1, 1e-300, 450, nan, 0.5f, -1e30f, {7, 1000, 450, 1}, true},
    };
    for (const auto& c : wild) {
        MaterialTableHeader header;
        header.tiling = c.mode;
        header.width = c.width;
        header.height = c.height;
        header.opacity = c.opacity;
        // Each row rewrites the same file name under a new entry, so a table remembered by name
        // from an earlier row would give the wrong placement.
        Apply(AddTable(QStringLiteral("wild.mtb"),
                       material_test::Table(header, {material_test::Reflection(1, 20, c.strength, c.highlight)})));
        const auto mapping = engine.callsOf("EngineSetTextureMapping").at(0).args;
        EXPECT_EQ((std::vector<double>{mapping[1], mapping[3], mapping[4], mapping[7]}), c.placed)
            << c.width << " x " << c.height << ", opacity " << c.opacity;
        const auto reflections = engine.callsOf("EngineSetTextureReflection");
        ASSERT_EQ(reflections.size(), c.reflects ? 1u : 0u) << c.strength;
        // The reflecting rows have a highlight of NaN, 1e30 or -1e30. Converting such a float to
        // an integer is undefined in C++, so the routine has to give 0 instead.
        if (c.reflects)
            EXPECT_EQ(reflections[0].args[4], 0) << c.highlight;
    }

    // Two ways to fail: junk.mtb exists but holds no picture, and missing.mtb is never written.
    // Both stop before a texture is started, so no ending call is expected either, unlike with a
    // damaged table behind a good picture.
    colors.writeFile("texture", QStringLiteral("junk.mtb"), QByteArray("not a picture"));
    for (const char* unreadable : {"missing.mtb", "junk.mtb"}) {
        Apply(Add(skColor::KindMaterialFile, 0x00FF00, QString::fromLatin1(unreadable)));
        EXPECT_EQ(MaterialRoles(engine), std::vector<std::string>{"EngineSetShapeMaterial"}) << unreadable;
        EXPECT_TRUE(engine.callsOf("EngineSetObjectTexture").empty()) << unreadable;
    }
}

} // namespace
