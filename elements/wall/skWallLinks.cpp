// What a wall does to the doors that lie in it and to its owner room when it
// is deleted or replaced by its edited copy.
#include "elements/wall/skWall.h"

#include "core/geometry/Geometry2D.h"
#include "core/skPrimitiveList.h"
#include "elements/wall/IWallDocument.h"
#include "elements/wall/IWallDoor.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The angle at the vertex from a to b in degrees, negative when b lies
// counter-clockwise of a; 0 when either is at the vertex.
double turnAt(const skPoint& vertex, const skPoint& a, const skPoint& b)
{
    double angle = 0.0;
    AngleAtVertex(vertex, a, b, angle, true);
    return -angle;
}

bool sameEnd(const skPoint& a, const skPoint& b) { return a.x == b.x && a.y == b.y; }

// Whether an angle is within 0.01 degrees of a multiple of 180 (up to +-360).
bool nearlyStraight(double angle)
{
    for (double straight : {0.0, 180.0, -180.0, 360.0, -360.0})
        if (std::fabs(angle - straight) < 0.01)
            return true;
    return false;
}

// Whether the segment b runs against the segment a.
bool runsOpposite(const skPoint& a1, const skPoint& a2, const skPoint& b1, const skPoint& b2)
{
    skPoint u(a2.x - a1.x, a2.y - a1.y), v(b2.x - b1.x, b2.y - b1.y);
    NormalizeVector(u);
    NormalizeVector(v);
    return std::hypot(u.x + v.x, u.y + v.y) < std::hypot(u.x - v.x, u.y - v.y);
}

// The point at distance d from `from` towards `to`.
skPoint towards(const skPoint& from, const skPoint& to, double d)
{
    skPoint out = from;
    PointAtDistanceAlong(d, to, from, out);
    return out;
}

// Where a door at `position` and `angle` on the old segment goes on the new one.
void placeOnNewSegment(const skPoint& oldS, const skPoint& oldE, const skPoint& newS, const skPoint& newE,
                       skPoint& position, double& angle)
{
    skPoint crossing;
    const bool meet = !(IntersectLines(oldS, oldE, newS, newE, crossing) & kLinesParallel);
    if (sameEnd(oldS, newS)) {
        position = towards(newS, newE, PointDistance(position, oldS));
        if (meet)
            angle += turnAt(crossing, newE, oldE);
        else if (runsOpposite(oldS, oldE, newS, newE))
            angle += 180.0;
    } else {
        position = towards(newE, newS, PointDistance(position, oldE));
        if (!sameEnd(oldE, newE)) {
            if (meet) {
                const double turn = turnAt(crossing, newE, oldS);
                if (!nearlyStraight(turn))
                    angle -= turn;
            } else if (runsOpposite(oldS, oldE, newS, newE)) {
                angle += 180.0;
            }
        } else if (meet) {
            angle += turnAt(crossing, newS, oldS);
        }
    }
    angle = std::fmod(angle, 360.0);
    if (angle < 0)
        angle += 360.0;
}

} // namespace

IWallOwnerRoom* skWall::LiveOwnerRoom(const skPrimitiveList& list) const
{
    if (!m_ownerPID)
        return nullptr;
    skPrimitive* room = list.FindByID(std::uint32_t(m_ownerPID), std::uint32_t(m_ownerPID >> 32));
    return room && list.IsLive(room) ? dynamic_cast<IWallOwnerRoom*>(room) : nullptr;
}

void skWall::DeleteLinkedDoors(skPrimitiveList& list)
{
    const std::uint64_t id = m_id.GetValue();
    if (!id)
        return;
    auto* document = dynamic_cast<IWallDocument*>(ModelServices::Document());
    for (skPrimitive* member : list.GetAliveMembers()) {
        if (member == this || !member->HasLinkID(id))
            continue;
        member->MarkDeleted(list);
        if (document) {
            skRect drawn;
            member->GetDrawRect(drawn);
            document->RedrawRectAndSelection(drawn);
        }
    }
}

void skWall::MarkDeleted(skDataList& list)
{
    if (auto* primitives = dynamic_cast<skPrimitiveList*>(&list)) {
        DeleteLinkedDoors(*primitives);
        if (IWallOwnerRoom* room = LiveOwnerRoom(*primitives))
            room->UnlinkWall(*primitives, *this);
    }
    skPrimitive::MarkDeleted(list);
}

void skWall::ReplaceBy(skDataList& list, skPrimitive* successor)
{
    auto* primitives = dynamic_cast<skPrimitiveList*>(&list);
    auto* next = dynamic_cast<skWall*>(successor);
    if (primitives && next) {
        if (DoorMoves* moves = PendingDoorMoves(*primitives)) {
            if (const std::uint64_t id = m_id.GetValue())
                moves->m_replaced[id] = {this, next};
        } else {
            MoveLinkedDoors(*this, *primitives, *next);
        }
    }
    successor->m_status = m_status;
    successor->m_id = m_id;
    // Not this class's MarkDeleted: the doors went over to the successor.
    skPrimitive::MarkDeleted(list);
    if (primitives && next)
        if (IWallOwnerRoom* room = LiveOwnerRoom(*primitives))
            room->OnWallReplaced(*next, *primitives, *this);
}

