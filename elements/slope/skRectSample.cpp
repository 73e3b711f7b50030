/*
 * Draws a preview rectangle from stored line and fill settings. SetSample stores the settings and
 * forces a repaint, and paintEvent builds the pen and brush afresh from the members each time, so
 * nothing drawn is kept between paints. The outline goes through LinePainter, while the frame
 * behind it comes from a shared helper.
 */
#include "elements/slope/skRectSample.h"

#include "elements/linepainter/LinePainter.h"
#include "elements/linepainter/skLineSample.h"
#include "platform/gdi/PainterDC.h"

#include <QPainter>

namespace {

// The rectangle stands this many pixels inside the control.
constexpr int kInset = 8;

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
    DrawSampleFrame(dc, palette(), w, h);

    // A style outside 1 to 7 keeps the null brush, so only the outline shows. Style 2 becomes
    // hatch index 0 and style 7 becomes index 5.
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
