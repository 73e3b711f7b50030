/*
 * Converts packed RGB colours to dimmed display colours, to and from hue, lightness and
 * saturation, and to text for export. Hue, lightness and saturation run on a scale of 240,
 * channels to 255, all in whole numbers, so a round trip can lose a little.
 */
#include "core/util/ColorConvert.h"

#include "core/AppColorTable.h"
#include "core/skColorArray.h"
#include "platform/gdi/Color.h"
#include "platform/text/NumberFormat.h"

#include <algorithm>

using platform::gdi::GetBValue;
using platform::gdi::GetGValue;
using platform::gdi::GetRValue;
using platform::gdi::RGB;

std::uint32_t MapDisplayColor(std::uint32_t rgb)
{
    // c + 0.6 (255 - c), rounded: in whole numbers, as plans call it for every dimmed line.
    auto dim = [](int c) { return (4 * c + 1535) / 10; };
    // Black becomes 153 in each channel, while 255 stays 255.
    return RGB(dim(GetRValue(rgb)), dim(GetGValue(rgb)), dim(GetBValue(rgb)));
}

int HueToRGB(int hue, int m1, int m2)
{
    if (hue < 0)
        hue += 240;
    // One turn is enough for the offsets of 80 that HLSToRGB adds; 240 itself may stay, since it
    // gives m1 just as 0 does.
    if (hue > 240)
        hue -= 240;
    int value;
    if (hue < 40)
        value = m1 + (m2 - m1) * hue / 40;
    else if (hue < 120)
        value = m2;
    else if (hue < 160)
        value = m2 + (m1 - m2) * (hue - 120) / 40;
    else
        value = m1;
    return std::clamp(value, 0, 255);
}

std::uint32_t HLSToRGB(int saturation, int lightness, int hue)
{
    if (saturation == 0) {
        const int grey = lightness * 255 / 240;
        return RGB(grey, grey, grey);
    }
    // m2 is the highest channel and m1 the lowest. Saturation 240, lightness 120 and hue 0 give m2
    // = 120 * 480 * 255 / 57600 = 255 and m1 = 0, hence pure red.
    const int m2 = (lightness > 120 ? 240 * saturation + (240 - saturation) * lightness
                                    : lightness * (saturation + 240)) *
                   255 / 57600;
    const int m1 = lightness * 255 / 120 - m2;
    return RGB(HueToRGB(hue + 80, m1, m2), HueToRGB(hue, m1, m2), HueToRGB(hue - 80, m1, m2));
}

void RGBToHLS(std::uint32_t rgb, HLSColor& hls)
{
    const int r = GetRValue(rgb) * 240 / 255;
    const int g = GetGValue(rgb) * 240 / 255;
    const int b = GetBValue(rgb) * 240 / 255;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    hls.lightness = (max + min) / 2;
    // Greys leave here, as a range of 0 would be a divisor below.
    if (max == min) {
        hls.saturation = 0;
        hls.hue = 120;
        return;
    }
    const int range = max - min;
    hls.saturation = hls.lightness > 120 ? range * 240 / (480 - max - min) : range * 240 / (max + min);
    const int dR = (max - r) * 40 / range;
    const int dG = (max - g) * 40 / range;
    const int dB = (max - b) * 40 / range;
    // A later channel at the maximum overrides an earlier one.
    if (r == max)
        hls.hue = dB - dG;
    if (g == max)
        hls.hue = dR - dB + 80;
    if (b == max)
        hls.hue = dG - dR + 160;
    // Only red at the maximum with more blue than green gets here: (255, 0, 128) gives 20 - 40 =
    // -20, so 220.
    if (hls.hue < 0)
        hls.hue += 240;
}

QString FormatHtmlColor(std::uint32_t rgb)
{
    return platform::text::format(u"#%02x%02x%02x", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QString FormatXmlColor(std::int32_t index)
{
    const skColorArray* table = AppColorTable::Table();
    const skColor fallback;
    const skColor* entry = table ? table->GetEntryOrDefault(index) : nullptr;
    // Without a table or an entry, a default-constructed colour is written.
    if (!entry)
        entry = &fallback;
    if (entry->m_kind != skColor::KindColor)
        return platform::text::format(u"$%s", entry->GetFileName());
    return FormatHtmlColor(entry->GetRGB());
}
