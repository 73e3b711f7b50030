// The room's walls and ceiling: building them on the outline, the links and
// their upkeep when walls and ceilings are replaced, deleted, undone or
// loaded, and the re-linking of a room that was read without its links.
#include "elements/room/skRoom.h"

#include "core/geometry/Geometry2D.h"
#include "core/LayerNumbers.h"
#include "core/skPrimitiveList.h"
#include "elements/wall/skWall.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a wall's end may lie from an edge's end and still count as built on it.
constexpr double kEdgeTolerance = 1e-3;
constexpr std::int32_t kWallLayer = 2;

// The lookup goes by ID and ignores the cached link.object. A zero ID, or no document list, gives
// null. FindByID takes the 64-bit ID as its low and high halves.
skPrimitive* findLive(const CLinkObjInfo& link)
{
    const skPrimitiveList* list = ModelServices::DocumentList();
    if (!link.id || !list)
        return nullptr;
    return list->FindByID(std::uint32_t(link.id), std::uint32_t(link.id >> 32));
}

// Each axis is compared by itself: points 0.0008 apart in both x and y still match, though their
// distance is about 0.0011.
bool near(const skPoint& a, const skPoint& b) { return std::fabs(a.x - b.x) <= kEdgeTolerance && std::fabs(a.y - b.y) <= kEdgeTolerance; }

} // namespace

// Null as well when the ID belongs to an object that is not a wall.
skWall* skRoom::FindWall(const CLinkObjInfo& link) const { return dynamic_cast<skWall*>(findLive(link)); }

skPrimitive* skRoom::FindCeiling(const CLinkObjInfo& link) const { return findLive(link); }

// Puts the successor into the list for old, which may be null when there is nothing to replace.
// The bounds are computed before the successor enters the list.
void skRoom::PutInPlace(skPrimitiveList& list, skPrimitive* old, skPrimitive* successor)
{
    if (old)
        old->ReplaceBy(list, successor);
    successor->RecomputeBounds();
    successor->SetBornAtLast(list);
    list.AddTail(successor);
}

// A room added to some list other than the document's builds nothing.
void skRoom::OnAddedToList(skPrimitiveList& list)
{
    if (&list == ModelServices::DocumentList())
        BuildWallsAndCeiling(list);
}

// The line the walls and the ceiling are built on. It is the outline itself unless the extra group
// is set with value 1; then it is the outline offset by both thicknesses together, so 40 and 60
// give 100. When no offset copy can be made, the outline serves instead.
std::vector<skPoint> skRoom::GuidePoints(const std::vector<skPoint>& outline) const
{
    if (!m_wallAttr.IsSet(skWallAttr::GroupExtra) || m_wallAttr.m_extra != 1)
        return outline;
    // Copying only the floor part makes CopyOffset work on a plain floor, without the room's
    // links.
    skFloor plain(static_cast<const skFloor&>(*this));
    plain.m_points = outline;
    const std::unique_ptr<skFloor> moved(plain.CopyOffset(m_wallAttr.m_thickLeft + m_wallAttr.m_thickRight));
    return moved ? moved->Points() : outline;
}

void skRoom::BuildWallsAndCeiling(skPrimitiveList& list)
{
    // This has to come first: a room read without links would otherwise get new walls beside those
    // already in the list.
    if (m_relinkPending)
        RelinkLoadedWalls(list);
    const std::vector<skPoint> guide = GuidePoints(m_points);
    BuildWalls(list, guide);
    BuildCeiling(list, guide);
}

void skRoom::BuildWalls(skPrimitiveList& list, const std::vector<skPoint>& guide)
{
    const std::size_t n = guide.size();
    for (std::size_t i = 0; i < n; ++i) {
        // An edge whose link has flag 0 is passed over. An edge beyond the end of the links has no
        // such mark and gets a wall.
        if (i < m_wallLinks.size() && m_wallLinks[i].flag == 0)
            continue;
        skWall* old = i < m_wallLinks.size() ? FindWall(m_wallLinks[i]) : nullptr;
        skWall* wall = nullptr;
        if (old) {
            // A found wall is cloned and keeps its own values; the room's wall values go only to a
            // wall made new below.
            wall = static_cast<skWall*>(old->Clone());
        } else {
            skWall::Attrs attrs;
            attrs.lineColor = m_lineColor;
            attrs.edgeColor = m_hatchColor;
            attrs.heightMethod = skWall::HeightAuto;
            attrs.colorLeft = 0;
            attrs.colorRight = 0;
            attrs.layer = kWallLayer;
            wall = new skWall(attrs);
            wall->SetAttr(m_wallAttr);
            wall->m_roomOffsets = {};
        }
        const skPoint& a = guide[i];
        // The modulo closes the outline: with four corners, edge 3 runs from corner 3 back to
        // corner 0.
        const skPoint& b = guide[(i + 1) % n];
        const auto& offset = wall->m_roomOffsets;
        // An offset is the edge's end minus the wall's end. With the corner at x 1000 and an
        // offset of 50 the wall starts at 950, so a wall set off from its edge keeps that distance
        // when the outline changes.
        wall->m_points = {skPoint(a.x - offset[0], a.y - offset[1]), skPoint(b.x - offset[2], b.y - offset[3])};
        wall->m_roomOffsets = {a.x - wall->m_points[0].x, a.y - wall->m_points[0].y, b.x - wall->m_points[1].x,
                               b.y - wall->m_points[1].y};
        wall->m_ownerPID = m_id.GetValue();
        // Cleared before PutInPlace, so the old wall no longer names this room while it is being
        // replaced.
        if (old)
            old->m_ownerPID = 0;
        PutInPlace(list, old, wall);
        if (i >= m_wallLinks.size())
            m_wallLinks.resize(i + 1, CLinkObjInfo{nullptr, 0, 1});
        m_wallLinks[i] = CLinkObjInfo{wall, wall->m_id.GetValue(), 1};
    }
}

