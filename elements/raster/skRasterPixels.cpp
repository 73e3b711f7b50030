// Changing the pixels in place: mirroring and tinting.
#include "elements/raster/skRaster.h"

#include "core/util/ColorConvert.h"
#include "platform/image/DibPixels.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

using namespace platform::image;

namespace {

// Blue, green and red of a 16-, 24- or 32-bit pixel value, each 0-255.
struct Channels
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int Sum() const { return red + green + blue; }
};

const MaskChannel kRed555(0x7C00), kGreen555(0x03E0), kBlue555(0x001F);

// Five-bit channels are expanded to 0-255, so that brightness sums run from 0 to 765 at each of
// the three depths.
Channels channelsOf(std::uint32_t value, int bitCount)
{
    if (bitCount == 16)
        return {kRed555.Expand(value), kGreen555.Expand(value), kBlue555.Expand(value)};
    return {int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)};
}

// Turns a colour with red in its low byte into a pixel value with blue in its low byte. Pure red,
// 0x0000FF, becomes 0x7C00 at 16 bits and 0xFF0000 in the lower three bytes otherwise.
std::uint32_t valueOf(std::uint32_t rgb, std::uint32_t old, int bitCount)
{
    const std::uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    if (bitCount == 16)
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    // A 32-bit pixel keeps its fourth byte.
    return (old & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

} // namespace

// Swaps pixels from both ends of each row towards the middle. Going through GetPixel and SetPixel
// lets the same loop serve depths where several pixels share a byte.
void skRaster::FlipHorizontal()
{
    if (m_bits.isEmpty())
        return;
    const std::int64_t width = m_rect.Width();
    const std::uint64_t stride = Stride(width);
    auto* bits = reinterpret_cast<std::uint8_t*>(m_bits.data());
    for (std::int64_t y = 0; y < m_rect.Height(); ++y) {
        std::uint8_t* row = bits + std::uint64_t(y) * stride;
        // Stops before the two positions meet: with width 5 it swaps 0 with 4 and 1 with 3, and
        // pixel 2 stays.
        for (std::int64_t j = 0; j < width - 1 - j; ++j) {
            const std::uint32_t a = GetPixel(row, j);
            SetPixel(row, j, GetPixel(row, width - 1 - j));
            SetPixel(row, width - 1 - j, a);
        }
    }
    PixelsChanged();
}

void skRaster::FlipVertical()
{
    if (m_bits.isEmpty())
        return;
    const std::int64_t height = m_rect.Height();
    const std::size_t stride = std::size_t(Stride(m_rect.Width()));
    // After SetFromPackedDib, m_bits and m_sourceBits share one buffer. The non-const data() gives
    // m_bits its own copy first, so the source rows keep their order.
    auto* bits = reinterpret_cast<std::uint8_t*>(m_bits.data());
    // Whole rows are exchanged, padding included, so the depth does not matter. The middle row of
    // an odd height stays where it is.
    for (std::int64_t i = 0; i < height - 1 - i; ++i)
        std::swap_ranges(bits + std::size_t(i) * stride, bits + std::size_t(i + 1) * stride,
                         bits + std::size_t(height - 1 - i) * stride);
    PixelsChanged();
}

void skRaster::Colorize(COLORREF colour)
{
    // Ctrl held while the command runs also turns the lightest colours white.
    Colorize(colour, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
}

// Gives the picture the hue and saturation of one colour, while brightness still follows the old
// pixels: the darkest gets the lightness of the colour, pure white gets 240. Up to 8 bits this is
// done in the palette, above that in the pixels.
void skRaster::Colorize(COLORREF colour, bool whiten)
{
    if (m_bits.isEmpty())
        return;
    HLSColor target;
    RGBToHLS(colour, target);
    const int lt = target.lightness;
    auto tint = [&](int lightness) { return HLSToRGB(target.saturation, lightness, target.hue); };

    if (m_bitCount <= 8) {
        // The palette changes, the pixel indexes not.
        int darkest = 765;
        for (const PALETTEENTRY& e : m_palette)
            darkest = std::min(darkest, e.peRed + e.peGreen + e.peBlue);
        // When everything is white there is no range to spread, and the division by 765 - darkest
        // below would be by zero.
        if (darkest == 765)
            return;
        std::vector<int> lightness(m_palette.size());
        for (std::size_t i = 0; i < m_palette.size(); ++i) {
            PALETTEENTRY& e = m_palette[i];
            // With darkest 165 and lt 60, a sum of 465 gives 300 * 180 / 600 + 60 = 150.
            // Multiplying before dividing keeps the precision of the whole-number arithmetic.
            lightness[i] = (e.peRed + e.peGreen + e.peBlue - darkest) * (240 - lt) / (765 - darkest) + lt;
            const std::uint32_t rgb = tint(lightness[i]);
            e = {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16), 0};
        }
        if (whiten && m_bitCount == 8) {
            std::vector<std::size_t> order(m_palette.size());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return lightness[a] > lightness[b]; });
            // A twentieth of the colours, rounded down: 12 of 256, and none when there are fewer
            // than 20. The stable sort takes equally light entries in table order.
            const std::size_t count = std::size_t(std::trunc(m_colorCount * 0.05));
            for (std::size_t k = 0; k < count && k < order.size(); ++k)
                m_palette[order[k]] = {255, 255, 255, 0};
        }
        // DisplayImage takes its colours from m_displayHeader, not from m_palette, so the header
        // must follow the new palette.
        BuildDisplayHeader();
        return;
    }

    // 16, 24 and 32 bits: the pixels change.
    const std::int64_t width = m_rect.Width();
    const std::uint64_t stride = Stride(width);
    auto* bits = reinterpret_cast<std::uint8_t*>(m_bits.data());
    auto forEachPixel = [&](auto visit) {
        for (std::int64_t y = 0; y < m_rect.Height(); ++y)
            for (std::int64_t x = 0; x < width; ++x)
                visit(bits + std::uint64_t(y) * stride, x);
    };
    // A pass of its own, because the darkest sum of the whole picture must be known before the
    // first pixel is rewritten.
    int darkest = 765;
    forEachPixel([&](std::uint8_t* row, std::int64_t x) {
        darkest = std::min(darkest, channelsOf(GetPixel(row, x), m_bitCount).Sum());
    });
    if (darkest == 765)
        return;
    // Here whitening goes by brightness, not by a count of colours as in the palette case. With
    // darkest 100 the threshold is 100 + 631 = 731, so sums from 732 up turn white.
    const int threshold = darkest + int(std::trunc(0.95 * (765 - darkest)));
    forEachPixel([&](std::uint8_t* row, std::int64_t x) {
        const std::uint32_t old = GetPixel(row, x);
        const int sum = channelsOf(old, m_bitCount).Sum();
        const std::uint32_t rgb = whiten && sum > threshold
            ? 0xFFFFFFu
            : tint(lt + (sum - darkest) * (240 - lt) / (765 - darkest));
        SetPixel(row, x, valueOf(rgb, old, m_bitCount));
    });
    BuildDisplayHeader();
}
