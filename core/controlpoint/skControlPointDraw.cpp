#include "core/controlpoint/skControlPoint.h"

#include "platform/gdi/DeviceContext.h"

#include <optional>

namespace gdi = platform::gdi;

namespace {

// The pen of a drawing style; none keeps the device context's pen.
std::optional<gdi::Pen> markerPen(const skControlPoint& point, int style)
{
    switch (style) {
    case 3: // drag feedback
        return gdi::Pen::CreateExt(gdi::PS_GEOMETRIC | gdi::PS_SOLID, 3, gdi::RGB(255, 0, 0));
    case 2:
        if (point.IsPrimary())
            return gdi::Pen::Create(gdi::PS_SOLID, 0, gdi::RGB(255, 0, 0));
        if (point.IsSelected())
            return gdi::Pen::Create(gdi::PS_SOLID, 0, gdi::RGB(0, 0, 255));
        return std::nullopt;
    default:
        return gdi::Pen::Black();
    }
}

} // namespace

void skControlPoint::Draw(const ViewTransform& view, DC& dc, int, int style, const skMatrix2D* matrix, std::int32_t)
{
    if (m_markerKind == MarkerHidden)
        return;
    const std::optional<gdi::Pen> pen = markerPen(*this, style);
    const std::optional<gdi::Pen> previous = pen ? std::optional(dc.SelectPen(*pen)) : std::nullopt;

    skPoint p = GetPosition();
    if (matrix)
        matrix->TransformPointInPlace(p);
    const auto [x, y] = ToDevice(view, p);
    const int s = m_markerSize;
    if (m_markerKind == MarkerDiagonalCross) {
        // Lines leave out their last pixel; the plain marker reaches one
        // pixel further to show it, the NOT-XOR feedback does not.
        const int e = dc.State().rop2 == gdi::R2_NOTXORPEN ? 0 : 1;
        dc.MoveTo(x - s, y - s);
        dc.LineTo(x + s + e, y + s + e);
        dc.MoveTo(x - s, y + s);
        dc.LineTo(x + s + e, y - s - e);
    } else if (m_markerKind == MarkerUprightCross) {
        dc.MoveTo(x - s, y);
        dc.LineTo(x + s, y);
        dc.MoveTo(x, y + s);
        dc.LineTo(x, y - s);
    }
    if (previous)
        dc.SelectPen(*previous);
}
