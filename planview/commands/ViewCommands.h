// The document's view commands on the plan view: one zoom step (also about the mouse position),
// scrolling by a fifth of the view, and going back and forth in the view history. None of them
// opens an undo step or marks the document modified.
#pragma once

#include "planview/DocumentCommands.h"

#include <functional>
#include <memory>

class QPoint;
class skMode;

namespace ViewCommands {

void Map(const DocCommandContext& context);

// One step in or out; the zoom-to-rectangle mode gives way to the select mode first.
void ZoomStep(const DocCommandContext& context, bool zoomIn);
// One step about a point of the view's client area: the plan point under it stays under it.
void ZoomStepAt(const DocCommandContext& context, bool zoomIn, const QPoint& client);
enum class ScrollDirection { Left, Right, Up, Down };
void Scroll(const DocCommandContext& context, ScrollDirection direction);
// Starts a zoom mode, or installs the select mode when `sameMode` says the current one is it.
void StartZoomMode(const DocCommandContext& context, std::unique_ptr<skMode> mode,
                   const std::function<bool(const skMode&)>& sameMode);
// Previous (false) or next (true) view of the history ring.
void StepViewHistory(const DocCommandContext& context, bool next);

} // namespace ViewCommands
