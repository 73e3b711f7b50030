// The wall's state: construction and copies, attribute records, heights, the
// owner room, lock switches and the face colours picked in the 3D window.
#include "elements/wall/skWall.h"

#include "core/geometry/Geometry2D.h"
#include "core/persist/ClassWords.h"
#include "core/skPrimitiveList.h"
#include "elements/wall/IWallDocument.h"

#include <cmath>

TESSARO_IMPLEMENT_SERIAL(skWall, skPolyline, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Wall", skWall)

namespace {

// Line style and width of every wall's pen.
constexpr std::uint8_t kWallLineStyle = 0;
constexpr std::uint8_t kWallLineWidth = 3;
// The ceiling height of a document that does not say.
constexpr double kDefaultCeilingHeight = 2600.0;

// Null when there is no document or when the document does not offer the wall interface; callers
// must test for it.
IWallDocument* wallDocument() { return dynamic_cast<IWallDocument*>(ModelServices::Document()); }

} // namespace

// Leaves both thicknesses and all colours at 0, unlike a default Attrs, which gives 50 on each
// side and colour index 2.
skWall::skWall() = default;

skWall::skWall(const Attrs& attrs) : skPolyline(attrs.layer, kWallLineStyle, kWallLineWidth, attrs.lineColor, attrs.group)
{
    ApplyAttrs(attrs);
}

// Only the geometry and what else the base copy holds come from the polyline; its pen, layer and
// group are overwritten from attrs. The bands stay zeroed and the wall has no owner room.
skWall::skWall(const skPolyline& polyline, const Attrs& attrs) : skPolyline(polyline)
{
    m_lineStyle = kWallLineStyle;
    m_lineWidth = kWallLineWidth;
    m_layer = attrs.layer;
    m_group = attrs.group;
    m_lineColor = attrs.lineColor;
    ApplyAttrs(attrs);
}

// A new stored member must be added to this list by hand, or copies, Clone's included, silently
// get its default. Outlines, joints, openings and pieces are left out on purpose and have to be
// rebuilt. The face map is copied, so the copy still answers picks on the existing 3D shapes until
// Set3DData clears it.
skWall::skWall(const skWall& other)
    : skPolyline(other), m_heightMethod(other.m_heightMethod), m_bottom(other.m_bottom), m_top(other.m_top),
      m_thickLeft(other.m_thickLeft), m_thickRight(other.m_thickRight), m_colorLeft(other.m_colorLeft),
      m_colorRight(other.m_colorRight), m_edgeColor(other.m_edgeColor), m_bands(other.m_bands),
      m_ownerPID(other.m_ownerPID), m_roomOffsets(other.m_roomOffsets), m_faceMap(other.m_faceMap)
{
}

skWall::~skWall() = default;

// Line colour, layer and group are not set here; each constructor that calls this handles them
// itself.
void skWall::ApplyAttrs(const Attrs& attrs)
{
    m_edgeColor = attrs.edgeColor;
    m_heightMethod = attrs.heightMethod;
    m_colorLeft = attrs.colorLeft;
    m_colorRight = attrs.colorRight;
    m_bottom = attrs.bottom;
    m_top = attrs.top;
    m_thickLeft = attrs.thickLeft;
    m_thickRight = attrs.thickRight;
}

skPrimitive* skWall::Clone() const { return new skWall(*this); }

// --- attribute records ---

void skWall::GetAttr(skWallAttr& attr) const
{
    attr.m_lineColor = std::int32_t(m_lineColor);
    attr.m_edgeColor = std::int32_t(m_edgeColor);
    attr.m_heightMethod = m_heightMethod;
    attr.m_bottom = m_bottom;
    attr.m_top = m_top;
    attr.m_thickLeft = m_thickLeft;
    attr.m_thickRight = m_thickRight;
    attr.m_colorLeft = m_colorLeft;
    attr.m_colorRight = m_colorRight;
    attr.m_bands = m_bands;
    // Only a wall of a single segment reports a length, rounded to two decimals: 1234.567 becomes
    // 123457.2 after scaling and adding 0.5, is floored to 123457 and gives 1234.57.
    if (m_points.size() == 2) {
        attr.m_lengthValid = 1;
        attr.m_length = std::floor(PointDistance(m_points[0], m_points[1]) * 100.0 + 0.5) / 100.0;
    } else {
        attr.m_lengthValid = 0;
        attr.m_length = 0.0;
    }
}

void skWall::ApplyLength(const skWallAttr& attr)
{
    // The first point stays fixed and the direction is kept: from (0,0) to (3000,0), a length of
    // 2500 puts the second point at (2500,0). With more than two points only the second one moves,
    // so the next segment changes too. When no point can be computed, the wall stays as it is.
    if (attr.IsSet(skWallAttr::GroupLength) && attr.m_lengthValid && m_points.size() >= 2) {
        skPoint moved;
        // PointAtDistanceAlong measures from its second point towards its first.
        if (PointAtDistanceAlong(attr.m_length, m_points[1], m_points[0], moved))
            m_points[1] = moved;
    }
}

void skWall::SetAttr(const skWallAttr& attr)
{
    using G = skWallAttr;
    // One flag covers all four colours here, whereas ApplyAttrChange has a switch for each.
    if (attr.IsSet(G::GroupColors)) {
        m_lineColor = COLORREF(attr.m_lineColor);
        m_edgeColor = COLORREF(attr.m_edgeColor);
        m_colorLeft = attr.m_colorLeft;
        m_colorRight = attr.m_colorRight;
    }
    if (attr.IsSet(G::GroupHeight)) {
        m_heightMethod = attr.m_heightMethod;
        // A change to automatic leaves the stored heights alone; GetVerticalRange does not read
        // them in that mode.
        if (attr.m_heightMethod != 0) {
            m_bottom = attr.m_bottom;
            m_top = attr.m_top;
        }
    }
    if (attr.IsSet(G::GroupThickness)) {
        m_thickLeft = attr.m_thickLeft;
        m_thickRight = attr.m_thickRight;
    }
    for (int b = 0; b < kWallBandCount; ++b)
        if (attr.IsSet(G::BandGroup(b)))
            m_bands[std::size_t(b)] = attr.m_bands[std::size_t(b)];
    // Reverse comes before the length, so ApplyLength works on the point order it leaves and holds
    // that order's first point fixed.
    if (attr.IsSet(G::GroupReverse))
        Reverse();
    if (attr.IsSet(G::GroupLength) && attr.m_lengthValid) {
        ApplyLength(attr);
        RecomputeBounds();
    }
}

void skWall::ApplyAttrChange(const skWallAttrEx& attr)
{
    using G = skWallAttr;
    if (attr.m_setLineColor)
        m_lineColor = COLORREF(attr.m_lineColor);
    if (attr.m_setEdgeColor)
        m_edgeColor = COLORREF(attr.m_edgeColor);
    if (attr.m_setColorLeft)
        m_colorLeft = attr.m_colorLeft;
    if (attr.m_setColorRight)
        m_colorRight = attr.m_colorRight;
    if (attr.IsSet(G::GroupHeight)) {
        // Made manual, an automatic wall keeps the heights it stood at unless it is given new ones.
        if (m_heightMethod == HeightAuto && attr.m_heightMethod != HeightAuto)
            GetVerticalRange(m_bottom, m_top);
        // The method may change only after the call above: GetVerticalRange looks at
        // m_heightMethod and would otherwise return the old stored heights. An automatic wall
        // standing from 100 to 2600 and given only a new top of 2400 ends up manual, from 100 to
        // 2400.
        m_heightMethod = attr.m_heightMethod;
    }
    // Bottom and top have their own switches and are stored whatever the method is; while the wall
    // is automatic they have no effect on its range.
    if (attr.m_setBottom)
        m_bottom = attr.m_bottom;
    if (attr.m_setTop)
        m_top = attr.m_top;
    if (attr.IsSet(G::GroupThickness)) {
        m_thickLeft = attr.m_thickLeft;
        m_thickRight = attr.m_thickRight;
    }
    for (int b = 0; b < kWallBandCount; ++b) {
        // A band needs both its side's switch and its own group flag, so a side that was not
        // ticked keeps its bands even though the dialog flags all eight.
        const bool sideSet = b < 4 ? attr.m_setLeftBands : attr.m_setRightBands;
        if (sideSet && attr.IsSet(G::BandGroup(b)))
            m_bands[std::size_t(b)] = attr.m_bands[std::size_t(b)];
    }
    if (attr.IsSet(G::GroupReverse))
        Reverse();
    ApplyLength(attr);
}

// --- heights and the owner room ---

skPrimitive* skWall::FindOwnerRoom() const
{
    const IWallDocument* document = wallDocument();
    const skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    // An ID of 0 means that the wall has no owner room.
    if (!m_ownerPID || !list)
        return nullptr;
    // The low 32 bits go first, then the high ones: 0x0000000200000005 is looked up as 5 and 2.
    return list->FindByID(std::uint32_t(m_ownerPID), std::uint32_t(m_ownerPID >> 32));
}

bool skWall::GetAutoHeights(double& bottom, double& top) const
{
    const auto* settings = dynamic_cast<const IPrimitiveListDocument*>(ModelServices::Document());
    // The ceiling height is used as the top itself, not added to the floor level: a floor at 300
    // under a ceiling of 2600 gives a wall 2300 high.
    top = settings ? settings->GetDefaultCeilingHeight() : kDefaultCeilingHeight;
    bottom = 0.0;
    const auto* floor = dynamic_cast<const IFloorLevelSource*>(FindOwnerRoom());
    // Both outputs are already usable at this point, with the bottom at 0; false only tells that
    // no floor level was found.
    if (!floor)
        return false;
    bottom = floor->GetFloorLevel();
    return true;
}

void skWall::GetVerticalRange(double& bottom, double& top) const
{
    if (m_heightMethod == HeightAuto) {
        GetAutoHeights(bottom, top);
        return;
    }
    // The outputs must not be m_bottom and m_top themselves in this branch: the first line would
    // overwrite m_bottom before the second reads it, and 3000 and 0 would become 0 and 0.
    // ApplyAttrChange does pass them, but only while the wall is still automatic.
    bottom = std::min(m_bottom, m_top);
    top = std::max(m_bottom, m_top);
}

skPrimitive* skWall::GetOwner()
{
    // A free wall is its own owner, so the result is never null.
    skPrimitive* room = FindOwnerRoom();
    return room ? room : this;
}

bool skWall::IsEditable() const
{
    if (!skPrimitive::IsEditable())
        return false;
    const IWallDocument* document = wallDocument();
    if (!ModelServices::Document())
        return false;
    // A document without the wall interface has no wall locks to ask, so the base class's answer
    // stands.
    if (!document)
        return true;
    // Which lock counts depends on the room being found now: a wall whose owner ID no longer leads
    // to a room obeys the free-wall lock.
    return FindOwnerRoom() ? !document->IsRoomWallLocked() : !document->IsFreeWallLocked();
}

void skWall::OnAddedToList(skPrimitiveList& list)
{
    // A transform of the selection adds walls by the hundred; its caller
    // repairs the plan once when it has finished.
    if (!list.IsTransformingSelection())
        OnListNotify();
}

void skWall::OnListNotify()
{
    // The wall is all that changed: only what it touches needs repair.
    if (IModelDocument* document = ModelServices::Document())
        document->RefreshViewsAfterAdding(*this);
}

// --- kinds and faces ---

std::uint32_t skWall::GetKindMask() const { return ModelKind::MaskWall; }

std::uint32_t skWall::GetKindId() const { return ModelKind::IdWall; }

bool skWall::Affects3D() const { return true; }

bool skWall::IsPlainPolyline() const { return false; }

platform::gdi::COLORREF skWall::GetEdgeColor() const { return m_edgeColor; }

QString skWall::GetTypeName() const { return QStringLiteral("wall"); }

// Serves both the const reader and the writer: Slot becomes a const or a plain pointer with Wall.
// The null result is cast to Slot because auto* needs the same type from every return.
template <class Wall>
auto* skWall::FaceColorSlot(Wall& wall, std::int32_t face)
{
    using Slot = decltype(&wall.m_colorLeft);
    if (face == kFaceLeft)
        return &wall.m_colorLeft;
    if (face == kFaceRight)
        return &wall.m_colorRight;
    // Faces 1 to 4 are bands 0 to 3. On the right side 2 is subtracted, as both bodies have used
    // up an index by then: face 7 is band 5.
    if (face > kFaceLeft && face < kFaceRight)
        return &wall.m_bands[std::size_t(face - 1)].color;
    if (face > kFaceRight && face < kFaceCount)
        return &wall.m_bands[std::size_t(face - 2)].color;
    return Slot(nullptr);
}

void skWall::SetFaceColor(const skFacePick& pick)
{
    // Set3DData fills the map, so a pick on a shape it did not enter changes nothing. The shapes
    // of all segments share the face indexes, so a colour picked on one segment's left body is
    // stored for the whole left side.
    const auto found = m_faceMap.find(pick.engineObject);
    if (found == m_faceMap.end())
        return;
    if (std::int32_t* slot = FaceColorSlot(*this, found->second))
        *slot = pick.colorIndex;
}

std::int32_t skWall::GetFaceColor(std::int32_t engineObject) const
{
    const auto found = m_faceMap.find(engineObject);
    if (found == m_faceMap.end())
        return -1;
    // The result is a colour-table index; -1 stands for an unknown shape as well as for a face
    // index outside 0 to 9.
    const std::int32_t* slot = FaceColorSlot(*this, found->second);
    return slot ? *slot : -1;
}
