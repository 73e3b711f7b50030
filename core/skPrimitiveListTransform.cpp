// Moving, turning, mirroring and scaling the selection as one undoable edit,
// or making transformed copies of it, while wires stay attached to the
// connection points of the objects that move.
//
// Every operation runs one scheme. Wires come first: a selected wire that no
// unselected object holds is transformed whole; the others wait. Then every
// other selected object is replaced by (or, copying, joined by) its
// transformed copy, and each connection point of the copy that names a wire
// of the table is moved once and drags that wire's end along: the wire is
// replaced by a successor with a new wire number, which the point then names.
// Last, unselected objects whose points named a replaced wire are replaced by
// clones that name the successor. Wires are known by their kind mask and
// reached through IWireLink.
#include "core/skPrimitiveList.h"

#include "core/controlpoint/WireLink.h"
#include "core/controlpoint/skControlPoint.h"
#include "core/skGroup.h"
#include "core/skPrimitive.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using CopySlot = std::function<skPrimitive*(skPrimitive& object)>;
// Transforms a connection point of a copy of owner (the original object).
using PointSlot = std::function<void(skControlPoint& point, const skPrimitive& owner)>;

enum WireState : int {
    Untouched = -1,       // not selected, not followed so far
    Free = 2,             // selected, held by no unselected object: transformed whole
    Followed = 3,         // not selected; an end followed a moved point
    Anchored = 5,         // selected, held by an unselected object: not transformed whole
    AnchoredFollowed = 6, // anchored; an end followed a moved point
};

struct WireRow
{
    std::int32_t oldNumber = 0;
    int state = Untouched;
    skPrimitive* wire = nullptr;
    skPrimitive* successor = nullptr; // in the list unless pending holds it
    std::unique_ptr<skPrimitive> pending;
    std::int32_t successorNumber = -1;
};

// CurrentTransformMode holds the operation's mode while it runs.
class TransformModeScope
{
public:
    explicit TransformModeScope(bool copying) : m_saved(ModelState::CurrentTransformMode())
    {
        ModelState::SetCurrentTransformMode(copying ? ModelState::TransformCopy : ModelState::TransformMove);
    }
    ~TransformModeScope() { ModelState::SetCurrentTransformMode(m_saved); }
    TransformModeScope(const TransformModeScope&) = delete;
    TransformModeScope& operator=(const TransformModeScope&) = delete;

private:
    ModelState::TransformMode m_saved;
};

} // namespace

// Tells the list's members that a transform of the selection is under way.
class SelectionTransformScope
{
public:
    explicit SelectionTransformScope(skPrimitiveList& list) : m_list(list) { ++m_list.m_transforming; }
    ~SelectionTransformScope()
    {
        // Left by an exception: what the members left is dropped with the edit.
        if (--m_list.m_transforming == 0)
            m_list.m_sequels.clear();
    }
    // Does what the members left for the end, once the outermost transform
    // has done its own work (a sequel may leave another).
    void Finish()
    {
        if (m_list.m_transforming != 1)
            return;
        while (!m_list.m_sequels.empty()) {
            const auto sequels = std::move(m_list.m_sequels);
            m_list.m_sequels.clear();
            for (const auto& sequel : sequels)
                sequel->Finish(m_list);
        }
    }
    SelectionTransformScope(const SelectionTransformScope&) = delete;
    SelectionTransformScope& operator=(const SelectionTransformScope&) = delete;

private:
    skPrimitiveList& m_list;
};

namespace {

bool isWire(const skPrimitive* object) { return WireLinks::AsWire(object) != nullptr; }

std::int32_t wireNumber(const skPrimitive* wire) { return WireLinks::AsWire(wire)->GetWireNumber(); }

void mark(skPrimitive& object) { object.m_status |= skPrimitive::StatusMarked; }

class SelectionTransform
{
public:
    SelectionTransform(skPrimitiveList& list, int mode, CopySlot copy, PointSlot point)
        : m_list(list), m_copying(mode != 0), m_copy(std::move(copy)), m_point(std::move(point))
    {
    }

    // Drag moves pass over objects born in the step under way.
    void PassOverNewborn() { m_passOverNewborn = true; }

