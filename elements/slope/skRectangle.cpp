// The rectangle shape's state and geometry: construction, normalising,
// handles, sizes, bounds, containment, snapping and the transforms of its
// placement.
#include "elements/slope/skRectangle.h"

#include "core/util/CbsText.h"
#include "core/geometry/Geometry2D.h"
#include "core/skPrimitiveList.h"
#include "elements/polyline/skPolyline.h"
#include "elements/slope/skShapeAttr.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

TESSARO_IMPLEMENT_SERIAL(skRectangle, skShape, VERSIONABLE_SCHEMA | 17)

namespace {

// Compared with side lengths in NormalizeCorners: a side no longer than this gives no direction to
// take the angle from.
constexpr double kDegenerateSlope = 1e-6;

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }


} // namespace

// Takes the rectangle and placement as given, so the matrix may hold scale or shear until
// Normalize runs.
skRectangle::skRectangle(const skRect& rect, const skMatrix2D& matrix, double height, double height2,
                         double thickness)
    : m_rect(rect), m_matrix(matrix), m_height(height), m_height2(height2), m_thickness(thickness)
{
}

skRectangle::skRectangle(const skRectangle& other)
    : skShape(), m_rect(other.m_rect), m_matrix(other.m_matrix), m_height(other.m_height),
      m_height2(other.m_height2), m_thickness(other.m_thickness)
{
}

skShape* skRectangle::Clone() const { return new skRectangle(*this); }

void skRectangle::SetFromCorners(double height, double height2, double thickness, const std::vector<skPoint>& points)
{
    m_height = height;
    m_height2 = height2;
    m_thickness = thickness;
    // Both are reset first because NormalizeCorners is skipped for fewer than four points, and the
    // old geometry would otherwise survive.
    m_rect = skRect();
    m_matrix = skMatrix2D();
    if (points.size() > 3)
        NormalizeCorners(points.data(), m_rect, m_matrix);
}

// The angle comes from side 0 to 1 and the centre from the diagonal 0 to 2. Corners (0, 0), (0,
// 4), (-2, 4), (-2, 0) give sides 4 and 2, angle 90 and centre (-1, 2), so the rectangle is (-3,
// 1) to (1, 3) and the matrix turns it by 90 degrees about that centre.
void skRectangle::NormalizeCorners(const skPoint* p, skRect& rect, skMatrix2D& matrix)
{
    const skPoint side1 = minus(p[1], p[0]);
    const skPoint side3 = minus(p[3], p[0]);
    const double a = std::hypot(side1.x, side1.y);
    const double b = std::hypot(side3.x, side3.y);
    double angle = 0.0;
    if (a > kDegenerateSlope) {
        if (!VectorAngleDegrees(side1, angle))
            angle = 0.0;
    } else if (b > kDegenerateSlope) {
        // In the local frame side 0 to 3 stands at 90 degrees, so its direction less 90 is the
        // rotation when side 0 to 1 is too short to tell.
        angle = VectorAngleDegrees(side3, angle) ? angle - 90.0 : 0.0;
    }
    const double cx = (p[0].x + p[2].x) / 2.0;
    const double cy = (p[0].y + p[2].y) / 2.0;
    rect = skRect(cx - a / 2.0, cy - b / 2.0, cx + a / 2.0, cy + b / 2.0);
    matrix.SetRotationAbout(Radians(angle), cx, cy);
}

void skRectangle::Normalize()
{
    // The corners are copied out through the old placement first, since both members are then
    // overwritten. Scale held in the matrix moves into the rectangle's sides.
    skPoint corners[4];
    ComputePoints(corners, 4, nullptr);
    NormalizeCorners(corners, m_rect, m_matrix);
}

// Works in the local frame, before the placement. Each edge moves by the full amount, so dx = 5
// widens a rectangle of 100 to 110.
void skRectangle::Inflate(double dx, double dy)
{
    m_rect.x1 -= dx;
    m_rect.x2 += dx;
    m_rect.y1 -= dy;
    m_rect.y2 += dy;
}

