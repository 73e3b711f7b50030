// Moving a floor's name label: a click on the label of the single selected
// floor starts this mode (command 40019); the label is dragged within the
// floor's bounds, one undo step each drop. A press beside the label, a double
// click or the right button hand the message back to the select mode; Escape
// and Enter leave for it.
#pragma once

#include "planview/modes/skSelectMode.h"

class skFloor;

class skSelectStringMode : public skSelectMode
{
    TESSARO_DECLARE_DYNAMIC(skSelectStringMode)
public:
    static constexpr unsigned kStartCommand = 40019;

    explicit skSelectStringMode(skFloor& floor);

    // The start check of the command: the floor becomes the primary selection with its label moving.
    int Begin(IModeView& view);

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonDblClk(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyReturn(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyPlus(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    int Execute(CCorbelView* view) override;
    void EndMode(CCorbelView* view) override;
    void GetGuideTexts(QString& first, QString& second) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBandXor(const ::ViewTransform& view, DC& dc) override;

    skFloor* GetFloor() const { return m_floor; }

private:
    // Leaves the mode: the floor (its label no longer moving) is the primary selection again.
    int Leave(IModeView& view);
    // Back to the select mode, which handles the same message.
    int HandBack(IModeView& view);
    bool HoldsFloor(const IModeView& view) const;
    bool FloorLives(const IModeView& view) const;
    void InvalidateLabel(IModeView& view, const skPoint& offset);
    skPoint Clamped(const skPoint& pointer) const;

    skFloor* m_floor;
    skPoint m_grabOffset; // the press point minus the label's position
};
