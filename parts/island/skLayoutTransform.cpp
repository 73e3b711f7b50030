// The placed island pattern's transforms: moves, turns and mirrors update the
// pattern's own values and pass on to the members; scalings and grip drags
// change the cell counts and generate the parts anew.
#include "parts/island/skLayout.h"

#include "core/skPrimitiveList.h"
#include "parts/island/ILayoutDocument.h"
#include "parts/island/LayoutGeometry.h"
#include "parts/island/skLayoutMaster.h"
#include "parts/part/skPart.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace layoutgeometry;

namespace {

// The cast gives null when there is no document or when it is not one that holds layouts, so
// callers must test the result.
ILayoutDocument* layoutDocument() { return dynamic_cast<ILayoutDocument*>(ModelServices::Document()); }

skPartMasterArray* documentPartMasters()
{
    ILayoutDocument* document = layoutDocument();
    return document ? &document->GetPartMasters() : nullptr;
}

// The arguments come as cosine then sine, the reverse of what atan2 takes. They need not have unit
// length: (0, 2) still gives a quarter turn.
double directionRadians(double c, double s) { return std::atan2(s, c); }

skPoint mirroredAcross(const skPoint& p, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0)
        return p;
    // t is the place of the perpendicular's foot along the line, and the result lies as far beyond
    // the foot as p lies before it. For p (3, 1) and the line from (0, 0) to (1, 1), t is 2, the
    // foot (2, 2) and the result (1, 3).
    const double t = ((p.x - x1) * dx + (p.y - y1) * dy) / length2;
    const double fx = x1 + t * dx, fy = y1 + t * dy;
    return skPoint(2 * fx - p.x, 2 * fy - p.y);
}

// A count times a scale factor taken up to whole cells; a rebuilt pattern keeps one cell at least.
std::int32_t scaledCount(std::int32_t count, double factor)
{
    // The factor is rounded up before it is multiplied, not the product: 3 cells by 1.2 become 6,
    // and by 0.5 they stay 3.
    const double scaled = double(count) * std::ceil(factor);
    // The negated test also catches a factor that is not a number, which a plain "less than 1"
    // would let through.
    if (!(scaled >= 1.0))
        return 1;
    // The limit is applied while the value is still a double, because converting one beyond the
    // int32 range is undefined.
    return std::int32_t(std::min(scaled, double(std::numeric_limits<std::int32_t>::max())));
}

} // namespace

// --- moves ---

void skLayout::MoveFromTo(const skPoint& f, const skPoint& t)
{
    // The anchor is a field of this class and no member of the group, so each move shifts it here
    // and the members through skGroup. With the anchor at (5, 5), a move from (1, 1) to (4, 3)
    // puts it at (8, 7).
    m_anchor = skPoint(m_anchor.x + t.x - f.x, m_anchor.y + t.y - f.y);
    skGroup::MoveFromTo(f, t);
}

void skLayout::MoveFromToXY(double x1, double y1, double x2, double y2)
{
    m_anchor = skPoint(m_anchor.x + x2 - x1, m_anchor.y + y2 - y1);
    skGroup::MoveFromToXY(x1, y1, x2, y2);
}

void skLayout::MoveByPoint(const skPoint& o)
{
    m_anchor = skPoint(m_anchor.x + o.x, m_anchor.y + o.y);
    skGroup::MoveByPoint(o);
}

void skLayout::MoveByVector(const skPoint& o)
{
    m_anchor = skPoint(m_anchor.x + o.x, m_anchor.y + o.y);
    skGroup::MoveByVector(o);
}

void skLayout::MoveBy(double dx, double dy)
{
    m_anchor = skPoint(m_anchor.x + dx, m_anchor.y + dy);
    skGroup::MoveBy(dx, dy);
}

// --- turns ---

void skLayout::TurnAbout(double radians, const skPoint& centre)
{
    // Changes only the pattern's own angle and anchor; every caller pairs it with the skGroup turn
    // that moves the members. The argument is in radians and m_angle in degrees, so a quarter turn
    // takes 30 to 120.
    m_angle = NormalizedDegrees(m_angle + radians * 180.0 / kPi);
    m_anchor = RotatedAbout(m_anchor, centre, radians);
}

void skLayout::RotateDirAt(const skPoint& d, const skPoint& c)
{
    TurnAbout(directionRadians(d.x, d.y), c);
    skGroup::RotateDirAt(d, c);
}

void skLayout::RotateCosSinAtXY(double c, double s, double cx, double cy)
{
    skGroup::RotateCosSinAtXY(c, s, cx, cy);
    TurnAbout(directionRadians(c, s), skPoint(cx, cy));
}

