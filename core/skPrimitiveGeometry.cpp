// The geometric slots of the drawing object: the base has no geometry of its
// own beyond its connection points, so every in-place operation maps those
// points and recomputes the bounds; every transformed copy is a duplicate to
// which the in-place operation is applied.
#include "core/skPrimitive.h"

#include "core/controlpoint/skControlPoint.h"

#include "core/geometry/Geometry2D.h"

namespace {

// Points 0 to 3 of the base's point list stand for the bounds; connection
// point k is point 4 + k.
constexpr int kFirstControlPointIndex = 4;

// A pure function like its neighbours below: it returns a new point and leaves its argument alone,
// as MapControlPoints needs both the old and the new position.
skPoint offsetBy(const skPoint& p, double dx, double dy) { return skPoint(p.x + dx, p.y + dy); }

// Rotation by cosine and sine about (cx, cy).
skPoint rotated(const skPoint& p, double c, double s, double cx, double cy)
{
    // The point is taken relative to the centre, turned and shifted back. With c = 0, s = 1 and
    // centre (1, 1), the point (3, 1) becomes (1, 3).
    const double x = p.x - cx;
    const double y = p.y - cy;
    return skPoint(cx + c * x - s * y, cy + s * x + c * y);
}

skPoint scaled(const skPoint& p, double sx, double sy, double cx, double cy)
{
    // The centre itself stays fixed. With factors 2 and 3 about (1, 1), the point (2, 2) goes to
    // (3, 4). A negative factor mirrors as well, and 0 collapses that coordinate onto the centre.
    return skPoint(cx + sx * (p.x - cx), cy + sy * (p.y - cy));
}

// Duplicates the object and runs the operation on the copy, so the original keeps its geometry. A
// null duplicate is passed on and the operation skipped, so callers of the Copy methods have to
// allow for null. The caller owns the result. The operation runs before this returns, which is why
// the lambdas can capture arguments and locals by reference.
template <class Op>
skPrimitive* copyWith(skPrimitive& self, const Op& op)
{
    skPrimitive* copy = self.Duplicate();
    if (copy)
        op(*copy);
    return copy;
}

} // namespace

// The one path by which the in-place operations change connection points. Each new position is
// computed from that point's own old position, so the order of the points does not affect the
// mapping. With moveWires set, the linked wire ends are taken along; otherwise only the point
// moves.
void skPrimitive::MapControlPoints(const std::function<skPoint(const skPoint&)>& map, bool moveWires)
{
    for (const auto& point : m_controlPoints) {
        const skPoint from = point->GetPosition();
        const skPoint to = map(from);
        if (moveWires)
            point->MoveWithWires(this, 0, 0, 0, from, to);
        else
            point->MoveFromTo(from, to);
    }
    // Done once after the loop, when the last point has its new place. It also runs for an object
    // without connection points, so the geometry revision advances in that case too.
    RecomputeBounds();
}

// Index 6 addresses connection point 2. Indexes 0 to 3, negative ones and those past the end move
// no point and raise no error, unlike GetControlPoint, which throws; the bounds are recomputed in
// either case.
void skPrimitive::MovePointOfList(int index, const skPoint& point)
{
    const qsizetype k = qsizetype(index) - kFirstControlPointIndex;
    if (k >= 0 && k < GetControlPointCount()) {
        skControlPoint& controlPoint = *m_controlPoints[std::size_t(k)];
        controlPoint.MoveFromTo(controlPoint.GetPosition(), point);
    }
    RecomputeBounds();
}

// --- in place ---
// Each base slot does its own work: a class that overrides one of them does
// not change what the others do (only the "Ex" slots pass on, by design).

void skPrimitive::SetPointAtEx(int index, const skPoint& point, skPrimitive*) { SetPointAt(index, point); }

void skPrimitive::SetPointAt(int index, const skPoint& point) { MovePointOfList(index, point); }

