// One straight side of a drawn polyline or polygon turned into a circular arc: the radius is asked
// when the mode starts, the two arcs of that radius over the side show while the pointer moves
// (the one that bulges towards the pointer in red), and a click builds that arc into an edited
// copy of the object in one undo step. Escape leaves the object as it was. With the application's
// variant dialog the user also gives the arc's vertex count, or asks for the full circle over the
// side, which is added as a polygon of its own and leaves the object as it was.
#pragma once

#include "planview/modes/skGestureMode.h"

#include <vector>

class skPolyline;
class skPrimitiveList;

class skArcInputMode : public skGestureMode
{
    TESSARO_DECLARE_DYNAMIC(skArcInputMode)
public:
    // Segments of a full circle.
    static constexpr int kCircleSegments = 64;
    enum Side { NoSide = 0, RightSide = 1, LeftSide = 2 };

    // The side from point edge to the next one (the first after the last).
    skArcInputMode(skPolyline* object, int edge);

    int OnLButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnRButtonUp(CCorbelView* view, int flags, int x, int y) override;
    int OnMouseMove(CCorbelView* view, int flags, int x, int y) override;
    int OnKeyEscape(CCorbelView* view, int repeat, int keyFlags) override;
    // Asks the radius; 0 (not installed) on Cancel or for an object without a side.
    int BeginMode() override;
    int Execute(CCorbelView* view) override;
    void EndMode(CCorbelView* view) override;
    void DrawFeedback(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBand(const ::ViewTransform& view, DC& dc) override;
    void DrawRubberBandXor(const ::ViewTransform& view, DC& dc) override;

    int GetSide() const { return m_side; }
    double GetRadius() const { return m_radius; }
    const skPoint& GetLeftCentre() const { return m_centre1; }
    const skPoint& GetRightCentre() const { return m_centre2; }

    // The centres at distance radius from both ends, on the left and on the right of the
    // direction from p1 to p2 (a radius below half the chord gives the nearest such pair).
    static void Centres(const skPoint& p1, const skPoint& p2, double radius, skPoint& left, skPoint& right);
    // The points an arc puts between p1 and p2: about the left centre bulging to the right
    // (side 1) or about the right centre bulging to the left (side 2), in order from p1; in
    // segments steps, or one per 64th of a turn when segments is 0.
    static std::vector<skPoint> ArcPoints(const skPoint& p1, const skPoint& p2, const skPoint& left,
                                          const skPoint& right, int side, int segments = 0);
    // The vertices of the full circle through p1 about centre: p1 first.
    static std::vector<skPoint> CirclePoints(const skPoint& p1, const skPoint& centre, int vertices);

private:
    void SideEnds(skPoint& p1, skPoint& p2) const;
    // Adds the circle over the side as a polygon of the object's pen, in the step.
    void AddCircle(skPrimitiveList& list, const skPoint& p1) const;

    skPolyline* m_object;
    int m_edge;
    double m_radius = 0.0;
    int m_side = NoSide;
    // The variant dialog's answers: the arc's vertex count (even), or the full circle.
    bool m_variant = false;
    bool m_circle = false;
    int m_vertices = 0;
    skPoint m_centre1;
    skPoint m_centre2;
};
