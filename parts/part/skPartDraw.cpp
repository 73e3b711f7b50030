// The part on the plan: its master's symbol, pick points and area shapes
// drawn through the placement, the two-line attribute label, the selection
// grips and direction arrow, the search-hit pin; and the rectangles, anchors
// and geometric queries of selection (grips, containment, crossing, drag origin).
#include "parts/part/PartServices.h"
#include "parts/part/PrimitiveArrays.h"
#include "parts/part/skPart.h"

#include "core/SelectionPass.h"
#include "core/geometry/Geometry2D.h"
#include "parts/master/skPartMaster.h"
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

using platform::gdi::Point;

// Every drawn extent keeps this margin.
constexpr double kDrawMargin = 32.0;
// Pin icon size in device units.
constexpr int kPinSize = 36;


// Start value for grow: every bound lies beyond any real point, so the first point grown in
// becomes the whole rectangle. If nothing is added it stays inverted, with x1 greater than x2, and
// callers of the functions below can receive it in that state.
skRect inverted() { return skRect(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX); }

void grow(skRect& r, const skPoint& p)
{
    r.x1 = std::min(r.x1, p.x);
    r.y1 = std::min(r.y1, p.y);
    r.x2 = std::max(r.x2, p.x);
    r.y2 = std::max(r.y2, p.y);
}

// Both corners are added, so the other rectangle need not be normalised. It must not be a still
// inverted one, though: its DBL_MAX corners would stretch the result over the whole range.
void grow(skRect& r, const skRect& other)
{
    grow(r, skPoint(other.x1, other.y1));
    grow(r, skPoint(other.x2, other.y2));
}

// The rectangle (x + left, y + top, x + right, y + bottom), clamped to the
// int range: a point of the view may lie at its edge.
platform::gdi::Rect around(const Point& p, int left, int top, int right, int bottom)
{
    using platform::gdi::TruncToInt;
    // The sums are formed in double because an int addition could overflow before TruncToInt gets
    // to clamp it.
    return {TruncToInt(double(p.x) + left), TruncToInt(double(p.y) + top), TruncToInt(double(p.x) + right),
            TruncToInt(double(p.y) + bottom)};
}

bool isText(const skPrimitive* primitive) { return skPrimitiveList::IsA(primitive, "skString"); }

} // namespace

skPart::TextSwitches skPart::CurrentTextSwitches()
{
    const IPartApplication* application = PartServices::Application();
    if (!application)
        return {};
    // The values are filled in by position, so their order must follow the members of
    // TextSwitches.
    return {application->GetDispPartsString(), application->GetDispPartsStringNoTurn(),
            application->GetNoDispPartsStringAllLayer()};
}

// Bubble sort of anchors 0 to 7 that orders x and y independently, x rising and y falling. The
// points (10,0) and (0,5) become (0,5) and (10,0). Afterwards anchor 0 is the upper left of an
// unturned outline, and the entries no longer stand for particular corners of the part. The
// centre, index 8, is not touched.
void skPart::StraightenLabelAnchors(std::array<skPoint, 9>& anchors)
{
    for (int pass = 1; pass <= 7; ++pass) {
        for (int i = 0; i <= 7 - pass; ++i) {
            skPoint& a = anchors[std::size_t(i)];
            skPoint& b = anchors[std::size_t(i + 1)];
            // Only whole parts are compared, so 3.2 and 3.9 count as equal and may end up in
            // either order.
            if (!(std::trunc(b.x) > std::trunc(a.x)))
                std::swap(a.x, b.x);
            if (!(std::trunc(a.y) > std::trunc(b.y)))
                std::swap(a.y, b.y);
        }
    }
}

// A stored display text replaces the attribute on its line; an empty one lets the attribute code
// decide, unit included. A code of 0 leads to an empty line.
void skPart::GetLabelTexts(QString& line1, QString& line2) const
{
    line1 = m_dispText1.isEmpty() ? GetAttrDisplayText(m_attrDisp.m_display1) : m_dispText1;
    line2 = m_dispText2.isEmpty() ? GetAttrDisplayText(m_attrDisp.m_display2) : m_dispText2;
}

