// The calibration resamplings: turning, shearing and rescaling the pixels.
// Each works from a copy of the current rows (the source), makes the new rows
// apart, and takes them over only when they exist; the rows it replaced are
// kept as the source of the next resampling.
#include "elements/raster/skRaster.h"

#include "core/geometry/skMatrix2D.h"
#include "core/geometry/skPoint.h"
#include "platform/gdi/Types.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <numbers>

using platform::gdi::TruncToInt;

namespace {


// The current rows and the rectangle they came from, shifted so that no
// coordinate is negative: the input of every resampling.
struct Source
{
    QByteArray rows;
    RasterRect rect;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// How a new pixel finds its source pixel: its centre, moved by the offset,
// taken through the matrix into the source's pixel space.
struct SourceLookup
{
    skMatrix2D toSource;
    double offsetX = 0.0;
    double offsetY = 0.0;
};

} // namespace

RasterRect skRaster::PixelRectOf(double left, double top, double right, double bottom) const
{
    const double k = 1.0 / m_scale / 1000.0;
    const double h = std::fabs((top - m_originY) - (bottom - m_originY)) * k * m_pixelsPerMetreY;
    return RasterRect{TruncToInt((left - m_originX) * k * m_pixelsPerMetreX),
                      TruncToInt(h - (top - m_originY) * k * m_pixelsPerMetreY),
                      TruncToInt((right - m_originX) * k * m_pixelsPerMetreX),
                      TruncToInt(h - (bottom - m_originY) * k * m_pixelsPerMetreY)};
}

bool skRaster::TakeResampled(QByteArray&& source, const RasterRect& sourceRect, QByteArray&& bits,
                             const RasterRect& rect)
{
    m_sourceSize = std::uint32_t(source.size());
    m_sourceBits = std::move(source);
    m_sourceRect = sourceRect;
    m_bitsSize = std::uint32_t(bits.size());
    m_bits = std::move(bits);
    m_rect = rect;
    PixelsChanged();
    return BuildDisplayHeader();
}

namespace {

// Both coordinates of an axis moved by -by when by is negative.
void unshift(std::int32_t& a, std::int32_t& b, std::int32_t by)
{
    if (by < 0) {
        a -= by;
        b -= by;
    }
}

Source prepareSource(const QByteArray& bits, const RasterRect& rect)
{
    Source s{bits, rect, rect.Width(), rect.Height()};
    unshift(s.rect.left, s.rect.right, rect.left);
    unshift(s.rect.left, s.rect.right, rect.right);
    unshift(s.rect.top, s.rect.bottom, rect.top);
    unshift(s.rect.top, s.rect.bottom, rect.bottom);
    return s;
}

// Pixel to plan for a picture of height h: x = kx px + ox, y = -ky py + h ky + oy.
skMatrix2D pixelToPlan(const skRaster& r, double h)
{
    const double kx = r.m_scale * 1000.0 / r.m_pixelsPerMetreX;
    const double ky = r.m_scale * 1000.0 / r.m_pixelsPerMetreY;
    return skMatrix2D(kx, 0.0, 0.0, -ky, r.m_originX, h * ky + r.m_originY);
}

skMatrix2D planToPixel(const skRaster& r, double h)
{
    skMatrix2D inverse;
    skMatrix2D::GetInverse(pixelToPlan(r, h), inverse);
    return inverse;
}

} // namespace

// Fills new rows of the rectangle's size: each pixel takes its source pixel,
// or the background outside the source.
static bool resample(const skRaster& r, const Source& source, const RasterRect& rect, const SourceLookup& lookup,
                     QByteArray& bits)
{
    const std::int64_t width = rect.Width();
    const std::int64_t height = rect.Height();
    if (!platform::image::PictureSizeAllowed(width, height))
        return false;
    const std::uint64_t stride = r.Stride(width);
    const std::uint64_t sourceStride = r.Stride(source.width);
    try {
        bits = QByteArray(qsizetype(stride * std::uint64_t(height)), '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::uint32_t background = r.GetBackgroundValue();
    const auto* from = reinterpret_cast<const std::uint8_t*>(source.rows.constData());
    auto* to = reinterpret_cast<std::uint8_t*>(bits.data());
    for (std::int64_t i = 0; i < height; ++i) {
        std::uint8_t* row = to + std::uint64_t(i) * stride;
        for (std::int64_t j = 0; j < width; ++j) {
            // Pixel centres, not corners: the plan mapping turns rows upside
            // down, and corners would shift every turned picture by a pixel.
            skPoint p;
            lookup.toSource.TransformPoint(p, skPoint(double(j) + 0.5 + lookup.offsetX, double(i) + 0.5 + lookup.offsetY));
            const double column = std::floor(p.x);
            const double line = std::floor(p.y);
            std::uint32_t value = background;
            if (column >= 0 && column < double(source.width) && line >= 0 && line < double(source.height))
                value = r.GetPixel(from + std::uint64_t(line) * sourceStride, std::int64_t(column));
            r.SetPixel(row, j, value);
        }
    }
    return true;
}

RasterRect skRaster::EnclosingPixelRect(const std::array<skPoint, 4>& corners) const
{
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const skPoint& q : corners) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return PixelRectOf(minX, maxY, maxX, minY);
}

std::array<skPoint, 4> skRaster::SourcePlanCorners(const RasterRect& source) const
{
    const double hs = double(source.Height());
    const double left = PixelToPlanX(source.left), right = PixelToPlanX(source.right);
    const double top = PixelToPlanY(source.top, hs), bottom = PixelToPlanY(source.bottom, hs);
    return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
}

bool skRaster::Rotate(skPoint* point, double degrees)
{
    if (m_bits.isEmpty())
        return false;
    Source source = prepareSource(m_bits, m_rect);
    const double hs = double(source.height);
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // The turn about the origin: x' = ox + c (x - ox) - s (y - oy), y' = oy + c (y - oy) + s (x - ox).
    const skMatrix2D turn(c, s, -s, c, m_originX - c * m_originX + s * m_originY,
                          m_originY - s * m_originX - c * m_originY);
    std::array<skPoint, 4> corners = SourcePlanCorners(source.rect);
    for (skPoint& corner : corners)
        turn.TransformPointInPlace(corner);
    RasterRect rect = EnclosingPixelRect(corners);
    const std::int32_t dx = std::min(rect.left, rect.right);
    const std::int32_t dy = std::min(rect.top, rect.bottom);
    rect = {rect.left - dx, rect.top - dy, rect.right - dx, rect.bottom - dy};
    const double hn = double(rect.Height());

    // Source pixel -> plan -> turned -> new pixel, then moved by (-dx, -dy).
    skMatrix2D forward = pixelToPlan(*this, hs);
    forward.Concat(turn);
    forward.Concat(planToPixel(*this, hn));
    forward.Concat(skMatrix2D(1, 0, 0, 1, -dx, -dy));
    SourceLookup lookup;
    QByteArray bits;
    if (!skMatrix2D::GetInverse(forward, lookup.toSource) || !resample(*this, source, rect, lookup, bits))
        return false;

    if (point) {
        skPoint q;
        forward.TransformPoint(q, skPoint(PlanToPixelX(point->x), PlanToPixelY(point->y, hs)));
        *point = skPoint(q.x / m_pixelsPerMetreX * m_scale * 1000.0 + m_originX,
                         (hn - q.y) / m_pixelsPerMetreY * m_scale * 1000.0 + m_originY);
    }
    return TakeResampled(std::move(source.rows), source.rect, std::move(bits), rect);
}

bool skRaster::Shear(double degrees)
{
    if (m_bits.isEmpty())
        return false;
    const double t = std::tan(degrees * std::numbers::pi / 180.0);
    // Plan (x, y) becomes (x - t y, y); new pixels look back through its inverse.
    std::array<skPoint, 4> corners = SourcePlanCorners(prepareSource(m_bits, m_rect).rect);
    for (skPoint& corner : corners)
        corner.x -= t * corner.y;
    return ResampleToOrigin(EnclosingPixelRect(corners), skMatrix2D(1, 0, t, 1, 0, 0));
}

bool skRaster::ScaleImage(double sx, double sy)
{
    if (m_bits.isEmpty() || !(sx > 0.0) || !(sy > 0.0) || !std::isfinite(sx) || !std::isfinite(sy))
        return false;
    // The new size: the picture scaled about its lower-left corner.
    const std::array<skPoint, 4> c = SourcePlanCorners(prepareSource(m_bits, m_rect).rect);
    const double left = c[0].x, top = c[0].y, right = c[2].x, bottom = c[2].y;
    const RasterRect rect = PixelRectOf(left, bottom + sy * (top - bottom), left + sx * (right - left), bottom);
    // The pixels: scaled about the plan origin, looked up through the inverse.
    return ResampleToOrigin(rect, skMatrix2D(1.0 / sx, 0, 0, 1.0 / sy, 0, 0));
}

bool skRaster::ResampleToOrigin(RasterRect rect, const skMatrix2D& inverse)
{
    Source source = prepareSource(m_bits, m_rect);
    const double hn = double(rect.Height());
    // New pixel (moved by the rectangle's corner) -> plan -> undone -> source pixel.
    SourceLookup lookup;
    lookup.toSource = pixelToPlan(*this, hn);
    lookup.toSource.Concat(inverse);
    lookup.toSource.Concat(planToPixel(*this, double(source.height)));
    lookup.offsetX = rect.left;
    lookup.offsetY = rect.top;
    QByteArray bits;
    if (!resample(*this, source, rect, lookup, bits))
        return false;
    // The rectangle keeps its size with its lower-left corner on the pixel of plan (0, 0).
    const std::int64_t width = rect.Width(), height = rect.Height();
    const std::int32_t column = TruncToInt(PlanToPixelX(0.0));
    const std::int32_t line = TruncToInt(PlanToPixelY(0.0, hn));
    rect = {column, std::int32_t(line - height), std::int32_t(column + width), line};
    return TakeResampled(std::move(source.rows), source.rect, std::move(bits), rect);
}
