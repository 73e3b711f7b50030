/*
 * Keeps the geometry of a placed picture and answers bounds, hit, snap and edit requests from it.
 * Centre and size are the source; CalcBounds rewrites the four corners from them, and hit tests
 * and snapping read the corners or the bounds. A change of centre or size therefore has to be
 * followed by RecomputeBounds, as SetPointAt, ApplyMap and ApplyAttrChange do; after SetWidth or
 * SetHeight it is left to the caller.
 */
#include "elements/image/skImage.h"

#include "core/skPrimitiveList.h"
#include "platform/image/CxImage.h"

#include <cfloat>
#include <cmath>

TESSARO_IMPLEMENT_SERIAL(skImage, skPrimitive, VERSIONABLE_SCHEMA | 25)

namespace {

} // namespace

skImage::skImage() = default;

skImage::skImage(std::int32_t layer, std::int32_t group) : skMappedPrimitive(layer, group) {}

skImage::skImage(const skImage& other)
    : skMappedPrimitive(other), m_extension(other.m_extension), m_path(other.m_path)
{
    // CreatePicture sets the size from the pixel count, so it has to run before the size is
    // copied; the other way round, a stretched picture would return to its natural size in the
    // copy. It also needs the path and extension, which the initializer list has already copied.
    if (!other.m_data.isEmpty()) {
        m_data = other.m_data;
        CreatePicture();
    }
    m_height = other.m_height;
    m_width = other.m_width;
    m_x = other.m_x;
    m_y = other.m_y;
    m_corners = other.m_corners;
}

skImage::~skImage() = default;

skPrimitive* skImage::Clone() const { return new skImage(*this); }

// An image stands for itself in every older format.
std::vector<skPrimitive*> skImage::ConvertForOldFormat(int) { return {}; }

void skImage::CalcBounds(skRect& out, const skMatrix2D* matrix)
{
    // The halves are whole units, rounded towards zero.
    const skPoint topLeft(m_x - double(m_width / 2), m_y + double(m_height / 2));
    // The far corners are reached by the full size, not by a second half, so odd sizes lose
    // nothing. Width 5 and height 3 around (0, 0) have halves 2 and 1, giving top-left (-2, 1) and
    // bottom-right (3, -2). The corners are kept unmapped; the matrix affects just the bounds
    // handed out.
    m_corners = {topLeft, skPoint(topLeft.x, topLeft.y - m_height), skPoint(topLeft.x + m_width, topLeft.y - m_height),
                 skPoint(topLeft.x + m_width, topLeft.y)};
    skRect r(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const skPoint& corner : MappedCorners(matrix))
        r.ExtendTo(corner.x, corner.y);
    out = r;
}

void skImage::EnsureCorners()
{
    if (m_corners.size() != 4)
        RecomputeBounds();
}

std::vector<skPoint> skImage::MappedCorners(const skMatrix2D* matrix) const
{
    std::vector<skPoint> corners = m_corners;
    if (matrix)
        for (skPoint& corner : corners)
            matrix->TransformPointInPlace(corner);
    return corners;
}

int skImage::HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance)
{
    return HitTestHandleOrBody(dc, view, x, y, tolerance);
}

void skImage::GetDrawRect(skRect& out) const
{
    skRect r(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const skPoint& corner : m_corners)
        r.ExtendTo(corner.x, corner.y);
    // Without corners r is still inside out, with its minimum above its maximum, so a default
    // rectangle is given instead.
    out = m_corners.empty() ? skRect() : r;
}

skPrimitive* skImage::HitTestHandle(DC&, const ViewTransform& view, const platform::gdi::Point& point, int& index)
{
    return HitHandleAmong(view, point, m_corners.data(), int(m_corners.size()), index);
}

bool skImage::CrossesRect(const skRect& rect) const { return m_bounds.Intersects(rect); }

bool skImage::ContainsPoint(const skPoint& point, double tolerance) const
{
    const skRect b = m_bounds.Normalized();
    const skRect grown(b.x1 - tolerance, b.y1 - tolerance, b.x2 + tolerance, b.y2 + tolerance);
    return grown.Contains(point)
        && CrossesRect(skRect(point.x - tolerance, point.y - tolerance, point.x + tolerance, point.y + tolerance));
}

std::uint32_t skImage::GetKindMask() const { return ModelKind::MaskImage; }

std::uint32_t skImage::GetKindId() const { return ModelKind::IdImage; }

