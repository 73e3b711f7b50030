// Edits of the selection that change objects rather than move them: layers,
// attributes, the settings of connection points and wires, and the drags of
// a point or handle committed by the select mode. Each replaces the changed
// members by changed copies in the newest undo step.
#include "core/skPrimitiveList.h"

#include "core/ModelKinds.h"
#include "core/controlpoint/WireLink.h"
#include "core/controlpoint/skControlPoint.h"
#include "core/skPrimitive.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

bool isSelectedMember(const skPrimitiveList& list, const skPrimitive* object)
{
    // Both tests are needed, because replaced members are not taken out of the list by ReplaceAt.
    return object->IsSelected() && list.IsLive(object);
}

// A connection point for a wire end put on a part.
skControlPoint* endPoint(const skPrimitive& part, const skPoint& position, std::int32_t wireNumber, int index)
{
    // Index 0 is the start of the wire, and any other index is taken as its end. The point takes
    // over the part's layer and group, and the caller must hand it to a part that will own it.
    return new skControlPoint(position, part.m_layer, part.m_group, skControlPoint::MarkerDiagonalCross, {wireNumber},
                              {index == 0 ? skControlPoint::WireStart : skControlPoint::WireEndPoint});
}

} // namespace

// The old object stays in the list, linked to a successor born in the newest step. The successor
// must not be null, and passes to the list through InsertAfter, which also indexes it.
POSITION skPrimitiveList::ReplaceAt(POSITION position, skPrimitive* object, skPrimitive* successor)
{
    successor->SetBornAtLast(*this);
    object->ReplaceBy(*this, successor);
    return InsertAfter(position, successor);
}

void skPrimitiveList::MoveSelectedToLayer(std::int32_t layer)
{
    // Copies are gathered first and joined after the walk, so the walk does not meet them. They
    // end up at the tail instead of beside their originals.
    CObList moved;
    ForEach([&](skPrimitive* object) {
        if (!isSelectedMember(*this, object))
            return;
        if (skPrimitive* copy = object->CopyToLayer(layer)) {
            copy->SetBornAtLast(*this);
            object->ReplaceBy(*this, copy);
            moved.AddTail(copy);
        }
    });
    AddTailList(moved);
}

void skPrimitiveList::CopySelectedToLayers(const std::vector<std::int32_t>& layerFlags)
{
    CObList copies;
    ForEach([&](skPrimitive* object) {
        if (!isSelectedMember(*this, object))
            return;
        // The position in layerFlags is the layer number: {0, 1, 1} makes copies on layers 1 and
        // 2. The originals are not replaced.
        for (std::size_t layer = 0; layer < layerFlags.size(); ++layer) {
            if (layerFlags[layer] == 0)
                continue;
            if (skPrimitive* copy = object->CopyToLayer(std::int32_t(layer))) {
                copy->SetBornAtLast(*this);
                copies.AddTail(copy);
            }
        }
    });
    AddTailList(copies);
}

// The predicate sees the original, while the change is made to its clone before that enters the
// list. The result is the number of members replaced.
int skPrimitiveList::ReplaceSelectedWithChanged(const std::function<bool(const skPrimitive&)>& takesPart,
                                                const std::function<void(skPrimitive& copy)>& change)
{
    int count = 0;
    ForEachAt([&](POSITION at, skPrimitive* object) {
        if (!isSelectedMember(*this, object) || !takesPart(*object))
            return;
        skPrimitive* copy = object->Clone();
        change(*copy);
        ReplaceAt(at, object, copy);
        ++count;
    });
    return count;
}

void skPrimitiveList::ApplyAttrToSelected(const skPrimitiveAttr* attr)
{
    ForEachAt([&](POSITION at, skPrimitive* object) {
        if (!isSelectedMember(*this, object) || !object->AcceptsAttr(attr))
            return;
        // The clone is held by the smart pointer until ApplyAttr reports a change. If it reports
        // none, the clone is deleted and the member stays; otherwise release hands it to the list.
        std::unique_ptr<skPrimitive> copy(object->Clone());
        if (copy->ApplyAttr(attr))
            ReplaceAt(at, object, copy.release());
    });
}

void skPrimitiveList::ApplyControlPointChangeToSelected(const skControlPointChange& change)
{
    // The predicate lets only control points through, which is what makes the static_cast in the
    // change valid.
    ReplaceSelectedWithChanged([](const skPrimitive& object) { return dynamic_cast<const skControlPoint*>(&object); },
                               [&](skPrimitive& copy) { static_cast<skControlPoint&>(copy).ApplyChange(change); });
}

void skPrimitiveList::ApplyWireChangeToSelected(const skWireChange& change)
{
    // Each changed wire is a clone with a new number, which its holders must name.
    std::unordered_map<std::int32_t, std::int32_t> renumbered;
    // First pass: replace the selected wires and note old and new numbers. The holders can be
    // relinked only when this map is complete, as one of them may name several wires.
    ForEachAt([&](POSITION at, skPrimitive* object) {
        const IWireLink* wire = WireLinks::AsWire(object);
        if (!wire || !isSelectedMember(*this, object))
            return;
        skPrimitive* copy = object->Clone();
        IWireLink* copied = WireLinks::AsWire(copy);
        copied->ApplyWireChange(change);
        renumbered[wire->GetWireNumber()] = copied->GetWireNumber();
        ReplaceAt(at, object, copy);
    });
    if (renumbered.empty())
        return;
    // Second pass: unselected live members with control points that are not wires themselves. A
    // selected holder is not relinked here.
    ForEachAt([&](POSITION at, skPrimitive* object) {
        if (object->IsSelected() || !IsLive(object) || WireLinks::AsWire(object) || !object->GetControlPointCount())
            return;
        std::unique_ptr<skPrimitive> copy(object->Clone());
        int relinked = 0;
        // The numbers are walked in a copy, because ReplaceLinkedId may change the point's own
        // list. If wire 7 became 12, a point naming 7 and 9 has 7 replaced, while 9 is not in the
        // map and is left.
        for (const auto& point : copy->m_controlPoints)
            for (const std::int32_t number : std::vector<std::int32_t>(point->GetWireNumbers()))
                if (const auto found = renumbered.find(number); found != renumbered.end())
                    relinked += point->ReplaceLinkedId(number, found->second);
        // Members that name none of the changed wires keep their place; their trial clone is
        // deleted.
        if (relinked > 0)
            ReplaceAt(at, object, copy.release());
    });
}

