// The polyline's exchange output as exact text and bytes: CBS section and
// shape section, the two shape-block records, the DXF entity and the XML
// element, and the symbol file with its failure reported.
#include "elements/LineFixture.h"

#include "core/dxf/DxfEntities.h"
#include "elements/polyline/skPolyline.h"
#include "platform/classlib/MemFile.h"
#include "platform/ui/Strings.h"

#include <gtest/gtest.h>

namespace {

// What a section writer wrote, decoded from UTF-16LE.
template <class F>
QString cbsText(F&& write)
{
    // The writer fills a memory file, and Detach hands over its buffer. The byte array has to
    // outlive the conversion, which reads it as two-byte units and copies them into the string.
    CMemFile file;
    write(file);
    const QByteArray bytes = file.Detach();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

// The cast relies on the element coming from TestXmlWriter; for another kind it would yield null
// and the dereference would be invalid. The list keeps the order in which attributes were set.
QList<std::pair<QString, QString>> attributes(const XmlElementPtr& element)
{
    return std::dynamic_pointer_cast<modeltest::TestXmlElement>(element)->attributes;
}

} // namespace

class PolylineExportTest : public ::testing::Test, protected elementtest::LineFixture
{
protected:
    // The three colour bytes differ, so a swapped channel order shows in the output, and the
    // negative and fractional coordinates exercise sign and decimals.
    skPolyline line{4, 2, 3, 0x00C08040u, {{1, 2.5}, {-3.25, 4}, {10, 0}}};
};

TEST_F(PolylineExportTest, CbsSectionAndShapeSection)
{
    line.m_group = 7;
    // Layer=2 is written for an object on layer 4, so the number is converted on the way out,
    // whereas the XML form writes 4. The colour 0x00C08040 holds red in its low byte and appears
    // as red, green, blue: 4080C0.
    EXPECT_EQ(cbsText([&](CFile& f) { line.WriteCbsSection(f); }),
              "[Polyline]\r\nLayer=2\r\nGroup=7\r\nPoints=3\r\nPosition=1.000,2.500,-3.250,4.000,10.000,0.000\r\n"
              "LineColor=4080C0\r\nLineStyle=2\r\nLineWidth=3\r\n");
    // The shape form leaves out Layer and Group although the group is still 7.
    EXPECT_EQ(cbsText([&](CFile& f) { line.WriteCbsShape(f); }),
              "[Polyline]\r\nPoints=3\r\nPosition=1.000,2.500,-3.250,4.000,10.000,0.000\r\n"
              "LineColor=4080C0\r\nLineStyle=2\r\nLineWidth=3\r\n");
    skPolyline empty(4, 0, 0, 0);
    EXPECT_TRUE(cbsText([&](CFile& f) { empty.WriteCbsShape(f); }).contains("Points=0\r\nPosition=\r\n"));
}

TEST_F(PolylineExportTest, ShapeBlockHasThePenRecordAndTheOpenPointRecord)
{
    CMemFile block;
    block.Write("HEAD", 4);
    // The file position is put back to the start on purpose: the writer has to find the end
    // itself, or HEAD would be overwritten.
    block.SeekToBegin();
    line.WriteShapeBlock(block);
    const QByteArray bytes = block.Detach();
    // A record is a four-letter tag, a 4-byte little-endian length and the data: the width as the
    // double 3.0, the style as one byte, the colour as three bytes in red, green, blue order.
    const QByteArray pen = QByteArray("PWDH") + QByteArray::fromHex("08000000" "0000000000000840") + "PSTL"
        + QByteArray::fromHex("01000000" "02") + "PCOL" + QByteArray::fromHex("03000000" "4080c0");
    ASSERT_TRUE(bytes.startsWith(QByteArray("HEAD") + pen)) << "records go after what the block holds";
    const QByteArray points = bytes.mid(4 + pen.size());
    EXPECT_EQ(points.left(4), "LINS");
    EXPECT_EQ(points.mid(4, 4), QByteArray::fromHex("39000000")) << "6 + 17 x 3";
    // The 8 bytes in front are the tag and the length field, which the stored length of 57 does
    // not count.
    EXPECT_EQ(points.size(), 8 + 6 + 17 * 3);
    // Two zero bytes precede the 4-byte point count of 3.
    EXPECT_EQ(points.mid(8, 6), QByteArray::fromHex("0000" "03000000"));
    // Each point takes 17 bytes: two doubles of 8 and one byte, zero here.
    EXPECT_EQ(points.mid(14, 17), elementtest::doubles({1, 2.5}) + QByteArray(1, '\0'));
}

TEST_F(PolylineExportTest, DxfLineForTwoPointsOpenPolylineForMore)
{
    // The middle dot in the layer name comes out as a hyphen in the entity and in its vertices
    // alike.
    document.layers[4]->m_name = QStringLiteral(u"補助・線");
    CDxfFile file;
    const skMatrix2D shift(1, 0, 0, 1, 100, 0);
    line.ExportDxf(file, shift);
    skPolyline two(4, 1, 0, 0x0000FF, {{0, 0}, {5, 5}});
    two.ExportDxf(file, skMatrix2D());
    skPolyline one(4, 1, 0, 0x0000FF, {{0, 0}});
    one.ExportDxf(file, skMatrix2D());
    // Three exports leave two entities, so the polyline is at index 0 and the two-point line at
    // index 1.
    ASSERT_EQ(file.GetEntities().size(), 2u) << "one point writes nothing";

    const auto* polyline = dynamic_cast<const CDxfPolyline*>(file.GetEntities()[0].get());
    ASSERT_NE(polyline, nullptr);
    // Bit 1 of the DXF polyline flags would mean closed; 0 marks an open one.
    EXPECT_EQ(polyline->m_flags, 0);
    EXPECT_EQ(polyline->m_layerName, QStringLiteral(u"補助-線"));
    EXPECT_EQ(polyline->m_lineType, "DOT");
    EXPECT_EQ(polyline->m_color, CDxfFile::NearestColorIndex(0x00C08040u));
    ASSERT_EQ(polyline->m_vertices.size(), 3u);
    // The matrix is applied to the exported coordinates: -3.25 + 100 = 96.75.
    EXPECT_EQ(polyline->m_vertices[1]->m_position, (DxfVector{96.75, 4, 0, 1}));
    EXPECT_EQ(polyline->m_vertices[1]->m_layerName, QStringLiteral(u"補助-線"));
    EXPECT_EQ(line.GetPoint(0).x, 1) << "the object itself is not moved";

    const auto* segment = dynamic_cast<const CDxfLine*>(file.GetEntities()[1].get());
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->m_lineType, "DASHED");
    EXPECT_EQ(segment->m_end, (DxfVector{5, 5, 0, 1}));
}

