// The document's polygonise and explode command: asks how to convert the
// selected plain polylines and polygons, refuses what cannot be done with a
// message, and converts the rest as one undo step.
#pragma once

class IModelDocument;
class QWidget;

// False when nothing changed (no shapes, cancelled, refused, or a join that failed).
bool RunConvertPolyTypeCommand(IModelDocument& document, QWidget* parent = nullptr);
