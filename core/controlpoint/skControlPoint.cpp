/*
 * Ties a marked position to the wires that end on it, through two parallel arrays of wire numbers
 * and end codes. No wire pointers are kept: forEachLinkedWire looks the wires up on each call by
 * walking the document's primitive list and matching numbers, so without a document nothing is
 * visited. MoveLinkedWireEnds uses that walk to drag wire ends, GetLinkedBounds to join their
 * bounds. Methods that add or drop a link must change both arrays at the same index.
 */
#include "core/controlpoint/skControlPoint.h"

#include "core/controlpoint/WireLink.h"
#include "core/skPrimitiveList.h"
#include "platform/classlib/Exceptions.h"

#include <algorithm>

TESSARO_IMPLEMENT_SERIAL(skControlPoint, skPrimitive, VERSIONABLE_SCHEMA | 25)

namespace WireLinks {

IWireLink* AsWire(skPrimitive* object)
{
    // The kind mask is tested before the cast, so an object without the wire bit gives null even
    // if it implements IWireLink.
    return object && (object->GetKindMask() & ModelKind::MaskWire) ? dynamic_cast<IWireLink*>(object) : nullptr;
}

const IWireLink* AsWire(const skPrimitive* object) { return AsWire(const_cast<skPrimitive*>(object)); }

} // namespace WireLinks

namespace {

// Calls visit for every live wire of the document's list that the point names.
template <class Visit>
int forEachLinkedWire(const skControlPoint& point, Visit visit)
{
    const IModelDocument* document = ModelServices::Document();
    const skPrimitiveList* list = document ? document->GetPrimitiveList() : nullptr;
    if (!list || point.GetLinkCount() == 0)
        return 0;
    int count = 0;
    list->ForEach([&](skPrimitive* object) {
        IWireLink* wire = WireLinks::AsWire(object);
        // The number is only tested for presence, so a wire that two links name is still visited
        // once per pass over the list.
        if (wire && list->IsLive(object) && point.FindLinkedId(wire->GetWireNumber())) {
            visit(*object, *wire);
            ++count;
        }
    });
    return count;
}

} // namespace

skControlPoint::skControlPoint() = default;

skControlPoint::skControlPoint(const skPoint& position, std::int32_t layer) : skPositionPrimitive(layer, 0)
{
    SetPosition(position);
}

skControlPoint::skControlPoint(const skPoint& position, std::int32_t layer, std::int32_t group,
                               std::int32_t markerKind, const std::vector<std::int32_t>& wireNumbers,
                               const std::vector<std::int32_t>& wireEnds)
    : skPositionPrimitive(layer, group), m_markerKind(markerKind), m_wireNumbers(wireNumbers), m_wireEnds(wireEnds)
{
    if (m_wireNumbers.size() != m_wireEnds.size())
        throw CInvalidArgException();
    SetPosition(position);
}

skControlPoint::skControlPoint(const skControlPoint& other) = default;

skPrimitive* skControlPoint::Clone() const { return new skControlPoint(*this); }

std::vector<skPrimitive*> skControlPoint::ConvertForOldFormat(int) { return {}; }

void skControlPoint::CalcBounds(skRect& out, const skMatrix2D*)
{
    // The matrix is ignored. With size 3 a point at (10, 20) gets the bounds (7, 17) to (13, 23).
    const double s = m_markerSize;
    out = skRect(m_x - s, m_y - s, m_x + s, m_y + s);
}

std::uint32_t skControlPoint::GetKindMask() const { return ModelKind::MaskControlPoint; }

std::uint32_t skControlPoint::GetKindId() const { return ModelKind::IdControlPoint; }

void skControlPoint::WriteShapeBlock(CMemFile&) {}

void skControlPoint::ApplyChange(const skControlPointChange& change)
{
    if (change.setMarkerKind)
        m_markerKind = change.markerKind;
    if (change.setMarkerSize)
        m_markerSize = change.markerSize;
    // The bounds derive from the marker size, so they are stale after a change until recomputed.
    RecomputeBounds();
}

// --- links ---

std::int32_t skControlPoint::GetLinkedId(qsizetype index) const
{
    if (index < 0 || index >= GetLinkCount())
        throw CInvalidArgException();
    return m_wireNumbers[std::size_t(index)];
}

std::int32_t skControlPoint::GetLinkedEnd(qsizetype index) const
{
    if (index < 0 || index >= GetLinkCount())
        throw CInvalidArgException();
    return m_wireEnds[std::size_t(index)];
}

void skControlPoint::AddLink(std::int32_t wireNumber, std::int32_t wireEnd)
{
    m_wireNumbers.push_back(wireNumber);
    m_wireEnds.push_back(wireEnd);
}

