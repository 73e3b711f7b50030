// Stretching rows kept as a bottom-up DIB keeps them onto a drawing context:
// the first row of the source part goes to the logical y + cy edge of the
// destination and its first column to x, whatever way the context's mapping
// turns the axes (so rows turned top first show upright under an upward y).
#pragma once

#include "platform/gdi/Types.h"

#include <QImage>

namespace platform::gdi {
class DeviceContext;
}

namespace platform::image {

// False for a null picture, an empty destination or a source part outside the picture.
bool StretchDIBits(platform::gdi::DeviceContext& dc, int x, int y, int cx, int cy, const QImage& rows,
                   const platform::gdi::Rect& source);

} // namespace platform::image