// Only the difference of the two points counts: from (1, 1) to (4, 3) moves by (3, 2), wherever
// the object lies. A class that overrides MoveBy has to override this slot as well if its own
// geometry is to follow, because the qualified call does not reach the override.
void skPrimitive::MoveFromTo(const skPoint& from, const skPoint& to) { skPrimitive::MoveBy(to.x - from.x, to.y - from.y); }

void skPrimitive::MoveFromToXY(double x1, double y1, double x2, double y2) { skPrimitive::MoveBy(x2 - x1, y2 - y1); }

void skPrimitive::MoveByPoint(const skPoint& offset) { skPrimitive::MoveBy(offset.x, offset.y); }

void skPrimitive::MoveByVector(const skPoint& offset) { skPrimitive::MoveBy(offset.x, offset.y); }

// Wires stay where they are here; the Offset methods apply the same shift but take the linked wire
// ends along.
void skPrimitive::MoveBy(double dx, double dy)
{
    MapControlPoints([&](const skPoint& p) { return offsetBy(p, dx, dy); }, false);
}

// The direction holds the cosine in x and the sine in y. It is not normalized, so a vector of
// length 2 would double the distance from the centre as well as turn.
void skPrimitive::RotateDirAt(const skPoint& direction, const skPoint& centre)
{
    skPrimitive::RotateCosSinAtXY(direction.x, direction.y, centre.x, centre.y);
}

// The other base rotations end up here. Cosine and sine are used as given and must satisfy c * c +
// s * s = 1 for the distances to be kept.
void skPrimitive::RotateCosSinAtXY(double c, double s, double cx, double cy)
{
    MapControlPoints([&](const skPoint& p) { return rotated(p, c, s, cx, cy); }, false);
}

void skPrimitive::RotateDirAtXY(const skPoint& direction, double cx, double cy)
{
    skPrimitive::RotateCosSinAtXY(direction.x, direction.y, cx, cy);
}

void skPrimitive::RotateCosSinAt(double c, double s, const skPoint& centre) { skPrimitive::RotateCosSinAtXY(c, s, centre.x, centre.y); }

void skPrimitive::RotateDir(const skPoint& direction) { skPrimitive::RotateCosSinAtXY(direction.x, direction.y, 0.0, 0.0); }

void skPrimitive::RotateCosSin(double c, double s) { skPrimitive::RotateCosSinAtXY(c, s, 0.0, 0.0); }

// The angle is in radians. A quarter turn computed this way leaves a tiny remainder, as std::cos
// of pi / 2 in double is about 6e-17 and not 0; where exact quarter turns matter, the cosine and
// sine forms can be given 0 and 1 directly.
void skPrimitive::RotateAt(double angle, const skPoint& centre)
{
    skPrimitive::RotateCosSinAtXY(std::cos(angle), std::sin(angle), centre.x, centre.y);
}

void skPrimitive::RotateAtXY(double angle, double cx, double cy)
{
    skPrimitive::RotateCosSinAtXY(std::cos(angle), std::sin(angle), cx, cy);
}

void skPrimitive::Rotate(double angle) { skPrimitive::RotateCosSinAtXY(std::cos(angle), std::sin(angle), 0.0, 0.0); }

void skPrimitive::MirrorLineABC(double a, double b, double c)
{
    MapControlPoints(
        [&](const skPoint& p) {
            // The helper changes its argument in place, so it works on a copy; p is const and is
            // the old position that the move still needs.
            skPoint q = p;
            MirrorPointAboutLineABC(q, a, b, c);
            return q;
        },
        false);
}

void skPrimitive::MirrorLine(const skPoint& p1, const skPoint& p2) { skPrimitive::MirrorLineXY(p1.x, p1.y, p2.x, p2.y); }

// The line is given by two points, whereas MirrorLineABC takes coefficients. MirrorLine unpacks
// its points and comes here.
void skPrimitive::MirrorLineXY(double x1, double y1, double x2, double y2)
{
    MapControlPoints(
        [&](const skPoint& p) {
            skPoint q = p;
            MirrorPointAboutLine(q, x1, y1, x2, y2);
            return q;
        },
        false);
}

void skPrimitive::ReflectAt(const skPoint& point) { skPrimitive::ReflectAtXY(point.x, point.y); }

