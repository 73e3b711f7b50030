// A grid of the members that parts and doors may stand on (floors and parts),
// for work that places or builds many objects at once: while one lives, its
// list answers the support queries from the grid instead of walking every
// member for every object. Members added to the list meanwhile join it.
// Members must not move while it lives: their rectangles are taken when they
// join.
#pragma once

#include "core/geometry/RectGrid.h"
#include "core/geometry/skPoint.h"

#include <vector>

class skPrimitive;
class skPrimitiveList;

class SupportIndex
{
public:
    explicit SupportIndex(skPrimitiveList& list);
    ~SupportIndex();
    SupportIndex(const SupportIndex&) = delete;
    SupportIndex& operator=(const SupportIndex&) = delete;

    // Whether the list's support queries may ever answer with the object.
    static bool Supports(const skPrimitive* object);
    // Takes the object when it may support others.
    void Add(skPrimitive* object);
    // The members whose rectangles hold the point, last joined first (the
    // list's tail-first order for what joined at the tail).
    std::vector<skPrimitive*> CandidatesAt(const skPoint& point) const;

private:
    skPrimitiveList& m_list;
    SupportIndex* m_outer;
    std::vector<skPrimitive*> m_members;
    RectGrid m_grid;
};
