/*
 * Collects an open run, a segment, a rectangle or a routed wire in the input polyline and
 * completes it for the derived mode. Runs and segments keep their fixed points followed by one
 * moving point, so PointAt(n - 2) is the last fixed one. Rectangles and wires are rebuilt as a
 * whole from m_first and the current point. Each press, drag or wiring move first refreshes the
 * snap settings through Prepare, and the objects the snapping connects to are kept for routing and
 * highlighting.
 */
#include "planview/modes/skPLMode.h"

#include "core/geometry/Geometry2D.h"
#include "document/CCorbelDoc.h"
#include "elements/polyline/skPolyline.h"
#include "planview/modes/InputShapes.h"
#include "planview/modes/skPositionDialog.h"
#include "planview/PlanViewHost.h"
#include "planview/snap/Constraints.h"
#include "planview/snap/SnapPoint.h"
#include "planview/ViewTransform.h"
#include "platform/ui/Strings.h"

#include <cmath>

TESSARO_IMPLEMENT_DYNAMIC(skPLMode, skMode)

using platform::ui::LoadString;

namespace {

constexpr int kLineDragPixels = 10;

} // namespace

skPLMode::skPLMode(int inputKind, std::int32_t layer, std::int32_t group, std::uint8_t lineStyle,
                   std::uint8_t lineWidth, platform::gdi::COLORREF lineColor)
    : skInputModeBase(inputKind, inputKind == DiagonalRect ? InputAnchor::Diagonal : 0,
                      std::make_unique<skPolyline>(layer, lineStyle, lineWidth, lineColor, group))
{
}

// Hides the marker as well, since it would otherwise stay drawn at a point that no longer belongs
// to any input.
void skPLMode::ClearInput()
{
    skInputModeBase::ClearInput();
    m_markerShown = false;
}

// Has an effect with connection snapping alone. The wire input sets the marker fields directly and
// so shows it in every snap mode.
void skPLMode::ShowMarker(const skPoint& at)
{
    if (m_snapMode != SnapMode::Connection)
        return;
    m_marker = at;
    m_markerShown = true;
}

void skPLMode::ShapeTo(const skPoint& reference)
{
    const std::array<skPoint, 4> c = BuildInputRect(reference, m_anchor, m_width, m_height, m_angle, m_first);
    // A polyline does not close itself, so the first corner is stored again as a fifth point.
    InputPolyline().m_points.assign({c[0], c[1], c[2], c[3], c[0]});
}

// Replaces the whole path, bends included. m_first, m_startSide and m_endObject must be set before
// the call. The start side stays as the first press found it, while the end side is worked out
// anew each time because the end moves.
void skPLMode::RouteWire(const skPoint& end)
{
    // An end's rectangle is its object's bounds, or its point where there is none.
    const auto rectOf = [](const skPrimitive* object, const skPoint& p) {
        skRect r(p.x, p.y, p.x, p.y);
        if (object)
            object->GetBoundsRect(r);
        return r;
    };
    const int endSide = ClassifyWireExitSideAt(m_endObject, end, m_first);
    InputPolyline().m_points = BuildWirePath(m_first, end, kRoutedWire, m_startSide, endSide,
                                             rectOf(m_startObject, m_first), rectOf(m_endObject, end))
                                   .points;
}

// Without a document the settings of the last call stay in force.
void skPLMode::TakeSnapSettings(const IModeView& view)
{
    if (!view.GetModeDocument())
        return;
    m_snapMode = DocumentSnapMode(view);
    m_snapFilter = DocumentSnapFilter(view);
}

// The settings must be taken before snap.Init, which copies them into the list for this one event.
// The returned point is still the raw model position.
skPoint skPLMode::Prepare(IModeView& view, int x, int y, SnapList& snap)
{
    TakeSnapSettings(view);
    snap.Init(m_snapMode, m_snapFilter);
    snap.inputLayer = InputPolyline().m_layer;
    return view.ClientToModel(x, y);
}

// Can fail without Shift alone; a constrained point is always accepted. Callers must still compare
// the result with the base point, since neither way rules out a segment of no length.
bool skPLMode::FixPoint(IModeView& view, SnapList& snap, skPoint& point, const skPoint& base, bool shift)
{
    if (!shift)
        return SnapFixed(view, snap, point);
    // The wiring input constrains with its filter as the snap mode.
    if (m_snapMode == SnapMode::Connection)
        snap.mode = m_snapFilter;
    ConstrainFrom(view, snap, point, base);
    return true;
}

int skPLMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    m_continuous = IsContinuousInput(flags);
    const bool shift = (flags & MK_SHIFT) != 0;
    SnapList snap;
    skPoint p = Prepare(*view, x, y, snap);
    const int n = PointCount();
    switch (m_kind) {
    case RunOfPoints:
    case Segment: {
        if (n == 0) {
            m_pressX = x, m_pressY = y;
            const skPoint raw = p;
            if (!SnapFixed(*view, snap, p))
                return 0;
            InputPolyline().m_points.assign({p, raw});
            // Outside connection snapping a start object is not kept, so one left from an earlier
            // input cannot stay attached to this run.
            m_startObject = m_snapMode == SnapMode::Connection ? snap.connected : nullptr;
            m_endObject = nullptr;
            ShowMarker(p);
            return 0;
        }
        const skPoint base = PointAt(n - 2);
        if (!FixPoint(*view, snap, p, base, shift))
            return 0;
        if (PointsEqual(p, base)) {
            view->Beep();
            return 0;
        }
        SetMoving(p);
        if (m_snapMode == SnapMode::Connection)
            m_endObject = snap.connected;
        ShowMarker(p);
        // A segment is complete once its moving point is fixed, so it goes on with exactly two
        // points and gets no new moving one.
        if (m_kind == Segment)
            return Complete(*view);
        InputPolyline().AddPoint(p);
        // With A, B, C fixed and n = 4, a press on A gives A, B, C, A, A. Index n is the point
        // just added; removing it leaves the closed run A, B, C, A.
        if (n >= 3 && PointsEqual(p, PointAt(0))) {
            // The run closes on its first point.
            InputPolyline().RemovePoints(n, 1);
            return Complete(*view);
        }
        return 0;
    }
    case DiagonalRect: return PressDiagonalRect(*view, snap, p, x, y, shift, DiagonalUsesGrid(*view));
    case SizedRect: return PressSizedShape(*view, snap, p);
    case Wire: {
        if (n == 0) {
            m_pressX = x, m_pressY = y;
            if (!SnapFixed(*view, snap, p))
                return 0;
            // The start point, its object and its exit side have to be in place before RouteWire,
            // which reads all three. The first route runs from the point to itself, and it makes
            // the count non-zero so that the next press is taken as the end.
            m_first = p;
            InputPolyline().m_points.assign({p});
            m_startObject = snap.connected;
            m_endObject = nullptr;
            m_startSide = ClassifyWireExitSide(m_startObject, &p);
            RouteWire(p);
            m_marker = p, m_markerShown = true;
            return 0;
        }
        // A wire is constrained and compared from m_first, because its stored points are bends of
        // the route and not points the user gave.
        if (!FixPoint(*view, snap, p, m_first, shift))
            return 0;
        if (PointsEqual(p, m_first)) {
            view->Beep();
            return 0;
        }
        m_endObject = snap.connected;
        RouteWire(p);
        m_marker = p, m_markerShown = true;
        return Complete(*view);
    }
    default: return 0;
    }
}

// The grid steers the rectangle's corner only while it is on and the snap mode is one that uses
// it.
bool skPLMode::DiagonalUsesGrid(const IModeView& view) const
{
    return view.GetModeGrid().on && (m_snapMode == SnapMode::Automatic || m_snapMode == SnapMode::Grid);
}

// Finishes an input that was dragged instead of clicked twice. A run of points is left out, so its
// releases do nothing and it grows by presses alone.
int skPLMode::OnLButtonUp(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    const int n = PointCount();
    if (!view || n == 0 || (m_kind != DiagonalRect && m_kind != Segment && m_kind != Wire))
        return 0;
    // Tested before any snapping, so the release of an ordinary click changes nothing and the
    // input waits for its second press. A move of 6 across and 3 down is 9 and ignored; 6 and 4
    // make 10 and count as a drag.
    if (std::abs(x - m_pressX) + std::abs(y - m_pressY) < kLineDragPixels)
        return 0;
    m_continuous = IsContinuousInput(flags);
    const bool shift = (flags & MK_SHIFT) != 0;
    SnapList snap;
    skPoint p = Prepare(*view, x, y, snap);
    if (m_kind == DiagonalRect) {
        if (shift)
            ConstrainDiagonal(m_first, p, view->GetModeGrid(), DiagonalUsesGrid(*view));
        else if (!SnapFixed(*view, snap, p))
            return 0;
        // A corner level with the first in x or y would flatten the rectangle to a line.
        if (p.x == m_first.x || p.y == m_first.y)
            return 0;
        ShapeTo(p);
        return Complete(*view);
    }
    const skPoint base = m_kind == Segment ? PointAt(n - 2) : m_first;
    if (!FixPoint(*view, snap, p, base, shift) || PointsEqual(p, base))
        return 0;
    if (m_kind == Segment) {
        SetMoving(p);
        return Complete(*view);
    }
    m_endObject = snap.connected;
    RouteWire(p);
    m_markerShown = false;
    return Complete(*view);
}