void skPrimitiveList::ReplaceWithPointSet(skPrimitive* object, int index, const skPoint& position, int& affects3D)
{
    // Cleared first, so the caller reads 0 when the object was not found, was not selected or gave
    // no copy.
    affects3D = 0;
    ForEachAt([&](POSITION at, skPrimitive* member) {
        if (member != object || !isSelectedMember(*this, member))
            return;
        if (skPrimitive* copy = member->CopySetPointAt(index, position)) {
            ReplaceAt(at, member, copy);
            affects3D = copy->Affects3D() ? 1 : 0;
        }
    });
}

void skPrimitiveList::ReplaceWithHandleMoved(skPrimitive* object, const skPoint& position)
{
    // The walk serves to find the object's list position, which ReplaceAt needs.
    ForEachAt([&](POSITION at, skPrimitive* member) {
        if (member != object || !isSelectedMember(*this, member))
            return;
        if (skPrimitive* copy = member->CopyWithHandleMoved(position))
            ReplaceAt(at, member, copy);
    });
}

// Works in up to three steps: replace the moved object, then relink the unselected parts that held
// the moved wire end, and finally give the target part its point if the second step did not reach
// it.
void skPrimitiveList::ReplaceWithPointMoved(skPrimitive* object, int index, const skPoint& position,
                                            skPrimitive* targetPart)
{
    // A moved wire end: the wire's number, its successor's, and where the end lies now.
    struct WireEnd
    {
        std::int32_t oldNumber = 0;
        std::int32_t newNumber = 0;
        skPoint position;
    };
    // Stays empty unless a wire was replaced by a wire, and then the parts are not touched.
    std::optional<WireEnd> moved;
    ForEachAt([&](POSITION at, skPrimitive* member) {
        if (member != object || !isSelectedMember(*this, member))
            return;
        skPrimitive* copy = member->CopySetPointAtEx(index, position, targetPart);
        if (!copy)
            return;
        const IWireLink* wire = WireLinks::AsWire(member);
        const IWireLink* successor = WireLinks::AsWire(copy);
        // The end is read back from the successor, so it is the place the wire really took, which
        // may differ from the position asked for.
        if (wire && successor)
            moved = WireEnd{wire->GetWireNumber(), successor->GetWireNumber(), successor->GetWirePoint(index)};
        ReplaceAt(at, member, copy);
    });
    if (!moved)
        return;

    // The parts the end left give up their links to it; the target part takes it.
    bool targetReplaced = false;
    ForEachAt([&](POSITION at, skPrimitive* part) {
        if (part->IsSelected() || !IsLive(part) || !ModelKind::IsOfKind(part, ModelKind::IdPart) || part->GetControlPointCount() == 0)
            return;
        std::unique_ptr<skPrimitive> copy(part->Clone());
        bool affected = false;
        // Split points are collected here and appended after the loop, since appending to
        // m_controlPoints while it is being walked would invalidate the iteration.
        std::vector<std::unique_ptr<skControlPoint>> splitOff;
        for (const auto& point : copy->m_controlPoints) {
            std::unique_ptr<skControlPoint> split;
            // False means this point is not concerned. True marks the part for replacement even
            // when no separate point came out of the split.
            if (!point->SplitOffLink(split, moved->oldNumber, moved->newNumber, moved->position))
                continue;
            affected = true;
            if (split) {
                split->SetPosition(position);
                // The bounds are calculated after the move to the new position, so they fit where
                // the point now lies.
                skRect bounds;
                split->CalcBounds(bounds, nullptr);
                split->SetBounds(bounds);
                splitOff.push_back(std::move(split));
            }
        }
        if (!affected)
            return;
        for (auto& split : splitOff)
            copy->AppendControlPoint(split.release());
        // The target gets its new end point in the same copy, so it is replaced once instead of
        // twice.
        if (part == targetPart) {
            copy->AppendControlPoint(endPoint(*copy, position, moved->newNumber, index));
            targetReplaced = true;
        }
        ReplaceAt(at, part, copy.release());
    });
    // Reached when the target held no link to the moved end or was passed over by the walk, for
    // instance for having no control points. It must still be live and in this list to be
    // replaced.
    if (targetReplaced || !targetPart || !IsLive(targetPart) || !m_objects.Find(targetPart))
        return;
    skPrimitive* copy = targetPart->Clone();
    copy->AppendControlPoint(endPoint(*copy, position, moved->newNumber, index));
    // The same steps as in ReplaceAt, except that this successor goes to the tail.
    copy->SetBornAtLast(*this);
    targetPart->ReplaceBy(*this, copy);
    AddTail(copy);
}
