// The underlay is not a member of the primitive list, so undo and redo cannot
// reach it by the objects' lives. A calibration records the underlay's stored
// form before and after its change under the undo step it opened; the
// document's undo puts the "before" back when that step is undone and its
// redo the "after" when the step is done again.
#pragma once

#include <QByteArray>

#include <cstdint>

class CCorbelDoc;
class skRaster;

namespace UnderlayHistory {

QByteArray Capture(skRaster& raster);
// Records the underlay's forms around the change made in the step.
void Record(const CCorbelDoc& document, std::uint32_t step, QByteArray before, QByteArray after);
// After the list went back from `undoneStep`: the underlay as it was before that step.
bool ApplyUndo(CCorbelDoc& document, std::uint32_t undoneStep);
// After the list went forward to `redoneStep`: the underlay as that step left it.
bool ApplyRedo(CCorbelDoc& document, std::uint32_t redoneStep);
// Forgets what was recorded for the document (a new or closed layout, a purged history).
void Forget(const CCorbelDoc& document);

} // namespace UnderlayHistory