// The index order is fixed and relied on throughout: 0 to 3 are the corners, 4 to 7 the middles of
// the sides at x1, y1, x2 and y2, and 8 is the centre. For a box from (0,0) to (4,2), anchor 0 is
// (0,2), 1 is (0,0), 5 is (2,0) and 8 is (2,1).
std::array<skPoint, 9> skPart::BuildAnchorTable(const skRect& r)
{
    const double xm = (r.x1 + r.x2) / 2.0, ym = (r.y1 + r.y2) / 2.0;
    return {skPoint(r.x1, r.y2), skPoint(r.x1, r.y1), skPoint(r.x2, r.y1), skPoint(r.x2, r.y2), skPoint(r.x1, ym),
            skPoint(xm, r.y1),   skPoint(r.x2, ym),   skPoint(xm, r.y2),   skPoint(xm, ym)};
}

platform::gdi::Point skPart::ToDevice(const ViewTransform& view, const skPoint& p)
{
    // The leading colons select the free function; without them the member would call itself.
    return ::ToDevice(view, p);
}

// Uses m_transform as it stands and doesn't refresh it, so it must be up to date. An index keeps
// naming the same corner of the part however it is turned.
std::array<skPoint, 9> skPart::MapAnchors(const skRect& rect) const
{
    std::array<skPoint, 9> anchors = BuildAnchorTable(rect);
    for (skPoint& p : anchors)
        m_transform.TransformPointInPlace(p);
    return anchors;
}

// Returns 1 when the points were filled in. Without a master it returns 0 and leaves the array
// untouched.
int skPart::GetReferencePoints(std::array<skPoint, 9>& out) const
{
    const skPartMaster* master = GetMaster();
    if (!master)
        return 0;
    out = MapAnchors(master->PlanBox);
    return 1;
}

int skPart::GetWorkAreaReferencePoints(std::array<skPoint, 9>& out) const
{
    skPartMaster* master = GetMaster();
    if (!master)
        return 0;
    // With no work area shapes a default rectangle is mapped instead of asking for bounds, and the
    // call still reports success.
    out = MapAnchors(master->WorkAreaShapes.IsEmpty() ? skRect() : master->GetWorkAreaBounds());
    return 1;
}

// Covers the symbols only, and ignores the matrix argument in favour of the part's own refreshed
// transform. Areas, label and pin are added by ComputeBounds. Without master or symbols the result
// stays inverted.
void skPart::CalcBounds(skRect& out, const skMatrix2D*)
{
    out = inverted();
    UpdateTransform();
    const skPartMaster* master = GetMaster();
    if (!master)
        return;
    ForEachPrimitive(master->Symbols, [&](skPrimitive* symbol) {
        skRect r;
        symbol->CalcBounds(r, &m_transform);
        r.Normalize();
        grow(out, r);
    });
}

// Takes the first source that exists: the solid area shapes, then the master's width and depth,
// then its symbols. The matrix replaces the placement in the width and depth case only. Without a
// master the result stays inverted.
void skPart::GetSolidRect(skRect& out, const skMatrix2D* matrix) const
{
    out = inverted();
    skPartMaster* master = GetMaster();
    if (!master)
        return;
    const skMatrix2D placement = PlacementTransform();
    if (!master->SolidAreaShapes.IsEmpty()) {
        ForEachPrimitive(master->SolidAreaShapes, [&](skPrimitive* shape) {
            skRect r;
            shape->CalcBounds(r, &placement);
            r.Normalize();
            grow(out, r);
        });
        return;
    }
    if (master->Width != 0.0 && master->Depth != 0.0) {
        const skMatrix2D& t = matrix ? *matrix : placement;
        skPoint a, b;
        t.TransformPoint(a, skPoint(0.0, 0.0));
        t.TransformPoint(b, skPoint(master->Width, master->Depth));
        // A turn can swap which corner is smaller, so the bounds are ordered again. A master of
        // 400 by 300 turned a quarter about the origin maps (400,300) to (-300,400), giving x from
        // -300 to 0 and y from 0 to 400.
        out = skRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        return;
    }
    // Without solid areas or sizes: the symbol bounds.
    ForEachPrimitive(master->Symbols, [&](skPrimitive* symbol) {
        skRect r;
        symbol->CalcBounds(r, &placement);
        r.Normalize();
        grow(out, r);
    });
}

