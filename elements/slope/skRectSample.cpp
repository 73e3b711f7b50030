#include "elements/slope/skRectSample.h"

#include "elements/linepainter/LinePainter.h"
#include "platform/gdi/PainterDC.h"

#include <QPainter>

namespace {

// The rectangle stands this many pixels inside the control.
constexpr int kInset = 8;

platform::gdi::COLORREF toColorRef(const QColor& c) { return platform::gdi::RGB(c.red(), c.green(), c.blue()); }

} // namespace

skRectSample::skRectSample(QWidget* parent) : QWidget(parent) {}

void skRectSample::SetSample(std::int32_t lineStyle, std::int32_t hatchStyle, std::int32_t lineWidth,
                             platform::gdi::COLORREF lineColor, platform::gdi::COLORREF hatchColor)
{
    if (lineStyle >= 0)
        m_lineStyle = lineStyle;
    if (lineWidth >= 0)
        m_lineWidth = lineWidth;
    if (hatchStyle >= 0)
        m_hatchStyle = hatchStyle;
    m_lineColor = lineColor;
    m_hatchColor = hatchColor;
    repaint();
}

void skRectSample::paintEvent(QPaintEvent*)
{
    using namespace platform::gdi;
    QPainter qp(this);
    PainterDC dc(qp);
    const int w = width();
    const int h = height();
    // The sunken frame: two one-pixel rings, dark at the top and left, light at the bottom and right.
    auto ring = [&](int inset, COLORREF topLeft, COLORREF bottomRight) {
        const Rect outer{inset, inset, w - inset, h - inset};
        dc.FillRect(Rect{outer.left, outer.top, outer.right, outer.top + 1}, Brush::Solid(topLeft));
        dc.FillRect(Rect{outer.left, outer.top, outer.left + 1, outer.bottom}, Brush::Solid(topLeft));
        dc.FillRect(Rect{outer.left, outer.bottom - 1, outer.right, outer.bottom}, Brush::Solid(bottomRight));
        dc.FillRect(Rect{outer.right - 1, outer.top, outer.right, outer.bottom}, Brush::Solid(bottomRight));
    };
    const QPalette& colors = palette();
    ring(0, toColorRef(colors.color(QPalette::Dark)), toColorRef(colors.color(QPalette::Light)));
    ring(1, RGB(0, 0, 0), toColorRef(colors.color(QPalette::Button)));
    dc.FillRect(Rect{2, 2, w - 2, h - 2}, Brush::Solid(RGB(255, 255, 255)));

    Brush brush = Brush::Null();
    if (m_hatchStyle == 1)
        brush = Brush::Solid(m_hatchColor);
    else if (m_hatchStyle >= 2 && m_hatchStyle <= 7)
        brush = Brush{BS_HATCHED, m_hatchColor, m_hatchStyle - 2};
    LinePainter painter(dc);
    Pen pen;
    LinePainter::CreateScaledPen(&painter, pen, m_lineStyle, m_lineWidth, m_lineColor, false, true, false);
    const Pen oldPen = dc.SelectPen(pen);
    const Brush oldBrush = dc.SelectBrush(brush);
    const Point corners[4] = {{kInset, kInset}, {w - kInset, kInset}, {w - kInset, h - kInset}, {kInset, h - kInset}};
    painter.Polygon(corners, 4);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
