// Attribute-display records: defaults and the application's reset, copying,
// both stored forms, the label texts, and drawing and measuring a part label.
#include "ModelTestDoubles.h"

#include "core/skAttrDisp.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/RecordingDC.h"
#include "platform/resource/ResourceLibrary.h"
#include "platform/ui/LibraryResources.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using platform::gdi::Op;

namespace {

// An application whose part label defaults a test can change between two resets of a record.
class LabelApplication : public modeltest::TestApplication
{
public:
    PartLabelDefaults GetPartLabelDefaults() const override { return defaults; }
    PartLabelDefaults defaults;
};

class AttrDispTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application.document = &model.document;
        // ResetToDefaults reads the part label defaults through the application set here, so this
        // has to come before any record is reset.
        ModelServices::SetApplication(&application);
    }
    // The exact bytes, font heights and colours expected in the tests below rest on these values;
    // changing one here means working those out again.
    skAttrDisp Filled() const
    {
        skAttrDisp r;
        r.m_text = QStringLiteral("机");
        r.m_display1 = 3;
        r.m_display2 = 4;
        r.m_fontName = QStringLiteral("IPAGothic");
        r.m_size = 250;
        r.m_style = 2;
        r.m_color = 0x123456;
        r.m_position = skAttrDisp::UpperLeft;
        r.m_extra = 9;
        r.m_display2Mode = skAttrDisp::Appended;
        return r;
    }

    modeltest::ModelFixture model;
    LabelApplication application;
};

} // namespace

TEST_F(AttrDispTest, DefaultsComeFromTheResourcesAndTheApplication)
{
    // The expected font names and sizes come from the built resource library, so without it the
    // test is skipped rather than failed.
    if (!QFileInfo::exists(QStringLiteral(TESSARO_BIN_DIR "/libRes.so")))
        GTEST_SKIP() << "libRes.so is not built in this tree";
    const auto library = platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR));
    platform::ui::LibraryResources source(*library);
    // The resource source is global while this one is local to the test, so the previous one is
    // kept and put back at the end; otherwise later tests would reach a destroyed object.
    platform::ui::ResourceSource* previous = platform::ui::setResourceSource(&source);

    skAttrDisp record;
    EXPECT_EQ(record.m_size, 3.15);
    EXPECT_EQ(record.m_fontName, QStringLiteral("ＭＳ Ｐゴシック"));
    // A reset record is not the same as a new one: the size goes from 3.15 to 315 and the font
    // name changes as well.
    record.ResetToDefaults(5);
    EXPECT_EQ(record.m_size, 315.0);
    EXPECT_EQ(record.m_fontName, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(record.m_color, 0xFF0000);
    EXPECT_EQ(record.m_style, 2);
    EXPECT_EQ(record.m_display2Mode, 2);
    EXPECT_EQ(record.m_display2, 0);

    // With part numbering on, a reset with 5 sets m_display2 to 99. A reset with 4 writes 0 over
    // it, and so does plugin mode 2 even with 5.
    application.defaults.partNumbering = true;
    application.defaults.fontName = QStringLiteral("IPAMincho");
    record.ResetToDefaults(5);
    EXPECT_EQ(record.m_display2, 99);
    EXPECT_EQ(record.m_fontName, QStringLiteral("IPAMincho"));
    record.ResetToDefaults(4);
    EXPECT_EQ(record.m_display2, 0);
    application.defaults.pluginMode = 2;
    record.ResetToDefaults(5);
    EXPECT_EQ(record.m_display2, 0);
    platform::ui::setResourceSource(previous);
}

TEST_F(AttrDispTest, CopiesLeaveTheLabelAreaAndBackgroundOut)
{
    skAttrDisp source = Filled();
    source.m_labelArea = {1, 2, 3, 4};
    source.m_backgroundColor = 0xFF;
    const skAttrDisp copy(source);
    EXPECT_EQ(copy.m_labelArea, (std::array<double, 4>{}));
    EXPECT_EQ(copy.m_backgroundColor, skAttrDisp::kDefaultBackground);
    EXPECT_EQ(copy.m_extra, 9);
    skAttrDisp target;
    target.m_labelArea = {5, 6, 7, 8};
    // Assignment leaves the target's own label area in place, whereas the copy constructor above
    // starts it at zeros.
    target = source;
    EXPECT_EQ(target.m_labelArea, (std::array<double, 4>{5, 6, 7, 8}));
    EXPECT_EQ(target.m_text, source.m_text);
    // The clone belongs to the caller, so it is put into a unique_ptr at once.
    std::unique_ptr<skAttrDisp> clone(source.Clone());
    EXPECT_EQ(clone->m_display2Mode, skAttrDisp::Appended);
}

