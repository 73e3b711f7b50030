// Texts: the measuring rule with the pinned face, the box and its anchors,
// placeholders, transforms with readable mirroring, the corner drag, both
// stored forms, drawing through the recording context, and the CBS, XML, DXF
// and shape outputs.
#include "elements/LineFixture.h"

#include "core/util/ColorConvert.h"
#include "core/dxf/DxfEntities.h"
#include "core/skAttrDisp.h"
#include "core/skDataList.h"
#include "elements/string/skString.h"
#include "platform/gdi/FontEngine.h"

#include <memory>

using namespace elementtest;
using platform::gdi::Op;
using platform::gdi::RGB;

namespace {

// "ABCD" in IPA Gothic at a cell height of 72 pixels is 134 pixels wide, so a
// text of height 720 is 1340 plan units wide.
constexpr double kAbcdWidth = 1340.0;

// The texts made here share the anchor (1000, 2000) in plan units, with y pointing up, and layer
// 4. Expected corners can therefore be worked out from the alignment, the angle and the size of
// 1340 by 720.
class StringTest : public ElementTest
{
protected:
    // The low four bits of the alignment place the anchor horizontally and the high four bits
    // vertically: 0 is left or top, 1 the centre, 2 right or bottom.
    skString Make(std::uint8_t alignment, double angle = 0.0, const QString& text = QStringLiteral("ABCD"))
    {
        return skString(4, 0, skPoint(1000, 2000), 0, alignment, RGB(255, 0, 0), text, kFace, 720, angle);
    }
    // Gives the text's own top-left and bottom-right corners, points 0 and 2 of the box. On a
    // turned text these are not the smallest and largest coordinates: at 90 degrees the second
    // corner lies to the right of the first and above it.
    static Edges corners(const skString& s)
    {
        skString::BoxPoints box;
        skPoint topLeft;
        s.GetBoxPoints(box, topLeft);
        return {box[0].x, box[0].y, box[2].x, box[2].y};
    }
};

// The tolerance absorbs the rounding that sines and cosines bring into turned boxes.
void expectNear(const Edges& actual, const Edges& expected)
{
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "edge " << i;
}

} // namespace

TEST_F(StringTest, MeasuringGivesTheWidthAndTheBoxFollowsTheAlignment)
{
    // Top-left corner, then bottom-right corner of the box.
    const std::pair<std::uint8_t, Edges> cases[] = {
        {0x00, {1000, 2000, 1000 + kAbcdWidth, 1280}},
        {0x11, {1000 - kAbcdWidth / 2, 2360, 1000 + kAbcdWidth / 2, 1640}},
        {0x22, {1000 - kAbcdWidth, 2720, 1000, 2000}},
        {0x21, {1000 - kAbcdWidth / 2, 2720, 1000 + kAbcdWidth / 2, 2000}},
    };
    // Case 0x21 is centred on the anchor and stands on it: the left edge is 1000 - 670 = 330 and
    // the top 2000 + 720 = 2720. The bounds hold the same numbers with the lower y first, hence
    // the swapped indices 3 and 1.
    for (const auto& [alignment, box] : cases) {
        const skString s = Make(alignment);
        EXPECT_DOUBLE_EQ(s.m_width, kAbcdWidth);
        expectNear(corners(s), box);
        // The bounds enclose the box.
        expectNear(edges(s.m_bounds), {box[0], box[3], box[2], box[1]});
    }
    skString turned = Make(0x00, 90);
    // At 90 degrees the width runs up along y and the height to the right: 2000 + 1340 = 3340 and
    // 1000 + 720 = 1720.
    expectNear(corners(turned), {1000, 2000, 1720, 2000 + kAbcdWidth});
    EXPECT_EQ(turned.GetKindMask(), 32u);
    EXPECT_EQ(turned.GetKindId(), 6u);
    EXPECT_EQ(turned.GetShapeCode(0), 2);
}

