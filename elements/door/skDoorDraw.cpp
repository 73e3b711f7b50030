// The door on the plan: its symbol, its label, the rubber band of a width handle and the bounds
// that cover every orientation the input mode can give it.
#include "elements/door/skDoor.h"

#include "core/geometry/Geometry2D.h"
#include "elements/symbol/skSymbol.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PainterDC.h"

#include <QImage>

namespace {

// Gives the foot of p on the line through a and b, or the given corner when the projection returns
// 1 and its foot is not used.
skPoint FootOrCorner(const skPoint& p, const skPoint& a, const skPoint& b, const skPoint& corner)
{
    skPoint foot;
    return ProjectPointOnLine(p, a, b, foot) == 1 ? corner : foot;
}

void Unite(skRect& into, const skRect& other)
{
    skRect::Union(into, other, into);
}

} // namespace

void skDoor::Draw(const ViewTransform& view, DC& dc, int dimmed, int, const skMatrix2D* matrix, std::int32_t color)
{
    if (const skSymbol* symbol = GetSymbol())
        symbol->Draw(view, dimmed, matrix, Placement(GetSymbolAngle()), m_inWall, color, dc);
}

void skDoor::DrawLabel(const ViewTransform& view, DC& dc, std::int32_t color, int value1, int value2)
{
    // The label takes the door's own angle, turned from degrees into radians (90 becomes about
    // 1.5708), whereas Draw places the symbol by GetSymbolAngle.
    if (const skSymbol* symbol = GetSymbol())
        symbol->DrawLabel(m_reverse, color, value1, value2, m_width, m_angle * 3.141592653589793 / 180.0, m_position,
                          view, dc);
}

bool skDoor::GetLabelRect(const ViewTransform& view, DC& dc, skRect& out) const
{
    const skSymbol* symbol = GetSymbol();
    return symbol
           && symbol->GetLabelRect(view, dc, m_reverse, m_width, m_angle * 3.141592653589793 / 180.0, m_position, out);
}

// Starts from the stored bounds and adds those of a copy put into the other orientations, so the
// door itself is not changed. Without a document or a first view there is nothing to measure
// labels with, and the normalised stored bounds are returned alone.
skRect skDoor::GetAllOrientationBounds() const
{
    skRect result = m_bounds;
    result.Normalize();
    ViewTransform view;
    const IModelDocument* document = ModelServices::Document();
    if (!document || !document->GetFirstViewTransform(view))
        return result;
    // Labels are measured on a context of the screen.
    QImage display(1, 1, QImage::Format_RGB32);
    // The context paints on the image, so the image is declared first and outlives it.
    platform::gdi::PainterDC dc(&display);
    skDoor copy(*this);
    const std::int32_t type = copy.GetSymbolType();
    auto addLabel = [&]() {
        skRect label;
        if (copy.GetLabelRect(view, dc, label)) {
            label.Normalize();
            Unite(result, label);
        }
    };
    auto addBounds = [&]() {
        skRect bounds;
        copy.CalcBounds(bounds, nullptr);
        bounds.Normalize();
        Unite(result, bounds);
    };
    // The present orientation needs only its label added, because the result began with m_bounds.
    if (type != 1)
        addLabel();
    if (type == skSymbol::TypeNumbered) {
        copy.m_reverse = m_reverse ? 0 : 1;
        addLabel();
        addBounds();
    }
    if (type != 1) {
        // The hand is set back before the half turn, since the step above may have mirrored the
        // copy. A numbered door with hand 0 at 30 degrees goes through hand 1 at 30, hand 0 at 210
        // and hand 1 at 210.
        copy.m_reverse = m_reverse;
        copy.m_angle = m_angle + 180.0;
        addLabel();
        addBounds();
    }
    if (type == skSymbol::TypeNumbered) {
        copy.m_reverse = m_reverse ? 0 : 1;
        addLabel();
        addBounds();
    }
    if (m_inWall && GetSymbol())
        GetMaskBounds(result);
    return result;
}

void skDoor::DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point, int)
{
    Corners c;
    if (!m_master || !GetSymbolRect(c))
        return;
    // Handle 0 moves corners 0 and 1, and any other index moves corners 3 and 2. Each one slides
    // along its own side of the rectangle, so the opposite edge stays where it is and only the
    // width follows the pointer.
    if (index == 0) {
        c[0] = FootOrCorner(point, c[3], c[0], c[0]);
        c[1] = FootOrCorner(point, c[2], c[1], c[1]);
    } else {
        c[3] = FootOrCorner(point, c[0], c[3], c[3]);
        c[2] = FootOrCorner(point, c[1], c[2], c[2]);
    }
    // The first corner is repeated as the fifth point to close the outline.
    const platform::gdi::Point points[5] = {ToDevice(view, c[3]), ToDevice(view, c[0]), ToDevice(view, c[1]),
                                            ToDevice(view, c[2]), ToDevice(view, c[3])};
    const platform::gdi::Pen oldPen = dc.SelectPen(platform::gdi::Pen::Black());
    // In this mode drawing the same outline a second time restores the pixels beneath it, so a
    // repeated call with the same point erases the band.
    const int oldRop = dc.SetROP2(platform::gdi::R2_NOTXORPEN);
    dc.Polyline(points, 5);
    dc.SetROP2(oldRop);
    dc.SelectPen(oldPen);
}
