/*
 * Paints a small control showing one sample, either a slanted line in a given style or a filled,
 * outlined band, inside a sunken white frame. The two setters store the values and the mode and
 * repaint at once; paintEvent chooses what to draw by that mode.
 */
#include "elements/linepainter/skLineSample.h"

#include "elements/linepainter/LinePainter.h"
#include "platform/gdi/PainterDC.h"

#include <QPainter>

namespace {

platform::gdi::COLORREF SampleColorRef(const QColor& c) { return platform::gdi::RGB(c.red(), c.green(), c.blue()); }

// The line stands this many pixels inside the control.
constexpr int kLineInset = 8;

} // namespace

// The rings take the two outermost pixels on each side, so the white starts at 2. Bottom and right
// are filled last and so own the corners they share with the left and top.
void DrawSampleFrame(platform::gdi::DeviceContext& dc, const QPalette& colors, int w, int h)
{
    using namespace platform::gdi;
    // Two one-pixel rings, dark at the top and left, light at the bottom and right.
    auto ring = [&](int inset, COLORREF topLeft, COLORREF bottomRight) {
        const Rect outer{inset, inset, w - inset, h - inset};
        dc.FillRect(Rect{outer.left, outer.top, outer.right, outer.top + 1}, Brush::Solid(topLeft));
        dc.FillRect(Rect{outer.left, outer.top, outer.left + 1, outer.bottom}, Brush::Solid(topLeft));
        dc.FillRect(Rect{outer.left, outer.bottom - 1, outer.right, outer.bottom}, Brush::Solid(bottomRight));
        dc.FillRect(Rect{outer.right - 1, outer.top, outer.right, outer.bottom}, Brush::Solid(bottomRight));
    };
    ring(0, SampleColorRef(colors.color(QPalette::Dark)), SampleColorRef(colors.color(QPalette::Light)));
    ring(1, RGB(0, 0, 0), SampleColorRef(colors.color(QPalette::Button)));
    dc.FillRect(Rect{2, 2, w - 2, h - 2}, Brush::Solid(RGB(255, 255, 255)));
}

void skLineSample::SetBandSample(platform::gdi::COLORREF outlineColor, platform::gdi::COLORREF fillColor)
{
    m_lineStyle = 0;
    m_lineWidth = 3;
    m_color = fillColor;
    m_outlineColor = outlineColor;
    m_mode = BandMode;
    repaint();
}

void skLineSample::SetLineSample(int lineStyle, int lineWidth, platform::gdi::COLORREF color)
{
    m_lineStyle = lineStyle;
    m_lineWidth = lineWidth;
    m_color = color;
    m_mode = LineMode;
    repaint();
}

void skLineSample::paintEvent(QPaintEvent*)
{
    using namespace platform::gdi;
    QPainter qp(this);
    PainterDC dc(qp);
    const int w = width();
    const int h = height();
    DrawSampleFrame(dc, palette(), w, h);
    LinePainter painter(dc);
    Pen pen;
    if (m_mode == BandMode) {
        // Type 0 clears the painter's pattern, so Polygon goes straight to the context, which
        // fills and outlines in one call.
        LinePainter::CreatePen(0, 3, &painter, pen, m_outlineColor, false);
        const Pen oldPen = dc.SelectPen(pen);
        const Brush oldBrush = dc.SelectBrush(Brush::Solid(m_color));
        // In a control 60 by 40 the corners are (8, 28), (12, 34), (52, 12) and (48, 6), a band
        // rising to the right.
        const Point band[4] = {{8, h - 12}, {12, h - 6}, {w - 8, 12}, {w - 12, 6}};
        painter.Polygon(band, 4);
        dc.SelectBrush(oldBrush);
        dc.SelectPen(oldPen);
        return;
    }
    // Only the low bytes of style and width count. Sample mode keeps the dashes independent of the
    // view's scale.
    LinePainter::CreateScaledPen(&painter, pen, m_lineStyle & 0xFF, m_lineWidth & 0xFF, m_color, false, true, false);
    const Pen oldPen = dc.SelectPen(pen);
    painter.MoveTo(kLineInset, h - kLineInset);
    painter.LineTo(w - kLineInset, kLineInset);
    dc.SelectPen(oldPen);
}