// The case of the letter does not matter, and a text that merely starts like a placeholder, such
// as %ab, is shown as it is. In each case the stored text stays unchanged; only the shown text and
// the width measured from it differ.
TEST_F(StringTest, PlaceholdersShowDocumentPropertiesOnTheFrameLayerOnly)
{
    struct Case
    {
        QString text;
        int layer;
        bool frameEditing;
        QString shown;
    };
    const Case cases[] = {
        {"%c", 1, false, "property 2"}, {"%C", 1, false, "property 2"}, {"%s", 1, false, "property 18"},
        {"%t", 1, false, "property 0"}, {"%c", 0, false, "%c"},         {"%c", 1, true, "%c"},
        {"%1", 1, false, "%1"},         {"%ab", 1, false, "%ab"},
    };
    for (const Case& c : cases) {
        // This has to be set before the text is constructed, because the width is measured there
        // from the text shown at that moment.
        application.frameEditing = c.frameEditing;
        skString s(c.layer, 0, skPoint(), 0, 0, 0, c.text, kFace, 720, 0);
        EXPECT_EQ(s.GetDisplayText(true), c.shown) << c.text.toStdString();
        EXPECT_EQ(s.GetDisplayText(false), c.text);
        // The width is that of the text shown.
        platform::gdi::Font font;
        FillTextLogFont(72, kFace, 0, 0, font);
        // The font is 72 pixels high and the text 720 plan units, so one measured pixel stands for
        // 10 units.
        EXPECT_DOUBLE_EQ(s.m_width, platform::gdi::MeasureText(font, c.shown).cx * 10.0);
    }
    application.frameEditing = false;
    // The CBS section gets the replaced text, while the XML element further down keeps the stored
    // %c.
    skString plain(1, 0, skPoint(), 0, 0, 0, "%c", kFace, 720, 0);
    CMemFile file;
    plain.WriteCbsKeys(file);
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(file.Detach().constData()), 200)
                    .contains("String=property 2\r\n"));
}

TEST_F(StringTest, TransformsMoveTheAnchorAndKeepTextReadable)
{
    // Mirrored left to right: still reading left to right, its top-left
    // corner at the mirror image of the old top-right corner.
    skString flipped = Make(0x00);
    flipped.FlipX();
    EXPECT_DOUBLE_EQ(flipped.m_angle, 0.0);
    expectNear(corners(flipped), {-1000 - kAbcdWidth, 2000, -1000, 1280});

    skString upDown = Make(0x00);
    // Mirroring at 1000 takes y to 2000 - y, so the old bottom edge at 1280 becomes the new top at
    // 720 and the old top at 2000 becomes 0.
    upDown.MirrorAtY(1000);
    EXPECT_DOUBLE_EQ(upDown.m_angle, 0.0);
    expectNear(corners(upDown), {1000, 720, 1000 + kAbcdWidth, 0});

    skString byCosSin = Make(0x11), byAngle = Make(0x11);
    // Cosine 0 and sine -1 are a quarter turn clockwise, which takes (1000, 2000) to (2000,
    // -1000). The second form gets its angle in radians, so its result in degrees is compared with
    // a tolerance.
    byCosSin.RotateCosSin(0, -1);
    byAngle.Rotate(-M_PI / 2);
    EXPECT_DOUBLE_EQ(byCosSin.m_angle, -90.0);
    EXPECT_NEAR(byAngle.m_angle, -90.0, 1e-12);
    EXPECT_NEAR(byCosSin.m_x, byAngle.m_x, 1e-9);
    EXPECT_NEAR(byCosSin.m_y, -1000, 1e-9);

    skString reflected = Make(0x00, 170);
    // A reflection in the origin is a half turn: 170 + 180 = 350, which is kept as -10, and the
    // anchor changes its sign.
    reflected.ReflectOrigin();
    EXPECT_DOUBLE_EQ(reflected.m_angle, -10.0);
    EXPECT_DOUBLE_EQ(reflected.m_x, -1000);

    // A matrix moves the anchor only; drawing with it turns the glyphs.
    skString mapped = Make(0x00);
    // This matrix takes (x, y) to (-2y + 5, 2x + 5), so the anchor goes to (-4000 + 5, 2000 + 5).
    mapped.Transform(skMatrix2D(0, 2, -2, 0, 5, 5));
    EXPECT_DOUBLE_EQ(mapped.m_x, -3995);
    EXPECT_DOUBLE_EQ(mapped.m_y, 2005);
    EXPECT_DOUBLE_EQ(mapped.m_angle, 0.0);
    EXPECT_DOUBLE_EQ(mapped.m_height, 720.0);

    skString scaled = Make(0x00);
    // The height takes the y factor, 720 * 2 = 1440, and the width grows by the same 2 rather than
    // by 3, because it follows from the height. ScalePosition then moves the anchor alone: 1000 *
    // 3 * 2 = 6000.
    scaled.ScaleXY(3, 2);
    EXPECT_DOUBLE_EQ(scaled.m_height, 1440.0);
    EXPECT_DOUBLE_EQ(scaled.m_width, 2 * kAbcdWidth);
    scaled.ScalePosition(2);
    EXPECT_DOUBLE_EQ(scaled.m_height, 1440.0);
    EXPECT_DOUBLE_EQ(scaled.m_x, 6000);
}

