/*
 * Supplies what input modes have in common: a figure holding the outline so far, snapping, the
 * presses for rectangles and sized shapes, and the guide texts. An empty figure means no input has
 * begun; in a run of points the last one follows the pointer and those before it are fixed. A
 * rectangle or sized-shape press snaps its point, reshapes the figure and, once the shape is
 * finished, goes through Complete, which calls ExecuteInput and then clears the figure.
 */
#include "planview/modes/skInputModeBase.h"

#include "planview/VirtualKeys.h"
#include "elements/polyline/skPolyline.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/InputShapes.h"
#include "planview/snap/Constraints.h"
#include "planview/snap/SnapPoint.h"
#include "platform/ui/Strings.h"

#include <cmath>

namespace {


} // namespace

// The figure must not be null: the point helpers, the pen and the layer update use it without a
// check. The mode owns it from here on.
skInputModeBase::skInputModeBase(int inputKind, int anchor, std::unique_ptr<skPolyline> figure)
    : m_kind(inputKind), m_anchor(anchor), m_figure(std::move(figure))
{
}

skInputModeBase::~skInputModeBase() = default;

int skInputModeBase::PointCount() const { return m_figure->GetPointCount(); }
skPoint skInputModeBase::PointAt(int index) const { return m_figure->m_points[std::size_t(index)]; }
void skInputModeBase::SetMoving(const skPoint& point) { m_figure->m_points.back() = point; }
void skInputModeBase::ClearInput() { m_figure->m_points.clear(); }

void skInputModeBase::SetShapeSize(int anchor, double width, double height, double angle)
{
    m_anchor = anchor;
    m_width = width;
    m_height = height;
    m_angle = angle;
}

// This and the next two are the points derived modes override. The helpers that take a view call
// them instead of the snap functions directly, so an override reaches the presses too.
int skInputModeBase::Snap(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point,
                          double unit)
{
    return SnapPoint(grid, list, point, unit, snap);
}

void skInputModeBase::Constrain(SnapList& snap, const GridSettings& grid, skPrimitiveList& list, skPoint& point,
                                const skPoint& base, double unit)
{
    ConstrainAndSnap(snap, grid, list, point, base, unit);
}

void skInputModeBase::SnapToRect(SnapList& snap, const GridSettings& grid, skPrimitiveList& list,
                                 const std::array<skPoint, 4>& corners, skPoint& point)
{
    SnapToRectPoints(corners, snap, grid, list, point);
}

bool skInputModeBase::SnapFixed(IModeView& view, SnapList& snap, skPoint& point)
{
    skPrimitiveList* list = view.GetModeList();
    // Without a list there is nothing to snap to, and the point is accepted as it stands.
    if (!list || Snap(snap, view.GetModeGrid(), *list, point, view.GetSnapUnit()))
        return true;
    view.Beep();
    return false;
}

void skInputModeBase::ConstrainFrom(IModeView& view, SnapList& snap, skPoint& point, const skPoint& base)
{
    if (skPrimitiveList* list = view.GetModeList())
        Constrain(snap, view.GetModeGrid(), *list, point, base, view.GetSnapUnit());
}

void skInputModeBase::SnapRect(IModeView& view, SnapList& snap, const std::array<skPoint, 4>& corners,
                               skPoint& point)
{
    if (skPrimitiveList* list = view.GetModeList())
        SnapToRect(snap, view.GetModeGrid(), *list, corners, point);
}

int skInputModeBase::Complete(IModeView& view)
{
    // ExecuteInput reads the figure, so clearing has to wait. The figure is cleared whatever code
    // comes back.
    const int code = ExecuteInput(view);
    ClearInput();
    PlanViewHost::Get().UpdateStatusBar();
    return code;
}

// The first accepted press fixes m_first, the second closes the rectangle. A press refused by the
// snap changes no corner, so the user can try again.
int skInputModeBase::PressDiagonalRect(IModeView& view, SnapList& snap, skPoint point, int x, int y, bool shift,
                                       bool shiftOnGrid)
{
    if (PointCount() == 0) {
        m_pressX = x, m_pressY = y;
        if (!SnapFixed(view, snap, point))
            return 0;
        m_first = point;
        ShapeTo(point);
        return 0;
    }
    if (shift)
        ConstrainDiagonal(m_first, point, view.GetModeGrid(), shiftOnGrid);
    else if (!SnapFixed(view, snap, point))
        return 0;
    // Corners (100, 200) and (100, 500) would give a rectangle without width; the first corner
    // stays and another press is awaited.
    if (point.x == m_first.x || point.y == m_first.y) {
        view.Beep();
        return 0;
    }
    ShapeTo(point);
    return Complete(view);
}

int skInputModeBase::PressSizedShape(IModeView& view, SnapList& snap, skPoint point)
{
    if (PointCount() == 0)
        return 0;
    // The corners are built from the unsnapped point; SnapRect may then shift point, and ShapeTo
    // uses the shifted one.
    SnapRect(view, snap, BuildInputRect(point, m_anchor, m_width, m_height, m_angle, m_first), point);
    ShapeTo(point);
    return Complete(view);
}

int skInputModeBase::Execute(CCorbelView* view)
{
    IModeView* v = ViewOf(view);
    return v ? ExecuteInput(*v) : 0;
}

int skInputModeBase::OnLButtonDblClk(CCorbelView* view, int flags, int x, int y)
{
    return OnRButtonUp(view, flags, x, y);
}