void skRectangle::ComputePoints(skPoint* out, int count, const skMatrix2D* matrix) const
{
    skMatrix2D placement = m_matrix;
    if (matrix)
        placement.Concat(*matrix);
    const skRect& r = m_rect;
    const double cx = (r.x1 + r.x2) / 2.0;
    const double cy = (r.y1 + r.y2) / 2.0;
    // The order of this table fixes the handle, cache and snap indices: midpoint 4 + i lies on the
    // edge from corner i to corner (i + 1) % 4.
    const skPoint local[9] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}, {cx, r.y1},
                              {r.x2, cy},   {cx, r.y2},   {r.x1, cy},   {cx, cy}};
    // A count of 4 gives the corners alone; a count above 9 is capped and leaves the later entries
    // of the output untouched.
    for (int i = 0; i < std::min(count, 9); ++i)
        placement.TransformPoint(out[i], local[i]);
}

// --- attribute records ---

bool skRectangle::AcceptsAttr(const skShapeAttr* attr) const
{
    // A null record fails the cast too, so it is refused.
    return dynamic_cast<const skRectangleAttr*>(attr) != nullptr;
}

bool skRectangle::ApplyAttr(const skShapeAttr* attr)
{
    const auto* record = dynamic_cast<const skRectangleAttr*>(attr);
    if (!record)
        return false;
    // A field without its flag leaves the shape's own value alone. The result is true even if no
    // flag is set, as it only tells that the record type fits.
    if (record->m_heightValid)
        m_height = record->m_height;
    if (record->m_height2Valid)
        m_height2 = record->m_height2;
    if (record->m_thicknessValid)
        m_thickness = record->m_thickness;
    return true;
}

// The caller owns the new record.
skShapeAttr* skRectangle::CreateAttr() const
{
    auto* record = new skRectangleAttr;
    record->m_height = m_height;
    record->m_height2 = m_height2;
    record->m_thickness = m_thickness;
    return record;
}

void skRectangle::WriteCbsKeys(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("Height=%1").arg(m_height, 0, 'f', 3));
    WriteCbsLine(writer, QStringLiteral("Height2=%1").arg(m_height2, 0, 'f', 3));
    WriteCbsLine(writer, QStringLiteral("Thickness=%1").arg(m_thickness, 0, 'f', 3));
}

// --- corners, sizes and bounds ---

skPoint skRectangle::GetCorner(int index) const
{
    if (index < 0 || index > 3)
        return {};
    skPoint corners[4];
    ComputePoints(corners, 4, nullptr);
    return corners[index];
}

void skRectangle::GetCorners(std::vector<skPoint>& points) const
{
    // The vector must hold four points before ComputePoints writes through its data pointer; what
    // the caller had in it is dropped.
    points.assign(4, skPoint());
    ComputePoints(points.data(), 4, nullptr);
}

// Measured between placed corners, so scale in the matrix counts: a 2 by 3 rectangle under a
// doubling matrix gives (4, 6).
skPoint skRectangle::GetSize() const
{
    skPoint c[4];
    ComputePoints(c, 4, nullptr);
    return {PointDistance(c[0], c[1]), PointDistance(c[0], c[3])};
}

bool skRectangle::IsRectangle() const { return true; }

void skRectangle::SetSize(double width, double depth)
{
    // Normalising leaves a pure rotation about the centre, so the sizes set below are true plan
    // sizes and the centre stays put. Without it a doubling matrix would turn a width of 5 into
    // 10.
    Normalize();
    const double cx = (m_rect.x1 + m_rect.x2) / 2.0;
    const double cy = (m_rect.y1 + m_rect.y2) / 2.0;
    m_rect = skRect(cx - width / 2.0, cy - depth / 2.0, cx + width / 2.0, cy + depth / 2.0);
}

double skRectangle::GetArea() const
{
    const skPoint size = GetSize();
    return size.x * size.y;
}

// Adds one side of each pair, so sides of 3 and 4 give 7, half the perimeter.
double skRectangle::GetLength() const
{
    const skPoint size = GetSize();
    return size.x + size.y;
}

void skRectangle::CalcBounds(skRect& out, const skMatrix2D* matrix) const
{
    skPoint corners[4];
    ComputePoints(corners, 4, matrix);
    // Starts inside out so that the first corner sets all four limits.
    out = skRect(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX);
    for (const skPoint& p : corners)
        out.ExtendTo(p.x, p.y);
}

