// The ellipse's state: its size, the rebuild of its 32 points, its attribute
// record and its stand-in for the oldest file format.
#include "elements/ellipse/skEllipse.h"

#include "core/persist/ClassWords.h"

#include <cmath>
#include <numbers>

// In MFC, VERSIONABLE_SCHEMA lets objects stored under another schema number be read instead of
// raising an exception.
TESSARO_IMPLEMENT_SERIAL(skEllipse, skPolygon, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Ellipse", skEllipse)

skEllipse::skEllipse() = default;

// Stores the size but makes no points. ApplyAttrChange with this same size sees no change, so
// RebuildPoints has to be called for them.
skEllipse::skEllipse(double width, double height)
    : skPolygon(0, 0, 0, 0, 0, 0, 0, 0), m_width(width), m_height(height)
{
}

skEllipse::skEllipse(const skEllipse& other)
    : skPolygon(other), m_storedA(other.m_storedA), m_storedB(other.m_storedB), m_width(other.m_width),
      m_height(other.m_height)
{
}

skPrimitive* skEllipse::Clone() const { return new skEllipse(*this); }

std::vector<skPrimitive*> skEllipse::ConvertForOldFormat(int selector)
{
    // The cast picks the polygon's copy constructor, so only the base part is copied and the new
    // object has no ellipse size of its own.
    if (selector == SaveFormatVersion18)
        return {new skPolygon(static_cast<const skPolygon&>(*this))};
    return {Clone()};
}

std::uint32_t skEllipse::GetKindMask() const { return ModelKind::MaskEllipse; }

std::uint32_t skEllipse::GetKindId() const { return ModelKind::IdEllipse; }

void skEllipse::GetAttr(std::uint8_t& lineStyle, std::uint8_t& lineWidth, COLORREF& lineColor,
                        std::uint8_t& hatchStyle, std::uint8_t& hatchWidth, COLORREF& hatchColor, double& width,
                        double& height) const
{
    GetPenAndHatch(lineStyle, lineWidth, lineColor, hatchStyle, hatchWidth, hatchColor);
    width = m_width;
    height = m_height;
}

void skEllipse::ApplyAttrChange(bool setLineStyle, std::uint8_t lineStyle, bool setLineWidth,
                                std::uint8_t lineWidth, bool setLineColor, COLORREF lineColor, bool setHatchStyle,
                                std::uint8_t hatchStyle, bool setHatchColor, COLORREF hatchColor, bool setWidth,
                                double width, bool setHeight, double height)
{
    // The hatch width is passed as not set, so this call leaves it alone.
    ApplyPenHatchChange(lineStyle, lineWidth, setLineStyle, setLineWidth, setLineColor, lineColor, setHatchStyle,
                        hatchStyle, false, 0, setHatchColor, hatchColor);
    // Has to be worked out before the members are overwritten. With a width of 100, setting 100
    // again is no resize, and the points stay as they are.
    const bool resized = (setWidth && width != m_width) || (setHeight && height != m_height);
    if (setWidth)
        m_width = width;
    if (setHeight)
        m_height = height;
    if (resized)
        RebuildPoints();
}

void skEllipse::RebuildPoints()
{
    // The centre is taken from the old points before assign discards them, so a resize keeps the
    // ellipse in place.
    skPoint centre;
    if (!m_points.empty()) {
        for (const skPoint& p : m_points) {
            centre.x += p.x;
            centre.y += p.y;
        }
        centre.x /= double(m_points.size());
        centre.y /= double(m_points.size());
    }
    m_points.assign(kPointCount, skPoint());
    for (int j = 0; j < kPointCount; ++j) {
        // The points lie 11.25 degrees apart. For a size of 200 by 100 about the origin, j = 0
        // gives (100, 0), j = 8 gives (0, 50) and j = 16 gives (-100, 0).
        const double angle = j * 2 * std::numbers::pi / kPointCount;
        m_points[std::size_t(j)] =
            skPoint(std::cos(angle) * m_width / 2 + centre.x, std::sin(angle) * m_height / 2 + centre.y);
    }
    // The bounds follow from the points, so they are renewed last.
    RecomputeBounds();
}