void skPart::GetFullRect(skRect& out) const { GetSolidRect(out, nullptr); }

void skPart::GetDrawRect(skRect& out) const
{
    const IPartDocument* document = PartServices::Document();
    ComputeBounds(out, document && document->IsWorkAreaShown(), document && document->IsMovableAreaShown());
}

// Collects whatever may be painted for the part, so that a redraw of this rectangle reaches it:
// symbols, areas, pick points, pin and label. A new element in Draw that can stick out further has
// to be added here too. Without a master the stored bounds are returned, without margin.
void skPart::ComputeBounds(skRect& out, bool includeWork, bool includeMovable) const
{
    skPartMaster* master = GetMaster();
    if (!master) {
        out = m_bounds;
        return;
    }
    skRect symbolBounds;
    master->GetSymbolBounds(symbolBounds);
    const std::array<skPoint, 9> anchors = MapAnchors(symbolBounds);
    out = inverted();
    // The four corners are enough, since the mapped side middles and the centre lie between them.
    for (int i = 0; i < 4; ++i)
        grow(out, anchors[std::size_t(i)]);
    const auto growCorners = [&](const skRect& r) {
        const std::array<skPoint, 9> mapped = MapAnchors(r);
        for (int i = 0; i < 4; ++i)
            grow(out, mapped[std::size_t(i)]);
    };
    growCorners(master->GetSolidAreaBounds());
    if (includeWork)
        growCorners(master->GetWorkAreaBounds());
    if (includeMovable)
        growCorners(master->GetMovableAreaBounds());
    // A pick point contributes its centre, not its own extent.
    ForEachPrimitive(master->PickPoints, [&](skPrimitive* point) {
        skRect r;
        point->CalcBounds(r, &m_transform);
        grow(out, r.Center());
    });
    // This rectangle was recorded by DrawMarker in plan coordinates, so it reflects the view in
    // which the pin was last drawn.
    if (HasMarker())
        grow(out, m_extraRect);
    if (m_attrDisp.m_display1 != 0 || m_attrDisp.m_display2 != 0) {
        QString line1, line2;
        GetLabelTexts(line1, line2);
        std::array<skPoint, 8> outline;
        std::copy_n(anchors.begin(), 8, outline.begin());
        skRect label;
        // The angle must follow the same no-turn switch as in Draw, or the measured label would
        // not match the painted one.
        ComputeLabelBounds(label, outline, anchors[8], m_attrDisp, line1, line2,
                           CurrentTextSwitches().noTurn ? 0.0 : m_angle);
        label.Normalize();
        grow(out, label);
    }
    out.x1 -= kDrawMargin;
    out.y1 -= kDrawMargin;
    out.x2 += kDrawMargin;
    out.y2 += kDrawMargin;
}

