/*
 * Collects a polygon outline from presses, drags and typed positions and completes it for the
 * derived mode. A free polygon keeps its fixed vertices followed by one moving vertex that tracks
 * the cursor, so its point count is one more than the vertices given and PointAt(n - 2) is the
 * last fixed one. The other kinds have no such pair: ShapeTo rebuilds their whole outline from one
 * reference point. Handlers with mouse flags store m_continuous before they complete the input.
 */
#include "planview/modes/skPGMode.h"

#include "core/geometry/Geometry2D.h"
#include "document/CCorbelDoc.h"
#include "elements/polygon/skPolygon.h"
#include "planview/modes/InputShapes.h"
#include "planview/modes/skPositionDialog.h"
#include "planview/PlanViewHost.h"
#include "planview/snap/Constraints.h"
#include "planview/snap/SnapPoint.h"
#include "planview/ViewTransform.h"
#include "platform/ui/Strings.h"

#include <cmath>

TESSARO_IMPLEMENT_DYNAMIC(skPGMode, skMode)

using platform::ui::LoadString;

namespace {

// Compared with the sum of the x and y distances in pixels, not with the straight distance.
constexpr int kDragPixels = 10;
constexpr double kNoArea = 1e-6;

} // namespace

skPGMode::skPGMode(int inputKind, std::int32_t group, platform::gdi::COLORREF lineColor, std::uint8_t lineWidth,
                   std::uint8_t lineStyle, std::uint8_t hatchStyle, std::uint8_t hatchWidth,
                   platform::gdi::COLORREF hatchColor, std::int32_t layer)
    : skInputModeBase(inputKind, inputKind == DiagonalRect ? InputAnchor::Diagonal : 0,
                      std::make_unique<skPolygon>(group, lineColor, lineWidth, lineStyle, hatchStyle, hatchWidth,
                                                  hatchColor, layer))
{
}

// The unchecked casts hold because the constructor gives the base an skPolygon as its figure.
skPolygon& skPGMode::InputPolygon() { return static_cast<skPolygon&>(Figure()); }
const skPolygon& skPGMode::Input() const { return static_cast<const skPolygon&>(InputFigure()); }

// Replaces all points, with 32 vertices for a circle or ellipse and 4 corners otherwise. The first
// vertex is not repeated at the end; DrawRubberBand adds the closing side itself.
void skPGMode::ShapeTo(const skPoint& reference)
{
    if (m_kind == SizedCircle || m_kind == SizedEllipse) {
        const std::array<skPoint, 32> e = BuildInputEllipse(reference, m_width, m_height);
        InputPolygon().m_points.assign(e.begin(), e.end());
        return;
    }
    const std::array<skPoint, 4> c = BuildInputRect(reference, m_anchor, m_width, m_height, m_angle, m_first);
    InputPolygon().m_points.assign(c.begin(), c.end());
}

// The snap mode is read from the document on each call, so a setting changed between two presses
// takes effect at the next one. The returned point is not snapped yet.
skPoint skPGMode::Prepare(IModeView& view, int x, int y, SnapList& snap) const
{
    snap.Init(DocumentSnapMode(view), 0);
    snap.inputLayer = InputFigure().m_layer;
    return view.ClientToModel(x, y);
}

// The moving vertex must go before the area test, or it would count as a corner. A right click
// after two fixed vertices arrives with n = 3, is left with two points and no area, and so drops
// the outline.
int skPGMode::Close(IModeView& view)
{
    InputPolygon().RemovePoints(PointCount() - 1, 1);
    if (std::fabs(InputPolygon().GetArea()) < kNoArea) {
        view.Beep();
        ClearInput();
        view.RedrawModeFeedback();
        return 0;
    }
    return Complete(view);
}

