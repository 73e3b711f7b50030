// Colour conversions: the dimmed display colour of objects on inactive layers,
// HLS and RGB, and colours as HTML and XML texts. RGB values are 24-bit with
// red in the low byte.
#pragma once

#include <QString>

#include <cstdint>

// Hue 0-239, lightness and saturation 0-240.
struct HLSColor
{
    int hue = 0;
    int lightness = 0;
    int saturation = 0;
};

// Each channel moved 60 % of the way to white.
std::uint32_t MapDisplayColor(std::uint32_t rgb);

// One channel of the HLS to RGB conversion, 0-255.
int HueToRGB(int hue, int m1, int m2);
std::uint32_t HLSToRGB(int saturation, int lightness, int hue);
void RGBToHLS(std::uint32_t rgb, HLSColor& hls);

// "#rrggbb" in lower-case hex.
QString FormatHtmlColor(std::uint32_t rgb);
// The colour-table entry as the XML export names it: "$" and the file name of
// a texture or material, the HTML colour of a plain colour. An index at or
// above the table's size means entry 0.
QString FormatXmlColor(std::int32_t index);