// Paints pick points, symbols, areas, label and selection marks in that order. Style 1 ends after
// the work areas; style 2 uses the selection colour and leaves out the label. The matrix moves
// only the shapes, while label and marks follow the part's own transform. The colour argument is
// not painted with; it only tells whether a grip pass follows.
void skPart::Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                  std::int32_t colour)
{
    // Needed before m_transform is copied, and for MapAnchors further down, which reads the member
    // directly.
    UpdateTransform();
    skMatrix2D t = m_transform;
    if (matrix)
        t.Concat(*matrix);
    skPartMaster* master = GetMaster();
    if (!master)
        return;
    // A highlight wins over the part's own colour, and in style 2 the selection colour wins over
    // both.
    const std::int32_t ownColor = m_highlightOn ? m_highlightColor : m_color;
    const std::int32_t color = style == 2 ? GetSelectionColor() : ownColor;
    if (style == 1 || style == 2)
        ForEachPrimitive(master->PickPoints,
                         [&](skPrimitive* point) { point->DrawStyled(view, dc, dimmed, 1, style, &t, color); });
    const TextSwitches switches = CurrentTextSwitches();
    // Texts survive if the application switch and the part's own flag are both on. Otherwise they
    // vanish on the text-hiding layer, or on every layer if the application says so. The area
    // texts below follow a simpler rule that ignores the part's flag.
    const bool hideSymbolTexts = !(switches.dispPartsString && m_dispPartsString != 0) &&
                                 (m_layer == kTextHidingLayer || switches.noneOnAnyLayer);
    ForEachPrimitive(master->Symbols, [&](skPrimitive* symbol) {
        if (!(hideSymbolTexts && isText(symbol)))
            symbol->DrawStyled(view, dc, dimmed, 1, style, &t, color);
    });
    const IPartDocument* document = PartServices::Document();
    const bool hideAreaTexts = !switches.dispPartsString && m_layer == kTextHidingLayer;
    const auto drawAreas = [&](const CObArray& shapes, int shapeStyle) {
        ForEachPrimitive(shapes, [&](skPrimitive* shape) {
            if (!(hideAreaTexts && isText(shape)))
                shape->DrawStyled(view, dc, dimmed, 1, shapeStyle, &t, color);
        });
    };
    if (style == 1) {
        if (document && document->IsWorkAreaShown())
            drawAreas(master->WorkAreaShapes, 1);
        return;
    }
    if (document && document->IsWorkAreaShown())
        drawAreas(master->WorkAreaShapes, style);
    if (document && document->IsMovableAreaShown())
        drawAreas(master->MovableAreaShapes, style);
    if (document && document->IsSolidAreaShown())
        drawAreas(master->SolidAreaShapes, style);

    // The label and the selection marks stand at the plan box's anchors; most parts have neither.
    const bool labelled = style != 2 && (m_attrDisp.m_display1 != 0 || m_attrDisp.m_display2 != 0);
    const std::int32_t selection = GetSelectionColor();
    // Saves mapping the anchors when neither label nor marks are wanted; kNoColor stands for no
    // selection marks.
    if (!labelled && selection == kNoColor)
        return;
    std::array<skPoint, 9> anchors = MapAnchors(master->PlanBox);
    if (labelled) {
        skRect full;
        GetFullRect(full);
        // Drawing also updates the label settings: the area and background colour are stored in
        // m_attrDisp before DrawPartLabel receives it, and even if both lines turn out empty.
        m_attrDisp.m_labelArea = {full.x1, full.y1, full.x2, full.y2};
        m_attrDisp.m_backgroundColor = ownColor;
        QString line1, line2;
        GetLabelTexts(line1, line2);
        if (!line1.isEmpty() || !line2.isEmpty()) {
            std::array<skPoint, 9> label = anchors;
            double angle = m_angle;
            double top = label[0].y, bottom = label[0].y;
            // An unturned label gets the sorted outline, angle 0 and the true vertical extent. The
            // loop is needed because sorting by whole parts doesn't guarantee that anchor 0 has
            // the exact highest y. The plan's y axis runs up, so top is the maximum.
            if (switches.noTurn) {
                StraightenLabelAnchors(label);
                angle = 0.0;
                top = label[0].y;
                bottom = label[0].y;
                for (int i = 0; i < 8; ++i) {
                    top = std::max(top, label[std::size_t(i)].y);
                    bottom = std::min(bottom, label[std::size_t(i)].y);
                }
            }
            DrawPartLabel(dc, view, m_attrDisp, label[0], label[8], top, bottom, angle, line1, line2, dimmed != 0,
                          style);
        }
    }

    if (selection == kNoColor)
        return;
    const auto markColour = platform::gdi::COLORREF(selection);
    // The context is shared with whatever is drawn next, so brush and pen are saved here and put
    // back at the end.
    const platform::gdi::Brush oldBrush = dc.State().brush;
    const platform::gdi::Pen oldPen = dc.State().pen;
    // The grips are opaque: painted again whole by the selection pass that follows (in the copy
    // mode), these would never show.
    const bool gripsFollow = colour == SelectionPass::kGripsFollow && style == 0 && !matrix &&
                             dc.State().rop2 == platform::gdi::R2_COPYPEN;
    // A part with a locked position shows no grips, in line with HitTestHandle, which finds none
    // on it. The direction arrow below is drawn all the same.
    if (!m_positionLocked && !gripsFollow) {
        dc.SelectBrush(platform::gdi::Brush::Solid(markColour));
        dc.SelectPen(platform::gdi::Pen::Black());
        const int r = ModelServices::HandleHalfSize();
        for (int i = 0; i < 4; ++i) {
            const Point p = ToDevice(view, anchors[std::size_t(i)]);
            // The extra 1 makes the grip symmetrical about its point, because the right and bottom
            // edges are exclusive: a half size of 3 gives 7 units.
            const platform::gdi::Rect grip = around(p, -r, -r, r + 1, r + 1);
            dc.Ellipse(grip.left, grip.top, grip.right, grip.bottom);
        }
    }
    dc.SelectPen(
        platform::gdi::Pen::Create(style == 2 ? platform::gdi::PS_DOT : platform::gdi::PS_SOLID, 0, markColour));
    const auto line = [&](int from, int to) {
        const Point a = ToDevice(view, anchors[std::size_t(from)]);
        const Point b = ToDevice(view, anchors[std::size_t(to)]);
        dc.MoveTo(a.x, a.y);
        dc.LineTo(b.x, b.y);
    };
    // The arrow's shaft runs from the middle of the y2 side to the middle of the y1 side, and two
    // strokes go from its tip to the middles of the other sides. It thus shows how the part is
    // turned.
    line(7, 5);
    line(5, 4);
    line(5, 6);
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
}

