/*
 * Keeps serialized copies of the underlay in a table by document and undo step. A caller captures
 * the underlay before and after its change and records both under the step; undo and redo then
 * look the step up and load the matching form back into the document's raster.
 */
#include "planview/modes/UnderlayHistory.h"

#include "document/CCorbelDoc.h"
#include "elements/raster/skRaster.h"
#include "platform/classlib/MemArchive.h"

#include <map>
#include <utility>

namespace {

struct Forms
{
    QByteArray before;
    QByteArray after;
};

// Per document, per step.
std::map<const CCorbelDoc*, std::map<std::uint32_t, Forms>>& records()
{
    static std::map<const CCorbelDoc*, std::map<std::uint32_t, Forms>> table;
    return table;
}

bool restore(CCorbelDoc& document, const QByteArray& bytes)
{
    skRaster* raster = document.GetRaster();
    // Loads into the existing raster, so the object stays the same and only its contents change.
    // False when the document has no raster or the load fails.
    return raster && LoadFromBytes(bytes, [&](CArchive& ar) { raster->Serialize(ar); });
}

const Forms* find(const CCorbelDoc& document, std::uint32_t step)
{
    // Uses find rather than the index operator, so asking about a step without a record adds no
    // empty entry.
    const auto doc = records().find(&document);
    if (doc == records().end())
        return nullptr;
    const auto it = doc->second.find(step);
    return it == doc->second.end() ? nullptr : &it->second;
}

} // namespace

QByteArray UnderlayHistory::Capture(skRaster& raster)
{
    return StoreToBytes([&](CArchive& ar) { raster.Serialize(ar); });
}

void UnderlayHistory::Record(const CCorbelDoc& document, std::uint32_t step, QByteArray before, QByteArray after)
{
    auto& steps = records()[&document];
    // A new step discards the redo history: what was recorded after it is gone.
    steps.erase(steps.upper_bound(step), steps.end());
    // The erase above spares an entry of this same step, and the assignment replaces it: a second
    // record in one step overwrites both forms.
    steps[step] = Forms{std::move(before), std::move(after)};
}

bool UnderlayHistory::ApplyUndo(CCorbelDoc& document, std::uint32_t undoneStep)
{
    const Forms* forms = find(document, undoneStep);
    return forms && restore(document, forms->before);
}

bool UnderlayHistory::ApplyRedo(CCorbelDoc& document, std::uint32_t redoneStep)
{
    const Forms* forms = find(document, redoneStep);
    return forms && restore(document, forms->after);
}

// The key is the document's address, so records left behind could be taken for those of a later
// document at that address.
void UnderlayHistory::Forget(const CCorbelDoc& document) { records().erase(&document); }
