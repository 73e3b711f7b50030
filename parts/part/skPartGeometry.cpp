// Placement changes of a part: the in-place transforms (position, angle,
// width and depth scales and the mirror flag), the corner-handle turn with its
// angle snap, the hit test, anchor offsets and the automatic bottom height.
#include "parts/part/PartServices.h"
#include "parts/part/skPart.h"

#include "core/geometry/Geometry2D.h"
#include "parts/master/skPartMaster.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Degrees in a radian: multiplying turns radians into degrees, dividing turns degrees into
// radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;
constexpr double kAngleAllowance = 1e-9;

// Placement kinds of a master.
enum PlacementKind { PlaceAtBaseHeight = 0, PlaceOnTop = 1, HangFromCeiling = 2, PlaceOnFloor = 3, AskHeight = 4 };

// The mirror operations add 180 to an angle already in range.
double plus180(double angle)
{
    // Only the upper end needs a check, because an angle of at least -180 is at least 0 after the
    // addition. 90 becomes 270 and then -90; 180 becomes 360 and then 0.
    angle += 180.0;
    while (angle > 180.0)
        angle -= 360.0;
    return angle;
}


} // namespace

// Both ends of the range are kept, so 180 and -180 stay as they are, while 190 becomes -170 and
// -190 becomes 170.
double skPart::NormalizeAngle(double angle)
{
    while (angle > 180.0)
        angle -= 360.0;
    while (angle < -180.0)
        angle += 360.0;
    return angle;
}

// Refreshes the stored bounds from the current placement. The floor and zone lookups take the
// part's centre from these bounds, so a change of position, angle or scale has to end here.
void skPart::Recompute()
{
    skRect bounds;
    CalcBounds(bounds, nullptr);
    SetBounds(bounds);
}

void skPart::AddAngle(double degrees) { m_angle = NormalizeAngle(m_angle + degrees); }

void skPart::RotatePosition(double c, double s, double cx, double cy)
{
    // Both offsets are taken before m_position is overwritten, so the new x does not leak into the
    // new y. With c = 0 and s = 1 about the origin, (10, 0) goes to (0, 10).
    const double x = m_position.x - cx, y = m_position.y - cy;
    m_position = skPoint(cx + x * c - y * s, cy + x * s + y * c);
}

// Turns the position about the map's centre and adds the same turn to the angle. The bounds are
// left to ApplyMap, which recomputes them afterwards.
void skPart::Turn(const PlanMap& map)
{
    const double cx = map.centre.x, cy = map.centre.y;
    // These slots carry the angle itself in radians; for the lower ones it is recovered from the
    // direction's cosine and sine.
    if (map.slot >= 86) {
        RotatePosition(map.direction.x, map.direction.y, cx, cy);
        AddAngle(map.angle * kDegrees);
        return;
    }
    // Rounding can push a component slightly past 1, where acos would return NaN and spoil the
    // angle.
    const double c = std::clamp(map.direction.x, -1.0, 1.0);
    const double s = std::clamp(map.direction.y, -1.0, 1.0);
    RotatePosition(c, s, cx, cy);
    const double turn = std::acos(c) * kDegrees;
    // acos gives 0 to 180 and loses the side, which the sign of the sine restores: direction (0,
    // -1) gives 90 and so a turn of -90.
    AddAngle(s < 0.0 ? -turn : turn);
}

// After a mirror the corner that was bottom right becomes the part's origin.
void skPart::Mirror(const skPoint& mirroredCorner, double mirroredAngle)
{
    m_position = mirroredCorner;
    // The half turn is needed because the origin moves to the other end of the width, so the width
    // now runs the opposite way along the mirrored axis. The angle is normalized first, as plus180
    // expects one in range.
    m_angle = plus180(NormalizeAngle(mirroredAngle));
    // The flag toggles between 0 and 1, so a second mirror clears it.
    m_reverse = m_reverse ? 0 : 1;
    Recompute();
}

// Stretches along the plan's axes reach the part through its own axes: at a
// quarter turn the plan's x runs along the part's depth. At other angles each
// local axis takes the length its unit vector gets under the stretch.
void skPart::ScaleBy(double sx, double sy, double cx, double cy)
{
    // The factors go to the part's own width and depth whatever its turn, as for doors.
    m_position = skPoint(cx + sx * (m_position.x - cx), cy + sy * (m_position.y - cy));
    m_widthScale *= sx;
    m_depthScale *= sy;
    Recompute();
}

