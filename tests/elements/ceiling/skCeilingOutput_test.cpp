// The ceiling's stored forms (storage image in the current and the older
// text form, missing and short streams, archive), its CBS section, XML
// element and plan drawing through the recording context.
#include "elements/ceiling/skCeiling.h"
#include "elements/ceiling/ShellFixture.h"

#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using elementtest::doubles;
using modeltest::Image;
using platform::gdi::Op;
using shelltest::int32s;
using shelltest::outline;
using shelltest::rectangle;

class CeilingOutputTest : public shelltest::ShellTest
{
protected:
    skCeiling sample(std::int32_t method = skCeiling::HeightManual)
    {
        skCeiling c(outline(rectangle(0, 0, 1000, 500)), {QStringLiteral("天井A"), method, 2400, 100, 3, 4});
        // The two 32-bit halves differ, 7 low and 2 high, so a stream that swapped them would be
        // noticed.
        c.m_ownerRoomID = 0x0000000200000007ull;
        return c;
    }
};

// Saves and reloads the same ceiling in two file versions; only the name is written differently,
// the numbers after it are the same bytes in both.
TEST_F(CeilingOutputTest, StorageStreamsByteForByteInBothTextForms)
{
    struct Case
    {
        int version;
        QByteArray name;
    };
    // The newer form counts 16-bit units: 3 for the name, then two bytes for each, low byte first.
    // The older form below counts bytes, 5 for the same name: two for each of the first two
    // characters and one for the A.
    const QByteArray utf16 = int32s({3}) + QByteArray::fromHex("2959954e4100");
    for (const Case& c : {Case{103, utf16}, Case{100, int32s({5}) + QByteArray::fromHex("935688e441")}}) {
        skCeiling ceiling = sample();
        Image image(c.version);
        // The index becomes part of the stream names: 2 gives "Ceiling.2" for the values and
        // "Ceiling.2.2" for the owner. Without an index (-1) they are "Ceiling" and "Ceiling.2",
        // so "Ceiling.2" can be either kind.
        ASSERT_TRUE(ceiling.LoadSaveOle(image.cs, true, 2));
        image.Reopen();
        ASSERT_TRUE(image.cs.OpenStorage(u"Ceiling"));
        // After the name come the height method, height and thickness as doubles, and the upper
        // and lower colour. The order is the file format and must not change.
        EXPECT_EQ(image.Stream("Ceiling.2").toHex(),
                  (c.name + int32s({1}) + doubles({2400, 100}) + int32s({3, 4})).toHex()) << c.version;
        EXPECT_EQ(image.Stream("Ceiling.2.2"), int32s({7, 2}));
        // Steps back out of the storage opened by hand, so that the load starts at the level where
        // the save did.
        image.cs.LeaveStorage();

        // Starts with another name and zero colours, so the values checked below can only come
        // from the streams.
        skCeiling loaded(7, 0, 0, 0, 0, {QStringLiteral("x")});
        ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, 2));
        EXPECT_EQ(loaded.m_name, QStringLiteral("天井A")) << c.version;
        EXPECT_EQ(loaded.Points(), ceiling.Points());
        EXPECT_EQ(loaded.m_heightMethod, 1);
        EXPECT_EQ(loaded.m_height, 2400);
        EXPECT_EQ(loaded.m_colorLower, 4);
        EXPECT_EQ(loaded.m_ownerRoomID, ceiling.m_ownerRoomID);
        EXPECT_EQ(loaded.m_hatchColor, 0x405060u);
    }
}

TEST_F(CeilingOutputTest, MissingOwnerStreamMeansAFreeCeilingAndShortStreamsAreRefused)
{
    skCeiling ceiling = sample();
    Image image;
    ceiling.LoadSaveOle(image.cs, true, -1);
    image.Reopen();
    ASSERT_TRUE(image.cs.OpenStorage(u"Ceiling"));
    EXPECT_NE(image.Stream("Ceiling"), "<missing>");
    image.cs.m_current->DestroyElement(QStringLiteral("Ceiling.2"));
    image.cs.LeaveStorage();
    skCeiling loaded;
    // A value other than 0 beforehand shows that the load itself clears the owner when its stream
    // is absent.
    loaded.m_ownerRoomID = 5;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, -1));
    EXPECT_EQ(loaded.m_ownerRoomID, 0u);
    EXPECT_EQ(loaded.m_thickness, 100);

    ASSERT_TRUE(image.cs.OpenStorage(u"Ceiling"));
    const QByteArray whole = image.Stream("Ceiling");
    // One byte less is enough: the last colour is then incomplete and the whole load has to fail.
    skData::OpenStream(image.cs, u"Ceiling", true)->SetSize(std::uint64_t(whole.size() - 1));
    image.cs.LeaveStorage();
    skCeiling shortened;
    EXPECT_FALSE(shortened.LoadSaveOle(image.cs, false, -1));
    // A new ceiling has thickness 0 and the stream holds 100, so 0 means that the values are not
    // stored piece by piece while reading.
    EXPECT_EQ(shortened.m_thickness, 0) << "nothing taken from a cut stream";
}

