// The polyline input base: a run of points, a diagonal rectangle, a rectangle
// of given size, a single straight segment or a wire between two objects,
// collected in an input polyline with snapping, Shift constraints, typed
// positions and a rubber band. When the input is complete the derived mode's
// ExecuteInput builds its objects from the input polyline.
#pragma once

#include "elements/wire/WireRouting.h"
#include "planview/modes/skInputModeBase.h"

#include "platform/gdi/Color.h"

class skPLMode : public skInputModeBase
{
    TESSARO_DECLARE_DYNAMIC(skPLMode)
public:
    enum InputKind { RunOfPoints = 0, DiagonalRect = 1, SizedRect = 2, Segment = 3, Wire = 6 };

    skPLMode(int inputKind, std::int32_t layer, std::int32_t group, std::uint8_t lineStyle, std::uint8_t lineWidth,
             platform::gdi::COLORREF lineColor);

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyReturn(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyPlus(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyBack(CCorbelView* view, int repeat, int keyFlags) override;
    void GetGuideTexts(QString& first, QString& second) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;

    // Takes the document's snap mode and filter words (the wiring input takes its own).
    virtual void TakeSnapSettings(const IModeView& view);

    const skPolyline& Input() const { return InputFigure(); }
    skPrimitive* GetStartObject() const { return m_startObject; }
    skPrimitive* GetEndObject() const { return m_endObject; }

protected:
    skPolyline& InputPolyline() { return Figure(); }
    int FollowShift(IModeView& view, bool constrained) override;
    void ClearInput() override;

    int m_snapMode = 0;
    int m_snapFilter = 0;
    skPrimitive* m_startObject = nullptr;
    skPrimitive* m_endObject = nullptr;
    // The wire type of a routed input, and the side through which the wire leaves its start.
    static constexpr int kRoutedWire = 1;
    int m_startSide = WireExitSide::Right;

private:
    // The click in model coordinates with the snap list prepared from the mode's snap words.
    skPoint Prepare(IModeView& view, int x, int y, SnapList& snap);
    // Snaps or, with Shift, constrains from the base; false (after a beep) when the snap refused.
    bool FixPoint(IModeView& view, SnapList& snap, skPoint& point, const skPoint& base, bool shift);
    // The diagonal rectangle's Shift constraint goes to the grid when it is shown and the snap is 0 or 1.
    bool DiagonalUsesGrid(const IModeView& view) const;
    void ShapeTo(const skPoint& reference) override;
    // The input becomes the routed path from the first point to the end (kind 6): it leaves the
    // start object through the side found at the first click and enters the end object (or point).
    void RouteWire(const skPoint& end);
    void ShowMarker(const skPoint& at);
    int AddTypedPoint(IModeView& view, const skPoint& point, bool relative);

    bool m_markerShown = false;
    skPoint m_marker;
    skPrimitive* m_hover = nullptr;
};
