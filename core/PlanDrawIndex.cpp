#include "core/PlanDrawIndex.h"

#include "core/GeometryRevision.h"
#include "core/ModelKinds.h"
#include "core/skGroup.h"
#include "core/skPrimitiveList.h"
#include "platform/classlib/CachedCast.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <unordered_map>

namespace {

bool isFinite(const skRect& r) { return std::isfinite(r.x1 + r.y1 + r.x2 + r.y2); }

void unite(skRect& out, skRect r)
{
    r.Normalize();
    out.x1 = std::min(out.x1, r.x1);
    out.y1 = std::min(out.y1, r.y1);
    out.x2 = std::max(out.x2, r.x2);
    out.y2 = std::max(out.y2, r.y2);
}

// Where an object can draw when painted unmoved: its bounds, its children's
// (a wall's edge lines) and, for a part, its drawn rectangle (symbol and areas).
skRect drawExtent(const skPrimitive& object, std::uint8_t kinds)
{
    skRect out = object.m_bounds;
    out.Normalize();
    for (const auto& child : object.m_children)
        if (child)
            unite(out, child->m_bounds);
    if (kinds & PlanDrawIndex::Part) {
        skRect drawn;
        object.GetDrawRect(drawn);
        unite(out, drawn);
    }
    return out;
}

} // namespace

std::shared_ptr<const PlanDrawIndex> PlanDrawIndex::Of(const skPrimitiveList& list, int partAreas)
{
    // The indexes of the lists painted last (a document's, a part master's...). A list at the
    // address of one that is gone takes its index over: its members tell it apart.
    constexpr std::size_t kKept = 8;
    static std::mutex guard;
    static std::list<std::pair<const skPrimitiveList*, std::shared_ptr<PlanDrawIndex>>> kept;
    const std::lock_guard lock(guard);
    auto found = std::find_if(kept.begin(), kept.end(), [&](const auto& item) { return item.first == &list; });
    if (found == kept.end()) {
        if (kept.size() == kKept)
            kept.pop_back();
        kept.emplace_front(&list, std::make_shared<PlanDrawIndex>());
    } else if (found != kept.begin()) {
        kept.splice(kept.begin(), kept, found);
    }
    const std::shared_ptr<PlanDrawIndex>& index = kept.front().second;
    // A paint that still holds it (a list painted within its own paint) gets a fresh one.
    if (index.use_count() > 1)
        kept.front().second = std::make_shared<PlanDrawIndex>(*index);
    kept.front().second->Update(list, partAreas);
    return kept.front().second;
}

std::uint8_t PlanDrawIndex::KindsOf(const skPrimitive& object)
{
    // A class's kinds never change: they are looked up once per run-time class.
    static std::mutex guard;
    static std::unordered_map<const CRuntimeClass*, std::uint8_t> known;
    const CRuntimeClass* runtimeClass = object.GetRuntimeClass();
    const std::lock_guard lock(guard);
    const auto found = known.find(runtimeClass);
    if (found != known.end())
        return found->second;
    std::uint8_t kinds = 0;
    kinds |= ModelKind::IsOfKind(&object, ModelKind::IdString) ? String : 0;
    kinds |= ModelKind::IsOfKind(&object, ModelKind::IdFloor) ? Floor : 0;
    kinds |= ModelKind::IsOfKind(&object, ModelKind::IdWall) ? Wall : 0;
    kinds |= ModelKind::IsOfKind(&object, ModelKind::IdPart) ? Part : 0;
    kinds |= dynamic_cast<const skGroup*>(&object) ? Group : 0;
    known.emplace(runtimeClass, kinds);
    return kinds;
}

bool PlanDrawIndex::SameMembers(const skPrimitiveList& list) const
{
    const auto& objects = list.GetObjects();
    if (std::size_t(objects.GetCount()) != m_members.size())
        return false;
    std::size_t i = 0;
    for (POSITION position = objects.GetHeadPosition(); position;)
        if (objects.GetNext(position) != m_members[i++])
            return false;
    return true;
}

void PlanDrawIndex::ReadMembers(const skPrimitiveList& list)
{
    m_members.clear();
    m_entries.clear();
    const auto& objects = list.GetObjects();
    for (POSITION position = objects.GetHeadPosition(); position;) {
        CObject* member = objects.GetNext(position);
        m_members.push_back(member);
        if (auto* object = CachedCast<skPrimitive>(member))
            m_entries.push_back({object, 0, skRect()});
    }
}

void PlanDrawIndex::Update(const skPrimitiveList& list, int partAreas)
{
    const bool sameMembers = m_built && SameMembers(list);
    if (sameMembers && m_revision == GeometryRevision::Current() && m_partAreas == partAreas)
        return;
    if (!sameMembers)
        ReadMembers(list);
    // The members are the list's own now: their kinds (an object made at the address of one
    // that is gone may be of another class) and extents are read again.
    std::vector<skRect> extents;
    extents.reserve(m_entries.size());
    for (Entry& entry : m_entries) {
        entry.kinds = KindsOf(*entry.object);
        extents.push_back(drawExtent(*entry.object, entry.kinds));
    }
    // Read after the extents: a drawn rectangle computed above may make objects.
    m_revision = GeometryRevision::Current();
    m_partAreas = partAreas;
    if (!m_built || !sameMembers || !SameExtents(extents))
        Place(extents);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].extent = extents[i];
    m_built = true;
}

// Bit for bit, so that extents that are no numbers compare equal to themselves.
bool PlanDrawIndex::SameExtents(const std::vector<skRect>& extents) const
{
    for (std::size_t i = 0; i < extents.size(); ++i)
        if (std::memcmp(&extents[i], &m_entries[i].extent, sizeof(skRect)) != 0)
            return false;
    return true;
}

void PlanDrawIndex::Place(const std::vector<skRect>& extents)
{
    m_grid = RectGrid(RectGrid::CellFor(extents, 100.0));
    m_unplaced.clear();
    m_placedBounds = skRect();
    bool first = true;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const bool placed = isFinite(extents[i]);
        if (!placed)
            m_unplaced.push_back(int(i));
        m_grid.Add(placed ? extents[i] : skRect());
        if (placed && RectGrid::IsPlanRect(extents[i])) {
            const skRect r = extents[i].Normalized();
            if (first)
                m_placedBounds = r;
            else
                unite(m_placedBounds, r);
            first = false;
        }
    }
}

std::vector<int> PlanDrawIndex::Meeting(const skRect& rect) const
{
    if (!isFinite(rect)) {
        std::vector<int> all(m_entries.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        return all;
    }
    std::vector<int> out;
    if (CoversMuch(rect)) {
        // Most of the plan is painted: testing every extent in order costs less than gathering
        // the grid's cells and sorting what they hold.
        out.reserve(m_entries.size());
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (RectGrid::Answers(m_entries[i].extent, rect))
                out.push_back(int(i));
    } else {
        out = m_grid.Query(rect);
    }
    if (!m_unplaced.empty()) {
        std::vector<int> merged;
        std::set_union(out.begin(), out.end(), m_unplaced.begin(), m_unplaced.end(), std::back_inserter(merged));
        out.swap(merged);
    }
    return out;
}

bool PlanDrawIndex::CoversMuch(const skRect& rect) const
{
    skRect overlap;
    if (!skRect::Intersect(rect.Normalized(), m_placedBounds, overlap))
        return false;
    const double placed = m_placedBounds.Width() * m_placedBounds.Height();
    return overlap.Width() * overlap.Height() * 4.0 >= placed;
}
