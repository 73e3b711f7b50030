/*
 * Keeps the underlay's pixels, palette, placement and display header in step. Rows count downwards
 * from the top while plan y grows upwards, so the y conversions need the picture height. Changes
 * to the pixels or palette have to drop the cached display image, which TakeOver and
 * BuildDisplayHeader do through PixelsChanged.
 */
#include "elements/raster/skRaster.h"

#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"
#include "platform/gdi/Types.h"
#include "platform/image/DibPixels.h"

#include <cmath>
#include <utility>

TESSARO_IMPLEMENT_SERIAL(skRaster, CObject, VERSIONABLE_SCHEMA | 1)

using namespace platform::image;

void skRaster::Clear()
{
    skRaster empty;
    TakeOver(empty);
}

// Numbers are copied and buffers moved. A new field must be added here too, or Clear and every
// replacement of the picture would keep its old value.
void skRaster::TakeOver(skRaster& other)
{
    m_bitCount = other.m_bitCount;
    m_resolutionUnit = other.m_resolutionUnit;
    m_resolutionX = other.m_resolutionX;
    m_resolutionY = other.m_resolutionY;
    m_colorCount = other.m_colorCount;
    m_displayHeader = std::move(other.m_displayHeader);
    m_sourceSize = other.m_sourceSize;
    m_sourceBits = std::move(other.m_sourceBits);
    m_sourceRect = other.m_sourceRect;
    m_bitsSize = other.m_bitsSize;
    m_bits = std::move(other.m_bits);
    m_rect = other.m_rect;
    m_originX = other.m_originX;
    m_originY = other.m_originY;
    m_scale = other.m_scale;
    m_pixelsPerMetreX = other.m_pixelsPerMetreX;
    m_pixelsPerMetreY = other.m_pixelsPerMetreY;
    m_palette = std::move(other.m_palette);
    PixelsChanged();
}

bool skRaster::IsConsistent() const
{
    if (m_bitCount != 1 && m_bitCount != 4 && m_bitCount != 8 && m_bitCount != 16 && m_bitCount != 24
        && m_bitCount != 32)
        return false;
    if (!PictureSizeAllowed(m_rect.Width(), m_rect.Height()))
        return false;
    // Ten pixels of 24 bits take 30 bytes, padded to 32, so five rows need 160. The buffer may be
    // longer, but m_bitsSize must match it exactly.
    const std::uint64_t needed = Stride(m_rect.Width()) * std::uint64_t(m_rect.Height());
    if (m_bitsSize != std::uint64_t(m_bits.size()) || std::uint64_t(m_bits.size()) < needed)
        return false;
    // Four bits need 16 palette entries and a display header of 40 + 4 * 16 = 104 bytes; above 8
    // bits the palette must be empty.
    const std::uint32_t colours = m_bitCount <= 8 ? 1u << m_bitCount : 0u;
    if (m_colorCount != colours || m_palette.size() != m_colorCount
        || std::uint64_t(m_displayHeader.size()) != kInfoHeaderSize + 4ull * m_colorCount)
        return false;
    // The plan mapping divides by these values, so zero, negative, infinite and NaN ones are
    // refused. The origin may be negative.
    auto positive = [](double v) { return std::isfinite(v) && v > 0.0; };
    return positive(m_scale) && positive(m_pixelsPerMetreX) && positive(m_pixelsPerMetreY) && std::isfinite(m_originX)
        && std::isfinite(m_originY);
}

std::uint64_t skRaster::Stride(std::int64_t width) const { return DibStride(width, m_bitCount); }

std::uint32_t skRaster::GetPixel(const std::uint8_t* row, std::int64_t x) const
{
    return ReadRowPixel(row, x, m_bitCount);
}

// Const because it writes to the caller's row, not to m_bits; resampling fills its new rows this
// way.
void skRaster::SetPixel(std::uint8_t* row, std::int64_t x, std::uint32_t value) const
{
    WriteRowPixel(row, x, m_bitCount, value);
}

