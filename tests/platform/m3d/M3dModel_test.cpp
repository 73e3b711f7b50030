/*
 * Checks the model format at the level of bytes and structures, without the API class. A sample
 * model is written and read back, whole and without its thumbnail, and compared for equality; its
 * bounds are checked as well. Hand-built chunks with wrong counts, lengths, indices or numbers
 * must be refused and leave the target model unchanged, while records of exactly the needed size
 * are accepted. The remaining tests cover the bitmap header and how colours are converted or
 * brought into range.
 */
#include "platform/m3d/M3dBitmap.h"
#include "platform/m3d/M3dBuilder.h"
#include "platform/m3d/M3dBytes.h"
#include "platform/m3d/M3dModel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform::m3d;

namespace {

// Fills the parts of a model that the round trip compares: texts, texture, materials, nodes,
// meshes, symbol, view and walk path. A new model field should get a value here that differs from
// its default, or its loss in the file would go unnoticed.
M3dModel sampleModel()
{
    M3dModel m;
    m.name = "desk";
    m.attribute = "Desk W1200";
    m.maker = "Korvath";
    m.unitCode = 0;
    m.textures.push_back({"wood", "png", QByteArray("\x89PNG-bytes", 10)});
    const int top = addMaterial(m, "top", 0xC8A070);
    m.materials[size_t(top)].texture = 0;
    const int leg = addMaterial(m, "leg", 0x404040);
    const int root = addNode(m, "desk", -1, {100, 0, 0});
    // Boxes are given by their low and high corners, not by a size: the top lies between z 680 and
    // 700.
    addBox(m, "top", root, {0, 0, 680}, {1200, 700, 700}, top);
    addBox(m, "leg", root, {0, 0, 0}, {40, 700, 680}, leg);
    // The one mesh here given vertex colours by hand. It lies within the leg's box, so it does not
    // change the bounds.
    Mesh tri;
    tri.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    tri.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    tri.indices = {0, 1, 2};
    m.meshes.push_back(tri);
    m.nodes[size_t(root)].meshes.push_back(int(m.meshes.size()) - 1);
    // A kind 6 record must hold 8 bytes, or the reader would refuse the whole model.
    m.symbols.push_back({6, QByteArray(8, '\0')});
    const SceneCamera front{"front", {0, -5000, 1500}, {0, 1, 0}, 60, 0, 6000};
    m.views.push_back(front);
    m.walkPaths.push_back({{{"walk", {0, 0, 1500}, {1, 0, 0}, 45, 2, 3000}, 2.5}, {front, 0}});
    return m;
}

} // namespace

TEST(M3dModel, FileRoundTripKeepsEverything)
{
    const M3dModel m = sampleModel();
    // The second block consists of zero bytes, so its length has to survive without being taken
    // for the end of a string.
    const BlockMap blocks = {{{-1, 101}, QByteArray("props")}, {{0, 110}, QByteArray(3, '\0')}};
    const QByteArray thumb = makeBmp(2, 2, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF});
    const QByteArray file = writeModelFile(m, thumb, blocks);

    EXPECT_TRUE(file.startsWith(thumb));
    M3dModel back;
    ASSERT_EQ(readModelFile(file, back), M3dError::None);
    EXPECT_EQ(back, m);

    // The model data after the thumbnail loads on its own, as from a layout file.
    M3dModel fromMemory;
    ASSERT_EQ(readModelData(file.mid(thumb.size()), fromMemory), M3dError::None);
    EXPECT_EQ(fromMemory, m);

    // The container parse separates thumbnail and blocks, which the model reader does not hand
    // back.
    M3dContainer c;
    ASSERT_EQ(parseM3dFile(file, c), M3dError::None);
    EXPECT_EQ(c.blocks, blocks);
    EXPECT_EQ(c.thumbnail, thumb);
}

TEST(M3dModel, BoundsFollowTheNodeTree)
{
    const M3dModel m = sampleModel();
    const Box3f b = m.bounds();
    // The root node is moved by 100 on x, so the top's 0 to 1200 becomes 100 to 1300. The leg
    // brings the low z down to 0.
    EXPECT_EQ(b.min, (Vec3f{100, 0, 0}));
    EXPECT_EQ(b.max, (Vec3f{1300, 700, 700}));
    EXPECT_TRUE(M3dModel{}.bounds().isEmpty());
}

TEST(M3dModel, BitmapHeaderReadsBack)
{
    const QByteArray bmp = makeBmp(3, 2, std::vector<std::uint32_t>(6, 0xFF123456));
    BmpInfo info;
    ASSERT_TRUE(readBmpInfo(bmp, info));
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    EXPECT_EQ(info.bitCount, 24);
    EXPECT_EQ(info.fileSize, quint32(bmp.size()));
    EXPECT_EQ(bmp.size(), 54 + 2 * 12); // rows padded to 4 bytes
    // 20 bytes end inside the 54-byte header.
    EXPECT_FALSE(readBmpInfo(bmp.left(20), info));
}

