// Parts dropped on the plan from other programs: a part link downloaded and part model files,
// filed into a palette's favourites through the program and the current part file placed where
// it was dropped. Also the placing of a part file at a plan point for plug-ins.
#pragma once

#include "core/geometry/skPoint.h"
#include "planview/commands/DropClassifier.h"

#include <QPoint>
#include <QString>

class CCorbelView;

namespace PartDrop {

// Whether the plan takes drops of that kind while the layer is current: links on layers 2, 4 to
// 10 and 12; part files the same but layer 2, where they are taken and nothing is done.
bool TakesDrop(DropClassifier::DropKind kind, int layer);

// Runs a classified drop at a point of the view's client area; true when the drop was taken.
// The main window is disabled while the parts are fetched, filed and placed, and enabled again
// on every way out.
bool HandleDrop(CCorbelView& view, const DropClassifier::DropData& drop, QPoint clientPoint);

// Places a part of the model file on the current layer of the view's document in one undo step:
// a dropped part with the centre of its plan box on the point, snapped unless the snap mode is
// none; otherwise at the point exactly. A part fetched from a link (`link` not empty) hands its
// model bytes to the plug-ins first (event 92), which may replace them. False when there is no
// document, the file is missing or a plug-in refused it (event 76).
bool PlacePartFile(CCorbelView& view, const QString& file, const skPoint& point, bool dropped,
                   const QString& link = QString());

} // namespace PartDrop
