// What the outline input modes share: committing one new element built from
// the finished outline (made counter-clockwise), selected unless continuous
// input keeps the mode for the next one, in one undo step.
#pragma once

#include "planview/modes/skPGMode.h"

class CCorbelDoc;
class skPrimitive;

class skElementInputMode : public skPGMode
{
    TESSARO_DECLARE_DYNAMIC(skElementInputMode)
public:
    using skPGMode::skPGMode;

    // With the element snap on, snap mode 0 is the element snap (8) in each of these.
    int Snap(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point, double unit) override;
    void Constrain(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point,
                   const skPoint& base, double unit) override;
    void SnapToRect(SnapList& snap, const GridSettings& grid, skPrimitiveList& list,
                    const std::array<skPoint, 4>& corners, skPoint& point) override;

protected:
    // Appends the element (taken over); refresh3D also brings the 3D window up to date.
    int CommitElement(IModeView& view, skPrimitive* element, bool refresh3D);
    // The size of a rectangle input asked with the document's remembered
    // width, depth and angle at `first` (RectSize section), written back on OK.
    bool AskRememberedSize(IModeView& view, int first);

    // Floors, rooms, slopes, pillars and zones snap with the element snap; ceilings, beams and polygons as set.
    bool m_elementSnap = false;
};