// Damaged model sections: each must be refused, never crash or allocate by a stored count.
TEST(M3dModel, DamagedSectionsAreRefused)
{
    // The stored length counts the payload alone, so a chunk takes 8 bytes more. The tag must have
    // four characters.
    auto chunk = [](const char* t, const QByteArray& payload) {
        ByteWriter w;
        w.bytes(QByteArray(t, 4));
        w.u32(quint32(payload.size()));
        w.bytes(payload);
        return w.data();
    };
    // The counts are written as given and do not follow from extraBytes, so they can contradict
    // the data. Three vertices and three indices need 36 + 12 bytes, and zeros are valid indices.
    auto mesh = [](qint32 material, quint32 vertices, quint32 flags, quint32 indices, int extraBytes) {
        ByteWriter w;
        w.i32(material);
        w.u32(vertices);
        w.u32(flags);
        w.u32(indices);
        w.zeros(extraBytes);
        return w.data();
    };
    // An empty name, the parent, 16 matrix floats and a list of one mesh.
    auto node = [](qint32 parent, qint32 meshIndex) {
        ByteWriter w;
        w.u32(0);
        w.i32(parent);
        for (float f : identityMatrix())
            w.f32(f);
        w.u32(1);
        w.i32(meshIndex);
        return w.data();
    };
    // An empty name and nine floats, 40 bytes in all, so a cut at 20 falls among the floats.
    auto camera = [](float eyeX) {
        ByteWriter w;
        w.u32(0);
        for (float f : {eyeX, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 30.0f, 0.0f, 1000.0f})
            w.f32(f);
        return w.data();
    };
    // One key is written whatever count says.
    auto walk = [&](quint32 count, double span) {
        ByteWriter w;
        w.u32(count);
        w.bytes(camera(0));
        w.f64(span);
        return w.data();
    };
    // A symbol definition: its kind, a count at `at` (when not negative) and `size` record bytes.
    auto symbol = [&](qint32 kind, int size, int at = -1, qint32 count = 0) {
        QByteArray record(size, '\0');
        if (at >= 0)
            qToLittleEndian(count, record.data() + at);
        ByteWriter w;
        w.i32(kind);
        w.bytes(record);
        return chunk("SYMD", w.data());
    };
    // Valid by itself, so the node cases that use it fail for the node's own fault. The accepted
    // read after the loop confirms that.
    const QByteArray goodMesh = chunk("MESH", mesh(-1, 3, 0, 3, 36 + 12));
    struct Case
    {
        const char* what;
        QByteArray section;
    };
    // Nodes may name only an earlier node as parent, or -1 for none; node 0 naming 0 is refused.
    // The line with 0x40000000 points is aimed at 32-bit arithmetic: times 24 it wraps to 0, and
    // the 16-byte head alone would seem to fit the 84 bytes.
    const Case cases[] = {
        {"chunk longer than the section", chunk("NAME", "abc").left(9)},
        {"huge vertex count", chunk("MESH", mesh(-1, 0xFFFFFFF0u, 0, 0, 16))},
        {"huge index count", chunk("MESH", mesh(-1, 0, 0, 0x7FFFFFFFu, 0))},
        {"index count not a multiple of 3", chunk("MESH", mesh(-1, 3, 0, 2, 36 + 8))},
        {"index past the vertices",
         [&] {
             // Only the positions are included, so the real indices 0, 1 and 3 can follow. Three
             // vertices allow 0 to 2, which makes 3 the first bad value.
             QByteArray p = mesh(-1, 3, 0, 3, 36);
             ByteWriter w;
             w.u32(0);
             w.u32(1);
             w.u32(3);
             return chunk("MESH", p + w.data());
         }()},
        {"mesh material missing", chunk("MESH", mesh(4, 3, 0, 3, 48))},
        {"node mesh missing", goodMesh + chunk("NODE", node(-1, 1))},
        {"node parent after it", goodMesh + chunk("NODE", node(0, 0))},
        {"negative parent", goodMesh + chunk("NODE", node(-5, 0))},
        {"texture count past the chunk", chunk("TEXR", QByteArray("\xff\xff\xff\x7f", 4))},
        {"view eye not a number", chunk("VIEW", camera(std::numeric_limits<float>::quiet_NaN()))},
        {"view cut short", chunk("VIEW", camera(0).left(20))},
        {"walk key count past the chunk", chunk("WALK", walk(0x7FFFFFFFu, 1))},
        {"walk key count below the keys given", chunk("WALK", walk(0, 1))},
        {"negative walk span", chunk("WALK", walk(1, -1))},
        {"infinite walk span", chunk("WALK", walk(1, std::numeric_limits<double>::infinity()))},
        {"line claiming a billion points", symbol(2, 84, 8, 0x40000000)},
        {"line one point short", symbol(2, 16 + 24, 8, 2)},
        {"line with a negative count", symbol(2, 16, 8, -1)},
        {"circle cut short", symbol(3, 63)},
        {"arc cut short", symbol(4, 79)},
        {"text longer than its record", symbol(5, 32 + 4, 24, 5)},
        {"text without its NUL", [&] {
             QByteArray s = symbol(5, 32 + 3, 24, 3);
             s[s.size() - 1] = 'x';
             return s;
         }()},
        {"font longer than its record", symbol(11, 8 + 2, 0, 0x7FFFFFFF)},
        {"width cut short", symbol(6, 7)},
        {"colour cut short", symbol(8, 2)},
        {"empty line style", symbol(7, 0)},
        {"empty hatch", symbol(10, 0)},
    };
    for (const Case& c : cases) {
        M3dModel m;
        // A refused read must not leave a half-filled model, so the name set here has to survive
        // each case.
        m.name = "untouched";
        EXPECT_NE(readM3dModel(c.section, m), M3dError::None) << c.what;
        EXPECT_EQ(m.name, "untouched") << c.what;
    }
    M3dModel m;
    // An unknown chunk is skipped, not refused.
    EXPECT_EQ(readM3dModel(goodMesh + chunk("NODE", node(-1, 0)) + chunk("ZZZZ", "later"), m), M3dError::None);
    // Records that hold exactly what their layouts read, and a kind without a layout.
    const QByteArray fitting = symbol(2, 16 + 2 * 24, 8, 2) + symbol(5, 32 + 1, 24, 0) + symbol(11, 8 + 1, 0, 0)
        + symbol(3, 64) + symbol(4, 80) + symbol(7, 1) + symbol(8, 3) + symbol(99, 0);
    // An empty text still needs 33 bytes and an empty font name 9, because of the NUL. Kind 99 is
    // kept with its empty record, which makes eight.
    ASSERT_EQ(readM3dModel(fitting, m), M3dError::None);
    EXPECT_EQ(m.symbols.size(), 8u);
}

