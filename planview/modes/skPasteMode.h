// Placing the objects that wait in the document's paste list (a table copied
// from a table window, the older group files): a rectangle of the block's
// size hangs from the cursor, its upper-left corner at the cursor; a click
// snaps the rectangle by its corners and drops the objects there in one undo
// step, on the current layer when this running program wrote their data. The
// right button, Escape or the end of the mode discard the waiting objects.
#pragma once

#include "core/geometry/skPoint.h"
#include "planview/modes/skGestureMode.h"

#include <array>

class skPasteMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skPasteMode)
public:
    static constexpr int kCursor = 394;
    static constexpr unsigned kGuide = 38147;

    skPasteMode(double width, double height, const skPoint& pastePoint);

    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    int BeginMode() override;
    // Pastes the waiting objects moved by the paste point; answers the select mode.
    int Execute(CCorbelView* view) override;
    void EndMode(CCorbelView* view) override;
    void GetGuideTexts(QString& first, QString& second) override;
    int GetCursorId() override { return kCursor; }
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBandXor(const ::ViewTransform& view, DC& dc) override { DrawRubberBand(view, dc); }

    bool IsHidden() const { return m_hidden != 0; }
    double GetWidth() const { return m_width; }
    double GetHeight() const { return m_height; }
    const skPoint& GetPastePoint() const { return m_pastePoint; }
    // (x, y), (x, y - height), (x + width, y - height), (x + width, y) of the cursor point.
    const std::array<skPoint, 4>& GetCorners() const { return m_corners; }

private:
    void SetCorners(const skPoint& cursor);
    // The rectangle leaves the screen and the waiting objects are deleted.
    void Discard(CCorbelView* view);

    int m_hidden = 1;
    double m_width;
    double m_height;
    skPoint m_pastePoint;
    std::array<skPoint, 4> m_corners{};
};
