// The base of the modes that ask for one straight line by two points (two
// clicks, or a press dragged to the end point) and act on it once. While the
// end point is open the line follows the cursor as a rubber band and the
// status bar shows the offset from the start point; Shift holds the end point
// to the eight directions. When the end point is fixed the derived mode's
// Execute acts and its result goes to the plan view.
#pragma once

#include "planview/modes/skGestureMode.h"

#include <memory>

class skPolyline;

class skLineMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skLineMode)
public:
    // Presses closer than this (Manhattan, pixels) to the first press are no second point.
    static constexpr int kMinClickDistance = 4;
    // A release farther than this from the press is a drag.
    static constexpr int kDragDistance = 9;

    // The input line is made on the layer; a drag shorter than minDragLength
    // (mm; 0 switches the test off) does not finish the line. The line is
    // feedback only: a mode that keeps both points after its edit (the copy)
    // keeps showing it over the repainted plan.
    skLineMode(std::int32_t layer, std::int32_t group, double minDragLength);
    ~skLineMode() override;

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonDblClk(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyDown(CCorbelView* view, int key, int repeat, int keyFlags) override;
    int OnKeyUp(CCorbelView* view, int key, int repeat, int keyFlags) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    void EndMode(CCorbelView* view) override;
    void GetGuideTexts(QString& first, QString& second) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBandXor(const ::ViewTransform& view, DC& dc) override;

    // Slot 35: after point `index` of the line was set by a click or a release.
    virtual void PointEntered(int index, double x, double y);

    int PointCount() const;
    skPoint PointAt(int index) const;

protected:
    // Acts on the finished line through the mode's view; the result code.
    virtual int ExecuteLine(IModeView& view) = 0;
    int Execute(CCorbelView* view) override;
    // Removes every point of the line.
    void ClearLine();

private:
    // The click as a model point, snapped (constrained from the start with Shift); false after a beep.
    bool SnapClick(IModeView& view, int flags, int x, int y, skPoint& point) const;
    int Finish(CCorbelView* cview, const skPoint& end);
    void SetEnd(const skPoint& end);

    std::unique_ptr<skPolyline> m_line;
    double m_minDragLength;
    int m_firstReleasePending = 1;
    int m_releasesIgnored = 0;
    int m_pressX = 0;
    int m_pressY = 0;
};