void skLayout::RotateDirAtXY(const skPoint& d, double cx, double cy)
{
    TurnAbout(directionRadians(d.x, d.y), skPoint(cx, cy));
    skGroup::RotateDirAtXY(d, cx, cy);
}

void skLayout::RotateCosSinAt(double c, double s, const skPoint& p)
{
    TurnAbout(directionRadians(c, s), p);
    skGroup::RotateCosSinAt(c, s, p);
}

void skLayout::RotateDir(const skPoint& d)
{
    // A turn given without a centre passes the default point as its centre.
    TurnAbout(directionRadians(d.x, d.y), skPoint());
    skGroup::RotateDir(d);
}

void skLayout::RotateCosSin(double c, double s)
{
    TurnAbout(directionRadians(c, s), skPoint());
    skGroup::RotateCosSin(c, s);
}

void skLayout::RotateAt(double a, const skPoint& c)
{
    TurnAbout(a, c);
    skGroup::RotateAt(a, c);
}

void skLayout::RotateAtXY(double a, double cx, double cy)
{
    TurnAbout(a, skPoint(cx, cy));
    skGroup::RotateAtXY(a, cx, cy);
}

void skLayout::Rotate(double a)
{
    TurnAbout(a, skPoint());
    skGroup::Rotate(a);
}

// --- mirrors and point reflections ---

void skLayout::MirrorPattern(double lineDegrees)
{
    // Callers have already mirrored the anchor and the members; what is left is to exchange the
    // master and the angle and to move the anchor to the new first cell. Without a master or a
    // document nothing is changed.
    ILayoutDocument* document = layoutDocument();
    if (!m_pMaster || !document)
        return;
    // A mirror is a turn by twice the line's direction after a flip across the pattern's rows:
    // the mirrored master placed with the mirrored turn, from what was the bottom-left cell.
    const double angle = NormalizedDegrees(2 * lineDegrees - m_angle);
    // Taken before m_pMaster is replaced, as the shift below uses the row height of the master
    // being left.
    const double spanY = m_pMaster->m_spanY;
    // The present master stays as it is, since other patterns may be placed from it; the mirrored
    // copy joins the document under its own index.
    const int index = document->AddLayoutMaster(m_pMaster->MirroredCopy());
    skLayoutMaster* mirrored = document->GetLayoutMaster(index);
    if (!mirrored)
        return;
    // Pointer and index must name the same master: the stores write only the index.
    m_pMaster = mirrored;
    m_masterIndex = index;
    m_angle = angle;
    // The mirrored anchor belongs to the row that is now at the far end, so it moves over all rows
    // but one, along the turned row direction. With 4 rows, a span of 100 and an angle of 0 the
    // shift is (0, 300).
    const skPoint down = RotatedAbout(skPoint(0, (m_rows - 1) * spanY), skPoint(), Radians(angle));
    m_anchor = skPoint(m_anchor.x + down.x, m_anchor.y + down.y);
}

void skLayout::MirrorLineABC(double a, double b, double c)
{
    const double length2 = a * a + b * b;
    if (length2 != 0) {
        // Reflects the anchor in the line ax + by + c = 0. For a 0, b 1, c -10 and the anchor (3,
        // 4), d is -12 and the anchor goes to (3, 16).
        const double d = 2 * (a * m_anchor.x + b * m_anchor.y + c) / length2;
        m_anchor = skPoint(m_anchor.x - d * a, m_anchor.y - d * b);
    }
    skGroup::MirrorLineABC(a, b, c);
    // The line runs along (b, -a). Its sense does not matter, because MirrorPattern doubles the
    // angle and -90 and 90 end up the same.
    if (length2 != 0)
        MirrorPattern(std::atan2(-a, b) * 180.0 / kPi);
}

void skLayout::MirrorLine(const skPoint& p1, const skPoint& p2) { MirrorLineXY(p1.x, p1.y, p2.x, p2.y); }

void skLayout::MirrorLineXY(double x1, double y1, double x2, double y2)
{
    m_anchor = mirroredAcross(m_anchor, x1, y1, x2, y2);
    skGroup::MirrorLineXY(x1, y1, x2, y2);
    // Two equal points give no direction; mirroredAcross has left the anchor alone in that case as
    // well.
    if (x1 != x2 || y1 != y2)
        MirrorPattern(std::atan2(y2 - y1, x2 - x1) * 180.0 / kPi);
}

// A point reflection is a half turn: the pattern turns with its members.
void skLayout::ReflectAt(const skPoint& p) { ReflectAtXY(p.x, p.y); }