int skPLMode::OnRButtonUp(CCorbelView* cview, int flags, int, int)
{
    IModeView* view = ViewOf(cview);
    m_continuous = IsContinuousInput(flags);
    const int n = PointCount();
    switch (m_kind) {
    case RunOfPoints:
        // n >= 3 means at least two fixed points, so a segment remains after the moving point is
        // removed. With one fixed point the click drops it and stays in the mode; with none it
        // leaves the mode.
        if (n >= 3 && view) {
            InputPolyline().RemovePoints(n - 1, 1);
            return Complete(*view);
        }
        if (n == 0)
            return ModeResult::SelectMode;
        ClearInput();
        return 0;
    case DiagonalRect:
    case SizedRect:
        if (n > 0)
            ClearInput();
        return ModeResult::SelectMode;
    case Segment:
    case Wire:
        ClearInput();
        return ModeResult::SelectMode;
    default: return 0;
    }
}

int skPLMode::OnMouseMove(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    const bool shift = (flags & MK_SHIFT) != 0;
    const int n = PointCount();
    SnapList snap;
    skPoint p = view->ClientToModel(x, y);
    // Snaps during the move, which the other inputs leave to the press, so that the object under
    // the cursor can be highlighted and wired to before the click. It replaces p with the snapped
    // point.
    const auto hoverSnap = [&] {
        p = Prepare(*view, x, y, snap);
        if (skPrimitiveList* list = view->GetModeList())
            Snap(snap, view->GetModeGrid(), *list, p, view->GetSnapUnit());
        m_hover = snap.connected;
    };
    switch (m_kind) {
    case RunOfPoints:
    case Segment:
        TakeSnapSettings(*view);
        if (m_snapMode == SnapMode::Connection) {
            hoverSnap();
            m_endObject = snap.connected;
            ShowMarker(p);
        }
        if (n > 0) {
            // Converts the cursor again because p may already be snapped, and the octant has to
            // follow the real cursor. The marker set above stays at the snapped point.
            if (shift)
                SnapToOctant(view->ClientToModel(x, y), PointAt(n - 2), p);
            SetMoving(p);
        }
        break;
    case DiagonalRect:
        if (n > 0) {
            if (shift)
                ConstrainDiagonal(m_first, p, view->GetModeGrid(), DiagonalUsesGrid(*view));
            ShapeTo(p);
        }
        break;
    // Needs no first press: the rectangle follows the cursor from the first move.
    case SizedRect: ShapeTo(p); break;
    case Wire:
        hoverSnap();
        if (n > 0) {
            if (shift)
                SnapToOctant(view->ClientToModel(x, y), m_first, p);
            m_endObject = snap.connected;
            RouteWire(p);
        }
        m_marker = p, m_markerShown = true;
        break;
    default: break;
    }
    return 0;
}

// Takes the cursor position from the view, so the figure can change while the mouse rests. A sized
// rectangle has no earlier point to be constrained from and is skipped.
int skPLMode::FollowShift(IModeView& view, bool constrained)
{
    const int n = PointCount();
    if (n == 0 || m_kind == SizedRect)
        return 0;
    skPoint c = view.CursorModelPoint();
    switch (m_kind) {
    case RunOfPoints:
    case Segment:
        if (constrained)
            SnapToOctant(c, PointAt(n - 2), c);
        SetMoving(c);
        if (m_markerShown)
            m_marker = c;
        break;
    case DiagonalRect:
        if (constrained)
            ConstrainDiagonal(m_first, c, view.GetModeGrid(), DiagonalUsesGrid(view));
        ShapeTo(c);
        break;
    case Wire:
        // The cursor point is not snapped here, so the end belongs to no object and is routed as a
        // bare point.
        m_endObject = nullptr;
        RouteWire(c);
        m_marker = c;
        break;
    default: break;
    }
    return 0;
}

