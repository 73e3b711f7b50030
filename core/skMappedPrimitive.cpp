#include "core/skMappedPrimitive.h"

#include "core/geometry/Geometry2D.h"
#include "platform/gdi/DeviceContext.h"

#include <cmath>

void skMappedPrimitive::Offset(int slot, double dx, double dy)
{
    PlanMap map;
    map.kind = PlanMap::Offset;
    map.slot = slot;
    map.point = [dx, dy](const skPoint& p) { return skPoint(p.x + dx, p.y + dy); };
    ApplyMap(map);
}

void skMappedPrimitive::Turn(int slot, double c, double s, double cx, double cy)
{
    PlanMap map;
    map.kind = PlanMap::Rotation;
    map.slot = slot;
    map.turn = std::atan2(s, c);
    map.point = [c, s, cx, cy](const skPoint& p) {
        const double x = p.x - cx, y = p.y - cy;
        return skPoint(cx + c * x - s * y, cy + s * x + c * y);
    };
    ApplyMap(map);
}

void skMappedPrimitive::Reflect(int slot, double x, double y)
{
    PlanMap map;
    map.kind = PlanMap::PointReflection;
    map.slot = slot;
    map.point = [x, y](const skPoint& p) { return skPoint(2.0 * x - p.x, 2.0 * y - p.y); };
    ApplyMap(map);
}

void skMappedPrimitive::ScaleBy(int slot, double sx, double sy, double cx, double cy, double heightFactor, int extra)
{
    PlanMap map;
    map.kind = PlanMap::Scale;
    map.slot = slot;
    map.heightFactor = heightFactor;
    map.extra = extra;
    map.point = [sx, sy, cx, cy](const skPoint& p) { return skPoint(cx + sx * (p.x - cx), cy + sy * (p.y - cy)); };
    ApplyMap(map);
}

void skMappedPrimitive::MoveFromTo(const skPoint& f, const skPoint& t) { Offset(75, t.x - f.x, t.y - f.y); }
void skMappedPrimitive::MoveFromToXY(double x1, double y1, double x2, double y2) { Offset(76, x2 - x1, y2 - y1); }
void skMappedPrimitive::MoveByPoint(const skPoint& o) { Offset(77, o.x, o.y); }
void skMappedPrimitive::MoveByVector(const skPoint& o) { Offset(78, o.x, o.y); }
void skMappedPrimitive::MoveBy(double dx, double dy) { Offset(79, dx, dy); }
void skMappedPrimitive::OffsetByPoint(const skPoint& o) { Offset(113, o.x, o.y); }
void skMappedPrimitive::OffsetByVector(const skPoint& o) { Offset(114, o.x, o.y); }
void skMappedPrimitive::OffsetBackByPoint(const skPoint& o) { Offset(115, -o.x, -o.y); }
void skMappedPrimitive::OffsetBackByVector(const skPoint& o) { Offset(116, -o.x, -o.y); }

// Directions are taken as the cosine and sine of the turn, as given.
void skMappedPrimitive::RotateDirAt(const skPoint& d, const skPoint& c) { Turn(80, d.x, d.y, c.x, c.y); }
void skMappedPrimitive::RotateCosSinAtXY(double c, double s, double cx, double cy) { Turn(81, c, s, cx, cy); }
void skMappedPrimitive::RotateDirAtXY(const skPoint& d, double cx, double cy) { Turn(82, d.x, d.y, cx, cy); }
void skMappedPrimitive::RotateCosSinAt(double c, double s, const skPoint& p) { Turn(83, c, s, p.x, p.y); }
void skMappedPrimitive::RotateDir(const skPoint& d) { Turn(84, d.x, d.y, 0.0, 0.0); }
void skMappedPrimitive::RotateCosSin(double c, double s) { Turn(85, c, s, 0.0, 0.0); }
void skMappedPrimitive::RotateAt(double a, const skPoint& p) { Turn(86, std::cos(a), std::sin(a), p.x, p.y); }
void skMappedPrimitive::RotateAtXY(double a, double cx, double cy) { Turn(87, std::cos(a), std::sin(a), cx, cy); }
void skMappedPrimitive::Rotate(double a) { Turn(88, std::cos(a), std::sin(a), 0.0, 0.0); }

void skMappedPrimitive::MirrorLineABC(double a, double b, double c)
{
    // No line: nothing to mirror across.
    if (a == 0.0 && b == 0.0)
        return;
    PlanMap map;
    map.kind = PlanMap::MirrorLine;
    map.slot = 89;
    map.point = [a, b, c](const skPoint& p) {
        skPoint q = p;
        MirrorPointAboutLineABC(q, a, b, c);
        return q;
    };
    map.mirrorAngle = [a, b, c](double angle) { return MirrorAngleAboutLineABC(angle, a, b, c); };
    ApplyMap(map);
}

void skMappedPrimitive::MirrorLine(const skPoint& p1, const skPoint& p2)
{
    PlanMap map;
    map.kind = PlanMap::MirrorLine;
    map.slot = 90;
    map.point = [p1, p2](const skPoint& p) {
        skPoint q = p;
        MirrorPointAboutLine(q, p1.x, p1.y, p2.x, p2.y);
        return q;
    };
    map.mirrorAngle = [p1, p2](double angle) { return MirrorAngleAboutLine(angle, p1.x, p1.y, p2.x, p2.y); };
    ApplyMap(map);
}

