// The placed door's state: construction, the placement of its symbol, bounds, hit tests, the
// width handles, the transforms and the bottom-height rule.
#include "elements/door/skDoor.h"

#include "core/geometry/Geometry2D.h"
#include "core/skPrimitiveList.h"
#include "elements/door/IDoorDocument.h"
#include "elements/polygon/skPolygon.h"
#include "elements/symbol/skSymbol.h"
#include "elements/wall/skWall.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

TESSARO_IMPLEMENT_SERIAL(skDoor, skPrimitive, VERSIONABLE_SCHEMA | 25)

namespace {

constexpr double kStandardHalfWall = 50.0;
constexpr double kDegenerate = 1e-10;

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// The foot of the perpendicular from p onto the line through a and b; the fallback when the
// line is degenerate.
skPoint FootOn(const skPoint& p, const skPoint& a, const skPoint& b, const skPoint& fallback)
{
    skPoint foot;
    // The length is tested first, so that the projection is not tried on two points that coincide.
    return PointDistance(a, b) < kDegenerate || ProjectPointOnLine(p, a, b, foot) == 1 ? fallback : foot;
}

} // namespace

// Both limits stay as they are, so 180 and -180 remain two values of one direction: 540 becomes
// 180, -540 becomes -180 and 450 becomes 90.
double skDoor::NormalizeAngle(double degrees)
{
    while (degrees > 180.0)
        degrees -= 360.0;
    while (degrees < -180.0)
        degrees += 360.0;
    return degrees;
}

skDoor::skDoor() = default;

skDoor::skDoor(const Size& size, const skPoint& position)
    : m_position(position), m_bottom(size.bottom), m_angle(size.angle), m_width(size.width), m_depth(size.depth),
      m_height(size.height)
{
    // Without a catalogue, or with an empty one, m_master stays null; the door then has no symbol
    // and its bounds are a zero rectangle.
    const skDoorMasterArray* catalogue = DoorServices::FittingCatalogue();
    if (catalogue && catalogue->GetSize() > 0)
        m_master = catalogue->GetAt(0);
}

skDoor::skDoor(skDoorMaster* master, std::int32_t reverse, std::int32_t layer, std::int32_t group,
               const skPoint& position, const Size& size)
    : skMappedPrimitive(layer, group), m_position(position), m_bottom(size.bottom), m_angle(size.angle),
      m_reverse(reverse), m_width(size.width), m_depth(size.depth), m_height(size.height), m_master(master)
{
}

// The copy shares the master pointer. Each member is listed by hand, so a field added to the class
// must be added here too, or Clone will give doors with its default value.
skDoor::skDoor(const skDoor& other)
    : skMappedPrimitive(other), IWallDoor(other), IDoorMasterUser(other), m_catalogueIndex(other.m_catalogueIndex),
      m_masterIndex(other.m_masterIndex), m_position(other.m_position), m_bottom(other.m_bottom),
      m_angle(other.m_angle), m_reservedA(other.m_reservedA), m_reservedB(other.m_reservedB),
      m_reverse(other.m_reverse), m_width(other.m_width), m_depth(other.m_depth), m_height(other.m_height),
      m_master(other.m_master), m_inWall(other.m_inWall), m_thickLeft(other.m_thickLeft),
      m_thickRight(other.m_thickRight)
{
}

skDoor::~skDoor() = default;

skPrimitive* skDoor::Clone() const
{
    return new skDoor(*this);
}

std::uint32_t skDoor::GetKindMask() const
{
    return ModelKind::MaskDoor;
}

std::uint32_t skDoor::GetKindId() const
{
    return ModelKind::IdDoor;
}

bool skDoor::Affects3D() const
{
    return true;
}

QString skDoor::GetTypeName() const
{
    return QStringLiteral("door");
}

const skSymbol* skDoor::GetSymbol() const
{
    // The master keeps ownership of the symbol. Methods that need the shape test this result for
    // null, which covers both a missing master and a master without a symbol.
    return m_master ? m_master->PlanSymbol.get() : nullptr;
}

std::int32_t skDoor::GetSymbolType() const
{
    const skSymbol* symbol = GetSymbol();
    return symbol ? symbol->m_type : 0;
}

