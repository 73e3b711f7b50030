/*
 * Gathers the floors and parts of a list into a grid and looks up those near a point. The
 * constructor enters the index in the list's m_supportIndex and the destructor puts the previous
 * one back, so nested indexes of one list must end in reverse order of their making. A grid item
 * number is the position of the same object in m_members.
 */
#include "core/SupportIndex.h"

#include "core/ModelKinds.h"
#include "core/ModelServices.h"
#include "core/skPrimitive.h"
#include "core/skPrimitiveList.h"

namespace {

// A little more than the tolerance of the containment tests the queries make.
constexpr double kReach = 0.5;
// The cell edge when the list holds nothing yet: about a desk.
constexpr double kEmptyListCell = 1000.0;

skRect rectOf(skPrimitive* object)
{
    skRect r;
    object->CalcBounds(r, nullptr);
    return r;
}

std::vector<skPrimitive*> supportsOf(const skPrimitiveList& list)
{
    std::vector<skPrimitive*> found;
    list.ForEach([&](skPrimitive* object) {
        if (SupportIndex::Supports(object))
            found.push_back(object);
    });
    return found;
}

RectGrid gridFor(const std::vector<skPrimitive*>& members)
{
    std::vector<skRect> rects;
    rects.reserve(members.size());
    for (skPrimitive* object : members)
        rects.push_back(rectOf(object));
    return members.empty() ? RectGrid(kEmptyListCell) : RectGrid::Of(rects);
}

} // namespace

// m_grid is built from m_members and relies on being declared after it. m_outer has to be read
// before the body overwrites the list's pointer.
SupportIndex::SupportIndex(skPrimitiveList& list)
    : m_list(list), m_outer(list.m_supportIndex), m_members(supportsOf(list)), m_grid(gridFor(m_members))
{
    m_list.m_supportIndex = this;
}

SupportIndex::~SupportIndex() { m_list.m_supportIndex = m_outer; }

bool SupportIndex::Supports(const skPrimitive* object)
{
    return (dynamic_cast<const IFloorLevelSource*>(object) && ModelKind::IsOfKind(object, ModelKind::IdFloor)) ||
           (dynamic_cast<const IPartQueries*>(object) && ModelKind::IsOfKind(object, ModelKind::IdPart));
}

void SupportIndex::Add(skPrimitive* object)
{
    if (!Supports(object))
        return;
    // Grid and vector take the object together; adding to one alone would make later lookups
    // answer with the wrong members.
    m_grid.Add(rectOf(object));
    m_members.push_back(object);
}

std::vector<skPrimitive*> SupportIndex::CandidatesAt(const skPoint& point) const
{
    // The point (100, 200) becomes a search square from 99.5 to 100.5 and 199.5 to 200.5.
    const std::vector<int> items =
        m_grid.Query(skRect(point.x - kReach, point.y - kReach, point.x + kReach, point.y + kReach));
    std::vector<skPrimitive*> out;
    out.reserve(items.size());
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        out.push_back(m_members[std::size_t(*it)]);
    return out;
}
