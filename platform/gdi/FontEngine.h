// Turns font descriptions into Qt fonts at a device size and measures text with
// them, so that measuring gives the same figures on every context.
#pragma once

#include "platform/gdi/Objects.h"
#include "platform/gdi/Types.h"

#include <QFont>

namespace platform::gdi {

struct TextMetrics
{
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
};

// Heights beyond this many device pixels are clamped, so that a stored size
// can never ask the font engine for a giant glyph cache.
constexpr int kMaxFontPixels = 16384;
// The size a height of 0 stands for.
constexpr int kDefaultFontPixels = 16;

// pixelsPerUnit converts the logical height to device pixels.
QFont ToQFont(const Font& font, double pixelsPerUnit);
// Extent of one line of text in device pixels: advance width and cell height.
Size DeviceTextExtent(const QFont& font, const QString& text);
TextMetrics DeviceTextMetrics(const QFont& font);
// Extent of one line of text with the font made at one pixel per unit, as the
// model measures texts on a display context.
Size MeasureText(const Font& font, const QString& text);

} // namespace platform::gdi
