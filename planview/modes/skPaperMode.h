// Moving the drawing frame, and the paper with it: the frame follows the pointer and a left
// click drops it where the pointer was last, the printable area centred on it. The document's
// snap mode is 6 while the mode lasts.
#pragma once

#include "planview/modes/skGestureMode.h"

class skPaperMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skPaperMode)
public:
    static constexpr int kPaperSnapMode = 6;

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    // Refused (0) without a frame in the paper.
    int BeginMode() override;
    int Execute(CCorbelView* view) override;
    void EndMode(CCorbelView* view) override;
    void GetGuideTexts(QString& first, QString& second) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;

private:
    void RestoreSnapMode();

    skPoint m_anchor;
    skPoint m_current;
    bool m_snapSaved = false;
    int m_savedSnap = 0;
    bool m_drawn = false;
};
