/*
 * Draws the preview through two layers: paintEvent supplies a Qt-backed device context and the
 * palette's frame colours, and Paint draws on whatever context it is given. AttachWall and
 * SetDirection copy two wall points into m_first and m_second, whose order Paint takes as the
 * drawing direction, and that decides where the letters go. The wall itself is read again at each
 * paint, so it must outlive the control or be detached with null. Of the setters here only
 * SetDirection asks for a repaint.
 */
#include "elements/wall/skWallSample.h"

#include "core/ModelServices.h"
#include "core/geometry/Geometry2D.h"
#include "elements/linepainter/LinePainter.h"
#include "elements/wall/skWall.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PainterDC.h"
#include "platform/ui/Strings.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The face name of the letters' font.
constexpr unsigned IDS_WALL_SAMPLE_FONT = 33355;
constexpr platform::gdi::COLORREF kLetterColor = platform::gdi::RGB(0, 0, 200);
using platform::gdi::kWhite;
// Half the strip's width in pixels, and the share of the control the segment takes.
constexpr double kHalfStrip = 4.0;
constexpr double kShare = 0.7;
// Lower bound for model units per pixel. It keeps Paint from dividing by zero when both points
// coincide and limits how far a very short segment is enlarged.
constexpr double kSmallestScale = 0.01;
// Pixels between a letter and the strip.
constexpr double kLetterGap = 2.0;

} // namespace

skWallSample::skWallSample(QWidget* parent) : QWidget(parent)
{
    m_font.height = 36;
    m_font.weight = 800;
    const IModelApplication* application = ModelServices::Application();
    // Without an application object the character set falls back to Shift-JIS.
    m_font.charSet = application ? int(application->GetCharSet()) : int(platform::gdi::SHIFTJIS_CHARSET);
    m_font.faceName = platform::ui::LoadString(IDS_WALL_SAMPLE_FONT);
    PreSubclassWindow();
}

// Runs at the end of the constructor. A later call discards pen and fill values set since, but
// keeps the wall, its points and the font.
void skWallSample::PreSubclassWindow()
{
    m_lineStyle = 0;
    m_lineWidth = 0;
    m_fillColor = 0;
    m_penColor = 0;
}

void skWallSample::AttachWall(const skWall* wall)
{
    m_wall = wall;
    if (wall && wall->m_points.size() >= 2) {
        m_first = wall->m_points[0];
        m_second = wall->m_points[1];
    }
}

void skWallSample::SetDirection(int reversed)
{
    // Read from the wall rather than swapped in place, so repeating a call with the same argument
    // gives the same order.
    if (m_wall && m_wall->m_points.size() >= 2) {
        m_first = m_wall->m_points[reversed ? 1 : 0];
        m_second = m_wall->m_points[reversed ? 0 : 1];
    }
    update();
}