// Cases that break share the Recompute at the end. Those that return have already recomputed
// inside Mirror or ScaleBy, or have changed nothing. A new case must do one or the other.
void skPart::ApplyMap(const PlanMap& map)
{
    skPoint corner;
    switch (map.kind) {
    case PlanMap::Offset:
    case PlanMap::Matrix:
        // Only the origin goes through the map; angle, scales and mirror flag stay, for a matrix
        // as well.
        m_position = map.Apply(m_position);
        break;
    case PlanMap::Rotation:
        Turn(map);
        break;
    case PlanMap::PointReflection:
        m_position = map.Apply(m_position);
        // Reflection in a point equals a half turn, so the mirror flag is not touched.
        m_angle = plus180(m_angle);
        break;
    case PlanMap::MirrorLine:
        if (map.HasNoLine())
            return;
        // The corner must be read before Mirror replaces the position and angle it is worked out
        // from.
        GetLowerRightCorner(corner);
        Mirror(map.Apply(corner), map.mirrorAngle(m_angle));
        return;
    case PlanMap::MirrorX:
        GetLowerRightCorner(corner);
        // With the centre at x = 100, a corner at x = 120 goes to 80. An angle of 30 is passed as
        // 150, and Mirror's half turn makes it -30.
        Mirror(skPoint(2.0 * map.centre.x - corner.x, corner.y), 180.0 - m_angle);
        return;
    case PlanMap::MirrorY:
        GetLowerRightCorner(corner);
        // An angle of 30 is passed as -30 and ends as 150 after Mirror's half turn.
        Mirror(skPoint(corner.x, 2.0 * map.centre.y - corner.y), -m_angle);
        return;
    case PlanMap::Scale:
        if (map.slot <= 111) {
            ScaleBy(map.factors.x, map.factors.y, map.centre.x, map.centre.y);
            return;
        }
        // Multiplying and dividing move the position only; a zero divisor leaves it.
        if (map.slot == 117)
            m_position = skPoint(m_position.x * map.factors.x, m_position.y * map.factors.y);
        else if (!map.DividesByZero())
            m_position = map.Apply(m_position);
        break;
    }
    Recompute();
}

// Measures the turn about the part's centre from the dragged corner to the pointer, rounds it to
// the rotation step and returns the corners turned by it. It fails without a master, for a handle
// outside 0 to 3, without a positive step, or when the pointer or corner coincides with the
// centre. After a failure turn is not set, and corners may hold the unturned corners.
bool skPart::CornerTurn(int handle, const skPoint& point, double& turn, std::array<skPoint, 4>& corners) const
{
    const skPartMaster* master = GetMaster();
    if (!master || handle < 0 || handle > 3)
        return false;
    const std::array<skPoint, 9> anchors = MapAnchors(master->PlanBox);
    std::copy_n(anchors.begin(), 4, corners.begin());
    const IModelApplication* application = ModelServices::Application();
    const double step = application ? application->GetRotationStepAngle() : 0.0;
    if (step <= 0.0)
        return false;
    // Corners 0 and 2 are opposite, so their midpoint is the centre at any angle of the part.
    const skPoint centre((anchors[0].x + anchors[2].x) / 2.0, (anchors[0].y + anchors[2].y) / 2.0);
    skPoint u(anchors[std::size_t(handle)].x - centre.x, anchors[std::size_t(handle)].y - centre.y);
    skPoint v(point.x - centre.x, point.y - centre.y);
    if (!NormalizeVector(u) || !NormalizeVector(v))
        return false;
    // For unit vectors the cross product is the sine and the dot product the cosine of the angle
    // between them. The clamp keeps rounding from taking acos out of its domain.
    const double sine = std::clamp(u.x * v.y - v.x * u.y, -1.0, 1.0);
    const double cosine = std::clamp(u.x * v.x + u.y * v.y, -1.0, 1.0);
    double angle = std::acos(cosine) * kDegrees;
    if (sine < 0.0)
        angle = -angle;
    // Half a step goes away from zero; the small allowance keeps a drag through
    // exactly half a step from falling short by the rounding of acos.
    const double n = std::trunc((std::fabs(angle) + step / 2.0 + kAngleAllowance) / step);
    // With a step of 15, an angle of 20 gives n = 1 and a turn of 15, while -23 gives n = 2 and a
    // turn of -30.
    turn = angle < 0.0 ? -n * step : n * step;
    const double a = turn / kDegrees;
    for (skPoint& corner : corners)
        RotatePointAbout(a, centre.x, centre.y, corner);
    return true;
}

void skPart::SetPointAt(int index, const skPoint& point)
{
    // CornerTurn is const and does not refresh the transform itself, so this comes first.
    UpdateTransform();
    double turn = 0.0;
    std::array<skPoint, 4> corners;
    if (CornerTurn(index, point, turn, corners)) {
        // Corner 1 is the part's origin. Moving it to its turned place together with the angle
        // makes the part turn about its centre and not about that corner.
        m_position = corners[1];
        AddAngle(turn);
    }
    Recompute();
}

