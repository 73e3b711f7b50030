/*
 * Turns each in-place geometry call into a PlanMap and hands it to the class's ApplyMap. The slot
 * methods record their arguments through small builders, then they or a helper such as Turn or
 * ScaleBy add the kind and the point function, and Dispatch decides whether ApplyMap runs. CallOn
 * goes the other way and replays a map on another object, so the slot and its arguments must stay
 * as given. The remaining methods serve hit testing, handle drawing and bounds.
 */
#include "core/skMappedPrimitive.h"

#include "core/geometry/Geometry2D.h"
#include "platform/gdi/DeviceContext.h"

#include <cmath>

namespace {

// A call as it was given: its slot and the arguments it takes. The helpers of
// the class then say what it does.
PlanMap slotCall(int slot)
{
    PlanMap map;
    map.slot = slot;
    return map;
}

PlanMap withEnds(int slot, const skPoint& from, const skPoint& to)
{
    PlanMap map = slotCall(slot);
    map.from = from;
    map.to = to;
    return map;
}

PlanMap withOffset(int slot, const skPoint& offset)
{
    PlanMap map = slotCall(slot);
    map.offset = offset;
    return map;
}

PlanMap withTurn(int slot, const skPoint& direction, const skPoint& centre)
{
    PlanMap map = slotCall(slot);
    map.direction = direction;
    map.centre = centre;
    return map;
}

// Keeps both forms of the turn: the cosine and sine feed the point function in Turn, while CallOn
// needs the angle itself to repeat slots 86 to 88.
PlanMap withAngle(int slot, double angle, const skPoint& centre)
{
    PlanMap map = withTurn(slot, skPoint(std::cos(angle), std::sin(angle)), centre);
    map.angle = angle;
    return map;
}

PlanMap withCentre(int slot, const skPoint& centre, const skPoint& factors = skPoint(1.0, 1.0))
{
    PlanMap map = slotCall(slot);
    map.centre = centre;
    map.factors = factors;
    return map;
}

} // namespace

void PlanMap::CallOn(skPrimitive& target) const
{
    // Each case reads the fields that its slot's method filled, so a changed slot must be altered
    // in both places. Uniform scales read factors.x alone, as both factors are equal. Slots 115
    // and 116 pass the offset unnegated, since the method called does the moving back.
    switch (slot) {
    case 75: target.MoveFromTo(from, to); break;
    case 76: target.MoveFromToXY(from.x, from.y, to.x, to.y); break;
    case 77: target.MoveByPoint(offset); break;
    case 78: target.MoveByVector(offset); break;
    case 79: target.MoveBy(offset.x, offset.y); break;
    case 80: target.RotateDirAt(direction, centre); break;
    case 81: target.RotateCosSinAtXY(direction.x, direction.y, centre.x, centre.y); break;
    case 82: target.RotateDirAtXY(direction, centre.x, centre.y); break;
    case 83: target.RotateCosSinAt(direction.x, direction.y, centre); break;
    case 84: target.RotateDir(direction); break;
    case 85: target.RotateCosSin(direction.x, direction.y); break;
    case 86: target.RotateAt(angle, centre); break;
    case 87: target.RotateAtXY(angle, centre.x, centre.y); break;
    case 88: target.Rotate(angle); break;
    case 89: target.MirrorLineABC(a, b, c); break;
    case 90: target.MirrorLine(from, to); break;
    case 91: target.MirrorLineXY(from.x, from.y, to.x, to.y); break;
    case 92: target.ReflectAt(centre); break;
    case 93: target.ReflectAtXY(centre.x, centre.y); break;
    case 94: target.ReflectOrigin(); break;
    case 95: target.MirrorAtX(centre.x); break;
    case 96: target.FlipX(); break;
    case 97: target.MirrorAtY(centre.y); break;
    case 98: target.FlipY(); break;
    case 99: target.ScalePositionAt(factors.x, centre); break;
    case 100: target.ScalePositionAtXY(factors.x, centre.x, centre.y); break;
    case 101: target.ScalePosition(factors.x); break;
    case 102: target.ScaleXYAt(factors, centre); break;
    case 103: target.ScaleXYAtXY(factors, centre.x, centre.y); break;
    case 104: target.ScaleXYVector(factors); break;
    case 105: target.ScaleXYAtPoint(factors.x, factors.y, centre); break;
    case 106: target.ScaleXYAtXYXY(factors.x, factors.y, centre.x, centre.y); break;
    case 107: target.ScaleXY(factors.x, factors.y); break;
    case 108: target.ScaleAtEx(factors.x, centre, extra); break;
    case 109: target.ScaleAt(factors.x, centre); break;
    case 110: target.ScaleAtXY(factors.x, centre.x, centre.y); break;
    case 111: target.Scale(factors.x); break;
    case 112: target.Transform(matrix); break;
    case 113: target.OffsetByPoint(offset); break;
    case 114: target.OffsetByVector(offset); break;
    case 115: target.OffsetBackByPoint(offset); break;
    case 116: target.OffsetBackByVector(offset); break;
    case 117: target.MultiplyBy(factors.x); break;
    case 118: target.DivideBy(divisor); break;
    default: break;
    }
}