// Draws the pin at the centre of the plan box and records the space around it in m_extraRect,
// which ComputeBounds later includes. The record is made even when no icon could be found.
void skPart::DrawMarker(const ViewTransform& view, DC& dc, int, int, const skMatrix2D*)
{
    const skPartMaster* master = GetMaster();
    if (!HasMarker() || !master)
        return;
    const skRect& box = master->PlanBox;
    skPoint centre;
    // The centre is where the diagonals cross. A result other than 0 is taken as no crossing, as
    // with a box without extent, and the box centre is used.
    if (IntersectLines(skPoint(box.x1, box.y1), skPoint(box.x2, box.y2), skPoint(box.x1, box.y2),
                       skPoint(box.x2, box.y1), centre) != 0)
        centre = box.Center();
    m_transform.TransformPointInPlace(centre);
    const Point c = ToDevice(view, centre);
    QImage icon;
    if (const IPartApplication* application = PartServices::Application()) {
        // An icon for the part's own key comes first; the default pin serves when there is no key
        // or no icon for it.
        if (!m_key.isEmpty())
            icon = application->GetPinIcon(m_key);
        if (icon.isNull())
            icon = application->GetDefaultPinIcon();
    }
    if (!icon.isNull()) {
        // Drawn 36 high upward: the plan's y axis runs up.
        const platform::gdi::Rect dest = around(c, -kPinSize / 2, kPinSize, kPinSize / 2, 0);
        dc.StretchImage(dest, icon, platform::gdi::Rect{0, 0, icon.width(), icon.height()});
    }
    // Wider than the icon: 36 units to each side and 72 upward. A centre at (100,100) gives x from
    // 64 to 136 and y from 100 to 172, while the icon covers 82 to 118 and 100 to 136.
    const platform::gdi::Rect mark = around(c, -kPinSize, 0, kPinSize, 2 * kPinSize);
    // Converts device units back to plan units. With scale 10 and origin 0, the edge at 64 becomes
    // 640.
    m_extraRect = skRect(mark.left * view.scale + view.originX, mark.top * view.scale + view.originY,
                         mark.right * view.scale + view.originX, mark.bottom * view.scale + view.originY);
}