TEST_F(StringTest, CornerDragScalesAboutTheOppositeCornerAndCanCrossIt)
{
    // Dragging the bottom-right corner twice as far keeps the top-left.
    skString s = Make(0x00);
    s.SetPointAt(2, skPoint(1000 + 2 * kAbcdWidth, 2000 - 1440));
    EXPECT_DOUBLE_EQ(s.m_height, 1440.0);
    expectNear(corners(s), {1000, 2000, 1000 + 2 * kAbcdWidth, 560});

    // Dragging the top-left corner past the fixed bottom-right one puts the
    // text on the other side of it.
    skString t = Make(0x00);
    const double fx = 1000 + kAbcdWidth, fy = 1280;
    // The fixed corner is (2340, 1280) and the pointer (3680, 560). The height is the distance
    // between them, 1280 - 560 = 720, and stays positive although the pointer is now below the
    // fixed corner.
    t.SetPointAt(0, skPoint(fx + kAbcdWidth, fy - 720));
    EXPECT_DOUBLE_EQ(t.m_height, 720.0);
    EXPECT_NEAR(t.m_x, fx + kAbcdWidth, 1e-9);
    EXPECT_NEAR(t.m_y, fy - 720, 1e-9);

    platform::gdi::RecordingDC dc;
    Make(0x00).DrawVertexDragFeedback(ViewTransform{0, 0, 10, 0}, dc, 2, skPoint(1000 + 2 * kAbcdWidth, 560), 0);
    const auto outline = dc.CallsOf(Op::Polyline);
    ASSERT_EQ(outline.size(), 1u);
    // The view divides by 10 and does not turn y over, so the pointer at (3680, 560) lands on
    // pixel (368, 56).
    EXPECT_EQ(outline[0].points[2], (platform::gdi::Point{int(100 + 2 * 134), 56}));
    EXPECT_EQ(outline[0].state.pen.Kind(), platform::gdi::PS_DOT);
    // Drawing the same outline a second time in this mode restores the pixels, so the feedback can
    // be erased by repeating the call.
    EXPECT_EQ(outline[0].state.rop2, platform::gdi::R2_NOTXORPEN);
}

TEST_F(StringTest, PointTestIsExactInTheTextFrame)
{
    const skString s = Make(0x11, 90);
    // Upright text centred on (1000, 2000): 720 across, 1340 along y.
    EXPECT_TRUE(s.ContainsPoint(skPoint(1000 + 360, 2000 + 670), 0));
    // Half the height is 360 and half the width 670, and points exactly on the edge count as
    // inside.
    EXPECT_TRUE(s.ContainsPoint(skPoint(1000 - 360, 2000 - 670), 0));
    EXPECT_FALSE(s.ContainsPoint(skPoint(1000 + 361, 2000), 0));
    // One unit past the edge is a miss even with 100 as the second argument, so that value does
    // not widen the box.
    EXPECT_FALSE(s.ContainsPoint(skPoint(1000, 2000 + 671), 100));
}

