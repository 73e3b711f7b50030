/*
 * Applies a change record to parts by cloning each one, editing the clone and putting it in the
 * original's place in the list. The original itself is not edited, so it can still be compared
 * with the copy while the change is applied.
 */
#include "parts/sheets/PartChanges.h"

#include "core/PartAttrChange.h"
#include "core/skPrimitiveList.h"
#include "parts/part/skPart.h"

namespace {

void applyTo(skPart& copy, const skPart& original, const PartAttrChange& change, const skPrimitiveList& list,
             double ceilingHeight)
{
    copy.ApplyAttrChange(change);
    // Only a switch from off to on computes the height here; a part that was already automatic
    // keeps the height it has after the change.
    if (!original.m_autoHeight && copy.m_autoHeight)
        copy.ComputeAutoHeight(ceilingHeight, 0, copy.m_position, &list, &original);
    copy.ApplyExtAttrChange(change);
}

} // namespace

bool ReplacePartWithChanged(skPrimitiveList& list, skPart& part, const PartAttrChange& change, double ceilingHeight)
{
    // The position is needed for the replacement, so membership is settled before anything is
    // cloned.
    const POSITION at = list.GetObjects().Find(&part);
    if (!at)
        return false;
    auto* copy = static_cast<skPart*>(part.Clone());
    applyTo(*copy, part, change, list, ceilingHeight);
    list.ReplaceAt(at, &part, copy);
    return true;
}

int ChangeSelectedParts(skPrimitiveList& list, const PartAttrChange& change, double ceilingHeight)
{
    int count = 0;
    list.ForEachAt([&](POSITION at, skPrimitive* object) {
        auto* part = dynamic_cast<skPart*>(object);
        // Objects that are not parts, unselected parts and parts no longer live are skipped and
        // not counted.
        if (!part || !part->IsSelected() || !list.IsLive(part))
            return;
        auto* copy = static_cast<skPart*>(part->Clone());
        applyTo(*copy, *part, change, list, ceilingHeight);
        list.ReplaceAt(at, part, copy);
        ++count;
    });
    return count;
}
