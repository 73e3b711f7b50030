// The point modes: each click places one connection point (skPointMode) or
// one pick point (skPickPointMode) at the snapped click, in an undo step of
// its own. With continuous input the mode stays; otherwise the new point is
// selected and the select mode follows. Escape and the right button leave.
#pragma once

#include "planview/modes/skGestureMode.h"

class skPointMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skPointMode)
public:
    static constexpr int kCursor = 502;

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    int Execute(CCorbelView* view) override;
    void GetGuideTexts(QString& first, QString& second) override;
    int GetCursorId() override;
    // Slot 34: the object placed at (x, y) on the layer.
    virtual skPrimitive* CreatePoint(double x, double y, std::int32_t layer, std::int32_t owner);

    const skPoint& GetPoint() const { return m_point; }

protected:
    int ExecuteAt(IModeView& view);

    skPoint m_point;
    int m_continuous = 0;
};

class skPickPointMode : public skPointMode
{
    TESSARO_DECLARE_DYNAMIC(skPickPointMode)
public:
    void GetGuideTexts(QString& first, QString& second) override;
    skPrimitive* CreatePoint(double x, double y, std::int32_t layer, std::int32_t owner) override;
};
