// Leaders: the landing line laid out from the text measured at a fixed
// reference height (never by a bounds query, whatever the zoom), edits and
// transforms that lay it out again, both stored forms, drawing with the end
// mark and the text, and the CBS (line breaks escaped), XML, DXF and
// old-format outputs.
#include "elements/ElementFixture.h"

#include "core/util/CbsText.h"
#include "core/dxf/DxfEntities.h"
#include "elements/leader/skLeader.h"
#include "elements/string/skString.h"

#include <QMap>

#include <memory>

using namespace elementtest;
using platform::gdi::Op;
using platform::gdi::RGB;

namespace {

// "ABCD" and "AB" at a text height of 720 (IPA Gothic, measured at 72 pixels).
constexpr double kAbcd = 1340.0;

class LeaderTest : public ElementTest
{
protected:
    // A leader from (0, 0) up to the corner (1000, 1000), its landing line laid out.
    static skLeader Make(const QString& text = "ABCD", double fromX = 0)
    {
        skLeader leader(4, 0, 0, 0, RGB(0, 0, 255), text, kFace, 0, RGB(255, 0, 0), 5, 720, 0.5, 2);
        leader.AddPoint(skPoint(fromX, 0));
        leader.AddPoint(skPoint(1000, 1000));
        leader.LayoutText(true);
        skRect bounds;
        leader.CalcBounds(bounds, nullptr);
        leader.SetBounds(bounds);
        return leader;
    }
};

} // namespace

TEST_F(LeaderTest, LandingLineFollowsTheTextWidthWhateverTheZoom)
{
    skLeader leader = Make();
    ASSERT_EQ(leader.GetPointCount(), 3);
    expectPoint(leader.GetPoint(2), 1000 + kAbcd, 1000);

    // Bounds queries take the leader as it stands, at any zoom.
    document.view.scale = 0.37;
    skRect bounds;
    leader.CalcBounds(bounds, nullptr);
    expectPoint(leader.GetPoint(2), 1000 + kAbcd, 1000);
    EXPECT_DOUBLE_EQ(bounds.y2, 1000 + 50 + 720);
    EXPECT_DOUBLE_EQ(bounds.x2, 1000 + kAbcd);
    leader.SetPointAt(2, skPoint(3000, 1200)); // the free end drags the landing line along
    expectPoint(leader.GetPoint(1), 3000 - kAbcd, 1200);
    expectPoint(leader.GetPoint(2), 3000, 1200);

    // Coming from the right, the landing line runs left.
    const skLeader fromRight = Make("ABCD", 5000);
    expectPoint(fromRight.GetPoint(2), 1000 - kAbcd, 1000);

    // Two lines: as long as the wider; a scale moves the points and lays the line out again.
    skLeaderChange change;
    change.textFlag = 1;
    change.text = QStringLiteral("AB\r\nABCD");
    leader.ApplyAttrChange(change);
    QString line1, line2;
    leader.GetTextLines(line1, line2);
    EXPECT_EQ(line1, "AB");
    EXPECT_EQ(line2, "ABCD");
    expectPoint(leader.GetPoint(2), 3000, 1200);
    // A bare LF splits the text too, and no character is lost at it.
    skLeader bare = Make(QStringLiteral("AB\nCD"));
    bare.GetTextLines(line1, line2);
    EXPECT_EQ(line1, "AB");
    EXPECT_EQ(line2, "CD");
    leader.Scale(2);
    expectPoint(leader.GetPoint(1), 2 * (3000 - kAbcd), 2400);
    expectPoint(leader.GetPoint(2), 2 * (3000 - kAbcd) + kAbcd, 2400);
    change = skLeaderChange();
    change.heightFlag = 1;
    change.height = 3.6; // drawing millimetres: 360 plan units
    leader.ApplyAttrChange(change);
    EXPECT_DOUBLE_EQ(leader.m_textHeight, 360);
    expectPoint(leader.GetPoint(2), 2 * (3000 - kAbcd) + kAbcd / 2, 2400);
}

TEST_F(LeaderTest, BoundsTakeTheEndMarkByItsStyle)
{
    struct Case
    {
        std::uint8_t style;
        double left;
    };
    // Size 2: centred marks reach 40 around the point, arrows 80 along the line.
    for (const Case& c : {Case{0, 0.0}, Case{2, -40.0}, Case{3, -40.0}}) {
        skLeader leader = Make();
        leader.m_leaderEndStyle = c.style;
        skRect bounds;
        leader.CalcBounds(bounds, nullptr);
        EXPECT_DOUBLE_EQ(bounds.x1, c.left) << int(c.style);
        EXPECT_DOUBLE_EQ(bounds.y1, c.style == 0 ? 0.0 : -40.0);
    }
    skLeader arrow = Make();
    skRect bounds;
    arrow.CalcBounds(bounds, nullptr);
    EXPECT_GE(bounds.x1, 0.0); // the barbs lie along the line, inside
    EXPECT_TRUE(arrow.ContainsPoint(skPoint(1500, 1300), 0));  // the text above the landing line
    EXPECT_FALSE(arrow.ContainsPoint(skPoint(1500, 900), 0));
    EXPECT_EQ(arrow.GetKindMask(), 8192u);
    EXPECT_EQ(arrow.GetKindId(), 18u);
    EXPECT_EQ(arrow.GetMinPointCount(), 3);
}