// Returns the part itself and the corner's anchor index, 0 to 3, when the point is on a grip.
// Otherwise it returns null and leaves the index alone; a part that is unselected, locked in
// position or without master has no grips to hit.
skPrimitive* skPart::HitTestHandle(DC&, const ViewTransform& view, const Point& point, int& index)
{
    const skPartMaster* master = GetMaster();
    if (!IsSelected() || m_positionLocked || !master)
        return nullptr;
    const std::array<skPoint, 9> anchors = MapAnchors(master->PlanBox);
    const int r = ModelServices::HandleHalfSize();
    const auto sideTooShort = [&](int a, int b) {
        const double length = std::hypot(anchors[std::size_t(b)].x - anchors[std::size_t(a)].x,
                                         anchors[std::size_t(b)].y - anchors[std::size_t(a)].y);
        // Lengths are compared on screen, so the answer changes with the zoom: with a half size of
        // 3, a side under 12 device units is too short.
        return platform::gdi::TruncToInt(length / view.scale) < 4 * r;
    };
    // Both sides must be too short before the grips are given up; a long, thin part keeps them.
    if (sideTooShort(0, 1) && sideTooShort(1, 2))
        return nullptr;
    for (int i = 0; i < 4; ++i) {
        const Point p = ToDevice(view, anchors[std::size_t(i)]);
        // One unit larger on each side than the grip painted by Draw, which makes it easier to
        // catch: 9 units against 7 for a half size of 3. Where grips overlap, the lowest index
        // wins.
        const platform::gdi::Rect grip = around(p, -r - 1, -r - 1, r + 2, r + 2);
        if (grip.PtInRect(point)) {
            index = i;
            return this;
        }
    }
    return nullptr;
}

// A quick test against the stored bounds with the full tolerance rejects most points; the exact
// test then uses the plan box in the part's own coordinates.
bool skPart::ContainsPoint(const skPoint& point, double tolerance) const
{
    skRect bounds = m_bounds;
    bounds.Normalize();
    if (point.x < bounds.x1 - tolerance || point.x > bounds.x2 + tolerance || point.y < bounds.y1 - tolerance ||
        point.y > bounds.y2 + tolerance)
        return false;
    const skPartMaster* master = GetMaster();
    if (!master)
        return false;
    // Mapping the point back into the master's coordinates keeps the box upright, so four
    // comparisons suffice even for a turned part.
    skMatrix2D inverse;
    skMatrix2D::GetInverse(m_transform, inverse);
    skPoint local;
    inverse.TransformPoint(local, point);
    // The exact test is tighter than the first one: a tolerance of 50 leaves 5 here.
    const double t = 0.1 * tolerance;
    skRect box = master->PlanBox;
    box.Normalize();
    return local.x >= box.x1 - t && local.x <= box.x2 + t && local.y >= box.y1 - t && local.y <= box.y2 + t;
}

// One of the nine mapped plan box anchors inside the rectangle is enough. The bounds are compared
// first to spare the mapping for parts that are far away.
bool skPart::CrossesRect(const skRect& rect) const
{
    if (!rect.Intersects(m_bounds))
        return false;
    const skPartMaster* master = GetMaster();
    if (!master)
        return false;
    const std::array<skPoint, 9> anchors = MapAnchors(master->PlanBox);
    return std::any_of(anchors.begin(), anchors.end(), [&](const skPoint& p) { return rect.Contains(p); });
}

// Moves a grabbed point to the nearest fitting anchor of the plan box. Returns 1 when the point
// was replaced, or 0 without a master, with the point unchanged.
std::int32_t skPart::AdjustDragOrigin(skPoint& point)
{
    const skPartMaster* master = GetMaster();
    if (!master)
        return 0;
    skMatrix2D inverse;
    skMatrix2D::GetInverse(m_transform, inverse);
    skPoint local;
    inverse.TransformPoint(local, point);
    const skRect& b = master->PlanBox;
    // The limits lie at one and three quarters of the box, so the middle band takes half of it:
    // for x from 0 to 400 they are 100 and 300. Points outside the box fall into the outer bands.
    const double xa = (b.x2 + 3 * b.x1) / 4, xb = (3 * b.x2 + b.x1) / 4;
    const double ya = (3 * b.y1 + b.y2) / 4, yb = (b.y1 + 3 * b.y2) / 4;
    const int column = local.x < xa ? 0 : local.x < xb ? 1 : 2;
    const int row = local.y < ya ? 0 : local.y < yb ? 1 : 2;
    // Indexed by column, then row, and tied to the order in BuildAnchorTable. In a box of 400 by
    // 400 the local point (50,350) has column 0 and row 2, which gives anchor 0, the corner at x1
    // and y2; the middle field gives the centre, 8.
    static constexpr int kAnchorOf[3][3] = {{1, 4, 0}, {5, 8, 7}, {2, 6, 3}};
    const std::array<skPoint, 9> anchors = MapAnchors(b);
    point = anchors[std::size_t(kAnchorOf[column][row])];
    return 1;
}
