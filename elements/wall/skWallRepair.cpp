// What the primitive list's repair reads and calls on a wall: its ends and
// joints, overlap marks, openings, pieces, and the edge lines it takes.
#include "elements/wall/skWall.h"

#include "elements/wall/IWallDoor.h"
#include "platform/classlib/CachedCast.h"

#include <cmath>
#include <memory>

namespace {

// Margin of the wall's bounds beyond half a door's width (mm), as the door test has it.
constexpr double kDoorBoundsMargin = 10.0;
// Line width of the edge lines.
constexpr std::uint8_t kEdgeLineWidth = 2;

} // namespace

bool skWall::HasFreeEnd() const { return !m_startJoint.flag || !m_endJoint.flag; }

bool skWall::GetEndPoints(skPoint& start, skPoint& end) const
{
    if (m_points.empty())
        return false;
    start = m_points.front();
    end = m_points.back();
    return true;
}

bool skWall::JoinEndsWith(IRepairWall& later)
{
    auto* other = CachedCast<skWall>(&later);
    return other && JoinAtEndPoints(*this, *other);
}

void skWall::FreeEndsAt(const skPoint& point)
{
    if (IsClosed() || m_points.empty())
        return;
    auto at = [&](const skPoint& end) { return end.x == point.x && end.y == point.y; };
    if (at(m_points.front()))
        m_startJoint.flag = 0;
    if (at(m_points.back()))
        m_endJoint.flag = 0;
}

bool skWall::HasOverlapMarks() const { return !m_overlaps.empty(); }

void skWall::ClearOverlapMarks() { m_overlaps.clear(); }

void skWall::OverlapTestWith(const IRepairWall& other)
{
    if (const auto* wall = CachedCast<const skWall>(&other))
        JoinWithWall(*wall);
}

void skWall::ClearHoles() { m_holes.clear(); }

bool skWall::GetDoorReach(const skPrimitive& object, skRect& reach) const
{
    const auto* door = dynamic_cast<const IWallDoor*>(&object);
    if (!door)
        return false;
    const skPoint p = door->GetDoorPosition();
    const double margin = std::fabs(door->GetDoorWidth() / 2 + kDoorBoundsMargin);
    reach = skRect(p.x - margin, p.y - margin, p.x + margin, p.y + margin);
    return true;
}

int skWall::GetPieceCount() const { return int(m_pieces.size()); }

const std::vector<skPoint>& skWall::GetPiecePoints(int piece) const
{
    return m_pieces.at(std::size_t(piece)).polygon->m_points;
}

const std::vector<std::int32_t>& skWall::GetPieceEdgeFlags(int piece) const
{
    return m_pieces.at(std::size_t(piece)).edgeFlags;
}

skRect skWall::AddOutlineSegment(const skPoint& v, const skPoint& w, std::int32_t layer, std::int32_t group)
{
    auto line = std::make_unique<skPolyline>(layer, 0, kEdgeLineWidth, GetEdgeColor(), group);
    line->m_points = {v, w};
    line->RecomputeBounds();
    skRect bounds;
    line->GetBoundsRect(bounds);
    m_children.push_back(std::move(line));
    return bounds;
}
