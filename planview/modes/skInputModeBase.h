// What the polyline and polygon input bases share: the input kind and the
// sized shape (anchor, width, height, angle, first corner), the continuous
// flag of the last click, the press pixel, the three snap hooks, completing an
// input through the derived mode's ExecuteInput, the start check that asks a
// rectangle's size, Escape, the Shift key and the rubber band pen.
#pragma once

#include "planview/modes/skGestureMode.h"
#include "planview/snap/SnapList.h"

#include "platform/gdi/Objects.h"

#include <array>
#include <memory>

class skPolyline;
class skPrimitiveList;

class skInputModeBase : public skGestureMode
{
public:
    // Input kinds of the bases; the shapes of given size (rectangles, and the polygon input's circles
    // and ellipses) ask their size at the start.
    enum : int { KindRunOfPoints = 0, KindDiagonalRect = 1, KindSizedRect = 2, KindSizedCircle = 4, KindSizedEllipse = 5 };

    int OnLButtonDblClk(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyDown(CCorbelView* view, int key, int repeat, int keyFlags) override;
    int OnKeyUp(CCorbelView* view, int key, int repeat, int keyFlags) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    int BeginMode() override;
    int Execute(CCorbelView* view) override;
    void EndMode(CCorbelView* view) override;
    void DrawRubberBandXor(const ::ViewTransform& view, DC& dc) override;
    // The input figure takes the document's current layer.
    void OnInputSettingsChanged(IModelDocument* document, int flag) override;
    // The input figure's pen (the line style, width and colour the input draws with).
    virtual void SetInputPen(std::uint8_t style, std::uint8_t width, platform::gdi::COLORREF color);

    // The snap of a fixed point, the Shift constraint and the snap of a rectangle placed by size.
    virtual int Snap(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point, double unit);
    virtual void Constrain(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point,
                           const skPoint& base, double unit);
    virtual void SnapToRect(SnapList& snap, const GridSettings& grid, skPrimitiveList& list,
                            const std::array<skPoint, 4>& corners, skPoint& point);
    // Builds the derived mode's objects from the complete input; the result code of Execute.
    virtual int ExecuteInput(IModeView& view) = 0;

    int GetInputKind() const { return m_kind; }
    int IsContinuous() const { return m_continuous; }
    void SetShapeSize(int anchor, double width, double height, double angle);
    const skPolyline& InputFigure() const { return *m_figure; }
    // Whether points have been entered and not yet made into an object.
    bool HasEnteredPoints() const { return PointCount() > 0; }

protected:
    skInputModeBase(int inputKind, int anchor, std::unique_ptr<skPolyline> figure);
    ~skInputModeBase() override;
    skPolyline& Figure() { return *m_figure; }

    // The size asked at the start of a sized input; false when cancelled.
    virtual bool AskSize(IModeView& view);
    // Shift pressed or released while the input follows the cursor.
    virtual int FollowShift(IModeView& view, bool constrained) = 0;
    virtual void ClearInput();

    int PointCount() const;
    skPoint PointAt(int index) const;
    void SetMoving(const skPoint& point);
    // A snapped fixed point; false (after a beep) when the snap refused it.
    bool SnapFixed(IModeView& view, SnapList& snap, skPoint& point);
    void ConstrainFrom(IModeView& view, SnapList& snap, skPoint& point, const skPoint& base);
    void SnapRect(IModeView& view, SnapList& snap, const std::array<skPoint, 4>& corners, skPoint& point);
    // Backspace: nothing for a sized input not begun; else the whole input is dropped, or only the
    // last fixed point (the moving point stays); the feedback is redrawn.
    int StepBack(CCorbelView* view, bool sized, bool wholeInput);
    // The guide texts of the kinds both inputs have: a run of points (the cursor's offset from the
    // last fixed point), a diagonal rectangle (the size to the cursor) and a sized rectangle; false
    // for any other kind.
    bool CommonGuideTexts(QString& first, QString& second) const;
    // The cursor's offset from base (Shift: on eight directions), empty without a view.
    QString CursorOffsetText(const skPoint& base) const;
    // Ending a mode that completes nothing on its way out: the points entered so far are dropped.
    void DropInput(CCorbelView* view);
    // Runs ExecuteInput, empties the input and refreshes the status bar.
    int Complete(IModeView& view);
    // The input's shape to a reference point: the diagonal rectangle's opposite corner, or where
    // the shape of given size is placed.
    virtual void ShapeTo(const skPoint& reference) = 0;
    // A press of the diagonal rectangle input: the first fixes one corner at the snapped point,
    // the second the opposite corner (constrained with Shift, on the grid when `shiftOnGrid`) and
    // completes. A refused snap, or a rectangle without area (after a beep), changes nothing.
    int PressDiagonalRect(IModeView& view, SnapList& snap, skPoint point, int x, int y, bool shift, bool shiftOnGrid);
    // A press of the input of given size: the shape snapped where it is placed, and completed.
    int PressSizedShape(IModeView& view, SnapList& snap, skPoint point);
    // The rubber band's pen: the figure's style (5 as 0) and colour (white as red).
    platform::gdi::Pen RubberBandPen() const;
    static QString OffsetText(const skPoint& offset);
    static QString SizeText(double width, double height);

    int m_kind;
    int m_anchor;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_angle = 0.0;
    skPoint m_first;
    int m_continuous = 0;
    int m_pressX = 0;
    int m_pressY = 0;

private:
    std::unique_ptr<skPolyline> m_figure;
};