int skPGMode::OnLButtonDown(CCorbelView* cview, int flags, int x, int y)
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
    case FreePolygon: {
        const skPoint raw = p;
        if (n == 0) {
            m_pressX = x, m_pressY = y;
            if (!SnapFixed(*view, snap, p))
                return 0;
            // Stores the snapped vertex and a moving one at the raw cursor position, which takes
            // the count from 0 straight to 2.
            InputPolygon().m_points.assign({p, raw});
            return 0;
        }
        const skPoint base = PointAt(n - 2);
        if (shift) {
            ConstrainFrom(*view, snap, p, base);
        } else if (!SnapFixed(*view, snap, p)) {
            return 0;
        }
        if (PointsEqual(p, base)) {
            view->Beep();
            return 0;
        }
        SetMoving(p);
        // n > 3 means that three vertices were fixed before this press, the fewest that enclose an
        // area. The moving vertex now lies on the first one, and Close removes it.
        if (n > 3 && PointsEqual(p, PointAt(0)))
            return Close(*view);
        InputPolygon().AddPoint(raw);
        return 0;
    }
    case DiagonalRect: return PressDiagonalRect(*view, snap, p, x, y, shift, false);
    case SizedRect:
    case SizedCircle:
    case SizedEllipse: return PressSizedShape(*view, snap, p);
    default: return 0;
    }
}

int skPGMode::OnLButtonUp(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_kind != DiagonalRect || PointCount() == 0)
        return 0;
    m_continuous = IsContinuousInput(flags);
    SnapList snap;
    skPoint p = Prepare(*view, x, y, snap);
    if (flags & MK_SHIFT)
        ConstrainDiagonal(m_first, p, view->GetModeGrid(), false);
    else if (!SnapFixed(*view, snap, p))
        return 0;
    // A short release leaves the rectangle open for a second click. After a press at (100, 100), a
    // release at (104, 105) is 9 away and ignored, one at (105, 105) is 10 away and completes. A
    // corner level with the first in x or y would give no area.
    if (std::abs(x - m_pressX) + std::abs(y - m_pressY) < kDragPixels || p.x == m_first.x || p.y == m_first.y)
        return 0;
    ShapeTo(p);
    return Complete(*view);
}

int skPGMode::OnRButtonUp(CCorbelView* cview, int flags, int, int)
{
    IModeView* view = ViewOf(cview);
    m_continuous = IsContinuousInput(flags);
    const int n = PointCount();
    if (m_kind == FreePolygon) {
        // n > 2 means at least two fixed vertices. With one fixed vertex the click drops it and
        // stays in the mode; with none it leaves the mode.
        if (n > 2 && view)
            return Close(*view);
        if (n == 0)
            return ModeResult::SelectMode;
        ClearInput();
        return 0;
    }
    if (m_kind == DiagonalRect || IsSized()) {
        if (n > 0) {
            ClearInput();
            if (view)
                view->RedrawModeFeedback();
        }
        return ModeResult::SelectMode;
    }
    return 0;
}

// Follows the raw cursor without snapping, which is left to the press or release that fixes the
// point. A sized shape needs no first press, so it follows the cursor from the first move.
int skPGMode::OnMouseMove(CCorbelView* cview, int flags, int x, int y)
{
    IModeView* view = ViewOf(cview);
    if (!view)
        return 0;
    skPoint p = view->ClientToModel(x, y);
    const int n = PointCount();
    const bool shift = (flags & MK_SHIFT) != 0;
    if (m_kind == FreePolygon && n > 0) {
        if (shift)
            SnapToOctant(view->ClientToModel(x, y), PointAt(n - 2), p);
        SetMoving(p);
    } else if (m_kind == DiagonalRect && n > 0) {
        if (shift)
            ConstrainDiagonal(m_first, p, view->GetModeGrid(), false);
        ShapeTo(p);
    } else if (IsSized()) {
        ShapeTo(p);
    }
    return 0;
}