TEST_F(AttrDispTest, LabelLinesFollowTheSecondTextMode)
{
    skAttrDisp record;
    struct Case
    {
        std::int32_t mode;
        QString text2, line1, line2;
    };
    // Mode 2 puts the second text in brackets, mode 1 joins it directly and mode 0 gives it a line
    // of its own. An empty second text leaves just "A" in every mode, so mode 2 adds no empty
    // brackets.
    const Case cases[] = {{2, "B", "A(B)", ""}, {1, "B", "AB", ""}, {0, "B", "A", "B"},
                          {0, "", "A", ""},      {1, "", "A", ""},   {2, "", "A", ""}};
    for (const Case& c : cases) {
        record.m_display2Mode = c.mode;
        QString line1, line2;
        record.GetLabelLines("A", c.text2, line1, line2);
        EXPECT_EQ(line1, c.line1);
        EXPECT_EQ(line2, c.line2);
    }
}

TEST_F(AttrDispTest, StoredFormsAreExact)
{
    skAttrDisp record = Filled();
    const QByteArray archive = stored([&](CArchive& ar) { record.Serialize(ar); });
    // In the archive a string starts with ff fe ff, the mark of UTF-16 text, and a length in
    // characters: 01 before the two bytes of U+673A, 09 before the font name's 18 bytes. The
    // length is passed to QByteArray because the text contains zero bytes, at which it would
    // otherwise end.
    QByteArray expected = QByteArray::fromHex("01000000" "fffeff01" "3a67" "03000000" "04000000" "fffeff09")
        + QByteArray("I\0P\0A\0G\0o\0t\0h\0i\0c\0", 18);
    double size = 250;
    // The style takes a single byte, while the colour after it takes four, lowest first, so
    // 0x123456 appears as 56 34 12 00.
    expected += QByteArray(reinterpret_cast<const char*>(&size), 8)
        + QByteArray::fromHex("02" "56341200" "01000000" "09000000" "01000000");
    EXPECT_EQ(archive, expected);
    skAttrDisp back;
    EXPECT_TRUE(unarchived(archive, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(back.m_text, record.m_text);
    EXPECT_EQ(back.m_size, 250.0);

    for (const bool utf16 : {true, false}) {
        // The number given to the image decides how its strings are stored: UTF-16 at 103, single
        // bytes at 28.
        modeltest::Image image(utf16 ? 103 : 28);
        ASSERT_TRUE(record.LoadSaveOle(image.cs, true, 2));
        image.Reopen();
        ASSERT_TRUE(image.cs.OpenStorage(u"AttrDisp"));
        // Here the length is a 32-bit count of units, without the archive's mark. The one
        // character of the text counts as 1 in UTF-16 but as 2 in Shift-JIS, where it takes two
        // bytes; the nine letters of the font name count as 9 in both.
        const QByteArray text = utf16 ? QByteArray::fromHex("010000003a67") : QByteArray::fromHex("020000008af7");
        const QByteArray face = utf16 ? QByteArray::fromHex("09000000") + QByteArray("I\0P\0A\0G\0o\0t\0h\0i\0c\0", 18)
                                      : QByteArray::fromHex("09000000") + QByteArray("IPAGothic");
        EXPECT_EQ(image.Stream("AttrDisp.2"), QByteArray::fromHex("01000000") + text
                      + QByteArray::fromHex("0300000004000000") + face + QByteArray(reinterpret_cast<const char*>(&size), 8)
                      + QByteArray::fromHex("02" "56341200" "01000000" "09000000" "01000000"));
        // Loading opens "AttrDisp" by itself and so has to start from the top of the image again.
        image.cs.LeaveStorage();
        skAttrDisp loaded;
        EXPECT_TRUE(loaded.LoadSaveOle(image.cs, false, 2));
        EXPECT_EQ(loaded.m_text, record.m_text);
        EXPECT_EQ(loaded.m_fontName, record.m_fontName);
        EXPECT_EQ(loaded.m_display2Mode, skAttrDisp::Appended);
        // Nothing was saved under index 7: loading still returns true and the record keeps what it
        // held.
        skAttrDisp missing = Filled();
        missing.m_text = "kept";
        EXPECT_TRUE(missing.LoadSaveOle(image.cs, false, 7));
        EXPECT_EQ(missing.m_text, "kept");
    }
}

TEST_F(AttrDispTest, PartLabelFontIsLimitedAndLinesAreAnchoredByPosition)
{
    skAttrDisp record = Filled();
    record.m_position = skAttrDisp::Centre;
    record.m_display2Mode = skAttrDisp::NextLine;
    record.m_labelArea = {0, 0, 1000, 1000};
    platform::gdi::RecordingDC dc;
    // Two lines at the centre: the first above the anchor, the second below.
    DrawPartLabel(dc, ViewTransform{0, 0, 10, 0}, record, skPoint(0, 1000), skPoint(500, 500), 1000, 0, 0, "A", "B",
                  false, 0);
    auto texts = dc.CallsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    // The view has ten drawing units to a pixel, so the centre (500, 500) lands on pixel (50, 50).
    EXPECT_EQ(texts[0].points[0], (platform::gdi::Point{50, 50}));
    // With TA_BOTTOM the given point is the bottom of the text, so that line stands above it; with
    // TA_TOP the text hangs below its point.
    EXPECT_EQ(texts[0].state.textAlign, platform::gdi::TA_BOTTOM | platform::gdi::TA_CENTER);
    EXPECT_EQ(texts[1].state.textAlign, platform::gdi::TA_TOP | platform::gdi::TA_CENTER);
    // The record's size of 250 is in drawing units, which at ten to a pixel makes 25 pixels.
    EXPECT_EQ(texts[0].state.font.height, 25);
    EXPECT_EQ(texts[0].state.font.weight, platform::gdi::FW_BOLD);
    EXPECT_EQ(texts[0].state.textColor, 0x123456u);
    // Each line's background is filled within the label area, in the default grey.
    const auto fills = dc.CallsOf(Op::FillRect);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].fillBrush, platform::gdi::Brush::Solid(0xC0C0C0));

    // Dimmed: no background; the font is never above 16384 pixels, and a label below 4 pixels,
    // too small to be read, is left out with its background.
    for (const auto& [scale, pixels] : {std::pair{62.5, 4}, std::pair{0.001, 16384}}) {
        // The scales lie at and beyond the limits: 250 / 62.5 is exactly 4 pixels and is still
        // drawn, while 250 / 0.001 would be 250000 and is held at 16384. Clearing the recorded
        // calls first keeps the counts to this one label.
        dc.Clear();
        DrawPartLabel(dc, ViewTransform{0, 0, scale, 0}, record, skPoint(), skPoint(), 0, 0, 0, "A", "", true, 0);
        ASSERT_EQ(dc.CallsOf(Op::TextOut).size(), 1u);
        EXPECT_EQ(dc.CallsOf(Op::TextOut)[0].state.font.height, pixels);
        EXPECT_TRUE(dc.CallsOf(Op::FillRect).empty());
    }
    for (const bool dimmed : {false, true}) {
        dc.Clear();
        // 250 / 63 is about 3.97 pixels, which would round to 4 but is still left out, so the
        // limit must not be applied to a rounded height.
        DrawPartLabel(dc, ViewTransform{0, 0, 63, 0}, record, skPoint(), skPoint(), 0, 0, 0, "A", "B", dimmed, 0);
        EXPECT_TRUE(dc.Calls().empty());
        // A label that is left out must not leave its font selected in the device context either.
        EXPECT_EQ(dc.State().font, platform::gdi::Font());
    }

    // The left family: 20 along and 20 across from the corner.
    record.m_position = skAttrDisp::UpperLeft;
    dc.Clear();
    DrawPartLabel(dc, ViewTransform{0, 0, 10, 0}, record, skPoint(0, 1000), skPoint(500, 500), 1000, 0, 0, "A", "B",
                  false, 8);
    texts = dc.CallsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    // From the corner (0, 1000) the anchor is (20, 980), which at ten units to a pixel is (2, 98).
    // The second line keeps the same x and lies 27 pixels further in y, for a font 25 pixels high.
    EXPECT_EQ(texts[0].points[0], (platform::gdi::Point{2, 98}));
    EXPECT_EQ(texts[1].points[0], (platform::gdi::Point{2, 71}));
    EXPECT_TRUE(dc.CallsOf(Op::FillRect).empty());
}