TEST_F(PolylineExportTest, XmlAttributesInOrderWithAFlippedReference)
{
    // The ID is larger than 32 bits can hold, so a narrowed conversion would change the text.
    line.SetID(12345678901234ull);
    // A stored width of 0 is written as a stroke-width of 1.
    line.m_lineWidth = 0;
    line.m_lineEndStyle = 5;
    line.m_lineEndSize = 1.5f;
    modeltest::TestXmlWriter writer;
    auto root = std::make_shared<modeltest::TestXmlElement>(QStringLiteral("primitivelist"));
    // The reference flips y against its upper bound of 100, so 2.5 becomes 97.5 and 0 becomes 100,
    // while x stays as it is.
    const skRect reference(0, 0, 500, 100);
    const XmlElementPtr element = line.WriteXml(writer, root, &reference);
    ASSERT_EQ(root->children.size(), 1);
    EXPECT_EQ(root->children[0]->name, "polyline");
    const QList<std::pair<QString, QString>> expected{
        {"PID", "12345678901234"},
        {"layer", "4"},
        {"points", "1.000000,97.500000 -3.250000,96.000000 10.000000,100.000000"},
        {"stroke", "#4080c0"},
        {"stroke-width", "1"},
        {"LineStyle", "2"},
        {"LineStartStyle", "0"},
        {"LineStartSize", "0.000000"},
        {"LineEndStyle", "5"},
        {"LineEndSize", "1.500000"},
    };
    EXPECT_EQ(attributes(element), expected);

    // Writing the points again replaces the attribute in place: it keeps index 2, and without a
    // reference y is not flipped.
    line.WriteXmlPoints(writer, element, nullptr);
    EXPECT_EQ(attributes(element)[2].second, "1.000000,2.500000 -3.250000,4.000000 10.000000,0.000000");
}

TEST_F(PolylineExportTest, SymbolFileIsWrittenAndAFailedSaveIsReported)
{
    symbols.path = QStringLiteral("/tmp/symbol.xml");
    line.SaveAsSymbolXml();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(symbols.saved.path, "/tmp/symbol.xml");
    EXPECT_EQ(symbols.saved.instruction, "xml version=\"1.0\" encoding=\"UTF-8\"");
    ASSERT_NE(symbols.saved.root, nullptr);
    EXPECT_EQ(symbols.saved.root->name, "Symbols");
    ASSERT_EQ(symbols.saved.root->children.size(), 1);
    EXPECT_EQ(symbols.saved.root->children[0]->attributes[2].second,
              "1.000000,2.500000 -3.250000,4.000000 10.000000,0.000000")
        << "no reference rectangle";

    // From here the save fails, which must lead to exactly one message with the text of string
    // 38367.
    symbols.saves = false;
    line.SaveAsSymbolXml();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], platform::ui::LoadString(38367));

    messages.clear();
    // Saving is still set to fail, so an attempted save would raise the message again. Silence
    // shows that an empty path ends the command before that.
    symbols.path.clear(); // cancelled
    line.SaveAsSymbolXml();
    EXPECT_TRUE(messages.isEmpty());
}
