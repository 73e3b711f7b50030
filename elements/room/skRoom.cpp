// The room's state: construction and default names, copies, kinds, locks,
// deletion and replacement, the redraw rectangle, the outline edits and
// turns that keep the walls in step, and the room dialogs' wall and ceiling
// changes.
#include "elements/room/skRoom.h"

#include "core/persist/ClassWords.h"
#include "elements/floor/DefaultAreaNames.h"
#include "elements/floor/IFloorDocument.h"
#include "elements/wall/skWall.h"

#include <algorithm>

TESSARO_IMPLEMENT_SERIAL(skRoom, skFloor, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Room", skRoom)

namespace {

// The room counter of default names: process-wide, from 1, never reset.
std::int32_t& roomCounter()
{
    static std::int32_t counter = 1;
    return counter;
}

skFloor::Attrs roomAttrs(const QString& name1, const QString& name2, double height, double thickness)
{
    skFloor::Attrs attrs;
    attrs.name1 = name1;
    attrs.name2 = name2;
    attrs.nameDisplay = 1;
    attrs.height = height;
    attrs.thickness = thickness;
    return attrs;
}

} // namespace

skRoom::skRoom() { InitRoom(false); }

skRoom::skRoom(const QString& name1, const QString& name2, double height, double thickness)
    : skFloor(roomAttrs(name1, name2, height, thickness))
{
    InitRoom(name1.isEmpty());
}

skRoom::skRoom(const skPolygon& input, const Values& values) : skFloor(input, values)
{
    InitRoom(values.name1.isEmpty());
}

// Resets the wall and ceiling records and, when asked, names the room. With the counter at 3, an
// unnamed room gets the default floor name followed by 3 and the next one 4; rooms given a name
// use up no number.
void skRoom::InitRoom(bool defaultName)
{
    m_wallAttr = skWallAttr();
    m_ceilingAttr = skCeilingAttr();
    if (defaultName)
        m_name1 = GetDefaultFloorName() + QString::number(roomCounter()++);
}

// The copy keeps the same links, so both rooms refer to the same walls and ceiling until the links
// are rebuilt. m_turning is not copied and starts false, so a copy never begins inside a turn.
skRoom::skRoom(const skRoom& other)
    : skFloor(other), IWallOwnerRoom(), ICeilingOwnerRoom(), m_wallLinks(other.m_wallLinks),
      m_ceilingLinks(other.m_ceilingLinks), m_ceilingAttr(other.m_ceilingAttr),
      m_relinkPending(other.m_relinkPending), m_loadedOutline(other.m_loadedOutline)
{
    skWallAttr::CopyFlagged(m_wallAttr, other.m_wallAttr);
}

skRoom::~skRoom() = default;

skPrimitive* skRoom::Clone() const { return new skRoom(*this); }

std::vector<skPrimitive*> skRoom::ConvertForOldFormat(int selector)
{
    // Only the floor part of the room is copied, so the links and the wall and ceiling records are
    // left out. Either way the caller gets a new object and not this room.
    if (selector == SaveFormatVersion18)
        return {new skFloor(*this)};
    return {Clone()};
}

std::uint32_t skRoom::GetKindMask() const { return ModelKind::MaskRoom; }

std::uint32_t skRoom::GetKindId() const { return ModelKind::IdRoom; }

bool skRoom::IsEditable() const
{
    if (!ModelServices::Document() || !skPrimitive::IsEditable())
        return false;
    const auto* document = dynamic_cast<const IFloorDocument*>(ModelServices::Document());
    return !document || !document->IsRoomLocked();
}

void skRoom::GetDrawRect(skRect& out) const
{
    skFloor::GetDrawRect(out);
    for (const CLinkObjInfo& link : m_wallLinks)
        if (const skWall* wall = FindWall(link)) {
            skRect r;
            wall->GetDrawRect(r);
            skRect::Union(out, r, out);
        }
}

// --- deletion and replacement ---

void skRoom::MarkDeleted(skDataList& list)
{
    skPrimitive::MarkDeleted(list);
    // The room is dead now: its walls and ceiling no longer find it and leave the links alone.
    for (const CLinkObjInfo& link : m_wallLinks)
        if (skWall* wall = FindWall(link))
            wall->MarkDeleted(list);
    for (const CLinkObjInfo& link : m_ceilingLinks)
        if (skPrimitive* ceiling = FindCeiling(link))
            ceiling->MarkDeleted(list);
}

void skRoom::ReplaceBy(skDataList& list, skPrimitive* successor)
{
    successor->m_status = m_status;
    successor->m_id = m_id;
    // The qualified call bypasses skRoom::MarkDeleted, which would delete the walls and the
    // ceiling along with the room. The successor already holds the ID, so links followed by ID
    // lead to it.
    skPrimitive::MarkDeleted(list);
}

// --- outline edits and turns ---

void skRoom::InsertPoints(int index, const skPoint& point, int count)
{
    skFloor::InsertPoints(index, point, count);
    if (count <= 0)
        return;
    // Link i belongs to edge i, so new points need new links at the same place. The index is
    // clamped: with four links, 6 inserts at the end and -1 at the front. Flag 1 without an object
    // marks an edge that is to get a new wall; flag 0 would leave it open.
    const auto at = std::min<std::size_t>(std::size_t(std::max(index, 0)), m_wallLinks.size());
    m_wallLinks.insert(m_wallLinks.begin() + std::ptrdiff_t(at), std::size_t(count), CLinkObjInfo{nullptr, 0, 1});
    if (IModelDocument* document = ModelServices::Document(); document && document->GetPrimitiveList())
        BuildWallsAndCeiling(*document->GetPrimitiveList());
}

void skRoom::RemovePoints(int index, int count)
{
    skFloor::RemovePoints(index, count);
    if (index < 0 || count <= 0 || std::size_t(index) >= m_wallLinks.size())
        return;
    // The range is cut at the last link: with five links, index 3 and count 4 remove links 3 and
    // 4. The walls are marked before the links are erased, since afterwards nothing here would
    // lead to them.
    const std::size_t end = std::min(m_wallLinks.size(), std::size_t(index) + std::size_t(count));
    IModelDocument* document = ModelServices::Document();
    skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    // The walls of every removed edge go, not only the first one's.
    for (std::size_t i = std::size_t(index); i < end; ++i)
        if (skWall* wall = FindWall(m_wallLinks[i]); wall && list)
            wall->MarkDeleted(*list);
    m_wallLinks.erase(m_wallLinks.begin() + index, m_wallLinks.begin() + std::ptrdiff_t(end));
    if (list)
        BuildWallsAndCeiling(*list);
}

void skRoom::RenewLinkedWalls() { ReplaceLinkedWalls(nullptr); }

// Puts a clone in the place of every linked wall. The change is made on the clone before it enters
// the list, so the replaced wall keeps its values for undo. The loop holds references into
// m_wallLinks, so change must not add or remove links. Without a document list nothing happens.
void skRoom::ReplaceLinkedWalls(const std::function<void(skWall&)>& change)
{
    IModelDocument* document = ModelServices::Document();
    skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!list)
        return;
    for (CLinkObjInfo& link : m_wallLinks) {
        skWall* old = FindWall(link);
        if (!old)
            continue;
        auto* clone = static_cast<skWall*>(old->Clone());
        // The old wall no longer names the room, so that its replacement does not report back.
        old->m_ownerPID = 0;
        if (change)
            change(*clone);
        PutInPlace(*list, old, clone);
        link = CLinkObjInfo{clone, clone->m_id.GetValue(), 1};
    }
}