double skDoor::GetSymbolAngle() const
{
    // The sum is not normalized: a door angle of 90 with a SymbolAngle of 180 gives 270.
    return m_angle + (m_master ? m_master->SymbolAngle : 0.0);
}

// The caller chooses the angle, in degrees; the mask methods here pass the door angle, not the
// symbol angle.
skSymbolPlacement skDoor::Placement(double angleDegrees) const
{
    skSymbolPlacement place;
    place.origin = m_position;
    place.size = m_width;
    place.angle = Radians(angleDegrees);
    place.mirror = m_reverse;
    place.left = m_thickLeft;
    place.right = m_thickRight;
    return place;
}

bool skDoor::GetSymbolCorners(Corners& out) const
{
    const skSymbol* symbol = GetSymbol();
    if (!symbol)
        return false;
    const double angle = Radians(GetSymbolAngle());
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = SymbolPointToPlan(m_reverse, m_width, angle, m_position, symbol->m_bound[i]);
    return true;
}

bool skDoor::GetSymbolRect(Corners& out) const
{
    const skSymbol* symbol = GetSymbol();
    if (!symbol)
        return false;
    std::array<skSymbolPoint, 4> bound = symbol->m_bound;
    // A wall thicker than the standard one widens the symbol by the excess on both long sides.
    if (m_thickLeft != kStandardHalfWall || m_thickRight != kStandardHalfWall) {
        // The mean of both sides counts, so unequal sides move both edges alike: 80 and 60 give s
        // = 20, and 40 and 60 give 0. A thinner wall narrows the symbol: 30 and 30 give -20.
        const double s = (m_thickLeft + m_thickRight) * 0.5 - kStandardHalfWall;
        bound[0].yOffset += s;
        bound[3].yOffset += s;
        bound[1].yOffset -= s;
        bound[2].yOffset -= s;
    }
    const double angle = Radians(GetSymbolAngle());
    for (std::size_t i = 0; i < 4; ++i)
        out[i] = SymbolPointToPlan(m_reverse, m_width, angle, m_position, bound[i]);
    return true;
}

std::array<skPoint, 9> RectNinePoints(const skDoor::Corners& c)
{
    auto mid = [](const skPoint& a, const skPoint& b) { return skPoint((a.x + b.x) / 2, (a.y + b.y) / 2); };
    const skPoint m12 = mid(c[0], c[1]), m23 = mid(c[1], c[2]), m34 = mid(c[2], c[3]), m41 = mid(c[3], c[0]);
    // The midpoint of two opposite edge midpoints is the mean of all four corners, hence the
    // centre.
    return {c[0], c[1], c[2], c[3], m12, m23, m34, m41, mid(m12, m34)};
}

void skDoor::RebuildSymbol()
{
    // Dropped first, so that a door whose symbol is gone ends without a mask instead of keeping
    // the old one.
    m_mask.reset();
    if (const skSymbol* symbol = GetSymbol())
        m_mask.reset(symbol->MakeOpeningPolygon(Placement(m_angle)));
}

std::vector<skPoint> skDoor::GetMaskOutline()
{
    // A new or copied door has no mask yet, so it is built on first request. Without a symbol the
    // outline is empty.
    if (!m_mask)
        RebuildSymbol();
    return m_mask ? m_mask->Points() : std::vector<skPoint>{};
}

// The mask depends on both thicknesses, so it is rebuilt once both are stored.
void skDoor::SetWallThickness(double left, double right)
{
    m_thickLeft = left;
    m_thickRight = right;
    RebuildSymbol();
}

void skDoor::SetDoorPlacement(const skPoint& position, double angle)
{
    m_position = position;
    m_angle = angle;
    FinishChange();
}

void skDoor::GetMaskBounds(skRect& rect) const
{
    const skSymbol* symbol = GetSymbol();
    if (!symbol) {
        constexpr double big = std::numeric_limits<double>::max();
        // Inverted on purpose: merging any rectangle into it by minimum and maximum yields that
        // other rectangle.
        rect = skRect(big, big, -big, -big);
        return;
    }
    symbol->GetOpeningBounds(rect, m_inWall, Placement(m_angle));
}