int skInputModeBase::OnKeyEscape(CCorbelView* cview, int, int)
{
    if (PointCount() > 0) {
        ClearInput();
        if (IModeView* view = ViewOf(cview))
            view->RedrawModeFeedback();
    }
    return 0;
}

int skInputModeBase::OnKeyDown(CCorbelView* cview, int key, int, int)
{
    IModeView* view = ViewOf(cview);
    return view && key == VK_SHIFT ? FollowShift(*view, true) : 0;
}

int skInputModeBase::OnKeyUp(CCorbelView* cview, int key, int, int)
{
    IModeView* view = ViewOf(cview);
    return view && key == VK_SHIFT ? FollowShift(*view, false) : 0;
}

bool skInputModeBase::AskSize(IModeView& view)
{
    RectangleSize size{m_width, m_height, m_angle};
    if (!view.AskRectangleSize(size))
        return false;
    SetShapeSize(InputAnchor::Centre, size.width, size.height, size.angle);
    return true;
}

int skInputModeBase::BeginMode()
{
    // Kinds without a typed size start at once. The sized ones return 0 when there is no view to
    // ask through or the question is cancelled.
    if (m_kind != KindSizedRect && m_kind != KindSizedCircle && m_kind != KindSizedEllipse)
        return 1;
    IModeView* view = ViewOf(nullptr);
    return view && AskSize(*view) ? 1 : 0;
}

void skInputModeBase::EndMode(CCorbelView* view)
{
    // A run in progress is completed as the right button would.
    if (ViewOf(view))
        OnRButtonUp(view, 0, 0, 0);
    // Clears what the right-button handler left, and also the input of a mode whose view is gone.
    ClearInput();
    skMode::EndMode(view);
}

void skInputModeBase::DropInput(CCorbelView* cview)
{
    if (PointCount() == 0)
        return;
    ClearInput();
    if (IModeView* view = ViewOf(cview))
        view->RedrawWholePlan();
}

void skInputModeBase::OnInputSettingsChanged(IModelDocument* document, int)
{
    if (document)
        m_figure->m_layer = document->GetCurrentLayer();
}

void skInputModeBase::SetInputPen(std::uint8_t style, std::uint8_t width, platform::gdi::COLORREF color)
{
    m_figure->m_lineStyle = style;
    m_figure->m_lineWidth = width;
    m_figure->m_lineColor = color;
}

void skInputModeBase::DrawFeedback(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

void skInputModeBase::DrawRubberBandXor(const ::ViewTransform& view, DC& dc) { DrawRubberBand(view, dc); }

platform::gdi::Pen skInputModeBase::RubberBandPen() const
{
    const platform::gdi::COLORREF white = platform::gdi::RGB(255, 255, 255);
    const platform::gdi::COLORREF color = m_figure->m_lineColor == white ? platform::gdi::RGB(255, 0, 0)
                                                                         : m_figure->m_lineColor;
    return platform::gdi::Pen::Create(m_figure->m_lineStyle == 5 ? 0 : m_figure->m_lineStyle, 1, color);
}

QString skInputModeBase::OffsetText(const skPoint& d) { return QString::asprintf("(%.0lfmm,%.0lfmm)", d.x, d.y); }

QString skInputModeBase::SizeText(double width, double height)
{
    return QString::asprintf("ｻｲｽﾞ:%.0lf,%.0lf", width, height);
}

int skInputModeBase::StepBack(CCorbelView* cview, bool sized, bool wholeInput)
{
    const int n = PointCount();
    if (sized && n == 0)
        return 0;
    // With wholeInput false only the newest fixed point goes: of 4 points the last is the moving
    // one, so index 2 is removed.
    if (wholeInput)
        ClearInput();
    else
        m_figure->RemovePoints(n - 2, 1);
    if (IModeView* view = ViewOf(cview))
        view->RedrawModeFeedback();
    return 0;
}

// From base (1000, 500) a cursor at (1500, 200) gives (500mm,-300mm). With Shift held the cursor
// first goes through SnapToOctant, so the text shows the constrained offset.
QString skInputModeBase::CursorOffsetText(const skPoint& base) const
{
    const IModeView* view = ViewOf(nullptr);
    if (!view)
        return {};
    skPoint c = view->CursorModelPoint();
    if (view->IsShiftDown())
        SnapToOctant(c, base, c);
    return OffsetText(skPoint(c.x - base.x, c.y - base.y));
}

bool skInputModeBase::CommonGuideTexts(QString& first, QString& second) const
{
    using platform::ui::LoadString;
    const int n = PointCount();
    switch (m_kind) {
    case KindRunOfPoints:
        first = LoadString(n == 0 ? 33408 : 38145);
        // Index n - 2 is the last fixed point, as the last one moves. Before the first point,
        // second keeps what the caller passed.
        if (n > 0)
            second = CursorOffsetText(PointAt(n - 2));
        return true;
    case KindDiagonalRect:
        first = LoadString(n == 0 ? 38141 : 38144);
        if (const IModeView* view = ViewOf(nullptr); n > 0 && view) {
            const skPoint c = view->CursorModelPoint();
            // fabs keeps the sizes positive in any direction: first corner (300, 100) and cursor
            // (100, 400) give 200 and 300.
            second = SizeText(std::fabs(c.x - m_first.x), std::fabs(c.y - m_first.y));
        }
        return true;
    case KindSizedRect:
        first = LoadString(38140);
        second = SizeText(m_width, m_height);
        return true;
    // False tells the caller that no text was set for this kind.
    default: return false;
    }
}