namespace {

bool isLinkedDoor(const skPrimitive& member)
{
    return dynamic_cast<const IWallDoor*>(&member) && member.GetKindMask() == ModelKind::MaskDoor;
}

bool hasTwoPoints(const skWall& wall) { return wall.m_points.size() >= 2; }

// A copy of the door placed on the segment of newWall that matches the first
// segment of oldWall holding it (a door at a shared vertex is moved once, not
// copied for each of the two segments); null when no segment holds it.
std::unique_ptr<skPrimitive> doorOnNewWall(const skPrimitive& member, const skWall& oldWall, const skWall& newWall)
{
    const auto& oldPoints = oldWall.m_points;
    const auto& newPoints = newWall.m_points;
    const auto* door = dynamic_cast<const IWallDoor*>(&member);
    const skPoint position = door->GetDoorPosition();
    for (std::size_t i = 0; i + 1 < oldPoints.size() && i + 1 < newPoints.size(); ++i) {
        if (!PointOnSegment(position, oldPoints[i], oldPoints[i + 1]))
            continue;
        skPoint moved = position;
        double angle = door->GetDoorAngle();
        placeOnNewSegment(oldPoints[i], oldPoints[i + 1], newPoints[i], newPoints[i + 1], moved, angle);
        std::unique_ptr<skPrimitive> copy(member.Clone());
        auto* copyDoor = dynamic_cast<IWallDoor*>(copy.get());
        if (!copyDoor)
            return nullptr;
        copyDoor->SetDoorPlacement(moved, angle);
        return copy;
    }
    return nullptr;
}

// The moved doors replace their originals, at the list's tail.
void replaceMovedDoors(skPrimitiveList& list, std::vector<std::pair<skPrimitive*, std::unique_ptr<skPrimitive>>>& moves)
{
    if (moves.empty())
        return;
    for (auto& [original, copy] : moves) {
        original->MarkDeleted(list);
        copy->SetBornAtLast(list);
    }
    for (auto& move : moves)
        list.AddTail(move.second.release());
    // A transform of the selection is refreshed by its caller when it ends.
    if (list.IsTransformingSelection())
        return;
    if (IModelDocument* document = ModelServices::Document())
        document->RefreshViews();
}

} // namespace

void skWall::MoveLinkedDoors(const skWall& oldWall, skPrimitiveList& list, const skWall& newWall)
{
    const std::uint64_t id = oldWall.m_id.GetValue();
    if (!id || !hasTwoPoints(oldWall) || !hasTwoPoints(newWall))
        return;
    std::vector<std::pair<skPrimitive*, std::unique_ptr<skPrimitive>>> moves;
    for (skPrimitive* member : list.GetAliveMembers())
        if (isLinkedDoor(*member) && member->HasLinkID(id))
            if (auto copy = doorOnNewWall(*member, oldWall, newWall))
                moves.emplace_back(member, std::move(copy));
    replaceMovedDoors(list, moves);
}

skWall::ReplaceBatch* skWall::s_replaceBatch = nullptr;

skWall::ReplaceBatch::ReplaceBatch(skPrimitiveList& list) : m_list(list), m_outer(s_replaceBatch)
{
    s_replaceBatch = this;
}

skWall::ReplaceBatch::~ReplaceBatch()
{
    s_replaceBatch = m_outer;
    m_moves.Finish(m_list);
}

skWall::DoorMoves* skWall::PendingDoorMoves(skPrimitiveList& list)
{
    if (s_replaceBatch && &s_replaceBatch->m_list == &list)
        return &s_replaceBatch->m_moves;
    return list.GetTransformSequel<DoorMoves>();
}

void skWall::DoorMoves::Finish(skPrimitiveList& list)
{
    if (m_replaced.empty())
        return;
    std::vector<std::pair<skPrimitive*, std::unique_ptr<skPrimitive>>> moves;
    for (skPrimitive* member : list.GetAliveMembers()) {
        if (!isLinkedDoor(*member))
            continue;
        for (const std::uint64_t id : member->m_linkedIDs) {
            const auto found = m_replaced.find(id);
            if (found == m_replaced.end())
                continue;
            const auto [oldWall, newWall] = found->second;
            if (!hasTwoPoints(*oldWall) || !hasTwoPoints(*newWall))
                continue;
            if (auto copy = doorOnNewWall(*member, *oldWall, *newWall)) {
                moves.emplace_back(member, std::move(copy));
                break;
            }
        }
    }
    m_replaced.clear();
    replaceMovedDoors(list, moves);
}
