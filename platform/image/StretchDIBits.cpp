#include "platform/image/StretchDIBits.h"

#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <limits>

namespace platform::image {

namespace {

int clampToInt(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

bool StretchDIBits(platform::gdi::DeviceContext& dc, int x, int y, int cx, int cy, const QImage& rows,
                   const platform::gdi::Rect& source)
{
    const platform::gdi::Rect s = source.Normalized();
    if (rows.isNull() || cx == 0 || cy == 0 || s.IsEmpty() || s.left < 0 || s.top < 0 || s.right > rows.width()
        || s.bottom > rows.height())
        return false;
    const int right = clampToInt(std::int64_t(x) + cx);
    const int bottom = clampToInt(std::int64_t(y) + cy);
    // The context puts an image's first row at the device top and its first
    // column at the device left; the part is mirrored where the mapping says otherwise.
    const platform::gdi::Point a = dc.LPtoDP(platform::gdi::Point{x, y});
    const platform::gdi::Point b = dc.LPtoDP(platform::gdi::Point{right, bottom});
    const bool mirrorRows = b.y > a.y;
    const bool mirrorColumns = b.x < a.x;
    const platform::gdi::Rect dest{x, y, right, bottom};
    if (!mirrorRows && !mirrorColumns)
        return dc.StretchImage(dest, rows, s);
    const QImage part = rows.copy(s.left, s.top, s.Width(), s.Height()).mirrored(mirrorColumns, mirrorRows);
    return dc.StretchImage(dest, part, {0, 0, part.width(), part.height()});
}

} // namespace platform::image