TEST_F(StringTest, StoredFormsAreExactInBothTextEncodings)
{
    skString s(4, 0, skPoint(1.5, -2), skString::StyleBold, 0x21, RGB(1, 2, 3), QStringLiteral("会議"), "ＭＳ",
               720, 30);
    // Set after the constructor has measured the text; getting 100 back below shows that neither
    // saving nor loading measures again.
    s.m_width = 100; // stored as it is
    // Width, height and angle come first, then one byte each for style and alignment, the colour
    // in four bytes with red first, and the anchor at the end.
    const QByteArray fields = doubles({100, 720, 30}) + QByteArray("\x02\x21\x01\x02\x03\x00", 6) + doubles({1.5, -2});
    // The font name stands before the text. The lengths count UTF-16 units here, 2 for each
    // string, but bytes in the ANSI form below, 4 for the same two characters.
    const QByteArray utf16 = fields + QByteArray::fromHex("02000000" "2dff33ff" "02000000" "1a4f708b");
    const QByteArray ansi = fields + QByteArray::fromHex("04000000" "826c8272" "04000000" "89ef8b63");
    for (const auto& [version, expected] : {std::pair{103, utf16}, std::pair{28, ansi}}) {
        modeltest::Image image(version);
        ASSERT_TRUE(s.LoadSaveOle(image.cs, true, 3));
        image.Reopen();
        EXPECT_EQ(streamBytes(image, "String.3", "String.3"), expected) << version;
        ASSERT_TRUE(image.cs.OpenStorage(u"String.3"));
        EXPECT_EQ(image.Elements(), (QStringList{"Primitive.0/", "String.3"}));
        // The storage is left again before loading, since LoadSaveOle looks for String.3 from the
        // level above.
        image.cs.LeaveStorage();
        skString loaded;
        EXPECT_TRUE(loaded.LoadSaveOle(image.cs, false, 3));
        EXPECT_EQ(loaded.m_text, s.m_text);
        EXPECT_EQ(loaded.m_fontFace, s.m_fontFace);
        EXPECT_EQ(loaded.m_width, 100.0);
        EXPECT_EQ(loaded.m_alignment, 0x21);
        EXPECT_EQ(loaded.m_layer, 4);
    }

    // The archive: the base part, then the fields and the two tagged texts.
    const QByteArray bytes = archived(s);
    // Only the end is compared, as the base part stands before it. Each text starts with the bytes
    // FF FE FF that mark a Unicode string in an archive, followed by its length in characters in
    // one byte.
    EXPECT_TRUE(bytes.endsWith(fields + QByteArray::fromHex("fffeff02" "2dff33ff" "fffeff02" "1a4f708b")));
    skString loaded;
    EXPECT_TRUE(fromArchive(bytes, loaded));
    EXPECT_EQ(loaded.m_text, s.m_text);
    EXPECT_EQ(loaded.m_x, 1.5);
    expectEveryCutRefused<skString>(bytes);
    EXPECT_EQ(loaded.m_color, RGB(1, 2, 3));
}

TEST_F(StringTest, DrawsTheTextAtTheTopLeftCornerWithItsEscapementAndHandles)
{
    skString s = Make(0x00, 30);
    s.SelectPrimary();
    platform::gdi::RecordingDC dc;
    s.Draw(ViewTransform{0, 0, 10, 0}, dc, 0, 0, nullptr, -1);
    const auto texts = dc.CallsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "ABCD");
    EXPECT_EQ(texts[0].points[0], (platform::gdi::Point{100, 200}));
    EXPECT_EQ(texts[0].state.font.height, 72);
    // The escapement is in tenths of a degree with the sign turned over: 30 degrees become -300.
    EXPECT_EQ(texts[0].state.font.escapement, -300);
    EXPECT_EQ(texts[0].state.font.faceName, kFace);
    EXPECT_EQ(texts[0].state.textColor, RGB(255, 0, 0));
    EXPECT_EQ(texts[0].state.textAlign, platform::gdi::TA_TOP | platform::gdi::TA_LEFT);
    const auto handles = dc.CallsOf(Op::Rectangle);
    ASSERT_EQ(handles.size(), 4u);
    // A handle reaches 3 pixels to each side of its corner: 100 - 3 = 97, and 104 because the
    // right and bottom edges are exclusive.
    EXPECT_EQ(handles[0].rect, (platform::gdi::Rect{97, 197, 104, 204}));
    EXPECT_EQ(handles[0].state.brush, platform::gdi::Brush::Solid(RGB(255, 0, 0)));
    // Draw has to put back the font it selected, or later drawing in the same context would
    // inherit it.
    EXPECT_EQ(dc.State().font, platform::gdi::Font());

    // With a matrix: the font grows and turns with it, no handles; dimmed colour.
    dc.Clear();
    const skMatrix2D m(0, 2, -2, 0, 0, 0);
    s.Draw(ViewTransform{0, 0, 10, 0}, dc, 1, 0, &m, -1);
    ASSERT_EQ(dc.CallsOf(Op::TextOut).size(), 1u);
    const auto turned = dc.CallsOf(Op::TextOut)[0];
    // The matrix doubles and turns by 90 degrees: the height is 2 * 72 = 144, the escapement -(30
    // + 90) * 10 = -1200, and the anchor goes to (-4000, 2000), which is pixel (-400, 200).
    EXPECT_EQ(turned.state.font.height, 144);
    EXPECT_EQ(turned.state.font.escapement, -1200);
    EXPECT_EQ(turned.points[0], (platform::gdi::Point{-400, 200}));
    EXPECT_EQ(turned.state.textColor, MapDisplayColor(RGB(255, 0, 0)));
    // The text is still selected here; it is the matrix that suppresses the handles.
    EXPECT_TRUE(dc.CallsOf(Op::Rectangle).empty());

    // Style 1 draws the outline with a matrix, nothing without.
    dc.Clear();
    s.Draw(ViewTransform{0, 0, 10, 0}, dc, 0, 1, nullptr, -1);
    EXPECT_TRUE(dc.Calls().empty());
    s.Draw(ViewTransform{0, 0, 10, 0}, dc, 0, 1, &m, -1);
    EXPECT_EQ(dc.CallsOf(Op::Polyline).size(), 1u);
}