TEST_F(LeaderTest, DrawsLineMarkAndTextAboveTheLandingLine)
{
    skLeader leader = Make("ABCD", 5000);
    leader.SelectPrimary();
    platform::gdi::RecordingDC dc;
    leader.Draw(ViewTransform{0, 0, 10, 0}, dc, 0, 0, nullptr, -1);
    const auto texts = dc.CallsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    // The text starts at the left end of the landing line, 50 above it.
    EXPECT_EQ(texts[0].points[0], (platform::gdi::Point{int((1000 - kAbcd) / 10), 105}));
    EXPECT_EQ(texts[0].state.textAlign, platform::gdi::TA_BOTTOM);
    EXPECT_EQ(texts[0].state.font.height, 72);
    EXPECT_EQ(texts[0].state.textColor, RGB(255, 0, 0));
    EXPECT_EQ(dc.CallsOf(Op::Rectangle).size(), 3u); // grips
    EXPECT_FALSE(dc.CallsOf(Op::Polygon).empty());   // the filled arrowhead

    leader.m_text = "A\r\nB";
    dc.Clear();
    leader.Draw(ViewTransform{0, 0, 10, 0}, dc, 0, 0, nullptr, -1);
    ASSERT_EQ(dc.CallsOf(Op::TextOut).size(), 2u);
    EXPECT_EQ(dc.CallsOf(Op::TextOut)[1].points[0].y, 95);
    EXPECT_EQ(dc.State().textAlign, 0);

    document.switches[IModelDocument::DisplayLeaders] = false;
    dc.Clear();
    leader.Draw(ViewTransform{0, 0, 10, 0}, dc, 0, 0, nullptr, -1);
    EXPECT_TRUE(dc.Calls().empty());
    EXPECT_FALSE(leader.IsEditable());
}

TEST_F(LeaderTest, StoredFormsKeepTheTextFields)
{
    skLeader leader = Make(QStringLiteral("受付\r\n2F"));
    leader.m_textStyle = 2;
    modeltest::Image image;
    ASSERT_TRUE(leader.LoadSaveOle(image.cs, true, -1));
    image.Reopen();
    ASSERT_TRUE(image.cs.OpenStorage(u"Leader"));
    QStringList elements = image.Elements();
    EXPECT_TRUE(elements.contains("Leader"));
    EXPECT_TRUE(elements.contains("Polyline/"));
    const QByteArray text = QByteArray::fromHex("06000000" "d753d84e0d000a0032004600");
    const QByteArray face = QByteArray::fromHex("07000000") + QByteArray(reinterpret_cast<const char*>(kFace.utf16()), 14);
    EXPECT_EQ(image.Stream("Leader"), text + QByteArray("\x02", 1) + face + doubles({720})
                                          + QByteArray::fromHex("ff000000" "05") + doubles({0.5, 2}));
    image.cs.LeaveStorage();
    skLeader loaded;
    EXPECT_TRUE(loaded.LoadSaveOle(image.cs, false, -1));
    EXPECT_EQ(loaded.m_text, leader.m_text);
    EXPECT_EQ(loaded.GetPointCount(), 3);
    expectPoint(loaded.GetPoint(2), leader.GetPoint(2).x, 1000);

    const QByteArray bytes = archived(leader);
    skLeader fromBytes;
    EXPECT_TRUE(fromArchive(bytes, fromBytes));
    EXPECT_EQ(fromBytes.m_text, leader.m_text);
    EXPECT_EQ(fromBytes.m_leaderEndSize, 2.0);
    EXPECT_EQ(fromBytes.m_textColor, RGB(255, 0, 0));
    expectEveryCutRefused<skLeader>(bytes);
}

TEST_F(LeaderTest, CbsSectionWritesBothLinesAndEscapesTheRest)
{
    skLeader one = Make("ABCD");
    const QString expectedOne = QStringLiteral(
        "[Leader]\r\nLayer=2\r\nGroup=0\r\nPoints=3\r\nPosition=0.000,0.000,1000.000,1000.000,2340.000,1000.000\r\n"
        "LineColor=0000FF\r\nLineStyle=0\r\nLineWidth=0\r\n"
        "String=ABCD\r\nString2=\r\nStringFont=ＭＳ ゴシック\r\nStringHeight=720.000\r\nItalic=0\r\nBold=0\r\n"
        "Underline=0\r\nStringColor=FF0000\r\nLineEndStyle=5\r\nStringDistance=0.500000\r\nLineEndSize=2.000000\r\n");
    EXPECT_EQ(cbsText(one), expectedOne);

    skLeader three = Make(QStringLiteral("一\r\n二\r\n三"));
    const QString text = cbsText(three);
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nString=一\r\nString2=二\u2028三\r\n"))) << text.toStdString();
    // Every line of the section is one key.
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith(u'[') || line.contains(u'=')) << line.toStdString();

    // A placeholder on the frame layer shows its property, as a text there would.
    skLeader frame = Make("%b");
    frame.m_layer = 1;
    EXPECT_TRUE(cbsText(frame).contains("\r\nString=property 1\r\n"));
}

