// Scrolling the plan while the select mode drags past the view's edge.
#include "planview/CCorbelView.h"

#include "planview/PlanModes.h"
#include "planview/PlanViewHost.h"
#include "planview/modes/skSelectMode.h"

#include <QCursor>
#include <QTimerEvent>

namespace {

// A handle drag with this hover hit code does not scroll the plan.
constexpr int kNoScrollHover = 2;
// The transform's scroll operations move by a fifth of the size they are given.
constexpr double kScrollSizeFactor = 5.0;

bool DragsPastTheEdge(const skMode* mode)
{
    const auto* select = dynamic_cast<const skSelectMode*>(mode);
    if (!select)
        return false;
    switch (select->GetState()) {
    case skSelectMode::RubberBand:
    case skSelectMode::Moving:
        return true;
    case skSelectMode::DraggingHandle:
        return select->GetHoverCode() != kNoScrollHover;
    default:
        return false;
    }
}

} // namespace

void CCorbelView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_autoScrollTimer) {
        QWidget::timerEvent(event);
        return;
    }
    if (!DragsPastTheEdge(m_modes.Current()))
        return;
    int x = 0, y = 0;
    GetCursorClientPos(x, y);
    AutoScrollWhileDragging(x, y, IsShiftDown());
}

bool CCorbelView::AutoScrollWhileDragging(int x, int y, bool shift)
{
    if (!DragsPastTheEdge(m_modes.Current()))
        return false;
    // Only a drag scrolls: the button is held.
    const int flags = MK_LBUTTON | (shift ? MK_SHIFT : 0);
    const double step = kScrollSizeFactor * m_transform.scale;
    bool scrolled = false;
    // Edge by edge, top, bottom, right, left: scroll, then let the mode follow at the edge.
    const auto follow = [&](int atX, int atY) {
        scrolled = true;
        UpdateScrollBars();
        RedrawPlan();
        PlanViewHost::Get().UpdateScrollBarsAndViews();
        OnMouseMove(flags, atX, atY);
    };
    if (y < 0) {
        m_transform.ScrollUp({0.0, -y * step});
        follow(x, 0);
    }
    if (y > height()) {
        m_transform.ScrollDown({0.0, (y - height()) * step});
        follow(x, height());
    }
    if (x > width()) {
        m_transform.ScrollRight({(x - width()) * step, 0.0});
        follow(width(), y);
    }
    if (x < 0) {
        m_transform.ScrollLeft({-x * step, 0.0});
        follow(0, y);
    }
    return scrolled;
}
