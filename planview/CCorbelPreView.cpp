#include "planview/CCorbelPreView.h"

#include "core/skPrimitiveList.h"
#include "elements/polyline/skPolyline.h"
#include "parts/island/PlaceCode.h"
#include "platform/gdi/PainterDC.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace platform::gdi;

CCorbelPreView::CCorbelPreView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void CCorbelPreView::Create(const QRect& rect, unsigned id)
{
    m_id = id;
    setObjectName(QString::number(id));
    setGeometry(rect);
    show();
}

skPoint CCorbelPreView::ToPlan(const QPointF& pixel) const
{
    const double lx = pixel.x() - width() / 2, ly = height() / 2 - pixel.y();
    return {lx * m_transform.scale + m_transform.originX, ly * m_transform.scale + m_transform.originY};
}

QPointF CCorbelPreView::ToPixel(const skPoint& point) const
{
    return {(point.x - m_transform.originX) / m_transform.scale + width() / 2,
            height() / 2 - (point.y - m_transform.originY) / m_transform.scale};
}

skPrimitive* CCorbelPreView::HitTest(const skPoint& point, double tolerance) const
{
    if (!m_list)
        return nullptr;
    const std::vector<skPrimitive*> members = m_list->GetAliveMembers();
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if ((*it)->ContainsPoint(point, tolerance))
            return *it;
    return nullptr;
}

void CCorbelPreView::ZoomToRect(double margin, const skRect& target)
{
    skRect visible(ToPlan(QPointF(0, height())).x, ToPlan(QPointF(0, height())).y, ToPlan(QPointF(width(), 0)).x,
                   ToPlan(QPointF(width(), 0)).y);
    m_transform.ZoomToRect(margin, target, visible);
}

void CCorbelPreView::Update()
{
    update();
}

void CCorbelPreView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_list)
        return;
    PainterDC dc(painter);
    PrepareCentredDC(dc, width(), height());
    for (skPrimitive* object : m_list->GetAliveMembers())
        object->DrawStyled(m_transform, dc, 0, 0, 0, nullptr, skPrimitive::kNoColor);
}

void CCorbelPreView::ShowCursorFor(const skPrimitive* object)
{
    if (!dynamic_cast<const skPolyline*>(object))
        setCursor(Qt::ArrowCursor);
    else
        setCursor(GetPlaceCode(*object) % 2 == 0 ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void CCorbelPreView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    m_dragged = nullptr;
    if (m_list) {
        m_last = ToPlan(event->position());
        skPrimitive* hit = HitTest(m_last, kPickPixels * m_transform.scale);
        if (dynamic_cast<skPolyline*>(hit)) {
            m_dragged = hit;
            ShowCursorFor(hit);
        }
    }
    if (!m_dragged)
        m_dragging = false;
}

void CCorbelPreView::mouseMoveEvent(QMouseEvent* event)
{
    const skPoint point = ToPlan(event->position());
    if (!m_dragging || !m_list || !m_dragged) {
        ShowCursorFor(m_list ? HitTest(point, kPickPixels * m_transform.scale) : nullptr);
        return;
    }
    skRect box;
    m_dragged->GetBoundsRect(box);
    // A line wider than tall moves up and down, any other sideways.
    if (std::fabs(box.y2 - box.y1) < std::fabs(box.x2 - box.x1))
        m_dragged->MoveBy(0, point.y - m_last.y);
    else
        m_dragged->MoveBy(point.x - m_last.x, 0);
    repaint();
    m_last = point;
}

void CCorbelPreView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const bool dragged = m_dragging && m_list && m_dragged;
    m_dragging = false;
    m_dragged = nullptr;
    setCursor(Qt::ArrowCursor);
    if (dragged && m_onLineDragged)
        m_onLineDragged();
}