void skPart::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    const skPartMaster* master = GetMaster();
    if (!master)
        return;
    UpdateTransform();
    double turn = 0.0;
    std::array<skPoint, 4> corners;
    // When no turn can be worked out, the outline shows the part as it stands.
    if (!CornerTurn(index, point, turn, corners)) {
        const std::array<skPoint, 9> anchors = MapAnchors(master->PlanBox);
        std::copy_n(anchors.begin(), 4, corners.begin());
    }
    // Corner 3 is given twice to close the outline, since Polyline does not join its ends.
    const std::array<platform::gdi::Point, 5> outline{ToDevice(view, corners[3]), ToDevice(view, corners[0]),
                                                       ToDevice(view, corners[1]), ToDevice(view, corners[2]),
                                                       ToDevice(view, corners[3])};
    const platform::gdi::Pen oldPen = dc.SelectPen(platform::gdi::Pen::Black());
    // In this mode drawing the same outline a second time restores the pixels beneath it, so a
    // drag can erase its last feedback by repeating it.
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    dc.Polyline(outline.data(), int(outline.size()));
    dc.SetROP2(oldRop);
    dc.SelectPen(oldPen);
}

// Returns 2 for a handle, 4 for the body and 0 for a miss or a part locked in position. Handles
// are tested first, or a hit on one lying over the body would count as the body.
int skPart::HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance)
{
    if (m_positionLocked)
        return 0;
    const platform::gdi::Point logical = dc.DPtoLP(platform::gdi::Point{x, y});
    int index = -1;
    if (HitTestHandle(dc, view, logical, index))
        return 2;
    // Logical units become plan units by the view's scale and origin; the tolerance is passed on
    // as given.
    const skPoint model(logical.x * view.scale + view.originX, logical.y * view.scale + view.originY);
    return ContainsPoint(model, tolerance) ? 4 : 0;
}

bool skPart::BoundsIntersect(const skRect& rect) const
{
    skRect drawn;
    GetDrawRect(drawn);
    return drawn.Intersects(rect);
}

void skPart::DrawMembers(const ViewTransform& view, DC& dc, int dimmed, const skMatrix2D* matrix)
{
    for (const auto& child : m_children)
        child->Draw(view, dc, dimmed, 0, matrix, kNoColor);
}

// Gives the vector from the part's origin to an anchor, turned by the part's angle. For a box of
// 1200 by 600, anchor 2 is (1200, 0), and at 90 degrees it becomes (0, 1200). Without a master or
// with an anchor outside 0 to 8, out keeps its old value.
void skPart::GetAnchorOffset(skPoint& out, int anchor) const
{
    const skPartMaster* master = GetMaster();
    if (!master || anchor < 0 || anchor > 8)
        return;
    const double w = master->PlanBox.x2 - master->PlanBox.x1;
    const double d = master->PlanBox.y2 - master->PlanBox.y1;
    const std::array<skPoint, 9> local{skPoint(0, d),         skPoint(0, 0),     skPoint(w, 0),
                                       skPoint(w, d),         skPoint(0, d / 2), skPoint(w / 2, 0),
                                       skPoint(w, d / 2),     skPoint(w / 2, d), skPoint(w / 2, d / 2)};
    const double a = m_angle / kDegrees;
    const skPoint& p = local[std::size_t(anchor)];
    out = skPoint(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
}

void skPart::GetLowerRightCorner(skPoint& out) const
{
    const skPartMaster* master = GetMaster();
    if (!master) {
        out = skPoint();
        return;
    }
    // PlacementTransform is used in place of the stored m_transform, so no UpdateTransform is
    // needed before this call.
    PlacementTransform().TransformPoint(out, skPoint(master->PlanBox.x2, master->PlanBox.y1));
}

// The master's placement kind decides the bottom height. Without a master, or with a kind not
// listed here, the height stays as it was.
void skPart::ComputeAutoHeight(double ceilingHeight, int ask, const skPoint& point, const skPrimitiveList* list,
                               const skPart* part)
{
    const skPartMaster* master = GetMaster();
    if (!master)
        return;
    double height = 0.0;
    switch (master->PlacementKind) {
    case PlaceAtBaseHeight:
        m_bottomHeight = master->PlacementHeight;
        break;
    case PlaceOnTop:
        // Without a list, or with no support found at the point, the bottom goes to 0.
        m_bottomHeight = list && list->GetSupportHeightAt(point, height, part ? part : this) ? height : 0.0;
        break;
    case HangFromCeiling:
        // The top is put at the ceiling: 2700 with a part 700 high at scale 1 gives a bottom of
        // 2000.
        m_bottomHeight = ceilingHeight - master->Height * m_heightScale;
        break;
    case PlaceOnFloor:
        // The placement height counts from the floor found: a level of 100 and a placement height
        // of 50 give 150, and without a floor the result is 50.
        m_bottomHeight = list && list->GetFloorLevelAt(point, height) ? height + master->PlacementHeight
                                                                      : master->PlacementHeight;
        break;
    case AskHeight:
        // Any other value of ask leaves the present height alone, so the question is not put
        // again.
        if (ask == 1) {
            height = master->PlacementHeight;
            IPartApplication* application = PartServices::Application();
            // The call may have changed height before it reported failure, so the master's value
            // is set again.
            if (!application || !application->AskPartHeight(height))
                height = master->PlacementHeight;
            m_bottomHeight = height;
        }
        break;
    default:
        break;
    }
}
