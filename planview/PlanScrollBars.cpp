/*
 * Maps the view's centre to scroll bar positions and back. A bar action goes through OnAction to
 * ScrollView, which writes the new centre into the view's transform; UpdateScrollBars then sets
 * both bars from that transform, as it also does when the view reports a move. Both directions
 * share the scale from ComputeFrame, which is worked out afresh for each update because its range
 * depends on the centre.
 */
#include "planview/PlanScrollBars.h"

#include "document/CCorbelDoc.h"
#include "planview/CCorbelView.h"

#include <QAbstractSlider>
#include <QGridLayout>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace PlanScroll {

Frame ComputeFrame(const CCorbelDoc& document, const ViewTransform& view)
{
    skRect paper;
    const_cast<CCorbelDoc&>(document).GetPaper().GetPaperRect(document.GetDrawingScale(), paper);
    Frame f;
    f.mx = (paper.x1 + paper.x2) / 2.0;
    f.my = (paper.y1 + paper.y2) / 2.0;
    // Paper from 0 to 1000 gives mx 500 and hx 1500, so positions -50 to 50 cover -1000 to 2000. A
    // centre at 3000 widens hx to 2500 and again stands at 50.
    f.hx = 1.5 * std::fabs(paper.x2 - paper.x1);
    f.hy = 1.5 * std::fabs(paper.y2 - paper.y1);
    // A view centre beyond the range widens it to reach the centre.
    if (view.originX <= f.mx - f.hx || view.originX >= f.mx + f.hx)
        f.hx = std::fabs(f.mx - view.originX);
    if (view.originY <= f.my - f.hy || view.originY >= f.my + f.hy)
        f.hy = std::fabs(f.my - view.originY);
    // Both are divisors later, so an empty paper with the view at its centre must not leave them
    // zero.
    f.hx = std::max(f.hx, 1.0);
    f.hy = std::max(f.hy, 1.0);
    return f;
}

double HorizontalPosition(const Frame& frame, const ViewTransform& view)
{
    return (view.originX - frame.mx) * 50.0 / frame.hx;
}

double VerticalPosition(const Frame& frame, const ViewTransform& view)
{
    // The sign is the reverse of the horizontal one: a larger originY gives a smaller position,
    // nearer the bar's top.
    return (frame.my - view.originY) * 50.0 / frame.hy;
}

bool ScrollView(const CCorbelDoc& document, CCorbelView& view, bool vertical, int code, int thumb)
{
    const Frame f = ComputeFrame(document, view.Transform());
    const double p = vertical ? VerticalPosition(f, view.Transform()) : HorizontalPosition(f, view.Transform());
    skRect visible;
    view.GetVisibleModelRect(visible);
    const double extent = vertical ? std::fabs(visible.y2 - visible.y1) : std::fabs(visible.x2 - visible.x1);
    // Worth a tenth of the visible extent: with hx 1500 and 3000 visible, 5 / 1500 * 3000 is 10
    // positions, or 300 model units. A page is nine such steps.
    const double line = 5.0 / (vertical ? f.hy : f.hx) * extent;
    double q = p;
    switch (code) {
    case LineUp: q = p - line; break;
    case LineDown: q = p + line; break;
    case PageUp: q = p - 9 * line; break;
    case PageDown: q = p + 9 * line; break;
    case ThumbPosition:
    case ThumbTrack: q = thumb; break;
    case Top: q = -50; break;
    case Bottom: q = 50; break;
    default: break;
    }
    // Unknown codes leave q at p and end here; a NaN or infinite result must not reach the
    // transform.
    if (q == p || !std::isfinite(q))
        return false;
    // The position formulas solved for the centre. Line and page steps may take q past 50 either
    // way; the next ComputeFrame then widens the range to reach the centre.
    if (vertical)
        view.Transform().originY = f.my - q * f.hy / 50.0;
    else
        view.Transform().originX = f.mx + q * f.hx / 50.0;
    return true;
}

} // namespace PlanScroll

PlanScrollBars::PlanScrollBars(CCorbelView* view, QWidget* parent)
    : QWidget(parent), m_view(view), m_horizontal(new QScrollBar(Qt::Horizontal, this)),
      m_vertical(new QScrollBar(Qt::Vertical, this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    view->setParent(this);
    // The keyboard given to the plan goes to the view.
    setFocusProxy(view);
    grid->addWidget(view, 0, 0);
    grid->addWidget(m_vertical, 0, 1);
    grid->addWidget(m_horizontal, 1, 0);
    for (QScrollBar* bar : {m_horizontal, m_vertical}) {
        bar->setRange(PlanScroll::kRangeMin, PlanScroll::kRangeMax);
        bar->setPageStep(1);
        const bool vertical = bar == m_vertical;
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, vertical](int action) { OnAction(vertical, action); });
    }
    connect(view, &CCorbelView::viewMoved, this, &PlanScrollBars::UpdateScrollBars);
}

void PlanScrollBars::UpdateScrollBars()
{
    CCorbelDoc* document = m_view->GetDocument();
    if (!document)
        return;
    // OnAction returns while this is set, so bar changes made here do not move the view in turn.
    m_updating = true;
    const PlanScroll::Frame f = PlanScroll::ComputeFrame(*document, m_view->Transform());
    m_horizontal->setValue(int(PlanScroll::HorizontalPosition(f, m_view->Transform())));
    m_vertical->setValue(int(PlanScroll::VerticalPosition(f, m_view->Transform())));
    m_updating = false;
}

void PlanScrollBars::OnAction(bool vertical, int action)
{
    if (m_updating || !m_view->GetDocument())
        return;
    QScrollBar* bar = vertical ? m_vertical : m_horizontal;
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = PlanScroll::LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = PlanScroll::LineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = PlanScroll::PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = PlanScroll::PageDown; break;
    case QAbstractSlider::SliderMove: code = PlanScroll::ThumbTrack; break;
    case QAbstractSlider::SliderToMinimum: code = PlanScroll::Top; break;
    case QAbstractSlider::SliderToMaximum: code = PlanScroll::Bottom; break;
    default: return;
    }
    // The bar moves itself by its own step afterwards: the position we set stands instead.
    const int thumb = bar->sliderPosition();
    if (PlanScroll::ScrollView(*m_view->GetDocument(), *m_view, vertical, code, thumb))
        m_view->RedrawPlan();
    // Runs even when the view did not move, to put the bars back where the view stands.
    UpdateScrollBars();
    bar->setSliderPosition(bar->value());
}