void skLayout::ReflectAtXY(double x, double y)
{
    m_anchor = skPoint(2 * x - m_anchor.x, 2 * y - m_anchor.y);
    m_angle = NormalizedDegrees(m_angle + 180.0);
    skGroup::ReflectAtXY(x, y);
}

void skLayout::ReflectOrigin() { ReflectAtXY(0, 0); }

void skLayout::MirrorAtX(double x0)
{
    m_anchor.x = 2 * x0 - m_anchor.x;
    skGroup::MirrorAtX(x0);
    // The mirror line is vertical, hence 90 degrees: a pattern turned by 30 comes out at 150.
    MirrorPattern(90.0);
}

void skLayout::FlipX() { MirrorAtX(0); }

void skLayout::MirrorAtY(double y0)
{
    m_anchor.y = 2 * y0 - m_anchor.y;
    skGroup::MirrorAtY(y0);
    MirrorPattern(0.0);
}

void skLayout::FlipY() { MirrorAtY(0); }

// --- scalings: whole cells ---

void skLayout::Regenerate(double factorX, double factorY, const skPoint* centre)
{
    if (!m_list)
        return;
    // The old members are marked before new parts enter the same group; afterwards GetMembers
    // could no longer tell the two apart.
    for (skPrimitive* member : GetMembers())
        member->MarkDeleted(*m_list);
    m_columns = scaledCount(m_columns, factorX);
    m_rows = scaledCount(m_rows, factorY);
    // The centre is not a fixed point of the scaling: the anchor is set onto it and the cells are
    // laid out from there. A null centre keeps the anchor.
    if (centre)
        m_anchor = *centre;
    if (m_pMaster)
        m_pMaster->GenerateParts(*m_list, m_columns, m_rows, m_layer, m_group, documentPartMasters(), m_anchor,
                                 Radians(m_angle));
    // Has to follow the generation, as the bounds depend on the new parts.
    RecomputeBounds();
}

void skLayout::ScaleXYAt(const skPoint& f, const skPoint& c) { Regenerate(f.x, f.y, &c); }

void skLayout::ScaleXYAtXY(const skPoint& f, double cx, double cy)
{
    const skPoint c(cx, cy);
    Regenerate(f.x, f.y, &c);
}

void skLayout::ScaleXYVector(const skPoint& f) { Regenerate(f.x, f.y, nullptr); }
void skLayout::ScaleXYAtPoint(double sx, double sy, const skPoint& c) { Regenerate(sx, sy, &c); }

void skLayout::ScaleXYAtXYXY(double sx, double sy, double cx, double cy)
{
    const skPoint c(cx, cy);
    Regenerate(sx, sy, &c);
}

void skLayout::ScaleXY(double sx, double sy) { Regenerate(sx, sy, nullptr); }
void skLayout::Scale(double f) { Regenerate(f, f, nullptr); }

void skLayout::ScaleAtXY(double f, double cx, double cy)
{
    skGroup::ScaleAtXY(f, cx, cy);
    m_anchor = m_bounds.Center();
}

// --- grip drags ---

skPrimitive* skLayout::CopySetPointAt(int index, const skPoint& point)
{
    // With neither view nor device context, DragGrip takes its building branch and returns a new
    // pattern.
    return DragGrip(nullptr, nullptr, index, point, false);
}