void skControlPoint::RemoveLinkAt(qsizetype index)
{
    // The index is not checked here; callers pass one that FindLinkedId found or that
    // RemoveIdsNotIn counts through.
    m_wireNumbers.erase(m_wireNumbers.begin() + index);
    m_wireEnds.erase(m_wireEnds.begin() + index);
}

int skControlPoint::ReplaceLinkedId(std::int32_t oldNumber, std::int32_t newNumber)
{
    if (oldNumber == newNumber)
        return 0;
    int count = 0;
    for (std::int32_t& number : m_wireNumbers) {
        if (number == oldNumber) {
            number = newNumber;
            ++count;
        }
    }
    return count;
}

bool skControlPoint::FindLinkedId(std::int32_t number, qsizetype& index) const
{
    const auto found = std::find(m_wireNumbers.begin(), m_wireNumbers.end(), number);
    if (found == m_wireNumbers.end())
        return false;
    // Written only on success; a failed search leaves the caller's index as it was.
    index = found - m_wireNumbers.begin();
    return true;
}

bool skControlPoint::FindLinkedId(std::int32_t number) const
{
    qsizetype index = 0;
    return FindLinkedId(number, index);
}

bool skControlPoint::SplitOffLink(std::unique_ptr<skControlPoint>& newPoint, std::int32_t oldNumber,
                                  std::int32_t newNumber, const skPoint& position)
{
    // True means the link was found, not that a point was made: newPoint stays null unless the
    // last branch is reached.
    newPoint.reset();
    qsizetype index = 0;
    if (!FindLinkedId(oldNumber, index))
        return false;
    // The position is only compared, exactly; neither this point nor a new one is moved to it.
    if (position.x == m_x && position.y == m_y) {
        RemoveLinkAt(index);
        return true;
    }
    if (GetLinkCount() == 1) {
        m_wireNumbers[std::size_t(index)] = newNumber;
        return true;
    }
    std::unique_ptr<skControlPoint> split(static_cast<skControlPoint*>(Clone()));
    split->m_wireNumbers = {newNumber};
    // The end code must be read before RemoveLinkAt, which shifts the later links down.
    split->m_wireEnds = {m_wireEnds[std::size_t(index)]};
    RemoveLinkAt(index);
    newPoint = std::move(split);
    return true;
}

int skControlPoint::RemoveIdsNotIn(const std::vector<std::int32_t>& liveNumbers)
{
    // Runs backwards because removing a link shifts those after it; a forward loop would skip the
    // next one.
    for (qsizetype i = GetLinkCount() - 1; i >= 0; --i)
        if (std::find(liveNumbers.begin(), liveNumbers.end(), m_wireNumbers[std::size_t(i)]) == liveNumbers.end())
            RemoveLinkAt(i);
    return int(GetLinkCount());
}

void skControlPoint::GetLinkedBounds(skRect& out) const
{
    if (GetLinkCount() == 0) {
        out = skRect();
        return;
    }
    // The first wire's bounds are copied, not joined, so that whatever the caller left in out does
    // not widen the result.
    bool first = true;
    forEachLinkedWire(*this, [&](const skPrimitive& wire, const IWireLink&) {
        skRect bounds;
        wire.GetBoundsRect(bounds);
        if (first)
            out = bounds;
        else
            skRect::Union(out, bounds, out);
        first = false;
    });
}

void skControlPoint::MoveWithWires(const skPrimitive* owner, int flagA, int flagB, int kind, const skPoint& from,
                                   const skPoint& to)
{
    // The old position is kept because MoveEndPoint only moves an end lying exactly there. For a
    // move from (0, 0) to (5, 0), a point at (10, 20) goes to (15, 20), and wire ends at (10, 20)
    // follow it.
    const skPoint old = GetPosition();
    SetPosition(skPoint(m_x + to.x - from.x, m_y + to.y - from.y));
    MoveLinkedWireEnds(*this, owner, flagA, flagB, kind, old, GetPosition());
    RecomputeBounds();
}

int MoveLinkedWireEnds(const skControlPoint& point, const skPrimitive* owner, int flagA, int flagB, int kind,
                       const skPoint& oldPosition, const skPoint& newPosition)
{
    skRect ownerBounds;
    if (owner)
        owner->GetBoundsRect(ownerBounds);
    // The count covers each wire visited, including one with no end at oldPosition, which
    // MoveEndPoint leaves alone.
    return forEachLinkedWire(point, [&](skPrimitive&, IWireLink& wire) {
        wire.MoveEndPoint(owner ? &ownerBounds : nullptr, flagA, flagB, kind, oldPosition, newPosition);
    });
}