// Reflection through a point, the same as a half turn about it but without trigonometric rounding.
// About (5, 5), the point (3, 1) becomes (7, 9).
void skPrimitive::ReflectAtXY(double x, double y)
{
    MapControlPoints([&](const skPoint& p) { return skPoint(2.0 * x - p.x, 2.0 * y - p.y); }, false);
}

void skPrimitive::ReflectOrigin() { skPrimitive::ReflectAtXY(0.0, 0.0); }

// Mirrors at the vertical line x = x0, so y is kept. With x0 = 5, an x of 3 becomes 7; FlipX uses
// x0 = 0 and so just changes the sign of x.
void skPrimitive::MirrorAtX(double x0)
{
    MapControlPoints([&](const skPoint& p) { return skPoint(2.0 * x0 - p.x, p.y); }, false);
}

void skPrimitive::FlipX() { skPrimitive::MirrorAtX(0.0); }

// The counterpart for the horizontal line y = y0: x is kept, and with y0 = 2 a y of 5 becomes -1.
void skPrimitive::MirrorAtY(double y0)
{
    MapControlPoints([&](const skPoint& p) { return skPoint(p.x, 2.0 * y0 - p.y); }, false);
}

void skPrimitive::FlipY() { skPrimitive::MirrorAtY(0.0); }

void skPrimitive::ScalePositionAt(double factor, const skPoint& centre) { skPrimitive::ScalePositionAtXY(factor, centre.x, centre.y); }

// Gives the same mapping as ScaleAtXY, since connection points have a position but no size in this
// base. The two remain separate slots, so a class can tell moving by a factor apart from resizing.
void skPrimitive::ScalePositionAtXY(double factor, double cx, double cy)
{
    MapControlPoints([&](const skPoint& p) { return scaled(p, factor, factor, cx, cy); }, false);
}

void skPrimitive::ScalePosition(double factor) { skPrimitive::ScalePositionAtXY(factor, 0.0, 0.0); }

void skPrimitive::ScaleXYAt(const skPoint& factors, const skPoint& centre)
{
    skPrimitive::ScaleXYAtXYXY(factors.x, factors.y, centre.x, centre.y);
}

void skPrimitive::ScaleXYAtXY(const skPoint& factors, double cx, double cy) { skPrimitive::ScaleXYAtXYXY(factors.x, factors.y, cx, cy); }

void skPrimitive::ScaleXYVector(const skPoint& factors) { skPrimitive::ScaleXYAtXYXY(factors.x, factors.y, 0.0, 0.0); }

void skPrimitive::ScaleXYAtPoint(double sx, double sy, const skPoint& centre) { skPrimitive::ScaleXYAtXYXY(sx, sy, centre.x, centre.y); }

// The general form with a factor for each axis; the other ScaleXY slots only unpack their points
// or put in the origin as centre.
void skPrimitive::ScaleXYAtXYXY(double sx, double sy, double cx, double cy)
{
    MapControlPoints([&](const skPoint& p) { return scaled(p, sx, sy, cx, cy); }, false);
}

void skPrimitive::ScaleXY(double sx, double sy) { skPrimitive::ScaleXYAtXYXY(sx, sy, 0.0, 0.0); }

// Passes on to ScaleAt without a class qualifier, so an override of ScaleAt is reached from here.
// The int is not used in the base.
void skPrimitive::ScaleAtEx(double factor, const skPoint& centre, int) { ScaleAt(factor, centre); }

void skPrimitive::ScaleAt(double factor, const skPoint& centre) { skPrimitive::ScaleAtXY(factor, centre.x, centre.y); }

void skPrimitive::ScaleAtXY(double factor, double cx, double cy)
{
    MapControlPoints([&](const skPoint& p) { return scaled(p, factor, factor, cx, cy); }, false);
}

void skPrimitive::Scale(double factor) { skPrimitive::ScaleAtXY(factor, 0.0, 0.0); }

