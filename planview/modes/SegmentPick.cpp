/*
 * Looks up plan lines for the modes by passing the view's list, grid and snap unit to the snap
 * functions with a fresh SnapList. Without a list both functions report that nothing was found.
 */
#include "planview/modes/SegmentPick.h"

#include "planview/modes/ModeView.h"
#include "planview/snap/ShapeSnaps.h"
#include "planview/snap/SnapList.h"

bool PickSegmentNear(IModeView& view, const skPoint& point, skPoint& start, skPoint& end)
{
    skPrimitiveList* list = view.GetModeList();
    if (!list)
        return false;
    SnapList snap;
    snap.Init(0, 0);
    return PickNearestSegment(point, view.GetSnapUnit(), *list, snap, start, end) == 1;
}

WallFoot FindWallLine(IModeView& view, const skPoint& point, const skRect& search, double span, bool gridAlign)
{
    WallFoot found;
    found.foot = point;
    skPrimitiveList* list = view.GetModeList();
    if (!list)
        return found;
    SnapList snap;
    snap.Init(0, 0);
    int segment = 0;
    if (!SnapDoorToWall(snap, view.GetModeGrid(), gridAlign, point, search, found.wall, found.angle, span,
                        view.GetSnapUnit(), *list, found.foot, segment)) {
        // The search was given these fields to write into, so a miss sets them back to the
        // documented empty result.
        found.wall = nullptr;
        found.angle = 0.0;
        found.foot = point;
    }
    return found;
}
