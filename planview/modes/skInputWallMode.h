// The wall input mode: every segment of the input polyline (a run of points, a
// rectangle, one straight segment) becomes a wall of its own with the
// document's wall settings, all walls of one input in one undo step. With
// continuous input the mode stays for the next run; otherwise the new walls
// are selected and the select mode follows.
#pragma once

#include "planview/modes/skPLMode.h"

struct WallSettings;

class skInputWallMode : public skPLMode
{
    TESSARO_DECLARE_DYNAMIC(skInputWallMode)
public:
    static constexpr int kRectWidth = 14; // RectSize WallX, WallY, WallAngle
    static constexpr int kRectHeight = 15;
    static constexpr int kRectAngle = 16;

    skInputWallMode(int inputKind, platform::gdi::COLORREF edgeColor, std::int32_t heightMethod,
                    std::int32_t colorLeft, std::int32_t colorRight, double bottom, double top, double thickLeft,
                    double thickRight, std::int32_t layer, platform::gdi::COLORREF lineColor, std::int32_t group);
    // The mode of an input kind with the document's wall settings and current layer.
    static std::unique_ptr<skInputWallMode> FromDocument(CCorbelDoc& document, int inputKind);

    int ExecuteInput(IModeView& view) override;
    void OnInputSettingsChanged(IModelDocument* document, int flag) override;
    int GetCursorId() override;
    int Snap(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point, double unit) override;
    void Constrain(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point,
                   const skPoint& base, double unit) override;
    void SnapToRect(SnapList& snap, const GridSettings& grid, skPrimitiveList& list,
                    const std::array<skPoint, 4>& corners, skPoint& point) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;

    std::int32_t m_heightMethod;
    double m_bottom;
    double m_top;
    double m_thickLeft;
    double m_thickRight;
    std::int32_t m_colorLeft;
    std::int32_t m_colorRight;
    platform::gdi::COLORREF m_edgeColor;

protected:
    bool AskSize(IModeView& view) override;

private:
    void TakeWallSettings(const WallSettings& settings);
};
