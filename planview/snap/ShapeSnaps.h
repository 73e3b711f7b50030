// The snaps of a whole shape being placed or dragged: each reference point of
// the shape at the cursor's position is snapped with SnapCandidatePoint (base
// range 750 mm) and the shape moves by the displacement of the best one. Also
// the part placement snap with the parts' pick points, and the two routines of
// the wall and segment modes (a door on a wall line, the nearest segment).
#pragma once

#include "core/geometry/skRect.h"
#include "planview/snap/SnapList.h"

#include <array>
#include <vector>

class skPart;
class skPrimitive;
class skPrimitiveList;
struct GridSettings;

// The base range of the shape snaps, independent of the zoom.
inline constexpr double kShapeSnapRange = 750.0;

// The cursor moved by the best displacement of the points (moved by cursor - reference).
// Nothing is written in snap mode 6; without any candidate the result is the cursor.
void SnapShapePoints(const std::vector<skPoint>& points, const skPoint& reference, const skPoint& cursor,
                     SnapList& snap, const GridSettings& grid, skPrimitiveList& list, bool projections,
                     bool skipSelected, skPoint& out);

// A polygon's or polyline's points 0 to 3, their edge midpoints and the midpoint of 0 and 2; a group's
// (or, without an object, the dragged list's) box corners, edge midpoints and centre.
void SnapShapeByReferencePoints(skPrimitiveList* dragged, skPrimitive* object, skPoint& out, SnapList& snap,
                                const GridSettings& grid, skPrimitiveList& list, const skPoint& reference,
                                const skPoint& cursor, bool skipSelected);
void SnapShapeByReferencePoints2(const skPoint& cursor, skPrimitive* object, SnapList& snap,
                                 const GridSettings& grid, skPrimitiveList& list, skPoint& out,
                                 const skPoint& reference, bool skipSelected);
void SnapPolylineVertices(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& out,
                          skPrimitive* object, const skPoint& reference, const skPoint& cursor, bool skipSelected);
void SnapStringBox(const skPoint& cursor, skPrimitive* object, SnapList& snap, const GridSettings& grid,
                   skPrimitiveList& list, skPoint& out, const skPoint& reference, bool skipSelected);
void SnapDimensionPoints(const skPoint& cursor, skPrimitive* object, SnapList& snap, const GridSettings& grid,
                         skPrimitiveList& list, skPoint& out, const skPoint& reference, bool skipSelected);
void SnapToBoxCorners(const std::array<skPoint, 4>& corners, SnapList& snap, const GridSettings& grid,
                      skPrimitiveList& list, skPoint& firstCorner);

// A part placed or dragged: its box points (and work-area corners when shown) snap against wall faces,
// and its masters' pick points join those of the other parts. The result is the part's new reference point.
void SnapToPart(const skPoint& cursor, SnapList& snap, const GridSettings& grid, skPrimitiveList& list,
                skPoint& out, skPrimitive* part, const skPoint& reference, bool skipSelected);
// A dragged part's symbol edge lined up with an edge of about its length on a neighbouring part: the
// move t of the part (already moved by d) that puts the two edges' midpoints together, and the turn in
// degrees about that midpoint (pivot). Refused (false) when the move is longer than the distance from
// the passed point to the snapped one plus 5, the turn exceeds 90 degrees, or the edge has no owner part.
bool AlignPartEdge(skPart& part, const skPoint& d, const skPoint& snapped, const skPoint& passed, SnapList& snap,
                   skPrimitiveList& list, bool skipSelected, skPoint& move, double& degrees, skPoint& pivot);
// The placement snap of parts: SnapToPart, and in the automatic snap mode the edge alignment, which
// asks the caller to turn the part (rotate 1, angle in radians about the pivot) after moving it to point.
void SnapPartWithAlignment(const skPoint& cursor, skPrimitive* part, SnapList& snap, const GridSettings& grid,
                           skPrimitiveList& list, skPoint& point, int& rotate, double& angle, skPoint& pivot,
                           const skPoint& reference, bool skipSelected);

// The nearest segment around the point: 1 with its ends, 0 when none.
int PickNearestSegment(const skPoint& point, double halfWidth, skPrimitiveList& list, SnapList& snap, skPoint& a,
                       skPoint& b);
// The nearest wall line to the point inside the search rectangle grown by the margin; 1 when found.
int SnapDoorToWall(SnapList& snap, const GridSettings& grid, bool gridAlign, const skPoint& point,
                   const skRect& search, skPrimitive*& wall, double& angle, double span, double margin,
                   skPrimitiveList& list, skPoint& out, int& segmentIndex);
// The span's centre moved so that its centre or one of its ends lies on the half-pitch lattice.
void AlignSpanToGrid(double span, double vx, double vy, skPoint& out, const skPoint& centre, const GridSettings& grid);
