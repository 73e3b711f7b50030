// The polygon's stored forms and exchange output: the hatch fields after the
// polyline part in both stored forms, the CBS keys, the hatch chunks of the
// shape block, the closed DXF polyline and the XML fill attributes.
#include "elements/LineFixture.h"

#include "core/dxf/DxfEntities.h"
#include "elements/polygon/skPolygon.h"
#include "platform/classlib/MemFile.h"

#include <gtest/gtest.h>

using modeltest::Image;

namespace {

// Writes one small triangle to each stored and exchange form and compares the result with literal
// bytes, text or entities. The tests vary little but the hatch style, so a difference points to
// the hatch output, which follows the polyline's own data. Line colour, hatch colour, widths and
// style mostly have distinct values, so that a swapped field shows up. The stored forms are also
// read back into a fresh polygon.
skPolygon sample(std::uint8_t hatchStyle)
{
    // The order is layer, line colour, line width, line style, then hatch style, hatch width and
    // hatch colour; the polyline's constructor takes its line values in another order.
    skPolygon p(3, 0x00010203u, 2, 1, hatchStyle, 4, 0x00A0B0C0u, 5);
    for (const skPoint& q : std::vector<skPoint>{{0, 0}, {10, 0}, {10, 5}})
        p.AddPoint(q);
    return p;
}

QString utf16(const QByteArray& bytes)
{
    // The length is halved because fromUtf16 counts 16-bit units and the file holds bytes.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

} // namespace

class PolygonOutputTest : public ::testing::Test, protected elementtest::LineFixture
{
};

TEST_F(PolygonOutputTest, HatchFieldsFollowThePolylinePartInBothForms)
{
    skPolygon p = sample(7);
    const QByteArray archive = elementtest::archived(p);
    // One byte of style, one of width, then the colour in four bytes with the lowest first:
    // 0x00A0B0C0 becomes c0 b0 a0 00.
    EXPECT_TRUE(archive.endsWith(QByteArray::fromHex("07" "04" "c0b0a000")));
    skPolygon fromArchive;
    EXPECT_TRUE(elementtest::fromArchive(archive, fromArchive));
    EXPECT_EQ(fromArchive.m_hatchStyle, 7);
    EXPECT_EQ(fromArchive.m_hatchColor, 0x00A0B0C0u);
    EXPECT_EQ(fromArchive.Points().size(), 3u);

    Image image;
    // The flag chooses the direction: true saves and false, further down, loads. The number
    // becomes the suffix of the storage and stream names.
    ASSERT_TRUE(p.LoadSaveOle(image.cs, true, 2));
    ASSERT_TRUE(image.cs.OpenStorage(u"Polygon.2"));
    // The polygon's own stream holds just the hatch fields; the polyline part sits in a nested
    // storage beside it.
    EXPECT_EQ(image.Elements(), QStringList({"Polygon.2", "Polyline.2/"}));
    EXPECT_EQ(image.Stream("Polygon.2"), QByteArray::fromHex("07" "04" "c0b0a000"));
    EXPECT_EQ(elementtest::streamBytes(image, "Polyline.2", "Part.2._1"), QByteArray(10, '\0'));
    // Loading starts from the level where saving started, so the storage opened for the checks
    // must be left first.
    image.cs.LeaveStorage();
    image.Reopen();
    skPolygon loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, 2));
    EXPECT_EQ(loaded.m_hatchWidth, 4);
    EXPECT_EQ(loaded.GetLineColor(), 0x00010203u);
    EXPECT_EQ(loaded.Points().size(), 3u);
}

TEST_F(PolygonOutputTest, CbsKeysAddTheHatch)
{
    skPolygon p = sample(2);
    CMemFile file;
    p.WriteCbsSection(file);
    // Colours are written with their lowest byte first, so 0x00010203 reads 030201. The hatch keys
    // come after the line keys.
    EXPECT_EQ(utf16(file.Detach()), "[Polygon]\r\nLayer=3\r\nGroup=3\r\nPoints=3\r\n"
                                    "Position=0.000,0.000,10.000,0.000,10.000,5.000\r\nLineColor=030201\r\n"
                                    "LineStyle=1\r\nLineWidth=2\r\nHatchColor=C0B0A0\r\nHatchStyle=2\r\nHatchWidth=4\r\n");
    CMemFile shape;
    p.WriteCbsShape(shape);
    // In a shape the Layer and Group keys are absent, so Points follows the heading directly.
    EXPECT_TRUE(utf16(shape.Detach()).startsWith("[Polygon]\r\nPoints=3\r\n"));
}

