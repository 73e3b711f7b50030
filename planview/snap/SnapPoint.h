// The snap of one point: onto a vertex, a crossing, the nearest point of a
// line or the grid lattice, by the list's snap mode; and the scored snap that
// lets several points of a moving shape compete.
#pragma once

#include "planview/snap/SnapList.h"

#include <QString>
#include <QStringList>

class CCorbelDoc;
class skPrimitiveList;
struct GridSettings;

// The snap unit of a query: the model length of 10 pixels.
inline double SnapUnit(double viewScale) { return viewScale * 10.0; }

// 1, or 0 when a wall-specific mode (2 to 5) found nothing (the point is then unchanged).
// The list's mode and filter are set by the caller.
int SnapPoint(const GridSettings& grid, skPrimitiveList& list, skPoint& point, double unit, SnapList& snap);

// The document's grid record (pitch, origin, shown, pen).
GridSettings DocumentGrid(const CCorbelDoc& document);
// SnapPoint with the open document's snap mode word and grid: what a point moved by its handle snaps with.
void SnapWithDocument(skPoint& point, double unit);

// The kind of the winning candidate of SnapCandidatePoint.
namespace SnapCandidateCode {
inline constexpr int None = -1;
inline constexpr int Crossing = 0;
inline constexpr int Point = 1;
inline constexpr int GridPoint = 2;
inline constexpr int OtherLine = 3;
inline constexpr int LineOnGrid = 4;
inline constexpr int Off = 5;
inline constexpr int WallLine = 6;
inline constexpr int PartLineOnGrid = 7;
} // namespace SnapCandidateCode

// 1 with the best candidate, its code and weighted distance; 0 in mode 6 or any unknown mode.
int SnapCandidatePoint(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, const skPoint& point,
                       skPoint& out, int& code, double& weighted, bool projections, bool faces, bool skipSelected,
                       double baseRange);

// The snap mode names: the full table (modes 0 to 6) and the short one (modes 0, 1, 6).
void LoadSnapKindNames();
const QStringList& SnapKindNames();
const QStringList& ShortSnapKindNames();
// The name the status bar shows for a mode (the short table with NoWallPick).
QString SnapModeName(int mode, bool noWallPick);