// An offset is the outline point minus the wall's point: an edge starting at (0, 0) whose wall
// starts at (0, -10) records 0 and 10. Call it once outline and walls are both in their final
// position. The modulo closes the outline: of four points, edge 3 ends at point 0.
void skRoom::RecordWallOffsets()
{
    const std::size_t n = m_points.size();
    for (std::size_t i = 0; i < m_wallLinks.size() && i < n; ++i) {
        skWall* wall = FindWall(m_wallLinks[i]);
        if (!wall || wall->m_points.size() < 2)
            continue;
        const skPoint& a = m_points[i];
        const skPoint& b = m_points[(i + 1) % n];
        wall->m_roomOffsets = {a.x - wall->m_points[0].x, a.y - wall->m_points[0].y, b.x - wall->m_points[1].x,
                               b.y - wall->m_points[1].y};
    }
}

// The outline's operations call one another; only the outermost one renews and turns the walls.
#define TESSARO_ROOM_TURN_OP(name, params, args)                                                       \
    void skRoom::name params                                                                           \
    {                                                                                                  \
        if (m_turning) {                                                                               \
            skFloor::name args;                                                                        \
            return;                                                                                    \
        }                                                                                              \
        m_turning = true;                                                                              \
        skFloor::name args;                                                                            \
        m_turning = false;                                                                             \
        RenewLinkedWalls();                                                                            \
        for (const CLinkObjInfo& link : m_wallLinks)                                                   \
            if (skWall* wall = FindWall(link))                                                         \
                wall->name args;                                                                       \
        RecordWallOffsets();                                                                           \
    }