    // Answers whether some transformed non-wire object affects the 3D view.
    bool Run()
    {
        const TransformModeScope scope(m_copying);
        SelectionTransformScope transforming(m_list);
        TakeWires();
        TransformOthers();
        if (SettleRows() > 0)
            RelinkUnselected();
        transforming.Finish();
        return m_affects3D;
    }

private:
    // Objects at a position the operation may change: in move mode, locked positions stay.
    bool Movable(const skPrimitive* object) const { return m_copying || !object->IsPositionLocked(); }

    // The wire numbers that the points of live, unselected objects name.
    const std::unordered_set<std::int32_t>& AnchoredNumbers()
    {
        if (!m_anchored) {
            m_anchored.emplace();
            m_list.ForEach([&](skPrimitive* object) {
                if (!m_list.IsLive(object) || object->IsSelected())
                    return;
                for (const auto& point : object->m_controlPoints)
                    m_anchored->insert(point->GetWireNumbers().begin(), point->GetWireNumbers().end());
            });
        }
        return *m_anchored;
    }

    void TakeWires()
    {
        m_list.ForEachAt([&](POSITION at, skPrimitive* wire) {
            if (!isWire(wire) || !m_list.IsLive(wire) || !Movable(wire))
                return;
            WireRow& row = AddRow(wire);
            if (!wire->IsSelected())
                return;
            row.state = AnchoredNumbers().count(row.oldNumber) ? Anchored : Free;
            if (row.state == Anchored)
                return;
            skPrimitive* copy = m_copy(*wire);
            if (!copy)
                return;
            if (!m_copying) {
                m_list.ReplaceAt(at, wire, copy);
            } else {
                copy->SetBornAtLast(m_list);
                if (copy->m_group == 0)
                    mark(*copy);
                m_list.InsertAfter(at, copy);
            }
            row.successor = copy;
            row.successorNumber = wireNumber(copy);
        });
    }

    WireRow& AddRow(skPrimitive* wire)
    {
        WireRow& row = m_rows.emplace_back();
        row.wire = wire;
        row.oldNumber = wireNumber(wire);
        m_rowsByNumber[row.oldNumber].push_back(m_rows.size() - 1);
        return row;
    }

    void TransformOthers()
    {
        m_list.ForEachAt([&](POSITION at, skPrimitive* object) {
            if (!object->IsSelected() || !m_list.IsLive(object) || !Movable(object) || isWire(object) ||
                (m_passOverNewborn && object->IsBornAtOrAfter(m_list)))
                return;
            skPrimitive* copy = m_copy(*object);
            if (!copy)
                return;
            // A track is moved, never doubled.
            if (!m_copying || (object->GetKindMask() & ModelKind::MaskTrack)) {
                m_list.ReplaceAt(at, object, copy);
            } else {
                copy->SetBornAtLast(m_list);
                m_list.InsertAfter(at, copy);
            }
            if (m_copying && (copy->m_group == 0 || dynamic_cast<skGroup*>(copy)))
                mark(*copy);
            m_affects3D = m_affects3D || copy->Affects3D();
            m_copiesHavePoints = m_copiesHavePoints || copy->GetControlPointCount() > 0;
            FollowWires(*object, *copy);
        });
    }

    // The rows, in table order, whose old number the point names.
    std::vector<std::size_t> RowsNamedBy(const skControlPoint& point) const
    {
        std::vector<std::size_t> rows;
        for (std::int32_t number : point.GetWireNumbers())
            if (const auto found = m_rowsByNumber.find(number); found != m_rowsByNumber.end())
                rows.insert(rows.end(), found->second.begin(), found->second.end());
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    }

    void FollowWires(const skPrimitive& original, skPrimitive& copy)
    {
        for (qsizetype k = 0; k < copy.GetControlPointCount(); ++k) {
            skControlPoint& point = *copy.GetControlPoint(k);
            std::vector<std::size_t> rows = RowsNamedBy(point);
            if (m_copying)
                std::erase_if(rows, [&](std::size_t i) { return m_rows[i].state == Untouched; });
            if (rows.empty())
                continue;
            for (std::size_t i : rows) {
                WireRow& row = m_rows[i];
                EnsureSuccessor(row);
                point.ReplaceLinkedId(row.oldNumber, row.successorNumber);
            }
            // The point is transformed once from where the original's point
            // lies, whether or not the copy's own geometry moved it already.
            const skPoint before = k < original.GetControlPointCount() ? original.GetControlPoint(k)->GetPosition()
                                                                       : point.GetPosition();
            point.SetPosition(before);
            m_point(point, original);
            const skPoint after = point.GetPosition();
            for (std::size_t i : rows) {
                WireRow& row = m_rows[i];
                if (row.state == Untouched)
                    Replace(row, Followed);
                else if (row.state == Anchored)
                    Replace(row, AnchoredFollowed);
                else if (row.state != Followed)
                    continue;
                WireLinks::AsWire(row.successor)->MoveEndPoint(&copy.m_bounds, 0, 0, 0, before, after);
            }
        }
    }