// The corner opposite the dragged one stays put, and each neighbour takes one coordinate, so the
// sides remain axis-parallel. Dragging corner 2 to (10, -4) gives corner 1 the y of -4 and corner
// 3 the x of 10. An index outside 0 to 3 changes nothing.
void skImage::DragCorner(std::vector<skPoint>& c, int index, const skPoint& p)
{
    switch (index) {
    case 0:
        c[0] = p;
        c[1].x = p.x;
        c[3].y = p.y;
        break;
    case 1:
        c[1] = p;
        c[0].x = p.x;
        c[2].y = p.y;
        break;
    case 2:
        c[2] = p;
        c[1].y = p.y;
        c[3].x = p.x;
        break;
    case 3:
        c[3] = p;
        c[0].y = p.y;
        c[2].x = p.x;
        break;
    default:
        break;
    }
}

void skImage::SetPointAt(int index, const skPoint& point)
{
    EnsureCorners();
    DragCorner(m_corners, index, point);
    const std::vector<skPoint>& c = m_corners;
    // The dragged corner may have passed its opposite. With c[0].x at 0 and c[3].x at -10 the
    // centre is -5 and, through fabs, the width is 10. RecomputeBounds then rebuilds the corners
    // in their fixed order from the centre and the truncated size.
    m_x = c[0].x + (c[3].x - c[0].x) * 0.5;
    m_y = c[0].y + (c[1].y - c[0].y) * 0.5;
    m_height = platform::gdi::TruncToInt(std::fabs(c[0].y - c[1].y));
    m_width = platform::gdi::TruncToInt(std::fabs(c[0].x - c[3].x));
    RecomputeBounds();
}

void skImage::ApplyMap(const PlanMap& map)
{
    const skPoint centre = map.Apply(skPoint(m_x, m_y));
    // The scales that size the rectangle too; position scales (99 to 101,
    // 117, 118) and every other mapping keep it.
    const bool sizes = map.kind == PlanMap::Scale && map.slot >= 102 && map.slot <= 111;
    if (sizes) {
        // Subtracting the mapped origin removes the shift and leaves the bare factors. Doubling
        // about (10, 0) sends x 0 to -10 and x 1 to -8, so sx is 2 and a width of 480 becomes 960.
        const skPoint origin = map.Apply(skPoint(0.0, 0.0));
        const double sx = map.Apply(skPoint(1.0, 0.0)).x - origin.x;
        const double sy = map.Apply(skPoint(0.0, 1.0)).y - origin.y;
        m_width = platform::gdi::TruncToInt(sx * m_width);
        m_height = platform::gdi::TruncToInt(sy * m_height);
    }
    m_x = centre.x;
    m_y = centre.y;
    RecomputeBounds();
}

// Gives 0 when no side was offered, 1 when at least one was taken, and 2 as soon as the sink
// refuses one, which ends the search. CollectSnapPoints answers in the same way.
int skImage::CollectSnapEdges(SnapList& snap, const skRect& rect)
{
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    if (!sink || m_corners.size() < 4)
        return 0;
    const skRect r = rect.Normalized();
    int result = 0;
    // Three sides: the side from corner 3 back to corner 0 is not offered.
    for (int i = 0; i < 3; ++i) {
        const skPoint& a = m_corners[std::size_t(i)];
        const skPoint& b = m_corners[std::size_t(i) + 1];
        if (!SegmentIntersectsRect(a, r, b))
            continue;
        if (!sink->AddSegmentCandidate(snap, a, b, 1, this, i, 0))
            return 2;
        result = 1;
    }
    return result;
}

int skImage::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    if (!sink)
        return 0;
    int result = 0;
    for (const skPoint& corner : m_corners) {
        if (!rect.Contains(corner))
            continue;
        if (!sink->AddPointCandidate(snap, corner, 1, this, 0))
            return 2;
        result = 1;
    }
    return result;
}

void skImage::SetWidth(std::int32_t width) { m_width = width; }

void skImage::SetHeight(std::int32_t height) { m_height = height; }

std::int32_t skImage::GetWidth() const { return m_width; }

std::int32_t skImage::GetHeight() const { return m_height; }

void skImage::ApplyAttrChange(const skImageChange& change)
{
    if (change.applyWidth)
        m_width = change.width;
    if (change.applyHeight)
        m_height = change.height;
    // The centre is untouched, so the picture grows or shrinks about it.
    RecomputeBounds();
}