void skRoom::BuildCeiling(skPrimitiveList& list, const std::vector<skPoint>& guide)
{
    skPrimitive* old = m_ceilingLinks.empty() ? nullptr : FindCeiling(m_ceilingLinks[0]);
    auto* oldCeiling = dynamic_cast<IRoomCeiling*>(old);
    // A linked object that is no room ceiling counts as none: a new ceiling is made and the object
    // is not replaced.
    skPrimitive* ceiling = oldCeiling ? old->Clone() : RoomCeilingFactory::Make(*this);
    auto* polygon = dynamic_cast<skPolygon*>(ceiling);
    auto* roomCeiling = dynamic_cast<IRoomCeiling*>(ceiling);
    if (!polygon || !roomCeiling) {
        // No ceiling kind is registered: the room stands without one.
        delete ceiling;
        return;
    }
    // Only a new ceiling takes the room's values; a clone keeps those of the ceiling it follows.
    if (!oldCeiling)
        roomCeiling->SetRoomCeilingValues(m_ceilingAttr);
    polygon->m_points.clear();
    const std::size_t n = guide.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The polygon holds its sides as pairs of points: corners A, B, C become A B, B C, C A,
        // six points for three corners.
        polygon->m_points.push_back(guide[i]);
        polygon->m_points.push_back(guide[(i + 1) % n]);
    }
    polygon->MakeAreaPositive();
    polygon->m_layer = kCeilingLayer;
    roomCeiling->SetOwnerRoomID(m_id.GetValue());
    if (oldCeiling)
        oldCeiling->SetOwnerRoomID(0);
    PutInPlace(list, oldCeiling ? old : nullptr, ceiling);
    if (m_ceilingLinks.empty())
        m_ceilingLinks.resize(1);
    m_ceilingLinks[0] = CLinkObjInfo{ceiling, ceiling->m_id.GetValue(), 1};
}

// --- what walls and ceilings tell their room ---

void skRoom::UnlinkWall(skPrimitiveList&, skWall& wall)
{
    // The slot is emptied and not erased, because a link's index is the index of its edge. The
    // test for a zero ID keeps empty slots from matching.
    for (CLinkObjInfo& link : m_wallLinks)
        if (link.id && link.id == wall.m_id.GetValue()) {
            link = CLinkObjInfo{};
            return;
        }
}

void skRoom::OnWallReplaced(skWall& successor, skPrimitiveList&, skWall& old)
{
    const std::size_t n = m_points.size();
    for (std::size_t i = 0; i < m_wallLinks.size(); ++i) {
        CLinkObjInfo& link = m_wallLinks[i];
        if (!link.id || link.id != old.m_id.GetValue())
            continue;
        // The offsets are measured anew because the successor may stand elsewhere than the old
        // wall. A link without an edge, or a successor with fewer than two points, skips this but
        // is still linked.
        if (i < n && successor.m_points.size() >= 2) {
            const skPoint& a = m_points[i];
            const skPoint& b = m_points[(i + 1) % n];
            successor.m_roomOffsets = {a.x - successor.m_points[0].x, a.y - successor.m_points[0].y,
                                       b.x - successor.m_points[1].x, b.y - successor.m_points[1].y};
        }
        link = CLinkObjInfo{&successor, successor.m_id.GetValue(), 1};
        return;
    }
}

void skRoom::UnlinkCeiling(skPrimitiveList&, skPrimitive& ceiling)
{
    for (CLinkObjInfo& link : m_ceilingLinks)
        if (link.id && link.id == ceiling.m_id.GetValue()) {
            link = CLinkObjInfo{};
            return;
        }
}

void skRoom::OnCeilingReplaced(skPrimitiveList&, skPrimitive& old, skPrimitive* successor)
{
    for (CLinkObjInfo& link : m_ceilingLinks)
        if (link.id && link.id == old.m_id.GetValue()) {
            // Without a successor the link gets ID 0, and the next BuildCeiling makes a new
            // ceiling.
            link = CLinkObjInfo{successor, successor ? successor->m_id.GetValue() : 0, 1};
            return;
        }
}