void skWallSample::Paint(platform::gdi::DeviceContext& dc, int w, int h, const FrameColors& frame) const
{
    using platform::gdi::Pen;
    auto line = [&](COLORREF color, int x1, int y1, int x2, int y2) {
        const Pen old = dc.SelectPen(Pen::Create(platform::gdi::PS_SOLID, 1, color));
        dc.MoveTo(x1, y1);
        dc.LineTo(x2, y2);
        dc.SelectPen(old);
    };
    // The sunken frame, then the white inside.
    line(frame.shadow, 0, h - 1, 0, 0);
    line(frame.shadow, 0, 0, w - 1, 0);
    line(0, 1, h - 2, 1, 1);
    line(0, 1, 1, w - 2, 1);
    line(frame.face, 1, h - 2, w - 2, h - 2);
    line(frame.face, w - 2, h - 2, w - 2, 0);
    line(frame.highlight, 0, h - 1, w - 1, h - 1);
    // In GDI a line stops short of its end point, so running to -1 paints row 0 as well.
    line(frame.highlight, w - 1, h - 1, w - 1, -1);
    dc.FillRect(platform::gdi::Rect{2, 2, w - 2, h - 2}, platform::gdi::Brush::Solid(kWhite));
    if (!m_wall || m_wall->m_points.size() < 2)
        return;

    // Scaled to the control, the midpoint at its centre, y up.
    const double cw = std::max(w, 1), ch = std::max(h, 1);
    // Model units per pixel on the tighter axis. A segment of 4000 by 1000 in a control of 200 by
    // 100 gives 20 and 10, so t is 20 and the segment becomes 4000 / 20 * 0.7 = 140 pixels wide.
    const double t = std::max({std::fabs(m_first.y - m_second.y) / ch, std::fabs(m_first.x - m_second.x) / cw,
                               kSmallestScale});
    const skPoint middle((m_first.x + m_second.x) / 2, (m_first.y + m_second.y) / 2);
    auto scaled = [&](const skPoint& p) {
        // With the midpoint moved to the origin, p1 is the negative of p2; the letters rely on
        // this.
        return skPoint((p.x - middle.x) / t * kShare, (p.y - middle.y) / t * kShare);
    };
    const skPoint p1 = scaled(m_first), p2 = scaled(m_second);
    const int cx = w / 2, cy = h / 2;
    auto device = [&](const skPoint& p) {
        return platform::gdi::Point{cx + platform::gdi::TruncToInt(p.x), cy - platform::gdi::TruncToInt(p.y)};
    };

    skPoint l1, l2, r1, r2;
    OffsetSegmentLeft(kHalfStrip, p1, p2, l1, l2);
    OffsetSegmentLeft(-kHalfStrip, p1, p2, r1, r2);
    // Ordered round the outline; taking r1 before r2 would make the edges cross.
    const platform::gdi::Point strip[] = {device(l1), device(l2), device(r2), device(r1)};
    Pen pen;
    LinePainter painter(dc);
    LinePainter::CreatePen(m_lineStyle, m_lineWidth & 0xFF, &painter, pen, m_penColor, false);
    const Pen oldPen = dc.SelectPen(pen);
    const platform::gdi::Brush oldBrush = dc.SelectBrush(platform::gdi::Brush::Solid(m_fillColor));
    painter.Polygon(strip, 4);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);

    // "A" beside the left face, "B" beside the right one: each letter centred on the normal
    // through the strip's middle, half the segment's length out, and always clear of the strip.
    const platform::gdi::Font oldFont = dc.SelectFont(m_font);
    const COLORREF oldColor = dc.SetTextColor(kLetterColor);
    const int oldMode = dc.SetBkMode(platform::gdi::TRANSPARENT);
    // Turns p a quarter left for the normal, so p2 and its opposite p1 put their letters on
    // opposite faces. For p = (70, 0) and a letter of 20 by 36 the reach is 18 and the distance
    // max(35, 4 + 18 + 2) = 35.
    auto letter = [&](const QString& text, const skPoint& p) {
        const double length = std::hypot(p.x, p.y);
        const skPoint normal = length > 0 ? skPoint(-p.y / length, p.x / length) : skPoint(0, 1);
        const platform::gdi::Size extent = dc.GetTextExtent(text);
        const double reach = 0.5 * (std::fabs(normal.x) * extent.cx + std::fabs(normal.y) * extent.cy);
        const double distance = std::max(0.5 * length, kHalfStrip + reach + kLetterGap);
        const platform::gdi::Point centre = device(skPoint(normal.x * distance, normal.y * distance));
        dc.TextOut(centre.x - extent.cx / 2, centre.y - extent.cy / 2, text);
    };
    letter(QStringLiteral("A"), p2);
    letter(QStringLiteral("B"), p1);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

void skWallSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    platform::gdi::PainterDC dc(painter);
    const QPalette& colors = palette();
    const FrameColors frame{platform::gdi::FromQColor(colors.color(QPalette::Dark)), platform::gdi::FromQColor(colors.color(QPalette::Button)),
                            platform::gdi::FromQColor(colors.color(QPalette::Light))};
    Paint(dc, width(), height(), frame);
}
