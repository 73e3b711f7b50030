// Converting the selected plain polylines and polygons: splitting them into
// two-point lines, and joining lines whose ends meet into one polygon or one
// polyline. Both are undoable edits in the step the caller opened.
#pragma once

class skPrimitiveList;

// Every selected plain polyline or polygon of more than 2 points becomes its
// segments (a polygon's closing one too), in its layer, group and pen; they
// take over its selection. Answers how many shapes were split.
int SplitSelectedIntoSegments(skPrimitiveList& list);

enum JoinTarget : int { JoinToPolygon = 0, JoinToPolyline = 1 };
enum JoinResult : int { JoinDone = 0, JoinNothing = -1, JoinNotClosed = -2 };
// Each selected shape, in list order, takes in the later selected shapes whose
// ends meet its own (within 1e-6) and becomes a shape of the target kind.
// JoinNotClosed when a polygon's ends did not meet (and nothing was joined
// before), JoinNothing when no shape changed.
int JoinSelectedShapes(skPrimitiveList& list, int targetKind);