TEST_F(AttrDispTest, LabelBoundsCoverTheMeasuredLines)
{
    skAttrDisp record = Filled();
    record.m_fontName = QStringLiteral("ＭＳ ゴシック");
    record.m_size = 72;
    record.m_position = skAttrDisp::Centre;
    platform::gdi::Font font;
    record.CreateLabelFont(72, 0, font);
    // The expected extent is measured with the record's own font rather than written down, so the
    // test does not depend on which face the system finds for that name.
    const platform::gdi::Size extent = platform::gdi::MeasureText(font, "ABCD");
    skRect line;
    record.MeasureLabelLine(skPoint(100, 100), 0x21, "ABCD", 0, line);
    EXPECT_DOUBLE_EQ(line.x2 - line.x1, extent.cx * 1.5);
    // With 0x21 the line starts at the given point's y and extends towards larger values, by one
    // and a half times the measured height.
    EXPECT_DOUBLE_EQ(line.y1, 100);
    EXPECT_DOUBLE_EQ(line.y2, 100 + extent.cy * 1.5);

    std::array<skPoint, 8> outline;
    outline.fill(skPoint(0, 0));
    // One corner at (200, 300) and the rest at the origin make an outline whose middle is the
    // point (100, 150) passed below.
    outline[1] = skPoint(200, 300);
    skRect bounds;
    ComputeLabelBounds(bounds, outline, skPoint(100, 150), record, "ABCD", "", 0);
    // The lower edge lies half the record's size of 72 from the centre, so it follows m_size,
    // while the width follows the measured text.
    EXPECT_DOUBLE_EQ(bounds.y1, 150 - 36);
    EXPECT_DOUBLE_EQ(bounds.x2 - bounds.x1, extent.cx * 1.5);
}