// In each operation the outline turns first, then clones take the place of the walls and only the
// clones are turned, so the replaced walls keep their position. The offsets come last because they
// are measured between the turned outline and the turned walls. Without m_turning, a nested
// operation would turn the walls a second time.
TESSARO_SHAPE_TURN_OPS(TESSARO_ROOM_TURN_OP)
#undef TESSARO_ROOM_TURN_OP

// --- the room dialogs ---

skWallAttr& skRoom::CollectWallAttrs()
{
    constexpr std::int32_t kUnseen = -2;
    constexpr std::int32_t kMixed = -1;
    auto merge = [](std::int32_t& value, std::int32_t wall) {
        if (value == kUnseen)
            value = wall;
        else if (value != wall)
            value = kMixed;
    };
    // The preset lets the first wall's colour through as it is. Walls coloured 5, 5 and 7 give 5,
    // 5 and then -1, and a further 7 leaves it at -1.
    m_wallAttr.m_colorLeft = m_wallAttr.m_colorRight = kUnseen;
    for (skWallBand& band : m_wallAttr.m_bands)
        band.color = kUnseen;
    for (const CLinkObjInfo& link : m_wallLinks)
        if (const skWall* wall = FindWall(link)) {
            merge(m_wallAttr.m_colorLeft, wall->m_colorLeft);
            merge(m_wallAttr.m_colorRight, wall->m_colorRight);
            for (std::size_t b = 0; b < m_wallAttr.m_bands.size(); ++b)
                merge(m_wallAttr.m_bands[b].color, wall->m_bands[b].color);
        }
    // This is the room's own record with its other fields unchanged, so values written through the
    // reference are the ones ApplyWallAttr hands to the walls.
    return m_wallAttr;
}

bool skRoom::WallsShareThickness() const
{
    const skWall* first = nullptr;
    for (const CLinkObjInfo& link : m_wallLinks)
        if (const skWall* wall = FindWall(link)) {
            // Each side is compared with the first wall's, so 10 and 14 differ from 12 and 12
            // although the totals agree. A room with one wall or none counts as sharing.
            if (!first)
                first = wall;
            else if (wall->m_thickLeft != first->m_thickLeft || wall->m_thickRight != first->m_thickRight)
                return false;
        }
    return true;
}

bool skRoom::WallsShareHeightMethod() const
{
    const skWall* first = nullptr;
    for (const CLinkObjInfo& link : m_wallLinks)
        if (const skWall* wall = FindWall(link)) {
            if (!first)
                first = wall;
            else if (wall->m_heightMethod != first->m_heightMethod)
                return false;
        }
    return true;
}

StandingHeights skRoom::WallStandingHeights() const
{
    StandingHeights heights;
    for (const CLinkObjInfo& link : m_wallLinks)
        if (const skWall* wall = FindWall(link)) {
            // Only the first link that leads to a live wall counts, so an open first edge is
            // passed over.
            wall->GetVerticalRange(heights.bottom, heights.top);
            break;
        }
    return heights;
}

void skRoom::ApplyWallAttr()
{
    ReplaceLinkedWalls([this](skWall& wall) { wall.SetAttr(m_wallAttr); });
}

void skRoom::ApplyCeilingAttr()
{
    IModelDocument* document = ModelServices::Document();
    skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!list)
        return;
    for (CLinkObjInfo& link : m_ceilingLinks) {
        skPrimitive* old = FindCeiling(link);
        // A link without a live ceiling gives null, which the cast passes on, so the check below
        // skips it like an object that is no room ceiling.
        auto* oldCeiling = dynamic_cast<IRoomCeiling*>(old);
        if (!oldCeiling)
            continue;
        skPrimitive* clone = old->Clone();
        // The clone is taken first, so clearing the owner touches only the old ceiling, which then
        // no longer names the room while it is being replaced.
        oldCeiling->SetOwnerRoomID(0);
        if (auto* ceiling = dynamic_cast<IRoomCeiling*>(clone))
            ceiling->SetRoomCeilingValues(m_ceilingAttr);
        PutInPlace(*list, old, clone);
        link = CLinkObjInfo{clone, clone->m_id.GetValue(), 1};
    }
}