TEST(M3dModel, ColourRecordsFromRgbAreOpaqueWithThePlainColourFactors)
{
    // The channels are 51, 102 and 153. Blue is the brightest, so it scales to 0.5 and red to 51 /
    // 153 * 0.5, about 0.167.
    const ColorRecord r = colorRecordFromRgb(0x336699);
    EXPECT_FLOAT_EQ(r.color[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(r.color[2], 0x99 / 255.0f);
    // The colour scaled to its brightest channel and halved.
    EXPECT_FLOAT_EQ(r.first[2], 0.5f);
    EXPECT_FLOAT_EQ(r.third[0], 0x33 / float(0x99) * 0.5f);
    const float scalars[4] = {1.0f, 1.5f, 0.0f, 0.5f};  // opacity first
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.scalars[i], scalars[i]) << i;
    // The brightest channel is 0 here, and dividing by it would give no number; the factor must
    // come out as 0.
    const ColorRecord black = colorRecordFromRgb(0);
    EXPECT_EQ(black.first[0], 0.0f);
    EXPECT_EQ(black.scalars[0], 1.0f);
}

// A vertex colour's shares run from 0 to 1 as read: one that is no number, or lies outside, is
// brought inside, so that what packs them into bytes takes them as they are.
TEST(M3dModel, VertexColourSharesAreReadBetweenZeroAndOne)
{
    M3dModel m = sampleModel();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The last mesh is the triangle, so there must be three colours, one for each vertex.
    m.meshes.back().colors = {{nan, inf, -inf, 1e30f}, {-1, 2, 0.25f, nan}, {0, 1, 0.5f, 1}};
    M3dModel back;
    ASSERT_EQ(readModelFile(writeModelFile(m, makeBmp(1, 1, {0xFFFFFFFF}), {}), back), M3dError::None);
    // No number and minus infinity become 0, infinity and 1e30 become 1, and values already in
    // range stay as they are. A NaN left in place would fail the comparison, since it equals
    // nothing.
    const std::vector<Rgba> expected = {{0, 1, 0, 1}, {0, 1, 0.25f, 0}, {0, 1, 0.5f, 1}};
    EXPECT_EQ(back.meshes.back().colors, expected);
}