int skDoor::GetSymbolReferencePoint(int type, skPoint& out) const
{
    const skSymbol* symbol = GetSymbol();
    if (!symbol || type < 0 || type > 2)
        return 1;
    skPoint points[3];
    // The zero point stands in for m_position, which makes the results offsets; GetAxisPoints
    // passes the real position and gets plan points.
    symbol->GetReferencePoints(m_width, Radians(m_angle), points, m_reverse, skPoint());
    // The symbol gives A, B and C; the types are A, C and B.
    static constexpr int kOrder[3] = {0, 2, 1};
    out = points[kOrder[type]];
    return 0;
}

bool skDoor::GetAxisPoints(skPoint out[3]) const
{
    const skSymbol* symbol = GetSymbol();
    if (!symbol)
        return false;
    skPoint points[3];
    symbol->GetReferencePoints(m_width, Radians(m_angle), points, m_reverse, m_position);
    // Reordered so that the ends are at 0 and 2 and the position lies between them at 1.
    // AdjustDragOrigin, SetPointAt and CollectSnapPoints rely on this order.
    out[0] = points[0];
    out[1] = points[2];
    out[2] = points[1];
    return true;
}

// The matrix is ignored. The corners are the ones widened for the wall, and a door without a
// symbol gets a zero rectangle at the plan's origin.
void skDoor::CalcBounds(skRect& out, const skMatrix2D*)
{
    Corners corners;
    if (!GetSymbolRect(corners)) {
        out = skRect(0, 0, 0, 0);
        return;
    }
    out = EnclosingRect(corners.data(), 4);
}

void skDoor::GetDrawRect(skRect& out) const
{
    // CalcBounds is not const, so it runs on a temporary copy.
    skDoor copy(*this);
    copy.CalcBounds(out, nullptr);
}

// Must come after position, angle, width and hand have their final values, because both the bounds
// and the mask are computed from them.
void skDoor::FinishChange()
{
    RecomputeBounds();
    RebuildSymbol();
}

int skDoor::HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance)
{
    // A door has no handles of its own; a hit of its body is 10 while it is selected.
    const int hit = HitTestHandleOrBody(dc, view, x, y, tolerance);
    return hit == 4 && IsSelected() ? 10 : hit;
}

skPrimitive* skDoor::HitTestHandle(DC&, const ViewTransform&, const platform::gdi::Point&, int&)
{
    return nullptr;
}

bool skDoor::ContainsPoint(const skPoint& point, double tolerance) const
{
    skRect grown = m_bounds;
    // Normalized before growing, since subtracting from the first corner and adding to the second
    // would shrink an inverted rectangle.
    grown.Normalize();
    grown = skRect(grown.x1 - tolerance, grown.y1 - tolerance, grown.x2 + tolerance, grown.y2 + tolerance);
    if (!grown.Contains(point))
        return false;
    const skSymbol* symbol = GetSymbol();
    if (!symbol)
        return false;
    // Instead of testing against a turned rectangle, the point is turned back by the symbol angle
    // about the door's position and compared with the symbol placed at angle 0. Bound points 0 and
    // 2 are opposite corners, so they are enough to span it.
    skPoint local = point;
    RotatePointAbout(Radians(-GetSymbolAngle()), m_position.x, m_position.y, local);
    const skPoint a = SymbolPointToPlan(m_reverse, m_width, 0, m_position, symbol->m_bound[0]);
    const skPoint c = SymbolPointToPlan(m_reverse, m_width, 0, m_position, symbol->m_bound[2]);
    return skRect(a.x, a.y, c.x, c.y).Contains(local);
}

bool skDoor::CrossesRect(const skRect& rect) const
{
    skRect bounds = m_bounds;
    bounds.Normalize();
    Corners corners;
    if (!rect.Intersects(bounds) || !GetSymbolCorners(corners))
        return false;
    // The door counts as crossed when at least one of its corners, edge midpoints or centre lies
    // in the rectangle. The bounds test before it cheaply drops doors that are far away.
    const auto points = RectNinePoints(corners);
    return std::any_of(points.begin(), points.end(), [&](const skPoint& p) { return rect.Contains(p); });
}