TEST_F(StringTest, TextTooSmallToReadIsAStrokeAlongItsMiddleWithoutGlyphs)
{
    // Height 720: 4 pixels at 180 plan units a pixel, or at 360 through a matrix that doubles it.
    const skMatrix2D doubling(2, 0, 0, 2, 0, 0);
    struct Case
    {
        double scale;
        const skMatrix2D* matrix;
        bool glyphs;
    };
    // The limit is 4 pixels, inclusive: 720 / 180 = 4 still gives glyphs, 720 / 181 = 3.98 gives
    // the stroke. The doubling matrix counts as well, so 1440 / 360 = 4 is readable and 1440 / 361
    // is not.
    const Case cases[] = {{180, nullptr, true}, {181, nullptr, false}, {2000, nullptr, false},
                          {360, &doubling, true}, {361, &doubling, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << (c.matrix ? " with matrix" : ""));
        skString s = Make(0x00);
        s.SelectPrimary();
        platform::gdi::RecordingDC dc;
        s.Draw(ViewTransform{0, 0, c.scale, 0}, dc, 1, 0, c.matrix, -1);
        EXPECT_EQ(dc.CallsOf(Op::TextOut).size(), c.glyphs ? 1u : 0u);
        EXPECT_EQ(dc.CallsOf(Op::FillRect).size(), c.glyphs ? 0u : 1u);
        EXPECT_EQ(dc.CallsOf(Op::Rectangle).size(), c.matrix ? 0u : 4u) << "handles as for a readable text";
        EXPECT_EQ(dc.State().pen, platform::gdi::Pen::Black());
    }

    // The stroke runs from the middle of the left side to the middle of the right side, in the
    // text's (dimmed) colour: along an axis a fill one unit wide, which keeps the pen, a turned
    // text a line; a text shorter than a unit is a dot.
    platform::gdi::RecordingDC dc;
    Make(0x00).Draw(ViewTransform{0, 0, 200, 0}, dc, 1, 0, nullptr, -1);
    const auto fill = dc.CallsOf(Op::FillRect);
    ASSERT_EQ(fill.size(), 1u);
    // At 200 units a pixel x runs from 1000 / 200 = 5 to 2340 / 200 = 11.7, cut to 11. The middle
    // lies at 2000 - 360 = 1640, which gives 8.2, cut to 8, and the fill is one pixel high.
    EXPECT_EQ(fill[0].rect, (platform::gdi::Rect{5, 8, 11, 9}));
    EXPECT_EQ(fill[0].fillBrush, platform::gdi::Brush::Solid(MapDisplayColor(RGB(255, 0, 0))));
    EXPECT_EQ(fill[0].state.pen, platform::gdi::Pen::Black());
    dc.Clear();
    Make(0x00, 90).Draw(ViewTransform{0, 0, 200, 0}, dc, 0, 0, nullptr, -1);
    ASSERT_EQ(dc.CallsOf(Op::FillRect).size(), 1u);
    // Turned by 90 degrees the stroke runs along y, so it is the width that has to be 1.
    EXPECT_EQ(dc.CallsOf(Op::FillRect)[0].rect.Width(), 1);
    dc.Clear();
    Make(0x00, 30).Draw(ViewTransform{0, 0, 200, 0}, dc, 0, 0, nullptr, -1);
    // A slanting stroke cannot be a filled rectangle, so it needs a pen; the check on the state
    // afterwards proves that the pen is put back.
    const auto stroke = dc.CallsOf(Op::LineTo);
    ASSERT_EQ(stroke.size(), 1u);
    EXPECT_EQ(stroke[0].state.pen, platform::gdi::Pen::Create(platform::gdi::PS_SOLID, 0, RGB(255, 0, 0)));
    EXPECT_EQ(dc.State().pen, platform::gdi::Pen::Black());
    dc.Clear();
    Make(0x00).Draw(ViewTransform{0, 0, 20000, 0}, dc, 0, 0, nullptr, -1);
    ASSERT_EQ(dc.CallsOf(Op::FillRect).size(), 1u);
    // Both ends and the middle fall on pixel 0, since 2340 / 20000 is 0.117, and without widening
    // the fill would be empty.
    EXPECT_EQ(dc.CallsOf(Op::FillRect)[0].rect, (platform::gdi::Rect{0, 0, 1, 1}));

    // An empty text has no box to stand for.
    dc.Clear();
    Make(0x00, 0, QString()).Draw(ViewTransform{0, 0, 2000, 0}, dc, 0, 0, nullptr, -1);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(StringTest, MiddleLineIsTheBoxsSideMiddlesToTheLastBit)
{
    // The stroke of a small text lands on the pixels its box's points give, whatever the anchor and
    // turn; an odd anchor and fractional sizes leave no rounding to hide in.
    for (const std::uint8_t alignment : {0x00, 0x11, 0x22, 0x12, 0x20}) {
        for (const double angle : {0.0, 30.0, 90.0, -45.0, 180.0, 271.3}) {
            SCOPED_TRACE(testing::Message() << int(alignment) << " at " << angle);
            skString s(4, 0, skPoint(1000.3, -2000.7), 0, alignment, RGB(255, 0, 0), QStringLiteral("ABCD"), kFace,
                       97.1, angle);
            skString::BoxPoints box;
            skPoint topLeft, from, to;
            s.GetBoxPoints(box, topLeft);
            // Points 4 and 6 of the box are the middles of the left and the right side. The
            // comparison has no tolerance, so GetMiddleLine must do its arithmetic in a way that
            // rounds exactly as GetBoxPoints does.
            s.GetMiddleLine(from, to);
            EXPECT_EQ(from.x, box[4].x);
            EXPECT_EQ(from.y, box[4].y);
            EXPECT_EQ(to.x, box[6].x);
            EXPECT_EQ(to.y, box[6].y);
        }
    }
}

// A raw line break would end the String key and turn the second line into a line of its own, so
// the CR LF pair is written as the single character U+2028.
TEST_F(StringTest, CbsSectionKeepsMultiLineTextsOnOneLine)
{
    skString s(4, 3, skPoint(1.5, 2), skString::StyleItalic | skString::StyleUnderline, 0x11, RGB(0x12, 0x34, 0xAB),
               QStringLiteral("一行目\r\n二行目"), kFace, 250, 45);
    EXPECT_EQ(cbsText(s), QStringLiteral("[String]\r\nLayer=2\r\nGroup=3\r\nString=一行目\u2028二行目\r\n"
                                         "StringFont=ＭＳ ゴシック\r\nPosition=1.500,2.000\r\nStringHeight=250.000\r\n"
                                         "StringAngle=45.000\r\nItalic=1\r\nBold=0\r\nUnderline=1\r\n"
                                         "StringColor=1234AB\r\n"));
}

TEST_F(StringTest, XmlElementCarriesTheStoredTextAndAttributesInOrder)
{
    skString s(1, 0, skPoint(1.5, 2), skString::StyleBold, 0x11, RGB(0x12, 0x34, 0xAB), "%c", kFace, 250, 45);
    // The value is above the 32-bit range, so a PID cut to 32 bits would show in the attribute.
    s.m_id.SetValue(12345678901234ull);
    s.m_width = 10;
    modeltest::TestXmlWriter writer;
    auto root = std::make_shared<modeltest::TestXmlElement>("root");
    auto element = std::dynamic_pointer_cast<modeltest::TestXmlElement>(s.WriteXml(writer, root, nullptr));
    ASSERT_TRUE(element);
    EXPECT_EQ(element->name, "string");
    // The list is compared as a whole, so the order counts too. The alignment 0x11 is written in
    // decimal as 17, bold as 2, and the width as the 10 set above, not as measured.
    const QList<std::pair<QString, QString>> expected{
        {"PID", "12345678901234"}, {"layer", "1"},           {"string", "%c"},          {"font", kFace},
        {"StrWidth", "10.000000"}, {"StrHeight", "250.000000"}, {"StrAngle", "45.000000"}, {"StrAttr", "2"},
        {"StrAlign", "17"},        {"StrColor", "#1234ab"},     {"pos", "1.500000,2.000000"},
    };
    EXPECT_EQ(element->attributes, expected);
}

TEST_F(StringTest, DxfExportWritesOneTextPerLineBelowEachOther)
{
    document.layers[4]->m_name = QStringLiteral("文字・寸法");
    skString s(4, 0, skPoint(100, 200), 0, 0x00, RGB(0, 0, 255), QStringLiteral("AB\r\nCD"), kFace, 10, 90);
    CDxfFile file;
    // The matrix doubles and moves by 5 in x: the anchor (100, 200) goes to (205, 400) and the
    // height 10 to 20.
    s.ExportDxf(file, skMatrix2D(2, 0, 0, 2, 5, 0));
    ASSERT_EQ(file.GetEntities().size(), 2u);
    const QString lines[] = {"AB", "CD"};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& text = dynamic_cast<const CDxfText&>(*file.GetEntities()[i]);
        EXPECT_EQ(text.m_layerName, "文字-寸法");
        EXPECT_EQ(text.m_color, 5);
        EXPECT_EQ(text.m_text, lines[i]);
        EXPECT_DOUBLE_EQ(text.m_height, 20);
        EXPECT_DOUBLE_EQ(text.m_rotation, 90);
        EXPECT_EQ(text.m_hAlign, 0);
        EXPECT_EQ(text.m_vAlign, 3);
        // The line step is 1.2 times the height, 1.2 * 20 = 24, so the second line stands at 400 -
        // 24 = 376. It goes straight down in y, although the text itself is turned by 90 degrees.
        EXPECT_EQ(text.m_insertion, (DxfVector{205, 400 - 24.0 * double(i), 0, 1}));
        EXPECT_EQ(text.m_align, text.m_insertion);
    }
}

