// The live members of a list that answer one of the repair interfaces, in
// list order (shared by the repair's source files).
#pragma once

#include "core/RepairInterfaces.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"
#include "platform/classlib/CachedCast.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace repair {

template <class Interface>
struct Member
{
    skPrimitive* object;
    Interface* as;
};

template <class Interface>
std::vector<Member<Interface>> LiveMembers(const skPrimitiveList& list, std::uint32_t kindMask)
{
    std::vector<Member<Interface>> out;
    list.ForEach([&](skPrimitive* object) {
        if (object->GetKindMask() == kindMask && list.IsLive(object))
            if (Interface* as = CachedCast<Interface>(object))
                out.push_back({object, as});
    });
    return out;
}

// The live walls, pillars and doors of a list, each in list order, found in
// one pass over the list (the doors by kind, whether they answer IRepairDoor or not).
struct LivePlan
{
    std::vector<Member<IRepairWall>> walls;
    std::vector<Member<IRepairPillar>> pillars;
    std::vector<skPrimitive*> doors;
};
LivePlan FindLivePlan(const skPrimitiveList& list);

// The whole repair's steps for the members found already (the caller tells
// the list's repair index that the spills are unknown):
// skPrimitiveList::AttachDoorsToWalls, RebuildOpenings, UpdateWallJoints and
// RecalcWallConnections (which sets outlineOfUnion).
void AttachDoors(const std::vector<Member<IRepairWall>>& walls, const std::vector<skPrimitive*>& doors);
void RebuildOpenings(const std::vector<Member<IRepairWall>>& walls, const std::vector<skPrimitive*>& doors);
int UpdateWallJoints(skPrimitiveList& list, const std::vector<Member<IRepairWall>>& walls, skRect* rect);
int RecalcWallConnections(const LivePlan& plan, skRect* rect, int flag, bool& outlineOfUnion);

// Whether a ring can go to the polygon operations: at least three points,
// every coordinate a number within a billion metres (a damaged file's walls
// or parts are left out of the outline instead of failing it).
inline bool IsUsableRing(const std::vector<skPoint>& ring)
{
    constexpr double kFarthest = 1e12;
    if (ring.size() < 3)
        return false;
    for (const skPoint& p : ring)
        if (!(std::fabs(p.x) < kFarthest) || !(std::fabs(p.y) < kFarthest))
            return false;
    return true;
}

// Whether a pillar joins the merged outline of walls and pillars (else it
// draws its own): on layer 2, not self-intersecting, not solid in its own
// colour unless flag asks for those too, and usable.
inline bool JoinsOutline(const Member<IRepairPillar>& pillar, int flag)
{
    return pillar.object->m_layer == 2 && !pillar.as->IsSelfIntersecting()
           && (flag != 0 || !pillar.as->IsSolidInOwnColor()) && IsUsableRing(pillar.as->GetOutlinePoints());
}

// The rectangle grown by d on every side (normalised).
inline skRect Grown(skRect r, double d)
{
    r.Normalize();
    return skRect(r.x1 - d, r.y1 - d, r.x2 + d, r.y2 + d);
}

// The bounds of a ring's points (empty for no points).
inline skRect RingBounds(const std::vector<skPoint>& ring)
{
    skRect r;
    if (ring.empty())
        return r;
    r = skRect(ring[0].x, ring[0].y, ring[0].x, ring[0].y);
    for (const skPoint& p : ring)
        r.ExtendTo(p.x, p.y);
    return r;
}

// The bounds of all of a wall's pieces; false for a wall without pieces.
inline bool PiecesBounds(const IRepairWall& wall, skRect& all)
{
    for (int p = 0; p < wall.GetPieceCount(); ++p) {
        const skRect r = RingBounds(wall.GetPiecePoints(p));
        if (p == 0)
            all = r;
        else
            skRect::Union(all, r, all);
    }
    return wall.GetPieceCount() > 0;
}

// Unions r into the caller's rectangle, when there is one.
inline void Unite(skRect* out, skRect r)
{
    if (!out)
        return;
    r.Normalize();
    skRect::Union(*out, r, *out);
}

} // namespace repair