    // A clone of the row's wire, not yet in the list, unless it has a successor.
    void EnsureSuccessor(WireRow& row)
    {
        if (row.successor)
            return;
        row.pending.reset(row.wire->Clone());
        row.successor = row.pending.get();
        row.successorNumber = wireNumber(row.successor);
    }

    // The pending successor replaces the row's wire and joins the list.
    void Replace(WireRow& row, int state)
    {
        row.successor->SetBornAtLast(m_list);
        row.wire->ReplaceBy(m_list, row.successor);
        m_list.AddTail(row.pending.release());
        row.state = state;
    }

    // Counts the rows that changed anything; an anchored wire that no copy
    // could follow is transformed whole when no copy has connection points.
    int SettleRows()
    {
        int count = 0;
        for (WireRow& row : m_rows) {
            if (row.state == Untouched)
                continue;
            ++count;
            if (row.state != Anchored || row.successor || m_copiesHavePoints)
                continue;
            skPrimitive* copy = m_copy(*row.wire);
            if (!copy)
                continue;
            copy->SetBornAtLast(m_list);
            if (!m_copying)
                row.wire->ReplaceBy(m_list, copy);
            m_list.AddTail(copy);
            row.successor = copy;
            row.successorNumber = wireNumber(copy);
        }
        return count;
    }

    // The first row (in table order) a relink starts from: any changed wire;
    // copying, not the anchored ones, which stay on the unselected objects.
    bool StartsRelink(const WireRow& row) const
    {
        return row.state != Untouched && !(m_copying && (row.state == Anchored || row.state == AnchoredFollowed));
    }

    bool NamesRelinkedWire(const skPrimitive& object) const
    {
        for (const auto& point : object.m_controlPoints)
            for (std::int32_t number : point->GetWireNumbers())
                if (const auto found = m_rowsByNumber.find(number); found != m_rowsByNumber.end())
                    for (std::size_t i : found->second)
                        if (StartsRelink(m_rows[i]))
                            return true;
        return false;
    }

    // Every changed wire gets a successor: a clone where it has none yet.
    void SettleSuccessors()
    {
        for (WireRow& row : m_rows) {
            if (row.state == Untouched || row.successorNumber != -1)
                continue;
            EnsureSuccessor(row);
            Replace(row, row.state);
        }
    }

    void RelinkUnselected()
    {
        std::vector<skPrimitive*> holders;
        m_list.ForEach([&](skPrimitive* object) {
            if (!object->IsSelected() && m_list.IsLive(object) && !isWire(object) && NamesRelinkedWire(*object))
                holders.push_back(object);
        });
        if (!holders.empty())
            SettleSuccessors();
        for (skPrimitive* object : holders) {
            skPrimitive* clone = object->Clone();
            clone->SetBornAtLast(m_list);
            object->ReplaceBy(m_list, clone);
            m_list.AddTail(clone);
            for (const auto& point : clone->m_controlPoints)
                for (std::int32_t number : std::vector<std::int32_t>(point->GetWireNumbers()))
                    if (const WireRow* row = FirstChangedRow(number))
                        point->ReplaceLinkedId(number, row->successorNumber);
        }
    }

    const WireRow* FirstChangedRow(std::int32_t number) const
    {
        const auto found = m_rowsByNumber.find(number);
        if (found == m_rowsByNumber.end())
            return nullptr;
        for (std::size_t i : found->second)
            if (m_rows[i].state != Untouched)
                return &m_rows[i];
        return nullptr;
    }