TEST_F(StringTest, ShapeBlockHoldsColourFontHeightAndText)
{
    skString s(4, 0, skPoint(100, 200), 0, 0x00, RGB(1, 2, 3), QStringLiteral("会"), "Ab", 250, 0);
    CMemFile block;
    s.WriteShapeBlock(block);
    // Each block is a four-letter tag, a 32-bit size and the data. CHAR has 0x17 = 23 bytes: 16
    // for the anchor, a zero byte, 4 for the length and 2 for the character in the ANSI code page.
    // The height is stored as 250 / 100 = 2.5. The literals are split before FONT and Ab because
    // F, A and b would be read as further hex digits.
    const QByteArray expected = QByteArray("PCOL\x03\x00\x00\x00\x01\x02\x03" "FONT\x06\x00\x00\x00\x02\x00\x00\x00" "Ab"
                                           "CHGT\x08\x00\x00\x00", 33)
        + doubles({2.5}) + QByteArray("CHAR\x17\x00\x00\x00", 8) + doubles({100, 200})
        + QByteArray("\x00\x02\x00\x00\x00\x89\xef", 7);
    EXPECT_EQ(block.Detach(), expected);
}

TEST_F(StringTest, AttributeChangeAppliesFlaggedFieldsAndMeasures)
{
    skString s = Make(0x00);
    skStringChange change;
    change.styleFlag = 1;
    change.bold = 1;
    change.hAlignFlag = 1;
    change.alignment = 0x22; // only the horizontal part is flagged
    change.heightFlag = 1;
    change.height = 1440;
    change.font = "ignored";
    s.ApplyAttrChange(change);
    EXPECT_EQ(s.m_style, skString::StyleBold);
    // Of 0x22 only the low half is taken over; the vertical part keeps its old 0.
    EXPECT_EQ(s.m_alignment, 0x02);
    EXPECT_EQ(s.m_fontFace, kFace);
    EXPECT_DOUBLE_EQ(s.m_height, 1440);
    platform::gdi::Font bold;
    FillTextLogFont(72, kFace, skString::StyleBold, 0, bold);
    // The width must be measured again with the bold font. The measurement is made at 72 pixels
    // and scaled by 1440 / 72 = 20.
    EXPECT_DOUBLE_EQ(s.m_width, platform::gdi::MeasureText(bold, "ABCD").cx * 20.0);
}