// With a view and a device context this draws the dragged outline and returns null. Without them
// it generates parts into m_list and returns a new skLayout; this pattern's own fields stay as
// they are in both cases. Grips 0 to 3 are the corners and 4 to 7 the sides.
skLayout* skLayout::DragGrip(const ViewTransform* view, DC* dc, int grip, const skPoint& point, bool drawParts)
{
    if (!m_pMaster)
        return nullptr;
    std::array<skPoint, kGripCount> grips = GetGripPoints();
    skPoint p = point, anchor = m_anchor;
    const double radians = Radians(m_angle);
    const bool turned = IsTurned(m_angle);
    const skPoint centre = grips[kCentreGrip];
    // A turned pattern is first turned back about its centre, so that the code below can treat the
    // sides as parallel to the axes. The centre grip is the pivot and needs no turning.
    if (turned) {
        for (std::size_t i = 0; i < kCentreGrip; ++i)
            grips[i] = RotatedAbout(grips[i], centre, -radians);
        p = RotatedAbout(p, centre, -radians);
        anchor = RotatedAbout(anchor, centre, -radians);
    }
    std::array<skPoint, 4> corners = {grips[0], grips[1], grips[2], grips[3]};
    const GripSize size = SizeForGrip(grip, grips[0], grips[2], p);
    // The outline follows the pointer only while the size stays positive; otherwise the old
    // corners are kept.
    if (size.width > 0 && size.depth > 0) {
        switch (grip) {
        // A dragged corner takes one coordinate of each neighbour along, which keeps the outline a
        // rectangle; the opposite corner stays.
        case 0: corners[0] = p; corners[1].y = p.y; corners[3].x = p.x; break;
        case 1: corners[1] = p; corners[0].y = p.y; corners[2].x = p.x; break;
        case 2: corners[2] = p; corners[1].x = p.x; corners[3].y = p.y; break;
        case 3: corners[3] = p; corners[0].x = p.x; corners[2].y = p.y; break;
        case 4: corners[0].x = corners[3].x = p.x; break;
        case 5: corners[0].y = corners[1].y = p.y; break;
        case 6: corners[1].x = corners[2].x = p.x; break;
        case 7: corners[2].y = corners[3].y = p.y; break;
        default: break;
        }
    }
    int columns = 1, rows = 1;
    m_pMaster->GetCellCounts(size.width, size.depth, columns, rows);
    // A grip across the opposite edge still leaves one cell each way.
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    // The anchor lies on the side of corners 0 and 3, so dragging that side has to move it for the
    // opposite side to stay put. Going from 3 to 5 columns with a span of 100 moves it by -200;
    // fewer columns move it the other way.
    if (grip == 0 || grip == 3 || grip == 4)
        anchor.x -= (columns - m_columns) * m_pMaster->m_spanX;
    // The same for the side of corners 2 and 3: from 2 to 3 rows with a span of 50 the anchor
    // rises by 50.
    if (grip == 2 || grip == 3 || grip == 7)
        anchor.y += (rows - m_rows) * m_pMaster->m_spanY;
    // Turned forward about the same old centre, which exactly undoes the turn back above.
    if (turned) {
        for (skPoint& corner : corners)
            corner = RotatedAbout(corner, centre, radians);
        anchor = RotatedAbout(anchor, centre, radians);
    }

    if (view && dc) {
        // In this mode drawing the same figure a second time restores the pixels, so a repeated
        // call with equal arguments wipes the preview.
        const int previous = dc->SetROP2(platform::gdi::R2_NOTXORPEN);
        if (drawParts) {
            // The preview parts go into a list that lives only for this block, and no document
            // part masters are passed, so m_list gains nothing from a drag.
            skPrimitiveList scratch;
            scratch.NextStep();
            m_pMaster->GenerateParts(scratch, columns, rows, 0, 0, nullptr, anchor, radians);
            const skMatrix2D identity;
            scratch.ForEach([&](skPrimitive* object) { object->Draw(*view, *dc, 0, 1, &identity, -1); });
        }
        const platform::gdi::Pen oldPen =
            dc->SelectPen(platform::gdi::Pen::Create(platform::gdi::PS_DOT, 0, platform::gdi::RGB(0, 0, 0)));
        // Starting at corner 3 lets the four lines to 0, 1, 2 and 3 close the outline.
        const platform::gdi::Point start = ToDevice(*view, corners[3]);
        dc->MoveTo(start.x, start.y);
        for (const int i : {0, 1, 2, 3}) {
            const platform::gdi::Point to = ToDevice(*view, corners[std::size_t(i)]);
            dc->LineTo(to.x, to.y);
        }
        // The device context belongs to the caller, so its pen and drawing mode are put back.
        dc->SelectPen(oldPen);
        dc->SetROP2(previous);
        return nullptr;
    }

    if (!m_list)
        return nullptr;
    std::int32_t color = kNoColor;
    // The colour is asked for before the new parts exist, so it is that of the present ones.
    const bool coloured = GetPartColor(color);
    // The parts get this group number before the new pattern is constructed; the pattern must
    // carry the same number for GetMembers to find them below.
    const std::int32_t group = ModelState::GroupCounter();
    m_pMaster->GenerateParts(*m_list, columns, rows, m_layer, group, documentPartMasters(), anchor, radians);
    auto* rebuilt = new skLayout(m_list, m_layer, m_name);
    rebuilt->m_pMaster = m_pMaster;
    rebuilt->m_masterIndex = m_masterIndex;
    rebuilt->m_columns = columns;
    rebuilt->m_rows = rows;
    rebuilt->m_angle = m_angle;
    rebuilt->m_anchor = anchor;
    // GenerateParts is not told the colour, so it is carried over here; when GetPartColor reports
    // none, the parts keep what the generation gave them.
    if (coloured)
        for (skPrimitive* member : rebuilt->GetMembers())
            if (auto* part = dynamic_cast<skPart*>(member))
                part->m_color = color;
    rebuilt->RecomputeBounds();
    return rebuilt;
}