    skPrimitiveList& m_list;
    const bool m_copying;
    const CopySlot m_copy;
    const PointSlot m_point;
    bool m_passOverNewborn = false;
    bool m_affects3D = false;
    bool m_copiesHavePoints = false;
    std::vector<WireRow> m_rows;
    std::unordered_map<std::int32_t, std::vector<std::size_t>> m_rowsByNumber;
    std::optional<std::unordered_set<std::int32_t>> m_anchored;
};

skPoint fullRectCentre(const skPrimitive& object)
{
    skRect r;
    object.GetFullRect(r);
    return skPoint((r.x1 + r.x2) / 2.0, (r.y1 + r.y2) / 2.0);
}

} // namespace

void skPrimitiveList::MoveSelected(int mode, double dx, double dy)
{
    SelectionTransform(
        *this, mode, [&](skPrimitive& o) { return o.CopyMovedBy(dx, dy); },
        [&](skControlPoint& p, const skPrimitive&) { p.MoveBy(dx, dy); })
        .Run();
}

void skPrimitiveList::DragMoveSelected(int& affects3D, int mode, const skPoint& from, const skPoint& to)
{
    affects3D = 0;
    SelectionTransform transform(
        *this, mode, [&](skPrimitive& o) { return o.CopyMovedFromTo(from, to); },
        [&](skControlPoint& p, const skPrimitive&) { p.MoveFromTo(from, to); });
    transform.PassOverNewborn();
    affects3D = transform.Run() ? 1 : 0;
}

void skPrimitiveList::DragMoveSelectedByValue(int mode, skPoint from, skPoint to)
{
    int affects3D = 0;
    DragMoveSelected(affects3D, mode, from, to);
}

void skPrimitiveList::RotateSelectedAboutOrigin(double angle)
{
    SelectionTransform(
        *this, 0, [&](skPrimitive& o) { return o.CopyRotated(angle); },
        [&](skControlPoint& p, const skPrimitive&) { p.Rotate(angle); })
        .Run();
}

void skPrimitiveList::RotateSelected(int mode, double angle, const skPoint& centre)
{
    SelectionTransform(
        *this, mode, [&](skPrimitive& o) { return o.CopyRotatedAt(angle, centre); },
        [&](skControlPoint& p, const skPrimitive&) { p.RotateAt(angle, centre); })
        .Run();
}

void skPrimitiveList::SwapSelectedParts(double angle)
{
    // Each object turns about the centre of its own full rectangle.
    SelectionTransform(
        *this, 0, [&](skPrimitive& o) { return o.CopyRotatedAt(angle, fullRectCentre(o)); },
        [&](skControlPoint& p, const skPrimitive& owner) { p.RotateAt(angle, fullRectCentre(owner)); })
        .Run();
}

void skPrimitiveList::MirrorSelectedAboutLine(int mode, const skPoint& p1, const skPoint& p2)
{
    SelectionTransform(
        *this, mode, [&](skPrimitive& o) { return o.CopyMirroredLine(p1, p2); },
        [&](skControlPoint& p, const skPrimitive&) { p.MirrorLine(p1, p2); })
        .Run();
}

void skPrimitiveList::MirrorSelectedHorizontally(int mode, double x0)
{
    SelectionTransform(
        *this, mode, [&](skPrimitive& o) { return o.CopyMirroredAtX(x0); },
        [&](skControlPoint& p, const skPrimitive&) { p.MirrorAtX(x0); })
        .Run();
}

void skPrimitiveList::MirrorSelectedVertically(int mode, double y0)
{
    SelectionTransform(
        *this, mode, [&](skPrimitive& o) { return o.CopyMirroredAtY(y0); },
        [&](skControlPoint& p, const skPrimitive&) { p.MirrorAtY(y0); })
        .Run();
}

void skPrimitiveList::ScaleSelected(double sx, double sy, const skPoint& centre)
{
    SelectionTransform(
        *this, 0, [&](skPrimitive& o) { return o.CopyScaledXYAtPoint(sx, sy, centre); },
        [&](skControlPoint& p, const skPrimitive&) { p.ScaleXYAtPoint(sx, sy, centre); })
        .Run();
}

void skPrimitiveList::MoveAllByVector(const skPoint& vector)
{
    ForEach([&](skPrimitive* o) {
        if (o->m_group == 0 || dynamic_cast<skGroup*>(o))
            o->MoveByVector(vector);
    });
}