void skMappedPrimitive::MirrorLineXY(double x1, double y1, double x2, double y2)
{
    PlanMap map;
    map.kind = PlanMap::MirrorLine;
    map.slot = 91;
    map.point = [x1, y1, x2, y2](const skPoint& p) {
        skPoint q = p;
        MirrorPointAboutLine(q, x1, y1, x2, y2);
        return q;
    };
    map.mirrorAngle = [x1, y1, x2, y2](double angle) { return MirrorAngleAboutLine(angle, x1, y1, x2, y2); };
    ApplyMap(map);
}

void skMappedPrimitive::ReflectAt(const skPoint& p) { Reflect(92, p.x, p.y); }
void skMappedPrimitive::ReflectAtXY(double x, double y) { Reflect(93, x, y); }
void skMappedPrimitive::ReflectOrigin() { Reflect(94, 0.0, 0.0); }

void skMappedPrimitive::MirrorAtX(double x0)
{
    PlanMap map;
    map.kind = PlanMap::MirrorX;
    map.slot = 95;
    map.point = [x0](const skPoint& p) { return skPoint(2.0 * x0 - p.x, p.y); };
    ApplyMap(map);
}

void skMappedPrimitive::FlipX()
{
    PlanMap map;
    map.kind = PlanMap::MirrorX;
    map.slot = 96;
    map.point = [](const skPoint& p) { return skPoint(-p.x, p.y); };
    ApplyMap(map);
}

void skMappedPrimitive::MirrorAtY(double y0)
{
    PlanMap map;
    map.kind = PlanMap::MirrorY;
    map.slot = 97;
    map.point = [y0](const skPoint& p) { return skPoint(p.x, 2.0 * y0 - p.y); };
    ApplyMap(map);
}

void skMappedPrimitive::FlipY()
{
    PlanMap map;
    map.kind = PlanMap::MirrorY;
    map.slot = 98;
    map.point = [](const skPoint& p) { return skPoint(p.x, -p.y); };
    ApplyMap(map);
}

// Position scales move the defining points only; the others scale heights too.
void skMappedPrimitive::ScalePositionAt(double f, const skPoint& c) { ScaleBy(99, f, f, c.x, c.y, 1.0); }
void skMappedPrimitive::ScalePositionAtXY(double f, double cx, double cy) { ScaleBy(100, f, f, cx, cy, 1.0); }
void skMappedPrimitive::ScalePosition(double f) { ScaleBy(101, f, f, 0.0, 0.0, 1.0); }
void skMappedPrimitive::ScaleXYAt(const skPoint& f, const skPoint& c) { ScaleBy(102, f.x, f.y, c.x, c.y, f.y); }
void skMappedPrimitive::ScaleXYAtXY(const skPoint& f, double cx, double cy) { ScaleBy(103, f.x, f.y, cx, cy, f.y); }
void skMappedPrimitive::ScaleXYVector(const skPoint& f) { ScaleBy(104, f.x, f.y, 0.0, 0.0, f.y); }
void skMappedPrimitive::ScaleXYAtPoint(double sx, double sy, const skPoint& c) { ScaleBy(105, sx, sy, c.x, c.y, sy); }
void skMappedPrimitive::ScaleXYAtXYXY(double sx, double sy, double cx, double cy) { ScaleBy(106, sx, sy, cx, cy, sy); }
void skMappedPrimitive::ScaleXY(double sx, double sy) { ScaleBy(107, sx, sy, 0.0, 0.0, sy); }
void skMappedPrimitive::ScaleAtEx(double f, const skPoint& c, int extra) { ScaleBy(108, f, f, c.x, c.y, f, extra); }
void skMappedPrimitive::ScaleAt(double f, const skPoint& c) { ScaleBy(109, f, f, c.x, c.y, f); }
void skMappedPrimitive::ScaleAtXY(double f, double cx, double cy) { ScaleBy(110, f, f, cx, cy, f); }
void skMappedPrimitive::Scale(double f) { ScaleBy(111, f, f, 0.0, 0.0, f); }
void skMappedPrimitive::MultiplyBy(double f) { ScaleBy(117, f, f, 0.0, 0.0, 1.0); }

void skMappedPrimitive::DivideBy(double divisor)
{
    // A zero divisor leaves the object where it is.
    if (divisor == 0.0)
        return;
    PlanMap map;
    map.kind = PlanMap::Scale;
    map.slot = 118;
    map.point = [divisor](const skPoint& p) { return skPoint(p.x / divisor, p.y / divisor); };
    ApplyMap(map);
}

void skMappedPrimitive::Transform(const skMatrix2D& matrix)
{
    PlanMap map;
    map.kind = PlanMap::Matrix;
    map.slot = 112;
    map.point = [matrix](const skPoint& p) {
        skPoint q;
        matrix.TransformPoint(q, p);
        return q;
    };
    ApplyMap(map);
}

platform::gdi::Point skMappedPrimitive::ToDevice(const ViewTransform& view, const skPoint& p)
{
    return ::ToDevice(view, p);
}

skPrimitive* skMappedPrimitive::HitHandleAmong(const ViewTransform& view, const platform::gdi::Point& point,
                                               const skPoint* handles, int count, int& index)
{
    if (!IsSelected())
        return nullptr;
    const IModelApplication* application = ModelServices::Application();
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
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

skRect skMappedPrimitive::EnclosingRect(const skPoint* points, int count)
{
    skRect r(points[0].x, points[0].y, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        r.ExtendTo(points[i].x, points[i].y);
    return r;
}