void skPrimitive::Transform(const skMatrix2D& matrix)
{
    MapControlPoints(
        [&](const skPoint& p) {
            // TransformPoint writes to its first argument and reads the second, so the result goes
            // to a separate point.
            skPoint q;
            matrix.TransformPoint(q, p);
            return q;
        },
        false);
}

// The offsets move the wire ends linked to the connection points as well.

void skPrimitive::OffsetByPoint(const skPoint& point)
{
    MapControlPoints([&](const skPoint& p) { return offsetBy(p, point.x, point.y); }, true);
}

void skPrimitive::OffsetByVector(const skPoint& vector)
{
    MapControlPoints([&](const skPoint& p) { return offsetBy(p, vector.x, vector.y); }, true);
}

// Undoes OffsetByPoint with the same argument, apart from rounding. Linked wire ends are taken
// back as well.
void skPrimitive::OffsetBackByPoint(const skPoint& point)
{
    MapControlPoints([&](const skPoint& p) { return offsetBy(p, -point.x, -point.y); }, true);
}

void skPrimitive::OffsetBackByVector(const skPoint& vector)
{
    MapControlPoints([&](const skPoint& p) { return offsetBy(p, -vector.x, -vector.y); }, true);
}

// Scales about the origin like Scale, but takes the linked wire ends along. A factor of 0 puts the
// points at the origin, from where DivideBy cannot bring them back.
void skPrimitive::MultiplyBy(double factor)
{
    MapControlPoints([&](const skPoint& p) { return skPoint(p.x * factor, p.y * factor); }, true);
}

void skPrimitive::DivideBy(double divisor)
{
    // A zero divisor leaves the points where they are, as it does a polyline's.
    MapControlPoints(
        [&](const skPoint& p) { return divisor == 0.0 ? p : skPoint(p.x / divisor, p.y / divisor); }, true);
}

// The handle number counts as in the point list, so connection point 0 is handle 4. An active
// handle below 4 moves no connection point and leads only to new bounds.
void skPrimitive::MoveActiveHandle(const skPoint& point) { MovePointOfList(m_activeHandle, point); }

// --- transformed copies ---

skPrimitive* skPrimitive::CopySetPointAtEx(int index, const skPoint& point, skPrimitive* target)
{
    return copyWith(*this, [&](skPrimitive& c) {
        c.SetPointAtEx(index, point, target);
        c.SetActiveHandle(m_activeHandle);
    });
}

skPrimitive* skPrimitive::CopySetPointAt(int index, const skPoint& point)
{
    return copyWith(*this, [&](skPrimitive& c) {
        c.SetPointAt(index, point);
        c.SetActiveHandle(m_activeHandle);
    });
}

// The rectangle is taken from the original before duplicating, and the copy is shifted by the
// difference. With a left edge at 2 and x = 10 the shift is 8; y does not change.
skPrimitive* skPrimitive::CopyAlignLeft(double x)
{
    skRect r;
    GetAlignRect(r);
    return copyWith(*this, [&](skPrimitive& c) { c.MoveBy(x - r.x1, 0.0); });
}

skPrimitive* skPrimitive::CopyAlignCenterX(double x)
{
    skRect r;
    GetAlignRect(r);
    // Brings the middle of the rectangle to x. For edges at 2 and 6 the middle is 4, so x = 10
    // gives a shift of 6.
    return copyWith(*this, [&](skPrimitive& c) { c.MoveBy(x - (r.x1 + r.x2) / 2.0, 0.0); });
}

skPrimitive* skPrimitive::CopyAlignRight(double x)
{
    skRect r;
    GetAlignRect(r);
    return copyWith(*this, [&](skPrimitive& c) { c.MoveBy(x - r.x2, 0.0); });
}

skPrimitive* skPrimitive::CopyAlignTop(double y)
{
    skRect r;
    GetAlignRect(r);
    // The top edge is y2, as y grows upward in the model; CopyAlignBottom accordingly uses y1.
    // With y1 = 2, y2 = 5 and y = 10, the copy moves up by 5.
    return copyWith(*this, [&](skPrimitive& c) { c.MoveBy(0.0, y - r.y2); });
}

