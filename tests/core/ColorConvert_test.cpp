// Dimmed display colours, HLS and RGB, and colours as HTML and XML texts.

#include "FakeColorTableHost.h"
#include "platform/ui/MessageRecorder.h"

#include "core/util/ColorConvert.h"
#include "platform/gdi/Color.h"

#include <gtest/gtest.h>

using platform::gdi::RGB;

namespace {

// Pins down the colour arithmetic with exact expected values, rounding included, and then the text
// forms of colours. The conversions are called directly with numbers; the XML texts take an index
// into the colour table, so that test first installs a fake host and fills its table.
TEST(ColorConvert, DimmedColourMovesEachChannelTowardsWhite)
{
    struct Case { std::uint32_t in, out; };
    // The results follow 153 + 0.4 * channel, rounded: 128 gives 204.2 and so 204, 192 gives 229.8
    // and so 230, and 255 stays 255.
    const Case cases[] = {
        {RGB(0, 0, 0), RGB(153, 153, 153)},       {RGB(255, 0, 0), RGB(255, 153, 153)},
        {RGB(128, 128, 128), RGB(204, 204, 204)}, {RGB(192, 192, 192), RGB(230, 230, 230)},
        {RGB(255, 255, 255), RGB(255, 255, 255)}, {RGB(0, 128, 0), RGB(153, 204, 153)},
        {0xFF000000u | RGB(0, 0, 255), RGB(153, 153, 255)}, // the top byte is dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapDisplayColor(c.in), c.out) << std::hex << c.in;
}

TEST(ColorConvert, HlsAndRgbConvertBothWays)
{
    struct Case { std::uint32_t rgb; int h, l, s; };
    // Hue, lightness and saturation run on a scale of 240, which puts red, green and blue 80
    // apart. A grey has no hue of its own and reports 120 with saturation 0.
    const Case cases[] = {
        {RGB(255, 0, 0), 0, 120, 240},   {RGB(0, 255, 0), 80, 120, 240}, {RGB(0, 0, 255), 160, 120, 240},
        {RGB(128, 128, 128), 120, 120, 0}, {RGB(255, 255, 0), 40, 120, 240}, {RGB(255, 0, 255), 200, 120, 240},
    };
    for (const Case& c : cases) {
        HLSColor hls;
        RGBToHLS(c.rgb, hls);
        EXPECT_EQ(hls.hue, c.h) << std::hex << c.rgb;
        EXPECT_EQ(hls.lightness, c.l) << std::hex << c.rgb;
        EXPECT_EQ(hls.saturation, c.s) << std::hex << c.rgb;
    }
    // The arguments are saturation, lightness, hue, the reverse of the order in the type's name.
    EXPECT_EQ(HLSToRGB(240, 120, 0), RGB(255, 0, 0));
    EXPECT_EQ(HLSToRGB(240, 120, 80), RGB(0, 255, 0));
    EXPECT_EQ(HLSToRGB(240, 120, 160), RGB(0, 0, 255));
    EXPECT_EQ(HLSToRGB(0, 240, 33), RGB(255, 255, 255)); // no saturation: grey by lightness
    // Half lightness is 127.5 on the byte scale and is cut to 127.
    EXPECT_EQ(HLSToRGB(0, 120, 0), RGB(127, 127, 127));
    EXPECT_EQ(HLSToRGB(240, 180, 0), RGB(255, 127, 127)); // the light half

    // Hue wraps once either way; channels stay within a byte.
    EXPECT_EQ(HueToRGB(-20, 0, 255), HueToRGB(220, 0, 255));
    EXPECT_EQ(HueToRGB(260, 0, 255), HueToRGB(20, 0, 255));
    // Hue 20 lies halfway up the rise from 0 to 40, and hue 140 halfway down the fall from 120 to
    // 160. The exact value is 127.5 both times, but it comes out as 127 on the way up and 128 on
    // the way down.
    EXPECT_EQ(HueToRGB(20, 0, 255), 127);
    EXPECT_EQ(HueToRGB(140, 0, 255), 128);
    // Hue 80 picks the upper bound, 300, and hue 200 the lower, -5; both are clamped to the byte
    // range.
    EXPECT_EQ(HueToRGB(80, -5, 300), 255);
    EXPECT_EQ(HueToRGB(200, -5, 300), 0);
}

TEST(ColorConvert, ColoursAsHtmlAndXmlTexts)
{
    EXPECT_EQ(FormatHtmlColor(RGB(255, 10, 171)), QStringLiteral("#ff0aab"));
    EXPECT_EQ(FormatHtmlColor(0), QStringLiteral("#000000"));

    FakeColorTableHost host;
    MessageRecorder boxes; // the defaults' samples are missing
    skColorArray& table = host.table;
    // The defaults take entries 0 to 3, so the texture and the material file added below land at 4
    // and 5.
    table.SetDefaultColors();
    MakeMaterialFromRGB(RGB(255, 0, 0), table.GetAt(1)->m_material);
    table.AddTexture(QStringLiteral("Wood\\Oak.bmp"), QString());
    table.AddMaterialFile(QStringLiteral("Stone.mtb"), QString());

    EXPECT_EQ(FormatXmlColor(0), QStringLiteral("#cccccc"));
    EXPECT_EQ(FormatXmlColor(1), QStringLiteral("#ff0000"));
    EXPECT_EQ(FormatXmlColor(4), QStringLiteral("$Wood\\Oak.bmp"));
    EXPECT_EQ(FormatXmlColor(5), QStringLiteral("$Stone.mtb"));
    EXPECT_EQ(FormatXmlColor(6), QStringLiteral("#cccccc")); // beyond the table: entry 0
}

} // namespace