// Tests the outline, not the filled area: a rectangle wholly inside the shape, clear of its edges,
// gives false. The bounds test is only a quick way out, as the bounds of a turned shape also cover
// ground outside it.
bool skRectangle::CrossesRect(const skRect& rect) const
{
    skRect bounds;
    CalcBounds(bounds, nullptr);
    if (!bounds.Intersects(rect))
        return false;
    skRect r = rect;
    r.Normalize();
    const skPoint sides[4] = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    skPoint c[4];
    ComputePoints(c, 4, nullptr);
    for (int i = 0; i < 4; ++i) {
        if (r.Contains(c[i]))
            return true;
        for (int k = 0; k < 4; ++k)
            if (SegmentsIntersect(c[i], c[(i + 1) % 4], sides[k], sides[(k + 1) % 4]))
                return true;
    }
    return false;
}

// Takes the point back into the local frame, where the test is a plain range check. The tolerance
// is therefore in local units, which match plan units while the placement holds no scale.
bool skRectangle::ContainsPoint(const skPoint& point, double tolerance) const
{
    skMatrix2D inverse;
    skMatrix2D::Inverse(m_matrix, inverse);
    skPoint local;
    inverse.TransformPoint(local, point);
    // MoveHandle can drag an edge past the opposite one and leave x1 above x2, so a copy is put in
    // order before the range check.
    skRect r = m_rect;
    r.Normalize();
    return local.x + tolerance >= r.x1 && local.x - tolerance <= r.x2 && local.y + tolerance >= r.y1 &&
           local.y - tolerance <= r.y2;
}

// --- snapping ---

int skRectangle::CollectSnapPoints(SnapList& snap, const skRect& rect, skPrimitive* owner)
{
    return CollectSnap(snap, rect, owner, false);
}

int skRectangle::CollectSnapSegments(SnapList& snap, const skRect& rect, skPrimitive* owner)
{
    return CollectSnap(snap, rect, owner, true);
}

// Returns 0 if nothing was offered, 1 if every candidate offered was taken, and 2 as soon as the
// list refuses one, with the remaining corners or edges skipped.
int skRectangle::CollectSnap(SnapList& snap, const skRect& rect, skPrimitive* owner, bool edges) const
{
    ISnapListAccess* sink = skPrimitiveList::SnapAccess();
    if (!sink)
        return 0;
    skRect r = rect;
    r.Normalize();
    skPoint c[4];
    ComputePoints(c, 4, nullptr);
    int result = 0;
    for (int i = 0; i < 4; ++i) {
        const skPoint& next = c[(i + 1) % 4];
        if (edges ? !SegmentIntersectsRect(c[i], r, next) : !r.Contains(c[i]))
            continue;
        const bool taken = edges ? sink->AddSegmentCandidate(snap, c[i], next, 1, owner, i, 0)
                                 : sink->AddPointCandidate(snap, c[i], 1, owner, i);
        if (!taken)
            return 2;
        result = 1;
    }
    return result;
}

// --- handles ---

bool skRectangle::HitTestHandle(const ViewTransform& view, DC&, const platform::gdi::Point& point, int& index,
                                int tolerance)
{
    // Refreshed without a second matrix, so the test uses the placement alone. GetHandleCursor
    // relies on the plan points this leaves behind.
    RefreshCaches(view, nullptr, false);
    for (int i = 0; i < 8; ++i) {
        const platform::gdi::Point& d = m_devicePoints[std::size_t(i)];
        // The range is half open: tolerance 3 covers d.x - 4 to d.x + 3. The first match wins, so
        // on a tiny shape corners come before midpoints.
        if (point.x >= d.x - tolerance - 1 && point.x < d.x + tolerance + 1 && point.y >= d.y - tolerance - 1 &&
            point.y < d.y + tolerance + 1) {
            index = i;
            return true;
        }
    }
    return false;
}

