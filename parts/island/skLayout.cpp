// The placed island pattern's state: construction and copies, its grips, the
// cell counts a grip gives, and its parts' colour.
#include "parts/island/skLayout.h"

#include "core/ModelKinds.h"
#include "core/persist/ClassWords.h"
#include "core/skPrimitiveList.h"
#include "parts/island/LayoutGeometry.h"
#include "parts/island/skLayoutMaster.h"
#include "parts/part/skPart.h"

#include <algorithm>
#include <memory>

TESSARO_IMPLEMENT_SERIAL(skLayout, skGroup, VERSIONABLE_SCHEMA | 25)
TESSARO_REGISTER_CLASS_WORD("Layout", skLayout)

using namespace layoutgeometry;

skLayout::skLayout() = default;

skLayout::skLayout(skPrimitiveList* list, std::int32_t layer, const QString& name) : skGroup(list, layer, name) {}

// The master pointer is copied, not the master: the document owns it, and copies of a pattern
// share it.
skLayout::skLayout(const skLayout& other)
    : skGroup(other), m_masterIndex(other.m_masterIndex), m_angle(other.m_angle), m_anchor(other.m_anchor),
      m_columns(other.m_columns), m_rows(other.m_rows), m_pMaster(other.m_pMaster)
{
}

skPrimitive* skLayout::Clone() const { return new skLayout(*this); }

skPrimitive* skLayout::Duplicate()
{
    // The group's duplicate copies the members under a new group number.
    const std::unique_ptr<skPrimitive> group(skGroup::Duplicate());
    // The temporary group serves only to copy the members and obtain their new number, and is
    // deleted on return. The result is copied from this pattern instead, because a plain group
    // lacks the master, anchor, angle and counts.
    auto* copy = new skLayout(*this);
    copy->m_group = group->m_group;
    return copy;
}

std::vector<skPrimitive*> skLayout::ConvertForOldFormat(int selector)
{
    // The cast copies the group part alone, so the master index, angle, anchor and counts are
    // dropped for this format.
    if (selector == SaveFormatVersion18)
        return {new skGroup(static_cast<const skGroup&>(*this))};
    return {new skLayout(*this)};
}

std::uint32_t skLayout::GetKindMask() const { return ModelKind::MaskLayout; }
std::uint32_t skLayout::GetKindId() const { return ModelKind::IdLayout; }

// Uses m_pMaster unchecked, so a caller tests it first, as GetGripPoints does.
std::array<skPoint, 4> skLayout::OutlineCorners(int columns, int rows, const skPoint& anchor) const
{
    double left = 0, bottom = 0, right = 0, top = 0;
    m_pMaster->GetOutlineRect(columns, rows, anchor.x, anchor.y, left, bottom, right, top);
    return {skPoint(left, bottom), skPoint(right, bottom), skPoint(right, top), skPoint(left, top)};
}

std::array<skPoint, skLayout::kGripCount> skLayout::GetGripPoints() const
{
    std::array<skPoint, kGripCount> grips{};
    if (!m_pMaster)
        return grips;
    const std::array<skPoint, 4> corners = OutlineCorners(m_columns, m_rows, m_anchor);
    // The turn is about the anchor, the centre of the top-left cell, not about the outline's
    // centre. Only the corners need turning: the other five grips are midpoints of corners already
    // turned.
    for (std::size_t i = 0; i < 4; ++i)
        grips[i] = IsTurned(m_angle) ? RotatedAbout(corners[i], m_anchor, Radians(m_angle)) : corners[i];
    grips[4] = Midpoint(grips[3], grips[0]);
    grips[5] = Midpoint(grips[0], grips[1]);
    grips[6] = Midpoint(grips[1], grips[2]);
    grips[7] = Midpoint(grips[3], grips[2]);
    grips[8] = Midpoint(grips[0], grips[2]);
    return grips;
}

void skLayout::GetCellCountsForGrip(int grip, const skPoint& point, int& columns, int& rows) const
{
    columns = rows = 0;
    if (!m_pMaster)
        return;
    std::array<skPoint, kGripCount> grips = GetGripPoints();
    skPoint p = point;
    // SizeForGrip expects an upright outline, so the grips and the point are turned back together.
    // Take a 100 x 50 outline centred on (0, 0) and turned by 90 degrees: grip 6 shows at (0, 50),
    // and dragging it to (0, 80) turns back to (80, 0), which asks for 130 x 50.
    if (IsTurned(m_angle)) {
        const skPoint centre = grips[kCentreGrip];
        for (std::size_t i = 0; i < kCentreGrip; ++i)
            grips[i] = RotatedAbout(grips[i], centre, -Radians(m_angle));
        p = RotatedAbout(p, centre, -Radians(m_angle));
    }
    const GripSize size = SizeForGrip(grip, grips[0], grips[2], p);
    m_pMaster->GetCellCounts(size.width, size.depth, columns, rows);
}

bool skLayout::HandleDragChanges(int handle, const skPoint& from, const skPoint& to)
{
    // Compares whole cell counts rather than points, so a drag too short to gain or lose a cell
    // reports no change. Without a master both sides are 0 x 0 and the answer is false.
    int columnsFrom = 0, rowsFrom = 0, columnsTo = 0, rowsTo = 0;
    GetCellCountsForGrip(handle, from, columnsFrom, rowsFrom);
    GetCellCountsForGrip(handle, to, columnsTo, rowsTo);
    return columnsFrom != columnsTo || rowsFrom != rowsTo;
}

// For parts of mixed colours this is the colour of the first one in member order.
bool skLayout::GetPartColor(std::int32_t& color) const
{
    for (skPrimitive* member : GetMembers())
        if (const auto* part = dynamic_cast<const skPart*>(member)) {
            color = part->m_color;
            return true;
        }
    return false;
}

void skLayout::SetPartColor(std::int32_t color)
{
    if (!m_list)
        return;
    // The members are collected before the walk, because ReplaceAt changes the list. The clones
    // are not among them, so none is replaced a second time.
    const std::vector<skPrimitive*> members = GetMembers();
    m_list->ForEachAt([&](POSITION at, skPrimitive* object) {
        auto* part = dynamic_cast<skPart*>(object);
        if (!part || std::find(members.begin(), members.end(), object) == members.end())
            return;
        auto* clone = static_cast<skPart*>(part->Clone());
        clone->m_color = color;
        m_list->ReplaceAt(at, part, clone);
    });
}