// Takes a point from the keyboard by the same steps as a press, but without snapping. The check
// for a repeated point comes first, so a refused point leaves the input unchanged.
int skPLMode::AddTypedPoint(IModeView& view, const skPoint& e, bool relative)
{
    const int n = PointCount();
    if (n > 0 && PointsEqual(e, PointAt(n - 2))) {
        // A typed point on the last fixed point would make a segment of no length.
        view.Beep();
        return 0;
    }
    if (n == 0) {
        // Both the fixed and the moving point start at the typed position; the next mouse move
        // carries the second one away.
        InputPolyline().m_points.assign({e, e});
        ShowMarker(e);
        return 0;
    }
    SetMoving(e);
    if (m_kind == Segment) {
        m_markerShown = false;
        return Complete(view);
    }
    InputPolyline().AddPoint(e);
    // An offset that leads back to the first point closes the run, and the extra point at index n
    // is removed as in the press. An absolute position on the first point is added like any other
    // and leaves the run open.
    if (relative && n >= 3 && PointsEqual(e, PointAt(0))) {
        InputPolyline().RemovePoints(n, 1);
        m_markerShown = false;
        return Complete(view);
    }
    ShowMarker(e);
    return 0;
}

int skPLMode::OnKeyReturn(CCorbelView* cview, int, int)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_kind == DiagonalRect || m_kind == Wire)
        return 0;
    const int n = PointCount();
    // A run offers its last fixed point as the starting value; the other kinds offer a default
    // point.
    skPoint e = m_kind == RunOfPoints && n > 0 ? PointAt(n - 2) : skPoint();
    if (!view->AskPosition(LoadString(skPositionDialog::kAbsoluteCaption), e))
        return 0;
    if (m_kind == SizedRect) {
        ShapeTo(e);
        // No mouse flags come with a typed position, so continuous input is set here.
        m_continuous = 1;
        return Complete(*view);
    }
    return AddTypedPoint(*view, e, false);
}

int skPLMode::OnKeyPlus(CCorbelView* cview, int, int)
{
    IModeView* view = ViewOf(cview);
    const int n = PointCount();
    if (!view || (m_kind != RunOfPoints && m_kind != Segment) || n == 0)
        return 0;
    skPoint offset;
    if (!view->AskPosition(LoadString(skPositionDialog::kRelativeCaption), offset))
        return 0;
    // The offset counts from the last fixed point, not from the cursor: from (1000, 500) an offset
    // of (0, 250) gives (1000, 750). A zero offset gives the base itself, which AddTypedPoint
    // refuses.
    const skPoint base = PointAt(n - 2);
    return AddTypedPoint(*view, skPoint(base.x + offset.x, base.y + offset.y), true);
}

int skPLMode::OnKeyBack(CCorbelView* cview, int, int)
{
    return StepBack(cview, m_kind == SizedRect, (m_kind != RunOfPoints && m_kind != Segment) || PointCount() <= 2);
}

void skPLMode::GetGuideTexts(QString& first, QString& second)
{
    first.clear();
    second.clear();
    if (CommonGuideTexts(first, second) || (m_kind != Segment && m_kind != Wire))
        return;
    const int n = PointCount();
    first = LoadString(n == 0 ? 38138 : 38143);
    // A wire measures from m_first, because PointAt(n - 2) of a routed path may be a bend.
    if (n > 0)
        second = CursorOffsetText(m_kind == Wire ? m_first : PointAt(n - 2));
}

void skPLMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    // The marker and the highlight come before the point count test, so they also show while the
    // user is still looking for the first point.
    if (m_markerShown) {
        const platform::gdi::Point m = WorldToDevicePoint(m_marker, view);
        const platform::gdi::Pen old = dc.SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_SOLID, 1, 0));
        // The right and bottom edges are exclusive in GDI, so -4 and +5 give a square of 9 pixels
        // centred on the point: 96 to 104 around 100.
        dc.Rectangle(m.x - 4, m.y - 4, m.x + 5, m.y + 5);
        dc.SelectPen(old);
    }
    if (m_hover)
        HighlightTargetPart(m_hover, view, dc);
    const int n = PointCount();
    if (n < 2)
        return;
    const platform::gdi::Pen old = dc.SelectPen(RubberBandPen());
    std::vector<platform::gdi::Point> points(std::size_t(n), platform::gdi::Point{});
    WorldToDevicePoints(InputPolyline().m_points, view, points.data());
    // No closing side is added, since a rectangle already holds its first corner twice.
    dc.Polyline(points.data(), n);
    dc.SelectPen(old);
}