// Replaces the grabbed point by the nearest of the door's axis points, so that dragging starts
// from an exact place. Returns 0 and leaves the point alone without a symbol.
std::int32_t skDoor::AdjustDragOrigin(skPoint& point)
{
    const skSymbol* symbol = GetSymbol();
    if (!symbol)
        return 0;
    skPoint local = point;
    RotatePointAbout(Radians(-GetSymbolAngle()), m_position.x, m_position.y, local);
    const double x1 = SymbolPointToPlan(m_reverse, m_width, 0, m_position, symbol->m_bound[0]).x;
    const double x3 = SymbolPointToPlan(m_reverse, m_width, 0, m_position, symbol->m_bound[2]).x;
    // The quarter points of the symbol's length: for x1 = 0 and x3 = 100 they are 25 and 75. A
    // grab below 25 takes A, one from 25 to below 75 the position, and one from 75 on takes B.
    const double q1 = (x3 + 3 * x1) / 4, q3 = (x1 + 3 * x3) / 4;
    skPoint axis[3];
    GetAxisPoints(axis);
    point = local.x < q1 ? axis[0] : local.x < q3 ? axis[1] : axis[2];
    return 1;
}

// Index 0 drags the end at A, any other index the end at B. The point is projected onto the long
// edge, so movement across the door has no effect on its width.
void skDoor::SetPointAt(int index, const skPoint& point)
{
    Corners c;
    if (!GetSymbolRect(c))
        return;
    const bool first = index == 0;
    // When no foot can be found, the fallback is the moving corner itself; the new length then
    // equals the old one and the width is unchanged.
    const skPoint q = first ? FootOn(point, c[2], c[1], c[1]) : FootOn(point, c[1], c[2], c[2]);
    const double newLength = first ? PointDistance(c[2], q) : PointDistance(q, c[1]);
    const double oldLength = PointDistance(c[2], c[1]);
    skPoint axis[3];
    // Read before m_width and m_position change, because the axis points are computed from both.
    GetAxisPoints(axis);
    const skPoint a = axis[0], b = axis[2];
    if (std::fabs(oldLength) > kDegenerate) {
        // With A at 0, B at 100 and the A end dragged to -100, r is 2 and the position becomes 100
        // + 2 * (0 - 100) / 2 = 0, halfway between -100 and 100.
        const double r = newLength / oldLength;
        m_width *= r;
        // The end on the other side stays.
        m_position = first ? skPoint(b.x + r * (a.x - b.x) / 2, b.y + r * (a.y - b.y) / 2)
                           : skPoint(a.x + r * (b.x - a.x) / 2, a.y + r * (b.y - a.y) / 2);
    }
    FinishChange();
}

void skDoor::ApplyMap(const PlanMap& map)
{
    // The images of the origin and of the unit point on x: their difference shows how the map
    // turns and scales the x direction, free of any shift.
    const skPoint origin = map.Apply(skPoint(0, 0));
    const skPoint unitX = map.Apply(skPoint(1, 0));
    m_position = map.Apply(m_position);
    switch (map.kind) {
    // These two kinds move the position and leave angle, hand and width alone.
    case PlanMap::Offset:
    case PlanMap::Matrix:
        break;
    case PlanMap::Rotation:
        if (map.slot >= 86) {
            // Here the map carries its turn directly, in radians.
            m_angle = NormalizeAngle(m_angle + Degrees(map.turn));
        } else {
            // A turn given by its cosine and sine: the angle of acos(cos), negative with sin.
            const double c = std::clamp(unitX.x - origin.x, -1.0, 1.0);
            // Both values are clamped because rounding can push a cosine slightly beyond 1, where
            // acos gives no number and the angle would be lost.
            const double s = std::clamp(unitX.y - origin.y, -1.0, 1.0);
            // acos covers only 0 to 180 degrees, so the sine supplies the direction: cosine 0 with
            // sine -1 gives a turn of -90.
            const double turn = Degrees(std::acos(c));
            m_angle = NormalizeAngle(m_angle + (s < 0 ? -turn : turn));
        }
        break;
    case PlanMap::PointReflection:
        m_angle = NormalizeAngle(m_angle + 180.0);
        break;
    case PlanMap::MirrorLine:
        // An angle alone cannot express a mirror image, so each of the three mirror kinds changes
        // the angle and also flips the hand.
        m_angle = NormalizeAngle(map.mirrorAngle(m_angle) + 180.0);
        m_reverse = m_reverse ? 0 : 1;
        break;
    case PlanMap::MirrorX:
        // A door at 30 degrees goes to 150, then 330, which is stored as -30.
        m_angle = NormalizeAngle(NormalizeAngle(180.0 - m_angle) + 180.0);
        m_reverse = m_reverse ? 0 : 1;
        break;
    case PlanMap::MirrorY:
        // A door at 30 degrees goes to -30 and then to 150.
        m_angle = NormalizeAngle(NormalizeAngle(-m_angle) + 180.0);
        m_reverse = m_reverse ? 0 : 1;
        break;
    case PlanMap::Scale:
        // Only the scales of objects change the width (not MultiplyBy and DivideBy, which move
        // positions), and always by the x factor, whatever way the door faces: scaling a plan
        // by (2, 1) doubles every door in it.
        if (map.slot <= 111)
            m_width *= unitX.x - origin.x;
        break;
    }
    // Needed for every kind, since the position has been mapped in all of them.
    FinishChange();
}