std::uint32_t skRaster::GetBackgroundValue() const
{
    switch (m_bitCount) {
    case 1:
    case 4:
    case 8: {
        std::uint32_t best = 0;
        // Starting below zero lets even a black entry win, and the strict comparison keeps the
        // first of equally light ones. An empty palette gives 0.
        int lightest = -1;
        for (std::size_t i = 0; i < m_palette.size(); ++i) {
            const PALETTEENTRY& e = m_palette[i];
            const int sum = e.peRed + e.peGreen + e.peBlue;
            if (sum > lightest) {
                lightest = sum;
                best = std::uint32_t(i);
            }
        }
        return best;
    }
    case 16:
        // White in 5-5-5: all fifteen colour bits set.
        return 0x7FFF;
    case 24:
    case 32:
        return 0xFFFFFF;
    default:
        return 0;
    }
}

// At 4000 pixels per metre, scale 2 and origin 50, column 2000 becomes 0.5 * 2 * 1000 + 50 = 1050.
double skRaster::PixelToPlanX(double px) const { return px / m_pixelsPerMetreX * m_scale * 1000.0 + m_originX; }

double skRaster::PixelToPlanY(double py, double h) const
{
    // The bottom edge, py equal to h, lands on m_originY.
    return (h - py) / m_pixelsPerMetreY * m_scale * 1000.0 + m_originY;
}

double skRaster::PlanToPixelX(double x) const { return (x - m_originX) / m_scale / 1000.0 * m_pixelsPerMetreX; }

double skRaster::PlanToPixelY(double y, double h) const
{
    return h - (y - m_originY) / m_scale / 1000.0 * m_pixelsPerMetreY;
}

skRect skRaster::GetBounds() const
{
    const double h = double(m_rect.Height());
    skRect r(PixelToPlanX(m_rect.left), PixelToPlanY(m_rect.bottom, h), PixelToPlanX(m_rect.right),
             PixelToPlanY(m_rect.top, h));
    // The edges of m_rect may stand in either order, as its Width and Height allow.
    r.Normalize();
    return r;
}

bool skRaster::SetPlacement(double x, double y, double scale)
{
    m_originX = x;
    m_originY = y;
    // Written so that a NaN scale also falls back to kMinScale.
    m_scale = scale >= kMinScale ? scale : kMinScale;
    return BuildDisplayHeader();
}

void skRaster::ScaleBy(double measured, double wanted, skPoint* point)
{
    // The negated comparison turns away NaN as well as lengths near zero.
    if (!(std::fabs(measured) >= 0.0001))
        return;
    const double h = double(m_rect.Height());
    // The point's pixel is taken with the old scale, so this must come before m_scale changes.
    // Measured 500 and wanted 1000 double the scale, and a point 100 from the origin moves to 200.
    const double px = point ? PlanToPixelX(point->x) : 0.0;
    const double py = point ? PlanToPixelY(point->y, h) : 0.0;
    const double scale = m_scale * (wanted / measured);
    // A placement keeps a usable scale, whatever lengths were measured.
    m_scale = scale >= kMinScale ? scale : kMinScale;
    if (point)
        *point = skPoint(m_originX + m_scale * (px / m_pixelsPerMetreX) * 1000.0,
                         m_originY + m_scale * ((h - py) / m_pixelsPerMetreY) * 1000.0);
    BuildDisplayHeader();
}

bool skRaster::BuildDisplayHeader()
{
    auto pelsPerMetre = [this](double resolution) -> std::int32_t {
        switch (m_resolutionUnit) {
        case UnitInch:
        case UnitInch2:
            // 300 dots per inch give 11811.02, cut to 11811.
            return platform::gdi::TruncToInt(resolution * 1000.0 / 25.4);
        case UnitCentimetre:
            return platform::gdi::TruncToInt(resolution * 100.0);
        case UnitMetre:
            return platform::gdi::TruncToInt(resolution);
        default:
            return 0;
        }
    };
    BITMAPINFOHEADER header;
    header.biWidth = std::int32_t(m_rect.Width());
    header.biHeight = std::int32_t(m_rect.Height());
    header.biBitCount = std::uint16_t(m_bitCount);
    header.biXPelsPerMeter = pelsPerMetre(m_resolutionX);
    header.biYPelsPerMeter = pelsPerMetre(m_resolutionY);
    header.biClrUsed = header.biClrImportant = m_colorCount;
    QByteArray block = header.Bytes();
    for (const PALETTEENTRY& e : m_palette) {
        // A DIB colour table stores blue first and ends each entry with a reserved zero byte.
        const char entry[4] = {char(e.peBlue), char(e.peGreen), char(e.peRed), 0};
        block.append(entry, 4);
    }
    m_displayHeader = block;
    PixelsChanged();
    return true;
}