void skMappedPrimitive::Dispatch(const PlanMap& map)
{
    // Void maps stop here, before ApplyMap can evaluate the point function: with divisor 0, slot
    // 118 would divide the coordinates by zero. A class that returns true from TakesVoidMaps must
    // check IsVoid before it uses point.
    if (map.IsVoid() && !TakesVoidMaps())
        return;
    ApplyMap(map);
}

void skMappedPrimitive::Offset(PlanMap map, double dx, double dy)
{
    // dx and dy are the effective shift, kept apart from map.offset, which holds the argument.
    // OffsetBackByPoint with (3, 4) leaves offset at (3, 4) while point adds (-3, -4).
    map.kind = PlanMap::Offset;
    map.point = [dx, dy](const skPoint& p) { return skPoint(p.x + dx, p.y + dy); };
    Dispatch(map);
}

void skMappedPrimitive::Turn(PlanMap map)
{
    // The values are captured by copy, so the function stays valid in a copy of the map. Direction
    // (0, 1) about (1, 1) takes (3, 1) to (1, 3); (0, 2) takes it to (1, 5), so a direction not of
    // unit length also scales the distance from the centre.
    const double c = map.direction.x, s = map.direction.y, cx = map.centre.x, cy = map.centre.y;
    map.kind = PlanMap::Rotation;
    // atan2 gives a turn between -pi and pi, so an angle of 1.5 pi passed to Rotate arrives here
    // as about -0.5 pi, while map.angle keeps the value given.
    map.turn = std::atan2(s, c);
    map.point = [c, s, cx, cy](const skPoint& p) {
        const double x = p.x - cx, y = p.y - cy;
        return skPoint(cx + c * x - s * y, cy + s * x + c * y);
    };
    Dispatch(map);
}

void skMappedPrimitive::Reflect(PlanMap map)
{
    // The factors describe the same mapping as a scale by -1 about the centre: with centre (1, 2),
    // the point (4, 3) goes to (-2, 1).
    const double x = map.centre.x, y = map.centre.y;
    map.kind = PlanMap::PointReflection;
    map.factors = skPoint(-1.0, -1.0);
    map.point = [x, y](const skPoint& p) { return skPoint(2.0 * x - p.x, 2.0 * y - p.y); };
    Dispatch(map);
}

void skMappedPrimitive::MirrorAcross(PlanMap map)
{
    const skPoint p1 = map.from, p2 = map.to;
    map.kind = PlanMap::MirrorLine;
    // MirrorPointAboutLine changes its argument in place, hence the copy. mirrorAngle below uses
    // the same two points, so both functions describe one line.
    map.point = [p1, p2](const skPoint& p) {
        skPoint q = p;
        MirrorPointAboutLine(q, p1.x, p1.y, p2.x, p2.y);
        return q;
    };
    map.mirrorAngle = [p1, p2](double angle) { return MirrorAngleAboutLine(angle, p1.x, p1.y, p2.x, p2.y); };
    Dispatch(map);
}

