// The print range: the user drags a rectangle (200 mm each way at least) that becomes the
// paper's drawing area, and the print preview opens on it. When the preview closes the mode
// puts back the paper, the scale and the view it changed.
#pragma once

#include "planview/modes/skZoomModes.h"

class skPrintRectMode : public skExpandMode
{
    TESSARO_DECLARE_DYNAMIC(skPrintRectMode)
public:
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int Execute(CCorbelView* view) override;
    void GetGuideTexts(QString& first, QString& second) override;
    // The preview that Execute opened closed: what it changed goes back. 2 (the select mode).
    int Restore(CCorbelView* view);

private:
    struct Kept
    {
        double scale = 0.0;
        double originX = 0.0, originY = 0.0;
        double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
        ::ViewTransform view;
        int frame = 0; // the frame's objects counted, its centre when there are any
        skPoint frameCentre;
    };
    Kept m_kept;
    bool m_executed = false;
};
