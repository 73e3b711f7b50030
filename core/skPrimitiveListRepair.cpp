// The primitive list's repair of wall joints, door openings and in-wall
// flags, wire links, extents, and the refresh after an edit. The searches
// between walls and between doors and walls go through a grid of bounds, so
// a plan of thousands of walls is repaired without walking every pair.
#include "core/skPrimitiveList.h"

#include "core/RepairMembers.h"
#include "core/controlpoint/WireLink.h"
#include "core/controlpoint/skControlPoint.h"
#include "core/geometry/RectGrid.h"
#include "core/skGroup.h"

#include <algorithm>
#include <bit>
#include <unordered_map>
#include <unordered_set>

using repair::LiveMembers;
using repair::Member;

namespace {

using Walls = std::vector<Member<IRepairWall>>;

// The centre-line bounds of each wall (recomputed, not the cached ones).
std::vector<skRect> wallBounds(const Walls& walls)
{
    std::vector<skRect> out;
    out.reserve(walls.size());
    for (const auto& wall : walls) {
        skRect r;
        wall.object->CalcBounds(r, nullptr);
        r.Normalize();
        out.push_back(r);
    }
    return out;
}

// Exact plan points as hash keys (0.0 and -0.0 alike).
struct PointKey
{
    std::size_t operator()(const skPoint& p) const
    {
        const auto x = std::bit_cast<std::uint64_t>(p.x + 0.0), y = std::bit_cast<std::uint64_t>(p.y + 0.0);
        return std::size_t(x * 0x9E3779B97F4A7C15ull ^ (y + 0x632BE59BD9B4E019ull));
    }
};
struct PointEqual
{
    bool operator()(const skPoint& a, const skPoint& b) const { return a.x == b.x && a.y == b.y; }
};

// The joints at shared end points: every earlier wall with a free end against
// every later wall with a free end that shares an end point with it (pairs
// without a shared end point cannot join).
void joinEndPoints(const Walls& open)
{
    // Each wall's start and (when it differs) end, sorted by point and then by
    // wall: the walls at one point are a run of equal points (-0.0 and 0.0
    // alike; a point that is no number meets none).
    struct End
    {
        skPoint at;
        int wall;
    };
    auto before = [](const skPoint& a, const skPoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    auto inOrder = [&](const End& a, const End& b) {
        return before(a.at, b.at) || (!before(b.at, a.at) && a.wall < b.wall);
    };
    auto isNumber = [](const skPoint& p) { return p.x == p.x && p.y == p.y; };
    std::vector<std::pair<skPoint, skPoint>> ends(open.size());
    std::vector<End> atEnd;
    atEnd.reserve(2 * open.size());
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (!open[i].as->GetEndPoints(ends[i].first, ends[i].second))
            continue;
        if (isNumber(ends[i].first))
            atEnd.push_back({ends[i].first, int(i)});
        if (!PointEqual()(ends[i].first, ends[i].second) && isNumber(ends[i].second))
            atEnd.push_back({ends[i].second, int(i)});
    }
    std::sort(atEnd.begin(), atEnd.end(), inOrder);
    std::vector<int> later;
    for (std::size_t i = 0; i + 1 < open.size(); ++i) {
        if (!open[i].as->HasFreeEnd())
            continue;
        later.clear();
        for (const skPoint& end : {ends[i].first, ends[i].second}) {
            if (!isNumber(end))
                continue;
            // The walls after i at that point.
            auto k = std::lower_bound(atEnd.begin(), atEnd.end(), End{end, int(i) + 1}, inOrder);
            for (; k != atEnd.end() && PointEqual()(k->at, end); ++k)
                later.push_back(k->wall);
        }
        std::sort(later.begin(), later.end());
        later.erase(std::unique(later.begin(), later.end()), later.end());
        for (int k : later)
            if (open[std::size_t(k)].as->HasFreeEnd())
                open[i].as->JoinEndsWith(*open[std::size_t(k)].as);
    }
}

// The square around a door that a wall's bounds must meet (from any wall's rule).
bool doorReach(const Walls& walls, const skPrimitive& door, skRect& reach)
{
    return !walls.empty() && walls.front().as->GetDoorReach(door, reach);
}

// The walls (ascending) whose cached bounds meet the door's reach; every wall
// when the door gives no reach.
void wallsNearDoor(const Walls& walls, const RectGrid& grid, const skPrimitive& door, std::vector<int>& out)
{
    skRect reach;
    if (doorReach(walls, door, reach))
        return grid.Query(reach, out);
    out.resize(walls.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = int(i);
}

RectGrid cachedBoundsGrid(const Walls& walls)
{
    std::vector<skRect> rects;
    rects.reserve(walls.size());
    for (const auto& wall : walls) {
        skRect r;
        wall.object->GetBoundsRect(r);
        r.Normalize();
        rects.push_back(r);
    }
    return RectGrid::Of(rects);
}

// The reach of the overlap test around a wall's centre-line bounds.
constexpr double kOverlapReach = 2.0;

// A wall's centre-line bounds (recomputed, not the cached ones).
skRect lineBounds(skPrimitive& wall)
{
    skRect r;
    wall.CalcBounds(r, nullptr);
    r.Normalize();
    return r;
}

// The live walls among those found, once each, in list order.
Walls liveOnce(const skPrimitiveList& list, std::vector<const RepairIndex::Wall*> found)
{
    std::sort(found.begin(), found.end(), [](const auto* a, const auto* b) { return a->order < b->order; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    Walls out;
    for (const RepairIndex::Wall* wall : found)
        if (list.IsLive(wall->object))
            out.push_back({wall->object, wall->as});
    return out;
}

// The walls whose centre-line bounds meet rect.
std::vector<const RepairIndex::Wall*> wallsMeeting(const RepairIndex& index, const skRect& rect)
{
    std::vector<const RepairIndex::Wall*> found = index.WallsNear(rect, false);
    std::erase_if(found, [&](const auto* w) { return !RectGrid::Answers(lineBounds(*w->object), rect); });
    return found;
}

// Marks the overlaps of a wall with the walls near it, afresh.
void remarkOverlaps(skPrimitiveList& list, const RepairIndex& index, const Member<IRepairWall>& wall)
{
    if (wall.as->HasOverlapMarks())
        wall.object->Delete3DObject(&list);
    wall.as->ClearOverlapMarks();
    for (const auto& other : liveOnce(list, wallsMeeting(index, repair::Grown(lineBounds(*wall.object), kOverlapReach))))
        if (other.object != wall.object)
            wall.as->OverlapTestWith(*other.as);
}

// The walls that left the plan in this step.
Walls wallsGoneInLastStep(const skPrimitiveList& list, const RepairIndex& index)
{
    Walls gone;
    for (const RepairIndex::Wall& wall : index.Walls())
        if (wall.object->IsDeletedInLastStep(list) && !list.IsLive(wall.object))
            gone.push_back({wall.object, wall.as});
    return gone;
}

// Whether a wall's centre line still lies where the index filed it (a wall
// turned or moved in place since it joined does not).
bool stillFiled(const RepairIndex::Wall* wall)
{
    const skRect line = lineBounds(*wall->object);
    const skRect& key = wall->key;
    // (A line that is no number stays where it was filed.)
    return !(line.x1 < key.x1 || line.y1 < key.y1 || line.x2 > key.x2 || line.y2 > key.y2);
}

// The live walls that joined the list in its last step.
std::vector<const RepairIndex::Wall*> bornInLastStep(const skPrimitiveList& list, const RepairIndex& index)
{
    std::vector<const RepairIndex::Wall*> born;
    for (const RepairIndex::Wall& wall : index.Walls())
        if (wall.object->GetBorn() == list.GetLastStep() && list.IsLive(wall.object))
            born.push_back(&wall);
    return born;
}

// The repair around the walls added and those that left the plan in the
// last step: the joints at their ends, the outlines and overlap marks of the
// walls there, the openings of the walls under a door that came or went in
// the step (when walls left in it, or always with doorsOfStep), and the
// merged outline around the changed pieces. Leaves the plan as the whole
// repair would when it was whole before the step.
int repairAround(skPrimitiveList& list, RepairIndex& index, bool outlineOfUnion,
                 const std::vector<const RepairIndex::Wall*>& added, bool doorsOfStep, skRect* rect)
{
    if (index.Walls().empty())
        return 0;
    // Walls that left the plan in this step (those the new walls replace,
    // for one) changed it too: around them their neighbours are repaired as well.
    const Walls gone = wallsGoneInLastStep(list, index);

    // Joints: only those at the ends of the new and the gone walls change.
    // They are made again there, among the open walls that end there, in list order.
    for (const RepairIndex::Wall* wall : added)
        wall->as->UpdateClosedState();
    std::vector<skPoint> ends;
    std::unordered_set<skPoint, PointKey, PointEqual> atEnd;
    auto addEnds = [&](const IRepairWall& w) {
        skPoint start, end;
        if (!w.GetEndPoints(start, end))
            return;
        for (const skPoint& p : {start, end})
            if (atEnd.insert(p).second)
                ends.push_back(p);
    };
    for (const RepairIndex::Wall* wall : added)
        addEnds(*wall->as);
    for (const auto& w : gone)
        addEnds(*w.as);
    std::unordered_set<const skPrimitive*> isAdded;
    for (const RepairIndex::Wall* wall : added)
        isAdded.insert(wall->object);
    auto endsThere = [&](const Member<IRepairWall>& other) {
        skPoint start, end;
        if (other.as->IsClosed() || !other.as->GetEndPoints(start, end))
            return false;
        return atEnd.count(start) > 0 || atEnd.count(end) > 0;
    };
    std::vector<const RepairIndex::Wall*> atEnds = added;
    for (const skPoint& p : ends)
        for (const RepairIndex::Wall* other : index.WallsNear(skRect(p.x, p.y, p.x, p.y), false))
            atEnds.push_back(other);
    Walls touched, open;
    for (const auto& other : liveOnce(list, atEnds))
        if (isAdded.count(other.object) > 0 || endsThere(other))
            touched.push_back(other);
    for (const auto& other : touched) {
        for (const skPoint& p : ends)
            other.as->FreeEndsAt(p);
        if (!other.as->IsClosed())
            open.push_back(other);
    }
    joinEndPoints(open);

    // Their outlines, and the overlap marks of the walls near the new and the gone ones.
    skRect changed;
    bool anyPieces = false;
    auto unitePieces = [&](const IRepairWall& w) {
        // (Pieces of a damaged wall, beyond any plan, never join the outline.)
        for (int p = 0; p < w.GetPieceCount(); ++p)
            if (const skRect r = repair::RingBounds(w.GetPiecePoints(p)); RectGrid::IsPlanRect(r)) {
                if (anyPieces)
                    skRect::Union(changed, r, changed);
                else
                    changed = r;
                anyPieces = true;
            }
    };
    auto uniteDrawn = [&](const skPrimitive& w) {
        skRect drawn;
        w.GetDrawRect(drawn);
        repair::Unite(rect, drawn);
    };
    for (const auto& w : gone)
        unitePieces(*w.as);
    for (const auto& other : touched) {
        unitePieces(*other.as);
        other.as->BuildOutline();
        uniteDrawn(*other.object);
    }
    std::vector<skRect> reaches;
    for (const RepairIndex::Wall* wall : added)
        reaches.push_back(lineBounds(*wall->object));
    for (const auto& w : gone)
        reaches.push_back(lineBounds(*w.object));
    std::vector<const RepairIndex::Wall*> nearChange = added;
    for (const skRect& r : reaches)
        for (const RepairIndex::Wall* other : wallsMeeting(index, repair::Grown(r, kOverlapReach)))
            nearChange.push_back(other);
    for (const auto& other : liveOnce(list, nearChange)) {
        remarkOverlaps(list, index, other);
        uniteDrawn(*other.object);
    }

    // Openings: the new walls', and, when walls left in this step (a moved
    // wall takes its doors along), those of the walls under a door that came
    // or went in it; the others' stay. Then the pieces of the walls whose
    // outline or openings changed.
    auto cachedBounds = [](const skPrimitive& o) {
        skRect r;
        o.GetBoundsRect(r);
        return r;
    };
    auto under = [&](const Member<IRepairWall>& w, skPrimitive& door) {
        skRect reach;
        return w.as->GetDoorReach(door, reach) && RectGrid::Answers(cachedBounds(*w.object), reach);
    };
    std::vector<const RepairIndex::Wall*> underMoved = added;
    if (doorsOfStep || !gone.empty())
        for (const RepairIndex::Door& door : index.Doors()) {
            skPrimitive& d = *door.object;
            const bool moved = list.IsLive(&d) ? d.GetBorn() == list.GetLastStep() : d.IsDeletedInLastStep(list);
            skRect reach;
            if (moved && index.Walls().front().as->GetDoorReach(d, reach))
                for (const RepairIndex::Wall* other : index.WallsNear(reach, false))
                    if (under({other->object, other->as}, d))
                        underMoved.push_back(other);
        }
    Walls reopened = liveOnce(list, underMoved);
    for (const auto& other : reopened) {
        unitePieces(*other.as);
        other.as->ClearHoles();
        for (const RepairIndex::Door* door : index.DoorsNear(cachedBounds(*other.object), false))
            if (list.IsLive(door->object) && under(other, *door->object)) {
                other.as->AttachDoor(*door->object, true);
                index.Rebuilt(*door);
            }
        other.as->MergeHoles();
    }
    for (const Walls* group : {&touched, &reopened})
        for (const auto& other : *group) {
            other.as->CutOpenings();
            unitePieces(*other.as);
            uniteDrawn(*other.object);
            if (const RepairIndex::Wall* rebuilt = index.WallOf(*other.object))
                index.Rebuilt(*rebuilt);
        }

    if (touched.empty() && reopened.empty() && gone.empty())
        return 0; // nothing changed
    int count = int(touched.size());
    // The outline of a plan of one polygon is that polygon's own, no union's
    // (and one made for an export differs too): all of it changes.
    if (!outlineOfUnion)
        return count + list.RecalcWallConnections(rect, 0);
    if (!anyPieces)
        return count;
    const int segments = list.RecalcWallConnectionsAround(changed, rect);
    return count + (segments >= 0 ? segments : list.RecalcWallConnections(rect, 0));
}

// The repair around the walls that joined or left the list in its last step
// (what placing or editing a room changes); the whole repair when undo or
// redo left no one step that tells the change.
int repairLastStep(skPrimitiveList& list, RepairIndex& index, bool outlineOfUnion, skRect* rect)
{
    if (list.GetCurrentStep() != list.GetLastStep())
        return list.UpdateWallJoints(rect) + list.RecalcWallConnections(rect, 0);
    index.Update(list);
    std::vector<const RepairIndex::Wall*> born = bornInLastStep(list, index);
    // A wall of the step turned or moved after it joined is filed anew.
    if (!std::all_of(born.begin(), born.end(), stillFiled)) {
        index.Stale();
        index.Update(list);
        born = bornInLastStep(list, index);
    }
    return repairAround(list, index, outlineOfUnion, born, true, rect);
}

} // namespace

// --- doors in walls ---

int skPrimitiveList::UpdateDoorWallFlag(skPrimitive* door)
{
    m_repairIndex.SpillsUnknown();
    auto* flagged = dynamic_cast<IRepairDoor*>(door);
    for (const auto& wall : LiveMembers<IRepairWall>(*this, ModelKind::MaskWall))
        if (wall.as->AttachDoor(*door, false)) {
            if (flagged)
                flagged->SetInWallFlag(1);
            return 1;
        }
    if (flagged)
        flagged->SetInWallFlag(0);
    return 0;
}

void skPrimitiveList::UpdateAllDoorWallFlags()
{
    m_repairIndex.SpillsUnknown();
    const Walls walls = LiveMembers<IRepairWall>(*this, ModelKind::MaskWall);
    const RectGrid grid = cachedBoundsGrid(walls);
    std::vector<int> near;
    for (skPrimitive* door : GetAliveMembers()) {
        if (door->GetKindMask() != ModelKind::MaskDoor)
            continue;
        int flag = 0;
        wallsNearDoor(walls, grid, *door, near);
        for (int w : near)
            if (walls[std::size_t(w)].as->AttachDoor(*door, false)) {
                flag = 1;
                break;
            }
        if (auto* flagged = dynamic_cast<IRepairDoor*>(door))
            flagged->SetInWallFlag(flag);
    }
}

void skPrimitiveList::AttachDoorToAllWalls(skPrimitive* door)
{
    m_repairIndex.SpillsUnknown();
    for (const auto& wall : LiveMembers<IRepairWall>(*this, ModelKind::MaskWall))
        wall.as->AttachDoor(*door, true);
}

repair::LivePlan repair::FindLivePlan(const skPrimitiveList& list)
{
    LivePlan plan;
    list.ForEach([&](skPrimitive* object) {
        const std::uint32_t kind = object->GetKindMask();
        if (kind != ModelKind::MaskWall && kind != ModelKind::MaskPillar && kind != ModelKind::MaskDoor)
            return;
        if (!list.IsLive(object))
            return;
        if (kind == ModelKind::MaskDoor)
            plan.doors.push_back(object);
        else if (kind == ModelKind::MaskWall) {
            if (IRepairWall* as = CachedCast<IRepairWall>(object))
                plan.walls.push_back({object, as});
        } else if (IRepairPillar* as = CachedCast<IRepairPillar>(object))
            plan.pillars.push_back({object, as});
    });
    return plan;
}

void skPrimitiveList::AttachDoorsToWalls()
{
    m_repairIndex.SpillsUnknown();
    const repair::LivePlan plan = repair::FindLivePlan(*this);
    repair::AttachDoors(plan.walls, plan.doors);
}

void skPrimitiveList::RebuildOpenings()
{
    m_repairIndex.SpillsUnknown();
    const repair::LivePlan plan = repair::FindLivePlan(*this);
    repair::RebuildOpenings(plan.walls, plan.doors);
}

void repair::AttachDoors(const std::vector<Member<IRepairWall>>& walls, const std::vector<skPrimitive*>& doors)
{
    for (const auto& wall : walls)
        wall.as->ClearHoles();
    const RectGrid grid = cachedBoundsGrid(walls);
    std::vector<int> near;
    for (skPrimitive* door : doors) {
        wallsNearDoor(walls, grid, *door, near);
        for (int w : near)
            walls[std::size_t(w)].as->AttachDoor(*door, true);
    }
    for (const auto& wall : walls)
        wall.as->MergeHoles();
}

void repair::RebuildOpenings(const std::vector<Member<IRepairWall>>& walls, const std::vector<skPrimitive*>& doors)
{
    AttachDoors(walls, doors);
    for (const auto& wall : walls)
        wall.as->CutOpenings();
}

// --- joints ---

int skPrimitiveList::UpdateWallJoints(skRect* rect)
{
    m_repairIndex.SpillsUnknown();
    return repair::UpdateWallJoints(*this, LiveMembers<IRepairWall>(*this, ModelKind::MaskWall), rect);
}

int repair::UpdateWallJoints(skPrimitiveList& list, const std::vector<Member<IRepairWall>>& walls, skRect* rect)
{
    Walls open;
    open.reserve(walls.size());
    for (const auto& wall : walls)
        wall.as->UpdateClosedState();
    for (const auto& wall : walls)
        if (!wall.as->IsClosed())
            open.push_back(wall);
    joinEndPoints(open);

    // Overlap marks: segments of two walls on one line within 1.0 of each other.
    const std::vector<skRect> bounds = wallBounds(walls);
    const RectGrid grid = RectGrid::Of(bounds);
    std::vector<int> near;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        IRepairWall& wall = *walls[i].as;
        wall.BuildOutline();
        if (rect) {
            skRect drawn;
            walls[i].object->GetDrawRect(drawn);
            repair::Unite(rect, drawn);
        }
        if (wall.HasOverlapMarks())
            walls[i].object->Delete3DObject(&list);
        wall.ClearOverlapMarks();
        grid.Query(repair::Grown(bounds[i], kOverlapReach), near);
        for (int other : near)
            if (std::size_t(other) != i)
                wall.OverlapTestWith(*walls[std::size_t(other)].as);
    }
    return int(walls.size());
}

int skPrimitiveList::RepairAfterAdding(skPrimitive& object, skRect* rect)
{
    if (!IsLive(&object))
        return 0;
    m_repairIndex.Update(*this);
    const RepairIndex::Wall* added = m_repairIndex.WallOf(object);
    if (!added)
        return 0;
    return repairAround(*this, m_repairIndex, m_outlineOfUnion, {added}, false, rect);
}

// --- wires, extents and the refresh after an edit ---

void skPrimitiveList::RemoveStaleWireLinks()
{
    // Without a live wire nothing is known to be stale; a point goes only when every wire that
    // linked it has gone (a point that never had a link is a connection point waiting for one).
    std::vector<std::int32_t> wires;
    for (skPrimitive* object : GetAliveMembers())
        if (const IWireLink* wire = WireLinks::AsWire(object))
            wires.push_back(wire->GetWireNumber());
    if (wires.empty())
        return;
    for (skPrimitive* object : GetAliveMembers()) {
        auto& points = object->m_controlPoints;
        points.erase(std::remove_if(points.begin(), points.end(),
                                    [&](const std::unique_ptr<skControlPoint>& point) {
                                        const bool linked = point->GetLinkCount() > 0;
                                        return point->RemoveIdsNotIn(wires) == 0 && linked;
                                    }),
                     points.end());
    }
}

void skPrimitiveList::RecalcExtents()
{
    for (skPrimitive* object : GetAliveMembers())
        object->RecalcExtent();
}

int skPrimitiveList::RecalcDependents(skRect* rect)
{
    const bool wall = HasSelectedWallOrWallGroup() != 0;
    // The kinds among the live selected members, in one pass over the list
    // (the repair changes none of them).
    bool room = false, pillarOrDoor = false, partOrLayout = false, group = false;
    ForEach([&](skPrimitive* o) {
        if (!o->IsSelected() || !IsLive(o))
            return;
        const std::uint32_t kind = o->GetKindMask();
        room = room || kind == ModelKind::MaskRoom;
        pillarOrDoor = pillarOrDoor || kind == ModelKind::MaskPillar || kind == ModelKind::MaskDoor;
        partOrLayout = partOrLayout || kind == ModelKind::MaskPart || kind == ModelKind::MaskLayout;
        group = group || CachedCast<skGroup>(o);
    });
    int count = 0;
    if (rect && room && !wall && !pillarOrDoor) {
        // A room changed only its own walls, in its step: the plan is repaired around them.
        count += repairLastStep(*this, m_repairIndex, m_outlineOfUnion, rect);
    } else if (!rect || wall || room || pillarOrDoor) {
        // The whole repair: the members found once for the joints and the outline.
        m_repairIndex.SpillsUnknown();
        const repair::LivePlan plan = repair::FindLivePlan(*this);
        if (!rect || wall || room)
            count += repair::UpdateWallJoints(*this, plan.walls, rect);
        count += repair::RecalcWallConnections(plan, rect, 0, m_outlineOfUnion);
    }
    if (!rect || group || partOrLayout)
        count += RecalcPartOverlaps(rect);
    return count;
}