void skMappedPrimitive::ScaleBy(PlanMap map, double heightFactor)
{
    // Scales the distance from the centre per axis: factors (2, 3) about (1, 1) take (2, 2) to (3,
    // 4). The caller supplies the height factor because it does not follow from the factors alone.
    const double sx = map.factors.x, sy = map.factors.y, cx = map.centre.x, cy = map.centre.y;
    map.kind = PlanMap::Scale;
    map.heightFactor = heightFactor;
    map.point = [sx, sy, cx, cy](const skPoint& p) { return skPoint(cx + sx * (p.x - cx), cy + sy * (p.y - cy)); };
    Dispatch(map);
}

// The shift is worked out from the ends: (1, 1) to (4, 3) moves by (3, 2). map.offset keeps its
// default for slots 75 and 76, so an ApplyMap must not read the shift from there.
void skMappedPrimitive::MoveFromTo(const skPoint& f, const skPoint& t) { Offset(withEnds(75, f, t), t.x - f.x, t.y - f.y); }
void skMappedPrimitive::MoveFromToXY(double x1, double y1, double x2, double y2)
{
    Offset(withEnds(76, skPoint(x1, y1), skPoint(x2, y2)), x2 - x1, y2 - y1);
}
void skMappedPrimitive::MoveByPoint(const skPoint& o) { Offset(withOffset(77, o), o.x, o.y); }
void skMappedPrimitive::MoveByVector(const skPoint& o) { Offset(withOffset(78, o), o.x, o.y); }
void skMappedPrimitive::MoveBy(double dx, double dy) { Offset(withOffset(79, skPoint(dx, dy)), dx, dy); }
void skMappedPrimitive::OffsetByPoint(const skPoint& o) { Offset(withOffset(113, o), o.x, o.y); }
void skMappedPrimitive::OffsetByVector(const skPoint& o) { Offset(withOffset(114, o), o.x, o.y); }
void skMappedPrimitive::OffsetBackByPoint(const skPoint& o) { Offset(withOffset(115, o), -o.x, -o.y); }
void skMappedPrimitive::OffsetBackByVector(const skPoint& o) { Offset(withOffset(116, o), -o.x, -o.y); }

// Directions are taken as the cosine and sine of the turn, as given.
void skMappedPrimitive::RotateDirAt(const skPoint& d, const skPoint& c) { Turn(withTurn(80, d, c)); }
void skMappedPrimitive::RotateCosSinAtXY(double c, double s, double cx, double cy)
{
    Turn(withTurn(81, skPoint(c, s), skPoint(cx, cy)));
}
void skMappedPrimitive::RotateDirAtXY(const skPoint& d, double cx, double cy) { Turn(withTurn(82, d, skPoint(cx, cy))); }
void skMappedPrimitive::RotateCosSinAt(double c, double s, const skPoint& p) { Turn(withTurn(83, skPoint(c, s), p)); }
void skMappedPrimitive::RotateDir(const skPoint& d) { Turn(withTurn(84, d, skPoint())); }
void skMappedPrimitive::RotateCosSin(double c, double s) { Turn(withTurn(85, skPoint(c, s), skPoint())); }
void skMappedPrimitive::RotateAt(double a, const skPoint& p) { Turn(withAngle(86, a, p)); }
void skMappedPrimitive::RotateAtXY(double a, double cx, double cy) { Turn(withAngle(87, a, skPoint(cx, cy))); }
void skMappedPrimitive::Rotate(double a) { Turn(withAngle(88, a, skPoint())); }

void skMappedPrimitive::MirrorLineABC(double a, double b, double c)
{
    // The line comes as coefficients, with no two points to hand to MirrorAcross, so the map is
    // built here in full. With a and b both 0, Dispatch treats it as void.
    PlanMap map = slotCall(89);
    map.kind = PlanMap::MirrorLine;
    map.a = a;
    map.b = b;
    map.c = c;
    map.point = [a, b, c](const skPoint& p) {
        skPoint q = p;
        MirrorPointAboutLineABC(q, a, b, c);
        return q;
    };
    map.mirrorAngle = [a, b, c](double angle) { return MirrorAngleAboutLineABC(angle, a, b, c); };
    Dispatch(map);
}

void skMappedPrimitive::MirrorLine(const skPoint& p1, const skPoint& p2) { MirrorAcross(withEnds(90, p1, p2)); }
void skMappedPrimitive::MirrorLineXY(double x1, double y1, double x2, double y2)
{
    MirrorAcross(withEnds(91, skPoint(x1, y1), skPoint(x2, y2)));
}