TEST_F(PolygonOutputTest, ShapeBlockHatchChunksByStyle)
{
    struct Case
    {
        std::uint8_t hatch;
        QByteArray extra;
        char filled;
    };
    // A chunk is a four-letter tag, a four-byte length with the lowest byte first, and the data:
    // here 3 bytes of colour, and for BSTL 1 byte of style.
    const QByteArray bcol = QByteArray("BCOL") + QByteArray::fromHex("03000000" "c0b0a0");
    auto bstl = [](char v) { return QByteArray("BSTL") + QByteArray::fromHex("01000000") + v; };
    // Hatch 0 writes no chunk, 1 and 4 the colour alone, and 2, 3 and 7 a style as well. Only the
    // solid hatch 1 sets the filled byte.
    for (const Case& c : {Case{0, {}, 0}, Case{1, bcol, 1}, Case{4, bcol, 0}, Case{3, bcol + bstl(2), 0},
                          Case{7, bcol + bstl(3), 0}, Case{2, bcol + bstl(1), 0}}) {
        skPolygon p = sample(c.hatch);
        CMemFile block;
        p.WriteShapeBlock(block);
        const QByteArray bytes = block.Detach();
        // The pen takes up the first 36 bytes, so the hatch chunks begin at that offset.
        const int penSize = 16 + 9 + 11;
        EXPECT_EQ(bytes.mid(penSize, c.extra.size()), c.extra) << "hatch " << int(c.hatch);
        const QByteArray points = bytes.mid(penSize + c.extra.size());
        // For hatch 0 the comparison above is between empty arrays; this check is what shows that
        // no hatch chunk was written. For 1 and 4 it rules out a BSTL chunk.
        ASSERT_TRUE(points.startsWith("LINS")) << "hatch " << int(c.hatch);
        // Tag and length fill the first 8 bytes, so the closed and filled flags are bytes 8 and 9.
        EXPECT_EQ(points.mid(8, 2), QByteArray::fromRawData("\x01", 1) + c.filled) << "closed, filled";
    }
}

TEST_F(PolygonOutputTest, DxfClosedPolylineButALineForTwoPoints)
{
    CDxfFile file;
    sample(0).ExportDxf(file, skMatrix2D());
    // Two points enclose nothing and go out as a plain line entity instead of a closed polyline.
    skPolygon two(3, 0, 0, 0, 0, 0, 0, 5);
    two.AddPoint(skPoint(0, 0));
    two.AddPoint(skPoint(1, 1));
    two.ExportDxf(file, skMatrix2D());
    ASSERT_EQ(file.GetEntities().size(), 2u);
    const auto* closed = dynamic_cast<const CDxfPolyline*>(file.GetEntities()[0].get());
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->m_flags, CDxfPolyline::FlagClosed);
    EXPECT_EQ(closed->m_lineType, "DASHED");
    EXPECT_NE(dynamic_cast<const CDxfLine*>(file.GetEntities()[1].get()), nullptr);
}

TEST_F(PolygonOutputTest, XmlElementAddsFillAndHatch)
{
    skPolygon p = sample(5);
    modeltest::TestXmlWriter writer;
    auto root = std::make_shared<modeltest::TestXmlElement>(QStringLiteral("primitivelist"));
    p.WriteXml(writer, root, nullptr);
    ASSERT_EQ(root->children.size(), 1);
    const auto& element = *root->children[0];
    EXPECT_EQ(element.name, "polygon");
    // Ten attributes come from the polyline part, ending with LineEndSize at index 9; the polygon
    // adds three after them.
    ASSERT_EQ(element.attributes.size(), 13);
    EXPECT_EQ(element.attributes[9].first, "LineEndSize");
    EXPECT_EQ(element.attributes[10], std::make_pair(QString("fill"), QString("#c0b0a0")));
    EXPECT_EQ(element.attributes[11], std::make_pair(QString("HatchStyle"), QString("5")));
    EXPECT_EQ(element.attributes[12], std::make_pair(QString("HatchWidth"), QString("4")));
}
