// The bottom and top an element stands at when its property dialog opens.
// A dialog whose height method is switched from automatic to manual fills its
// bottom and top fields from them, so that the element keeps its height
// instead of taking whatever an automatic element had stored (often 0).
#pragma once

struct StandingHeights
{
    double bottom = 0.0;
    double top = 0.0;

    // After the method went from `before` to `now` (0 automatic, 1 manual): true when bottom and
    // top took the standing heights.
    bool TakeOnSwitchToManual(int before, int now, double& bottomField, double& topField) const
    {
        if (before != 0 || now != 1)
            return false;
        bottomField = bottom;
        topField = top;
        return true;
    }
};
