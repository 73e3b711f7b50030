/*
 * Makes Qt fonts from font descriptions and measures text with them. ToQFont picks the installed
 * family and the pixel size, and the measuring functions read Qt's metrics of such a font, with
 * the cell height taken as ascent plus descent.
 */
#include "platform/gdi/FontEngine.h"

#include "platform/gdi/FontFamilies.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace platform::gdi {

QFont ToQFont(const Font& font, double pixelsPerUnit)
{
    QFont q(ResolveFontFamily(font.faceName));
    q.setStyleStrategy(QFont::NoAntialias);
    q.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight == FW_DONTCARE ? FW_NORMAL : font.weight, 1, 1000)));
    q.setItalic(font.italic);
    q.setUnderline(font.underline);
    q.setStrikeOut(font.strikeOut);

    // The sign only tells cell height from em height, so the size uses the absolute value; min
    // keeps a huge product within lround's range.
    const double wanted = std::fabs(font.height * pixelsPerUnit);
    const int pixels = font.height == 0
        ? kDefaultFontPixels
        : std::clamp(static_cast<int>(std::lround(std::min(wanted, double(kMaxFontPixels)))), 1, kMaxFontPixels);
    q.setPixelSize(pixels);
    if (font.height > 0) {
        // A positive height is the whole cell; Qt's pixel size is the em size.
        const QFontMetrics metrics(q);
        // Scales the em size by pixels / cell: 20 pixels with a cell of 25 become 20 * 20 / 25 =
        // 16.
        const int cell = metrics.ascent() + metrics.descent();
        if (cell > 0 && cell != pixels)
            q.setPixelSize(std::clamp(static_cast<int>(std::lround(double(pixels) * pixels / cell)), 1, kMaxFontPixels));
    }
    return q;
}

Size DeviceTextExtent(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

Size MeasureText(const Font& font, const QString& text)
{
    return DeviceTextExtent(ToQFont(font, 1.0), text);
}

TextMetrics DeviceTextMetrics(const QFont& font)
{
    const QFontMetrics metrics(font);
    return {metrics.ascent() + metrics.descent(), metrics.ascent(), metrics.descent()};
}

} // namespace platform::gdi
