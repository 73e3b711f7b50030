#include "elements/circle/skCircle.h"

#include "platform/gdi/DeviceContext.h"

using namespace platform::gdi;

void skCircle::Draw(const ViewTransform& view, DC& dc, int, int style, const skMatrix2D*, std::int32_t)
{
    // Style 2 marks a selected circle; an unselected one keeps the context's pen.
    bool ownPen = true;
    Pen pen;
    if (style == 3)
        pen = Pen::Create(PS_GEOMETRIC | PS_SOLID, 3, RGB(0, 0, 255));
    else if (style == 2 && IsSelected())
        pen = Pen::Create(PS_SOLID, 0, IsPrimary() ? RGB(0, 0, 255) : RGB(0, 255, 0));
    else if (style == 2)
        ownPen = false;
    else
        pen = Pen::Black();

    const Pen previous = ownPen ? dc.SelectPen(pen) : dc.State().pen;
    // The transform argument is not applied: a circle is drawn where it lies.
    const int left = TruncToInt((m_x - m_width / 2 - view.originX) / view.scale);
    const int right = TruncToInt((m_x + m_width / 2 - view.originX) / view.scale);
    const int top = TruncToInt((m_y - m_height / 2 - view.originY) / view.scale);
    const int bottom = TruncToInt((m_y + m_height / 2 - view.originY) / view.scale);
    dc.Ellipse(left, top, right, bottom);
    if (ownPen)
        dc.SelectPen(previous);
}