TEST_F(StringTest, PartLabelsAreDrawnAsTemporaryTexts)
{
    skAttrDisp record;
    record.m_size = 720;
    record.m_color = RGB(0, 128, 0);
    record.m_fontName = QStringLiteral("IPAMincho"); // not passed on
    record.m_display2Mode = skAttrDisp::NextLine;
    platform::gdi::RecordingDC dc;
    record.DrawAsStrings(ViewTransform{0, 0, 10, 0}, dc, 0, skPoint(1000, 2000), skPoint(), "AB", "CD", 4);
    const auto texts = dc.CallsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    // The first line stands on the centre, the second hangs below it.
    EXPECT_EQ(texts[0].text, "AB");
    // The top of the first line is one text height above the centre: (2000 + 720) / 10 = 272. The
    // second line has its top on the centre itself, at 200.
    EXPECT_EQ(texts[0].points[0].y, 272);
    EXPECT_EQ(texts[1].text, "CD");
    EXPECT_EQ(texts[1].points[0].y, 200);
    EXPECT_EQ(texts[0].state.font.faceName, QString());
    EXPECT_EQ(texts[0].state.textColor, RGB(0, 128, 0));
}

TEST_F(StringTest, HandlesAndSnapsAreTheFourCorners)
{
    skString s = Make(0x00);
    platform::gdi::RecordingDC dc;
    const ViewTransform view{0, 0, 10, 0};
    int index = -1;
    // Corner 2 lies at device (234, 128); handles hit only on a selected text.
    EXPECT_EQ(s.HitTestHandle(dc, view, {236, 130}, index), nullptr);
    s.Select();
    EXPECT_EQ(s.HitTestHandle(dc, view, {236, 130}, index), &s);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(s.HitTestHandle(dc, view, {239, 130}, index), nullptr); // up to h + 2 beyond
    EXPECT_EQ(s.HitTest(dc, view, 234, 128, 0), 1);
    // In pixels the box spans 100 to 234 in x and 128 to 200 in y. A corner gives 1, a point
    // inside the box 4, and a point outside 0.
    EXPECT_EQ(s.HitTest(dc, view, 150, 170, 0), 4);
    EXPECT_EQ(s.HitTest(dc, view, 150, 300, 0), 0);

    RecordingSnap snap;
    // The access is a shared pointer to a local object, so it has to be reset before the test
    // returns.
    skPrimitiveList::SetSnapAccess(&snap);
    SnapList& list = elementtest::scratchSnapList();
    // The result is not a count: two corners lie in this rectangle, and still 1 is returned.
    EXPECT_EQ(s.CollectSnapPoints(list, skRect(900, 1200, 1100, 2100)), 1);
    EXPECT_EQ(snap.lines, (QStringList{"point 1000,2000 kind 1 flag 0", "point 1000,1280 kind 1 flag 0"}));
    snap.capacity = 2;
    EXPECT_EQ(s.CollectSnapPoints(list, skRect(0, 0, 3000, 3000)), 2);
    EXPECT_EQ(s.CollectSnapPoints(list, skRect(-10, -10, 0, 0)), 0);
    skPrimitiveList::SetSnapAccess(nullptr);
}

TEST_F(StringTest, DocumentImageBringsTextsBack)
{
    modeltest::Image image;
    skDataList list;
    list.AddTailObject(new skString(Make(0x22)));
    ASSERT_TRUE(list.LoadSaveOle(image.cs, true, -1));
    image.Reopen();
    skDataList loaded;
    ASSERT_TRUE(loaded.LoadSaveOle(image.cs, false, -1));
    ASSERT_EQ(loaded.GetCount(), 1);
    auto* text = dynamic_cast<skString*>(loaded.GetObjects().GetHead());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_text, "ABCD");
    EXPECT_EQ(text->m_alignment, 0x22);
    EXPECT_EQ(text->m_layer, 4);
    // Entries under the wide word are texts as well.
    const ClassWords::Factory wide = ClassWords::Find(u"StringW");
    // The factory is a function pointer, and calling a null one would bring the whole test program
    // down instead of failing one test.
    ASSERT_NE(wide, nullptr);
    std::unique_ptr<skData> made(wide());
    EXPECT_NE(dynamic_cast<skString*>(made.get()), nullptr);
}
