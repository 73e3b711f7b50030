// The polygon input base: a closed outline given point by point, as a diagonal
// rectangle, as a rectangle of given size, or as a circle or ellipse of given
// size, collected in an input polygon with snapping, Shift constraints, typed
// positions and a rubber band. When the outline is complete the derived
// mode's ExecuteInput builds its element from the input polygon.
#pragma once

#include "planview/modes/skInputModeBase.h"

#include "platform/gdi/Color.h"

class skPolygon;

class skPGMode : public skInputModeBase
{
    TESSARO_DECLARE_DYNAMIC(skPGMode)
public:
    enum InputKind { FreePolygon = 0, DiagonalRect = 1, SizedRect = 2, SizedCircle = 4, SizedEllipse = 5 };

    skPGMode(int inputKind, std::int32_t group, platform::gdi::COLORREF lineColor, std::uint8_t lineWidth,
             std::uint8_t lineStyle, std::uint8_t hatchStyle, std::uint8_t hatchWidth,
             platform::gdi::COLORREF hatchColor, std::int32_t layer);

    int OnLButtonDown(CCorbelView* view, int flags, int x, int y) override;
    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyReturn(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyPlus(CCorbelView* view, int repeat, int keyFlags) override;
    int OnKeyBack(CCorbelView* view, int repeat, int keyFlags) override;
    void GetGuideTexts(QString& first, QString& second) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;

    const skPolygon& Input() const;

protected:
    skPolygon& InputPolygon();
    int FollowShift(IModeView& view, bool constrained) override;

private:
    bool IsSized() const { return m_kind == SizedRect || m_kind == SizedCircle || m_kind == SizedEllipse; }
    skPoint Prepare(IModeView& view, int x, int y, SnapList& snap) const;
    // Removes the moving vertex and completes, or (no area) beeps and drops the outline.
    int Close(IModeView& view);
    void ShapeTo(const skPoint& reference) override;
};