bool skRoom::AdoptCeiling(skPrimitiveList&, skPrimitive* ceiling)
{
    auto* roomCeiling = dynamic_cast<IRoomCeiling*>(ceiling);
    if (!roomCeiling)
        return false;
    if (m_ceilingLinks.empty())
        m_ceilingLinks.resize(1);
    CLinkObjInfo& link = m_ceilingLinks[0];
    const std::uint64_t id = ceiling->m_id.GetValue();
    // Refused only while the link leads to another ceiling that is still found; a link to a
    // vanished one is overwritten.
    if (link.id && link.id != id && FindCeiling(link))
        return false;
    link = CLinkObjInfo{ceiling, id, 1};
    roomCeiling->SetOwnerRoomID(m_id.GetValue());
    return true;
}

// --- after loading, undo and redo ---

void skRoom::ResolveLinkedObjects(skPrimitiveList& list)
{
    // Refreshes the cached pointers from the IDs. An ID that is not found keeps its value and gets
    // a null pointer.
    for (std::vector<CLinkObjInfo>* links : {&m_wallLinks, &m_ceilingLinks})
        for (CLinkObjInfo& link : *links)
            link.object = link.id ? list.FindByID(std::uint32_t(link.id), std::uint32_t(link.id >> 32)) : nullptr;
}

void skRoom::AfterLoad(skPrimitiveList& list)
{
    ResolveLinkedObjects(list);
    if (m_relinkPending)
        RelinkLoadedWalls(list);
}

// Shifts the remembered outline, which RelinkLoadedWalls compares with the positions of the walls.
void skRoom::MoveLoadedOutline(const skPoint& offset)
{
    for (skPoint& point : m_loadedOutline)
        point = skPoint(point.x + offset.x, point.y + offset.y);
}

// Gives each free edge the first wall in the list that fits it, either one naming this room as
// owner or one without an owner. The pending flag drops at once, so this runs once per load.
void skRoom::RelinkLoadedWalls(skPrimitiveList& list)
{
    m_relinkPending = false;
    const std::uint64_t me = m_id.GetValue();
    if (!me)
        return;
    // The walls stand on the outline the room had when it was read, which an
    // edited copy has since changed.
    const std::vector<skPoint> own = m_loadedOutline.empty() ? Points() : m_loadedOutline;
    m_loadedOutline.clear();
    const std::vector<skPoint> guide = GuidePoints(own);
    const std::size_t n = own.size();
    if (m_wallLinks.size() < n)
        m_wallLinks.resize(n, CLinkObjInfo{nullptr, 0, 1});
    std::vector<bool> taken(n, false);
    for (std::size_t i = 0; i < n; ++i)
        taken[i] = FindWall(m_wallLinks[i]) != nullptr;
    // The free edge whose ends lie at a and b, measured on the outline or on the guide; n when none.
    auto edgeAt = [&](const skPoint& a, const skPoint& b, bool guideOnly) {
        // The ends must match in order, so a wall running from b to a is not taken. The guide may
        // have fewer points than the outline, hence its own bound.
        for (std::size_t i = 0; i < n; ++i) {
            if (taken[i])
                continue;
            const bool onGuide = i < guide.size() && near(a, guide[i]) && near(b, guide[(i + 1) % guide.size()]);
            const bool onOwn = !guideOnly && near(a, own[i]) && near(b, own[(i + 1) % n]);
            if (onGuide || onOwn)
                return i;
        }
        return n;
    };
    std::vector<skWall*> stale;
    for (skPrimitive* object : list.GetAliveMembers()) {
        auto* wall = dynamic_cast<skWall*>(object);
        if (!wall || wall->m_points.size() != 2 || (wall->m_ownerPID != me && wall->m_ownerPID != 0))
            continue;
        const bool owned = wall->m_ownerPID == me;
        const auto& p = wall->m_points;
        const auto& o = wall->m_roomOffsets;
        // An owned wall is moved back by its offsets first: a start at 950 with offset 50 is
        // looked for at 1000. A wall without an owner must lie on the guide itself.
        const std::size_t edge = owned ? edgeAt({p[0].x + o[0], p[0].y + o[1]}, {p[1].x + o[2], p[1].y + o[3]}, false)
                                       : edgeAt(p[0], p[1], true);
        if (edge == n) {
            // An owned wall that a link already names also finds no free edge, but it is in use
            // and must stay.
            if (owned && std::find_if(m_wallLinks.begin(), m_wallLinks.end(), [&](const CLinkObjInfo& link) {
                             return link.id == wall->m_id.GetValue();
                         }) == m_wallLinks.end())
                stale.push_back(wall);
            continue;
        }
        taken[edge] = true;
        wall->m_ownerPID = me;
        if (!owned)
            wall->m_roomOffsets = {};
        m_wallLinks[edge] = CLinkObjInfo{wall, wall->m_id.GetValue(), 1};
    }
    // Walls built for this room that no edge takes back would stand beside the rebuilt ones.
    for (skWall* wall : stale) {
        // The owner is cleared first, so the wall no longer names this room when it is deleted.
        wall->m_ownerPID = 0;
        wall->MarkDeleted(list);
    }
}