skPrimitive* skPrimitive::CopyAlignCenterY(double y)
{
    skRect r;
    GetAlignRect(r);
    return copyWith(*this, [&](skPrimitive& c) { c.MoveBy(0.0, y - (r.y1 + r.y2) / 2.0); });
}

skPrimitive* skPrimitive::CopyAlignBottom(double y)
{
    skRect r;
    GetAlignRect(r);
    return copyWith(*this, [&](skPrimitive& c) { c.MoveBy(0.0, y - r.y1); });
}

// Writes the layer directly and leaves the bounds alone, since the geometry is unchanged. The
// index is not checked here; one outside the layer table makes GetCbsLayerNumber return -1.
skPrimitive* skPrimitive::CopyToLayer(std::int32_t layer)
{
    return copyWith(*this, [&](skPrimitive& c) { c.m_layer = layer; });
}

skPrimitive* skPrimitive::CopyMovedFromTo(const skPoint& from, const skPoint& to)
{
    // The call goes through the copy's own slot, so a derived class that overrides MoveFromTo gets
    // its own behaviour in the copy. The other transformed copies work in the same way.
    return copyWith(*this, [&](skPrimitive& c) { c.MoveFromTo(from, to); });
}

skPrimitive* skPrimitive::CopyMovedFromToXY(double x1, double y1, double x2, double y2)
{
    return copyWith(*this, [&](skPrimitive& c) { c.MoveFromToXY(x1, y1, x2, y2); });
}

skPrimitive* skPrimitive::CopyMovedByPoint(const skPoint& offset)
{
    return copyWith(*this, [&](skPrimitive& c) { c.MoveByPoint(offset); });
}

skPrimitive* skPrimitive::CopyMovedByVector(const skPoint& offset)
{
    return copyWith(*this, [&](skPrimitive& c) { c.MoveByVector(offset); });
}

skPrimitive* skPrimitive::CopyMovedBy(double dx, double dy)
{
    return copyWith(*this, [&](skPrimitive& c) { c.MoveBy(dx, dy); });
}

skPrimitive* skPrimitive::CopyRotatedDirAt(const skPoint& direction, const skPoint& centre)
{
    return copyWith(*this, [&](skPrimitive& c) { c.RotateDirAt(direction, centre); });
}

// The parameters are called cs and sn because c is the copy inside the lambda and would hide a
// cosine of that name. CopyMirroredLineABC has cc for the same reason.
skPrimitive* skPrimitive::CopyRotatedCosSinAtXY(double cs, double sn, double cx, double cy)
{
    return copyWith(*this, [&](skPrimitive& c) { c.RotateCosSinAtXY(cs, sn, cx, cy); });
}

skPrimitive* skPrimitive::CopyRotatedDirAtXY(const skPoint& direction, double cx, double cy)
{
    return copyWith(*this, [&](skPrimitive& c) { c.RotateDirAtXY(direction, cx, cy); });
}

skPrimitive* skPrimitive::CopyRotatedCosSinAt(double cs, double sn, const skPoint& centre)
{
    return copyWith(*this, [&](skPrimitive& c) { c.RotateCosSinAt(cs, sn, centre); });
}

skPrimitive* skPrimitive::CopyRotatedDir(const skPoint& direction)
{
    return copyWith(*this, [&](skPrimitive& c) { c.RotateDir(direction); });
}

skPrimitive* skPrimitive::CopyRotatedCosSin(double cs, double sn)
{
    return copyWith(*this, [&](skPrimitive& c) { c.RotateCosSin(cs, sn); });
}

skPrimitive* skPrimitive::CopyRotatedAt(double angle, const skPoint& centre)
{
    return copyWith(*this, [&](skPrimitive& c) { c.RotateAt(angle, centre); });
}

skPrimitive* skPrimitive::CopyRotatedAtXY(double angle, double cx, double cy)
{
    return copyWith(*this, [&](skPrimitive& c) { c.RotateAtXY(angle, cx, cy); });
}

skPrimitive* skPrimitive::CopyRotated(double angle)
{
    return copyWith(*this, [&](skPrimitive& c) { c.Rotate(angle); });
}