// The master's HeightMethod picks the source of the height. Without a master, or with a method not
// listed here, m_bottom keeps its value.
void skDoor::UpdateBottomHeight(double value, const skPrimitiveList* list, const skPoint& point)
{
    if (!m_master)
        return;
    const double base = m_master->BaseHeight;
    switch (m_master->HeightMethod) {
    case 0:
        m_bottom = base;
        break;
    case 1: {
        double height = 0;
        // The base height plays no part here; without a list or a support at the point the door
        // stands at 0.
        m_bottom = list && list->GetSupportHeightAt(point, height, nullptr) ? height : 0.0;
        break;
    }
    case 2:
        m_bottom = value;
        break;
    case 3: {
        double level = 0;
        // The base height counts from the floor: 900 on a level of 3000 gives 3900. Where no floor
        // is found it counts from 0.
        m_bottom = list && list->GetFloorLevelAt(point, level) ? level + base : base;
        break;
    }
    case 4: {
        double entered = base;
        IDoorApplication* application = DoorServices::Application();
        // The entered value is taken only when the dialog was confirmed; on cancel, or without an
        // application, the base height applies.
        m_bottom = application && application->AskPlacementHeight(base, entered) ? entered : base;
        break;
    }
    default:
        break;
    }
}

double skDoor::GetWallBaseLevel() const
{
    const IModelDocument* document = ModelServices::Document();
    const skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!list)
        return 0.0;
    for (std::uint64_t id : m_linkedIDs) {
        // A link packs two 32-bit numbers into 64 bits, the low half being FindByID's first
        // argument and the high half its second. Links that lead to no live wall are skipped.
        const auto* wall = dynamic_cast<const skWall*>(list->FindByID(std::uint32_t(id), std::uint32_t(id >> 32)));
        if (!wall || !list->IsLive(wall))
            continue;
        double bottom = 0, top = 0;
        wall->GetAutoHeights(bottom, top);
        // The first live wall in link order decides, even if the door is linked to others.
        return bottom;
    }
    return 0.0;
}

// Doors add nothing to these kinds of snapping and are not built inside another object's group;
// their snap points come from CollectSnapPoints and their model from Set3DData.
int skDoor::CollectSnapSegments(SnapList&, const skRect&, const skMatrix2D*, int, int) { return 0; }
int skDoor::CollectSnapEdges(SnapList&, const skRect&) { return 0; }
int skDoor::CollectSnapVertices(SnapList&, const skRect&, const skMatrix2D*, int, int) { return 0; }
int skDoor::CollectSnapWallLines(SnapList&, const skRect&) { return 0; }
int skDoor::CollectSnapGuides(SnapList&, int, const skPoint&, const skMatrix2D*) { return 0; }
int skDoor::Build3DInGroup(std::int32_t, std::int32_t, skPrimitiveList*) { return 0; }

// Returns 0 when neither end lies in the rectangle, 1 when the ends inside it were added, and 2 as
// soon as one cannot be added, in which case a remaining end is not tried.
int skDoor::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    skPoint axis[3];
    if (!GetAxisPoints(axis))
        return 0;
    ISnapListAccess* access = skPrimitiveList::SnapAccess();
    int result = 0;
    // Just the two ends are offered; the position between them is not a snap point.
    for (const skPoint& p : {axis[0], axis[2]}) {
        if (!rect.Contains(p))
            continue;
        if (!access || !access->AddPointCandidate(snap, p, 1, this, 0))
            return 2;
        result = 1;
    }
    return result;
}