// Takes the cursor position from the view, so the outline can change while the mouse rests. Sized
// shapes are skipped, as they have no earlier point to be constrained from.
int skPGMode::FollowShift(IModeView& view, bool constrained)
{
    const int n = PointCount();
    if (n == 0 || (m_kind != FreePolygon && m_kind != DiagonalRect))
        return 0;
    skPoint c = view.CursorModelPoint();
    if (m_kind == DiagonalRect) {
        if (constrained)
            ConstrainDiagonal(m_first, c, view.GetModeGrid(), false);
        ShapeTo(c);
        return 0;
    }
    if (constrained)
        SnapToOctant(c, PointAt(n - 2), c);
    SetMoving(c);
    return 0;
}

int skPGMode::OnKeyReturn(CCorbelView* cview, int, int)
{
    IModeView* view = ViewOf(cview);
    if (!view || m_kind == DiagonalRect)
        return 0;
    const int n = PointCount();
    // A free polygon offers its last fixed vertex as the starting value; accepting it unchanged is
    // refused below as a repeated vertex.
    skPoint e = m_kind == FreePolygon && n > 0 ? PointAt(n - 2) : skPoint();
    if (!view->AskPosition(LoadString(skPositionDialog::kAbsoluteCaption), e))
        return 0;
    if (m_kind != FreePolygon) {
        ShapeTo(e);
        // No mouse flags come with a typed position, so continuous input is set here.
        m_continuous = 1;
        return Complete(*view);
    }
    if (n == 0) {
        InputPolygon().m_points.assign({e, e});
        return 0;
    }
    if (PointsEqual(e, PointAt(n - 2))) {
        view->Beep();
        return 0;
    }
    SetMoving(e);
    InputPolygon().AddPoint(e);
    return 0;
}

int skPGMode::OnKeyPlus(CCorbelView* cview, int, int)
{
    IModeView* view = ViewOf(cview);
    const int n = PointCount();
    if (!view || m_kind != FreePolygon || n == 0)
        return 0;
    skPoint offset;
    if (!view->AskPosition(LoadString(skPositionDialog::kRelativeCaption), offset))
        return 0;
    if (offset.x == 0.0 && offset.y == 0.0) {
        // A zero offset would repeat the last vertex.
        view->Beep();
        return 0;
    }
    // The offset counts from the last fixed vertex, not from the moving one: from (1000, 2000) an
    // offset of (500, -300) gives (1500, 1700).
    const skPoint base = PointAt(n - 2);
    const skPoint r(base.x + offset.x, base.y + offset.y);
    SetMoving(r);
    InputPolygon().AddPoint(r);
    return 0;
}

int skPGMode::OnKeyBack(CCorbelView* cview, int, int)
{
    return StepBack(cview, IsSized(), m_kind == DiagonalRect || PointCount() < 3);
}

void skPGMode::GetGuideTexts(QString& first, QString& second)
{
    first.clear();
    second.clear();
    if (!CommonGuideTexts(first, second) && (m_kind == SizedCircle || m_kind == SizedEllipse)) {
        first = LoadString(38139);
        second = SizeText(m_width, m_height);
    }
}

void skPGMode::DrawRubberBand(const ::ViewTransform& view, DC& dc)
{
    const int n = PointCount();
    if (n < 2)
        return;
    const platform::gdi::Pen old = dc.SelectPen(RubberBandPen());
    std::vector<platform::gdi::Point> points(std::size_t(n) + 1, platform::gdi::Point{});
    WorldToDevicePoints(InputPolygon().m_points, view, points.data());
    // The open run while vertices are given, the closed outline for the shapes.
    const bool closed = m_kind != FreePolygon;
    // The buffer has one slot more than there are points, for a copy of the first. A rectangle
    // draws 5 points from its 4 corners, while a free polygon stops at its moving vertex.
    points[std::size_t(n)] = points[0];
    dc.Polyline(points.data(), closed ? n + 1 : n);
    dc.SelectPen(old);
}