TEST_F(CeilingOutputTest, ArchiveCarriesNameAndValuesButNoOwner)
{
    skCeiling ceiling = sample();
    const QByteArray bytes = elementtest::archived(ceiling);
    // The bytes must end with the lower colour. The sample does have an owner, so this also shows
    // that no owner ID follows.
    EXPECT_TRUE(bytes.endsWith(int32s({1}) + doubles({2400, 100}) + int32s({3, 4})));
    skCeiling loaded;
    ASSERT_TRUE(elementtest::fromArchive(bytes, loaded));
    EXPECT_EQ(loaded.m_name, QStringLiteral("天井A"));
    EXPECT_EQ(loaded.Points(), ceiling.Points());
    EXPECT_EQ(loaded.m_colorUpper, 3);
    EXPECT_EQ(loaded.m_ownerRoomID, 0u);
    elementtest::expectEveryCutRefused<skCeiling>(bytes);
}

// The AutoHeight flag runs opposite to the stored method: manual is stored as 1 but written as
// AutoHeight=0. The automatic ceiling still holds 2400, yet its BottomHeight line is left out.
TEST_F(CeilingOutputTest, CbsSectionByHeightMethod)
{
    skCeiling manual = sample();
    const QString text = elementtest::cbsText(manual);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Ceiling]\r\nLayer=")));
    EXPECT_TRUE(text.contains(QStringLiteral("HatchWidth=0\r\nAutoHeight=0\r\nBottomHeight=2400.000\r\nThickness=100.000\r\n")))
        << text.toStdString();
    skCeiling automatic = sample(skCeiling::HeightAuto);
    const QString autoText = elementtest::cbsText(automatic);
    EXPECT_TRUE(autoText.endsWith(QStringLiteral("AutoHeight=1\r\nThickness=100.000\r\n")));
    EXPECT_FALSE(autoText.contains(QStringLiteral("BottomHeight")));
}

TEST_F(CeilingOutputTest, XmlElementAttributesInOrder)
{
    skCeiling ceiling = sample();
    ceiling.m_id.SetValue(42);
    shelltest::RecordingXml xml;
    ceiling.WriteXml(xml, nullptr, nullptr);
    EXPECT_EQ(xml.names, QStringList{"ceiling"});
    // The map sorts its keys, so the order of writing is kept separately in this list.
    QStringList names;
    std::map<QString, QString> values;
    for (const QString& attribute : xml.attributes) {
        const qsizetype eq = attribute.indexOf(u'=');
        names << attribute.left(eq);
        values[attribute.left(eq)] = attribute.mid(eq + 1);
    }
    EXPECT_EQ(names, (QStringList{"PID", "layer", "points", "fill", "stroke", "ColorU", "ColorD"}));
    EXPECT_EQ(values["PID"], QStringLiteral("42"));
    // The colours are held with red in the lowest byte, so 0x405060 is written as #605040. The
    // fill comes from the hatch colour and the stroke from the line colour.
    EXPECT_EQ(values["fill"], QStringLiteral("#605040"));
    EXPECT_EQ(values["stroke"], QStringLiteral("#302010"));
}

TEST_F(CeilingOutputTest, PlanDrawingFillsWithASolidPenAndDrawsGripsWhenSelected)
{
    skCeiling ceiling = sample();
    ceiling.m_lineStyle = 2; // the line style is not used
    ceiling.SelectPrimary();
    platform::gdi::RecordingDC dc;
    const ViewTransform view{0, 0, 10, 0};
    ceiling.Draw(view, dc, 0, 0, nullptr, -1);
    const auto polygons = dc.CallsOf(Op::Polygon);
    ASSERT_GE(polygons.size(), 1u);
    // The view divides plan units by 10: the corner (1000, 500) is drawn at (100, 50).
    EXPECT_EQ(polygons[0].points, (std::vector<platform::gdi::Point>{{0, 0}, {100, 0}, {100, 50}, {0, 50}}));
    EXPECT_EQ(polygons[0].state.pen.style, platform::gdi::PS_SOLID);
    EXPECT_EQ(polygons[0].state.pen.color, 0x102030u);
    EXPECT_EQ(polygons[0].state.brush, platform::gdi::Brush::Solid(0x405060u));
    const auto grips = dc.CallsOf(Op::Rectangle);
    // One grip for each corner of the rectangle.
    ASSERT_EQ(grips.size(), 4u);
    EXPECT_EQ(grips[0].state.brush, platform::gdi::Brush::Solid(0x0000FFu)) << "red for the primary selection";

    dc.Clear();
    // The ceiling is still selected here; highlighting alone leaves out the fill and the grips.
    ceiling.DrawHighlighted(view, dc, nullptr);
    ASSERT_EQ(dc.CallsOf(Op::Polygon).size(), 1u);
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].state.brush.style, platform::gdi::BS_NULL) << "outline only";
    EXPECT_TRUE(dc.CallsOf(Op::Rectangle).empty());

    dc.Clear();
    const skMatrix2D shift{1, 0, 0, 1, 100, 0};
    ceiling.Draw(view, dc, 1, 0, &shift, -1);
    // The matrix works in plan units before the view scales: (0 + 100) / 10 = 10.
    EXPECT_EQ(dc.CallsOf(Op::Polygon)[0].points[0], (platform::gdi::Point{10, 0}));
    EXPECT_TRUE(dc.CallsOf(Op::Rectangle).empty()) << "no grips under a matrix";
}

} // namespace
