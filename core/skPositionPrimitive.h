// A drawing object that is a position: every geometric operation moves only
// the position (x, y), whatever else the object carries; a move by handle
// snaps the new position with the plan view's snap routine.
#pragma once

#include "core/skMappedPrimitive.h"

#include <functional>

class skPositionPrimitive : public skMappedPrimitive
{
public:
    using skMappedPrimitive::skMappedPrimitive;

    void DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix) override; // 31
    void GetAlignRect(skRect& out) const override;                                      // 51
    std::int32_t GetShapeCode(int argument) const override;                             // 58
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;                 // 170
    void DrawHandleDragFeedback(const ViewTransform& view, DC& dc, const skPoint& point) override; // 181
    void DrawRotateFeedback(const ViewTransform& view, DC& dc, const skPoint& point) override; // 182

    skPoint GetPosition() const { return skPoint(m_x, m_y); }
    // Copies the point into x, y; the bounds are not touched.
    void SetPosition(const skPoint& point)
    {
        m_x = point.x;
        m_y = point.y;
    }

    // The plan view's snap routine: moves the point to its snapped position
    // for a pixel size in plan units. Installed by the plan view; without it
    // a moved position stays where it was put.
    using Snapper = std::function<void(skPoint& point, double pixelSize)>;
    static void SetSnapper(Snapper snapper);

    double m_x = 0.0;
    double m_y = 0.0;

protected:
    void ApplyMap(const PlanMap& map) override;
};
