// The font records the model makes for its texts and labels.
#pragma once

#include "platform/gdi/Objects.h"
#include "platform/gdi/Types.h"

#include <QString>

#include <cstdint>

// Height truncated, escapement and orientation as given (tenths of a degree),
// weight 700 for style bit 1 else 400, italic for bit 0, underline for bit 2,
// the application's character set, the face.
void FillLogFont(double height, const QString& face, std::uint8_t style, platform::gdi::Font& out, int escapement);

// Below this many device pixels no glyph of a text or label can be made out: the
// drawing code shows such a text by its place alone and never lays out its glyphs.
constexpr double kMinReadableFontPixels = 4.0;
