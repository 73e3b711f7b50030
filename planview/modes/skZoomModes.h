// The modes that change how the plan is looked at: the zoom window (drag a rectangle, the view
// zooms to it), the zoom-ratio modes (each click one zoom step in or out about the cursor; a
// dragged rectangle works as a zoom window) and the grid origin (one click sets it).
#pragma once

#include "core/geometry/skRect.h"
#include "planview/modes/skGestureMode.h"

class skExpandMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skExpandMode)
public:
    // Below this width or height (mm) a release does not zoom.
    static constexpr double kMinimumSize = 200.0;
    enum State { Idle = 0, Pressed = 1, Dragging = 2 };

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    int Execute(CCorbelView* view) override;
    void EndMode(CCorbelView* view) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;
    void GetGuideTexts(QString& first, QString& second) override;
    int GetCursorId() override;

    int m_state = Idle;
    skRect m_rect;
};

class skRatioMode : public skExpandMode, public IModeVariant
{
    TESSARO_DECLARE_DYNAMIC(skRatioMode)
public:
    explicit skRatioMode(int direction) : m_direction(direction) {}

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    void GetGuideTexts(QString& first, QString& second) override;
    int GetCursorId() override;
    int GetModeVariant() const override { return m_direction; }

    int m_direction;
};

class skSetGridOrgMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skSetGridOrgMode)
public:
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    void GetGuideTexts(QString& first, QString& second) override;
    int GetCursorId() override;
};