void skMappedPrimitive::ReflectAt(const skPoint& p) { Reflect(withCentre(92, p)); }
void skMappedPrimitive::ReflectAtXY(double x, double y) { Reflect(withCentre(93, skPoint(x, y))); }
void skMappedPrimitive::ReflectOrigin() { Reflect(withCentre(94, skPoint())); }

void skMappedPrimitive::MirrorAtX(double x0)
{
    // Centre and factors say the same as the point function: for x0 = 5, x = 3 goes to 10 - 3 = 7,
    // and 5 - (3 - 5) is 7 too.
    PlanMap map = withCentre(95, skPoint(x0, 0.0), skPoint(-1.0, 1.0));
    map.kind = PlanMap::MirrorX;
    map.point = [x0](const skPoint& p) { return skPoint(2.0 * x0 - p.x, p.y); };
    Dispatch(map);
}

void skMappedPrimitive::FlipX()
{
    PlanMap map = withCentre(96, skPoint(), skPoint(-1.0, 1.0));
    map.kind = PlanMap::MirrorX;
    map.point = [](const skPoint& p) { return skPoint(-p.x, p.y); };
    Dispatch(map);
}

void skMappedPrimitive::MirrorAtY(double y0)
{
    PlanMap map = withCentre(97, skPoint(0.0, y0), skPoint(1.0, -1.0));
    map.kind = PlanMap::MirrorY;
    map.point = [y0](const skPoint& p) { return skPoint(p.x, 2.0 * y0 - p.y); };
    Dispatch(map);
}

void skMappedPrimitive::FlipY()
{
    PlanMap map = withCentre(98, skPoint(), skPoint(1.0, -1.0));
    map.kind = PlanMap::MirrorY;
    map.point = [](const skPoint& p) { return skPoint(p.x, -p.y); };
    Dispatch(map);
}

// Position scales move the defining points only; the others scale heights too.
void skMappedPrimitive::ScalePositionAt(double f, const skPoint& c) { ScaleBy(withCentre(99, c, skPoint(f, f)), 1.0); }
void skMappedPrimitive::ScalePositionAtXY(double f, double cx, double cy)
{
    ScaleBy(withCentre(100, skPoint(cx, cy), skPoint(f, f)), 1.0);
}
void skMappedPrimitive::ScalePosition(double f) { ScaleBy(withCentre(101, skPoint(), skPoint(f, f)), 1.0); }
void skMappedPrimitive::ScaleXYAt(const skPoint& f, const skPoint& c) { ScaleBy(withCentre(102, c, f), f.y); }
void skMappedPrimitive::ScaleXYAtXY(const skPoint& f, double cx, double cy) { ScaleBy(withCentre(103, skPoint(cx, cy), f), f.y); }
void skMappedPrimitive::ScaleXYVector(const skPoint& f) { ScaleBy(withCentre(104, skPoint(), f), f.y); }
void skMappedPrimitive::ScaleXYAtPoint(double sx, double sy, const skPoint& c)
{
    ScaleBy(withCentre(105, c, skPoint(sx, sy)), sy);
}
void skMappedPrimitive::ScaleXYAtXYXY(double sx, double sy, double cx, double cy)
{
    ScaleBy(withCentre(106, skPoint(cx, cy), skPoint(sx, sy)), sy);
}
void skMappedPrimitive::ScaleXY(double sx, double sy) { ScaleBy(withCentre(107, skPoint(), skPoint(sx, sy)), sy); }

void skMappedPrimitive::ScaleAtEx(double f, const skPoint& c, int extra)
{
    PlanMap map = withCentre(108, c, skPoint(f, f));
    map.extra = extra;
    ScaleBy(map, f);
}

void skMappedPrimitive::ScaleAt(double f, const skPoint& c) { ScaleBy(withCentre(109, c, skPoint(f, f)), f); }
void skMappedPrimitive::ScaleAtXY(double f, double cx, double cy) { ScaleBy(withCentre(110, skPoint(cx, cy), skPoint(f, f)), f); }
void skMappedPrimitive::Scale(double f) { ScaleBy(withCentre(111, skPoint(), skPoint(f, f)), f); }
// The height factor is 1 here, though Scale passes f with the same factors: MultiplyBy(2) doubles
// the coordinates and leaves heights alone.
void skMappedPrimitive::MultiplyBy(double f) { ScaleBy(withCentre(117, skPoint(), skPoint(f, f)), 1.0); }