TEST_F(LeaderTest, XmlDxfAndTheOldFormat)
{
    skLeader leader = Make(QStringLiteral("A\r\nB"));
    leader.m_id.SetValue(77);
    modeltest::TestXmlWriter writer;
    auto root = std::make_shared<modeltest::TestXmlElement>("root");
    auto element = std::dynamic_pointer_cast<modeltest::TestXmlElement>(leader.WriteXml(writer, root, nullptr));
    ASSERT_TRUE(element);
    EXPECT_EQ(element->name, "leader");
    QMap<QString, QString> attributes;
    for (const auto& [name, value] : element->attributes)
        attributes[name] = value;
    EXPECT_EQ(attributes["PID"], "77");
    EXPECT_EQ(attributes["string1"], "A");
    EXPECT_EQ(attributes["string2"], "B");
    EXPECT_EQ(attributes["StrSize"], "720.000000");
    EXPECT_EQ(attributes["StrColor"], "#ff0000");
    EXPECT_EQ(attributes["LdrExo"], "0.500000");
    EXPECT_EQ(attributes["LineEndStyle"], "5");
    EXPECT_EQ(attributes["LineEndSize"], "2.000000");
    const QStringList names = [&] {
        QStringList out;
        for (const auto& attribute : element->attributes)
            out << attribute.first;
        return out;
    }();
    // The end keys replace the polyline's own in place; the others follow its attributes.
    EXPECT_EQ(names.mid(names.indexOf("string1")),
              (QStringList{"string1", "string2", "font", "StrSize", "StrAttr", "StrColor", "LdrExo"}));
    EXPECT_EQ(names.count("LineEndStyle"), 1);

    // Exported at half size, the landing line shrinks with the rest.
    CDxfFile file;
    leader.ExportDxf(file, skMatrix2D(0.5, 0, 0, 0.5, 0, 0));
    ASSERT_EQ(file.GetEntities().size(), 3u);
    const auto& entity = dynamic_cast<const CDxfPolyline&>(*file.GetEntities().front());
    ASSERT_EQ(entity.m_vertices.size(), 3u);
    EXPECT_EQ(entity.m_vertices[2]->m_position, (DxfVector{leader.GetPoint(2).x / 2, 500, 0, 1}));
    const auto& last = dynamic_cast<const CDxfText&>(*file.GetEntities().back());
    EXPECT_EQ(last.m_text, "B");
    EXPECT_DOUBLE_EQ(last.m_height, 360);

    std::vector<skPrimitive*> old = leader.ConvertForOldFormat(SaveFormatVersion18);
    ASSERT_EQ(old.size(), 2u);
    std::unique_ptr<skPrimitive> line(old[0]), text(old[1]);
    EXPECT_EQ(line->GetKindMask(), ModelKind::MaskPolyline);
    auto* string = dynamic_cast<skString*>(text.get());
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->m_x, 1000.0);
    EXPECT_EQ(string->m_y, 1720.0);
    EXPECT_EQ(string->m_alignment, 8);
    EXPECT_EQ(string->m_text, leader.m_text);
    std::vector<skPrimitive*> current = leader.ConvertForOldFormat(SaveFormatVersion25);
    ASSERT_EQ(current.size(), 1u);
    delete current[0];
}

TEST_F(LeaderTest, DragFeedbackShowsTheLandingLineWhereItWouldGo)
{
    skLeader leader = Make();
    platform::gdi::RecordingDC dc;
    // The corner dragged: the slanted segment to the pointer, the landing line of the same length from it.
    leader.DrawVertexDragFeedback(ViewTransform{0, 0, 10, 0}, dc, 1, skPoint(500, 2000), 0);
    auto lines = dc.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points, (std::vector<platform::gdi::Point>{{0, 0}, {50, 200}}));
    EXPECT_EQ(lines[1].points, (std::vector<platform::gdi::Point>{{50, 200}, {int(50 + kAbcd / 10), 200}}));
    EXPECT_EQ(lines[0].state.rop2, platform::gdi::R2_NOTXORPEN);
    EXPECT_EQ(lines[0].state.pen.color, RGB(255, 0, 0));
    // The free end dragged: the corner follows by the same offset.
    dc.Clear();
    leader.DrawVertexDragFeedback(ViewTransform{0, 0, 10, 0}, dc, 2, skPoint(1000 + kAbcd + 100, 1500), 0);
    lines = dc.CallsOf(Op::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points[1], (platform::gdi::Point{110, 150}));
    // Any other point: the segments that meet it.
    dc.Clear();
    leader.DrawVertexDragFeedback(ViewTransform{0, 0, 10, 0}, dc, 0, skPoint(-100, 0), 0);
    ASSERT_EQ(dc.CallsOf(Op::LineTo).size(), 1u);
    expectPoint(leader.GetPoint(1), 1000, 1000);
}