skPrimitive* skPrimitive::CopyMirroredLineABC(double a, double b, double cc)
{
    return copyWith(*this, [&](skPrimitive& c) { c.MirrorLineABC(a, b, cc); });
}

skPrimitive* skPrimitive::CopyMirroredLine(const skPoint& p1, const skPoint& p2)
{
    return copyWith(*this, [&](skPrimitive& c) { c.MirrorLine(p1, p2); });
}

skPrimitive* skPrimitive::CopyMirroredLineXY(double x1, double y1, double x2, double y2)
{
    return copyWith(*this, [&](skPrimitive& c) { c.MirrorLineXY(x1, y1, x2, y2); });
}

skPrimitive* skPrimitive::CopyReflectedAt(const skPoint& point)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ReflectAt(point); });
}

skPrimitive* skPrimitive::CopyReflectedAtXY(double x, double y)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ReflectAtXY(x, y); });
}

skPrimitive* skPrimitive::CopyReflectedOrigin()
{
    return copyWith(*this, [](skPrimitive& c) { c.ReflectOrigin(); });
}

skPrimitive* skPrimitive::CopyMirroredAtX(double x0)
{
    return copyWith(*this, [&](skPrimitive& c) { c.MirrorAtX(x0); });
}

skPrimitive* skPrimitive::CopyFlippedX()
{
    return copyWith(*this, [](skPrimitive& c) { c.FlipX(); });
}

skPrimitive* skPrimitive::CopyMirroredAtY(double y0)
{
    return copyWith(*this, [&](skPrimitive& c) { c.MirrorAtY(y0); });
}

skPrimitive* skPrimitive::CopyFlippedY()
{
    return copyWith(*this, [](skPrimitive& c) { c.FlipY(); });
}

skPrimitive* skPrimitive::CopyScaledXYAt(const skPoint& factors, const skPoint& centre)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ScaleXYAt(factors, centre); });
}

skPrimitive* skPrimitive::CopyScaledXYAtXY(const skPoint& factors, double cx, double cy)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ScaleXYAtXY(factors, cx, cy); });
}

skPrimitive* skPrimitive::CopyScaledXYVector(const skPoint& factors)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ScaleXYVector(factors); });
}

skPrimitive* skPrimitive::CopyScaledXYAtPoint(double sx, double sy, const skPoint& centre)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ScaleXYAtPoint(sx, sy, centre); });
}

skPrimitive* skPrimitive::CopyScaledXYAtXYXY(double sx, double sy, double cx, double cy)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ScaleXYAtXYXY(sx, sy, cx, cy); });
}

skPrimitive* skPrimitive::CopyScaledXY(double sx, double sy)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ScaleXY(sx, sy); });
}

skPrimitive* skPrimitive::CopyScaledAt(double factor, const skPoint& centre)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ScaleAt(factor, centre); });
}

skPrimitive* skPrimitive::CopyScaledAtXY(double factor, double cx, double cy)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ScaleAtXY(factor, cx, cy); });
}

skPrimitive* skPrimitive::CopyScaled(double factor)
{
    return copyWith(*this, [&](skPrimitive& c) { c.Scale(factor); });
}

// The position form calls ScalePositionAt, not ScaleAt, so a class that treats the two differently
// keeps that difference in its copies.
skPrimitive* skPrimitive::CopyScaledPositionAt(double factor, const skPoint& centre)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ScalePositionAt(factor, centre); });
}

skPrimitive* skPrimitive::CopyScaledPositionAtXY(double factor, double cx, double cy)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ScalePositionAtXY(factor, cx, cy); });
}

skPrimitive* skPrimitive::CopyScaledPosition(double factor)
{
    return copyWith(*this, [&](skPrimitive& c) { c.ScalePosition(factor); });
}

// The matrix is applied to the copy once and not stored by the base, so later changes to it have
// no effect on the result.
skPrimitive* skPrimitive::CopyTransformed(const skMatrix2D& matrix)
{
    return copyWith(*this, [&](skPrimitive& c) { c.Transform(matrix); });
}