void skMappedPrimitive::DivideBy(double divisor)
{
    // Bypasses ScaleBy, so factors stay at (1, 1) and the height factor at 1. Code that works from
    // the arguments must read divisor for this slot: 4 takes (6, 2) to (1.5, 0.5).
    PlanMap map = slotCall(118);
    map.kind = PlanMap::Scale;
    map.divisor = divisor;
    map.point = [divisor](const skPoint& p) { return skPoint(p.x / divisor, p.y / divisor); };
    Dispatch(map);
}

void skMappedPrimitive::Transform(const skMatrix2D& matrix)
{
    PlanMap map = slotCall(112);
    map.kind = PlanMap::Matrix;
    map.matrix = matrix;
    // TransformPoint writes its result to the first argument. No turn or height factor is derived
    // from the matrix, so those fields keep their defaults.
    map.point = [matrix](const skPoint& p) {
        skPoint q;
        matrix.TransformPoint(q, p);
        return q;
    };
    Dispatch(map);
}

platform::gdi::Point skMappedPrimitive::ToDevice(const ViewTransform& view, const skPoint& p)
{
    // The leading :: is needed: without it the name would find this member and the call would
    // recurse without end.
    return ::ToDevice(view, p);
}

skPrimitive* skMappedPrimitive::HitHandleAmong(const ViewTransform& view, const platform::gdi::Point& point,
                                               const skPoint* handles, int count, int& index)
{
    if (!IsSelected())
        return nullptr;
    const IModelApplication* application = ModelServices::Application();
    // Without an application the half-size is 0, which still leaves a box 3 units wide. With h = 2
    // and a handle at x = 10, x from 7 to 13 hits. Where boxes overlap the lowest index wins; a
    // miss leaves index unchanged.
    const int h = application ? application->GetHandleHalfSize() : 0;
    for (int i = 0; i < count; ++i) {
        const platform::gdi::Point c = ToDevice(view, handles[i]);
        if (point.x >= c.x - h - 1 && point.x < c.x + h + 2 && point.y >= c.y - h - 1 && point.y < c.y + h + 2) {
            index = i;
            return this;
        }
    }
    return nullptr;
}

int skMappedPrimitive::HitTestHandleOrBody(DC& dc, const ViewTransform& view, int x, int y, double tolerance)
{
    const platform::gdi::Point logical = dc.DPtoLP(platform::gdi::Point{x, y});
    int index = -1;
    // Handles are tried before the body, so a handle lying on the object gives 1 rather than 4.
    // The index found is not passed on.
    if (HitTestHandle(dc, view, logical, index))
        return 1;
    const skPoint plan(logical.x * view.scale + view.originX, logical.y * view.scale + view.originY);
    return ContainsPoint(plan, tolerance) ? 4 : 0;
}

void skMappedPrimitive::DrawHandles(DC& dc, const ViewTransform& view, const skPoint* handles, int count) const
{
    if (!IsSelected())
        return;
    const auto brush = platform::gdi::Brush::Solid(IsPrimary() ? platform::gdi::RGB(255, 0, 0) : platform::gdi::RGB(0, 0, 255));
    const platform::gdi::Brush oldBrush = dc.SelectBrush(brush);
    const platform::gdi::Pen oldPen = dc.SelectPen(platform::gdi::Pen::Black());
    for (int i = 0; i < count; ++i)
        DrawHandleSquare(ToDevice(view, handles[i]), dc);
    // The old pen and brush go back before the local brush is destroyed at the end of the
    // function.
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

skRect skMappedPrimitive::EnclosingRect(const skPoint* points, int count)
{
    // Starts from the first point, not from the origin, which would otherwise be enclosed too.
    // Points (2, 5) and (4, 1) give x from 2 to 4 and y from 1 to 5.
    skRect r(points[0].x, points[0].y, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        r.ExtendTo(points[i].x, points[i].y);
    return r;
}