int skRectangle::GetHandleCursor(const ViewTransform& view, DC& dc, const platform::gdi::Point& point, int tolerance)
{
    int index = -1;
    if (!HitTestHandle(view, dc, dc.DPtoLP(point), index, tolerance))
        return 4;
    if (index < 4)
        return 2;
    const int from = index - 4;
    double angle = 0.0;
    if (!VectorAngleDegrees(minus(m_modelPoints[std::size_t((from + 1) % 4)], m_modelPoints[std::size_t(from)]),
                            angle))
        return 4;
    // The cursor follows the direction of the handle's own edge. Entries repeat every 180 degrees,
    // so opposite edges get the same one: 0 degrees falls below 22.5 and gives 7, and 180 passes
    // every limit and also gives 7.
    static constexpr double kLimits[] = {-157.5, -112.5, -67.5, -22.5, 22.5, 67.5, 112.5, 157.5};
    static constexpr int kCursors[] = {7, 8, 9, 6, 7, 8, 9, 6};
    for (int i = 0; i < 8; ++i)
        if (angle < kLimits[i])
            return kCursors[i];
    return 7;
}

void skRectangle::MoveHandle(int handle, const skPoint& point)
{
    if (handle >= 0 && handle < 4) {
        ComputePoints(m_modelPoints.data(), 9, nullptr);
        const skPoint centre = m_modelPoints[8];
        skPoint r = minus(m_modelPoints[std::size_t(handle)], centre);
        skPoint s = minus(point, centre);
        if (!NormalizeVector(r) || !NormalizeVector(s))
            return;
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // hence the clamp. As acos has no sign, the cross product supplies it: from (1, 0) to (0,
        // -1) the angle is -90.
        double angle = degrees(std::acos(std::clamp(r.x * s.x + r.y * s.y, -1.0, 1.0)));
        if (r.x * s.y - r.y * s.x < 0)
            angle = -angle;
        const IModelApplication* application = ModelServices::Application();
        const double step = application ? application->GetRotationStepAngle() : 0.0;
        // Without a step the corner turns the shape by the angle it was dragged through.
        if (step > 0.0) {
            // Rounds the size of the angle to the nearest step and then restores the sign: with
            // step 15, -22 gives floor(29.5 / 15) = 1 and so -15.
            const double n = std::floor((std::fabs(angle) + step / 2.0) / step);
            angle = std::copysign(n * step, angle);
        }
        RotateAt(Radians(angle), centre);
        return;
    }
    if (handle < 4 || handle > 7)
        return;
    // An edge handle moves one limit of the local rectangle. Only the coordinate across the edge
    // is used, so dragging along the edge changes nothing, and the opposite edge stays where it
    // is.
    skMatrix2D inverse;
    skMatrix2D::Inverse(m_matrix, inverse);
    skPoint local;
    inverse.TransformPoint(local, point);
    switch (handle) {
    case 4: m_rect.y1 = local.y; break;
    case 5: m_rect.x2 = local.x; break;
    case 6: m_rect.y2 = local.y; break;
    default: m_rect.x1 = local.x; break;
    }
}

// --- transforms of the placement ---

template <class Op>
void skRectangle::ApplyPlanOp(const Op& op)
{
    // Every operation is affine: the images of the origin and the two unit
    // points of a probe polyline give the matrix it applies.
    skPolyline probe;
    probe.m_points = {{0, 0}, {1, 0}, {0, 1}};
    op(probe);
    const std::vector<skPoint>& p = probe.m_points;
    // The differences from p[0] are the images of the two axes, and p[0] is the shift. A move by
    // (5, 2) gives the points (5, 2), (6, 2), (5, 3) and so the matrix (1, 0, 0, 1, 5, 2).
    m_matrix.Concat(skMatrix2D(p[1].x - p[0].x, p[1].y - p[0].y, p[2].x - p[0].x, p[2].y - p[0].y, p[0].x, p[0].y));
}

// Defines one method for each operation in the shared list, so an operation added there also needs
// a skPolyline method of the same name that takes these arguments.
#define TESSARO_RECTANGLE_OP(name, params, args)                                                       \
    void skRectangle::name params                                                                      \
    {                                                                                                  \
        ApplyPlanOp([&](skPolyline& probe) { probe.name args; });                                      \
    }
TESSARO_SHAPE_GEOMETRY_OPS(TESSARO_RECTANGLE_OP)
#undef TESSARO_RECTANGLE_OP
