/*
 * Keeps a text as an anchor, angle, height and alignment, and derives its box from them. FrameFor
 * turns these into a top-left corner and two axes, and BoxFor builds from that the nine points
 * used for handles, snapping, mirroring and corner drags. The stored width and the bounds are a
 * cache of the last measuring, so a change of text, face, style or height must end in
 * MeasureAndStore. A placeholder is measured by the property text it shows, not by its two stored
 * characters.
 */
#include "elements/string/skString.h"

#include "core/LogFont.h"
#include "core/geometry/Geometry2D.h"
#include "core/skPrimitiveList.h"
#include "platform/gdi/FontEngine.h"

#include <algorithm>
#include <cmath>

TESSARO_IMPLEMENT_SERIAL(skString, skPrimitive, VERSIONABLE_SCHEMA | 25)

namespace {

// Box point indexes of the anchors by (vertical, horizontal) alignment.
constexpr int kAnchorIndex[3][3] = {{0, 7, 3}, {4, 8, 6}, {1, 5, 2}};
// The box point a mirrored text is re-anchored at, by anchor index: the
// left-right and the top-bottom swap.
constexpr std::array<int, 9> kMirrorLR{3, 2, 1, 0, 6, 5, 4, 7, 8};
// The top-bottom swap exchanges 0 with 1, 3 with 2 and 7 with 5, and leaves 4, 6 and 8 in place.
constexpr std::array<int, 9> kMirrorUD{1, 0, 3, 2, 4, 7, 6, 5, 8};


// A positive angle turns counter-clockwise with y upwards. Passing a text's negated angle brings a
// point into the frame where its box lies level.
skPoint rotatedAbout(const skPoint& p, const skPoint& c, double radians)
{
    const double cs = std::cos(radians), sn = std::sin(radians);
    const double x = p.x - c.x, y = p.y - c.y;
    return skPoint(c.x + cs * x - sn * y, c.y + sn * x + cs * y);
}

} // namespace

void FillTextLogFont(double height, const QString& face, std::uint8_t style, double angle, platform::gdi::Font& out)
{
    // The font takes tenths of a degree with the sign reversed, so 30 degrees gives -300.
    FillLogFont(height, face, style, out, platform::gdi::TruncToInt(angle * -10.0));
    out.charSet = platform::gdi::SHIFTJIS_CHARSET;
}

skString::skString(std::int32_t layer, std::int32_t group, const skPoint& anchor, std::uint8_t style,
                   std::uint8_t alignment, std::uint32_t color, const QString& text, const QString& face,
                   double height, double angle)
    : skMappedPrimitive(layer, group), m_height(height), m_angle(angle), m_style(style), m_alignment(alignment),
      m_color(color), m_x(anchor.x), m_y(anchor.y), m_fontFace(face), m_text(text)
{
    // This must come last: measuring reads the layer, text, face, style, height, anchor, angle and
    // alignment.
    MeasureAndStore();
}

// The delegated constructor already measures, with an empty text at (0, 0), so the width and
// bounds are out of date until the caller's text and anchor are in and the text is measured again.
skString::skString(std::int32_t layer, std::int32_t group, std::uint8_t style, std::uint8_t alignment,
                   std::uint32_t color, const QString& face, double height, double angle)
    : skString(layer, group, skPoint(), style, alignment, color, QString(), face, height, angle)
{
}

// The fields are listed by hand, so a new member must be added here or Clone loses it. The width
// is copied, not measured again.
skString::skString(const skString& other)
    : skMappedPrimitive(other), m_width(other.m_width), m_height(other.m_height), m_angle(other.m_angle),
      m_style(other.m_style), m_alignment(other.m_alignment), m_color(other.m_color), m_x(other.m_x),
      m_y(other.m_y), m_fontFace(other.m_fontFace), m_text(other.m_text)
{
}

skPrimitive* skString::Clone() const { return new skString(*this); }

QString skString::GetTypeName() const { return QStringLiteral("string"); }

std::uint32_t skString::GetKindMask() const { return ModelKind::MaskString; }

std::uint32_t skString::GetKindId() const { return ModelKind::IdString; }

std::int32_t skString::GetShapeCode(int) const { return ModelKind::ShapeCodeText; }

// --- the box and the measuring rule ---

int skString::GetAnchorIndex() const
{
    const int h = m_alignment & 0x3, v = (m_alignment >> 4) & 0x3;
    // The value 3 is never produced; it anchors at the top-left corner.
    if (h == 3 || v == 3)
        return 0;
    // Alignment 0x21 has v = 2 and h = 1 and gives 5, the middle of the bottom side.
    return kAnchorIndex[v][h];
}

skString::Frame skString::FrameFor(double width, double height) const
{
    // Most texts stand level: their axes need no trigonometry.
    const double a = m_angle * kDegree;
    const skPoint u = m_angle == 0.0 ? skPoint(1.0, 0.0) : skPoint(std::cos(a), std::sin(a));
    const skPoint d(u.y, -u.x);
    const int h = m_alignment & 0x3, v = (m_alignment >> 4) & 0x3;
    const double back = h == 1 ? width / 2 : h == 2 ? width : 0.0;
    const double up = v == 1 ? height / 2 : v == 2 ? height : 0.0;
    // With anchor (100, 50), angle 0, width 40, height 10 and alignment 0x11, back is 20 and up is
    // 5. As d is (0, -1), the top-left corner comes out at (80, 55).
    return {skPoint(m_x - back * u.x - up * d.x, m_y - back * u.y - up * d.y), u, d};
}

// The corners must stay first and in this order, since callers pass the array on with a count of 4
// and a corner drag finds the opposite corner by adding 2.
void skString::BoxFor(double width, double height, BoxPoints& out) const
{
    const auto [t, u, d] = FrameFor(width, height);
    const skPoint b(t.x + height * d.x, t.y + height * d.y);
    out[0] = t;
    out[1] = b;
    out[2] = skPoint(b.x + width * u.x, b.y + width * u.y);
    out[3] = skPoint(t.x + width * u.x, t.y + width * u.y);
    for (int i = 0; i < 4; ++i) {
        const skPoint& p = out[std::size_t(i)];
        const skPoint& q = out[std::size_t((i + 1) % 4)];
        // Sides 0-1, 1-2, 2-3 and 3-0: left, bottom, right, top.
        out[std::size_t(4 + i)] = skPoint((p.x + q.x) / 2, (p.y + q.y) / 2);
    }
    out[8] = skPoint((out[0].x + out[2].x) / 2, (out[0].y + out[2].y) / 2);
}

void skString::GetBoxPoints(BoxPoints& out, skPoint& topLeft) const
{
    BoxFor(m_width, m_height, out);
    topLeft = out[0];
}

void skString::GetMiddleLine(skPoint& from, skPoint& to) const
{
    // Worked out as the box's corners and their middles are, to the last bit.
    const auto [t, u, d] = FrameFor(m_width, m_height);
    const skPoint b(t.x + m_height * d.x, t.y + m_height * d.y);
    const skPoint br(b.x + m_width * u.x, b.y + m_width * u.y), tr(t.x + m_width * u.x, t.y + m_width * u.y);
    from = skPoint((t.x + b.x) / 2, (t.y + b.y) / 2);
    to = skPoint((br.x + tr.x) / 2, (br.y + tr.y) / 2);
}

void skString::CreateTextFont(double height, double angle, platform::gdi::Font& out) const
{
    FillTextLogFont(height, m_fontFace, m_style, angle, out);
}

void skString::Measure(double& width, skRect& bounds) const
{
    platform::gdi::Font font;
    CreateTextFont(72, 0, font);
    const platform::gdi::Size extent = platform::gdi::MeasureText(font, GetDisplayText(true));
    // The extent is taken at the fixed size 72 and scaled: 144 units at 72 give a width of 7.2 for
    // height 3.6. Small heights thus lose nothing to whole-number font sizes.
    width = extent.cx * m_height / 72;
    BoxPoints box;
    // The bounds use the measured line height, which may differ from m_height, the height of the
    // box points.
    BoxFor(width, extent.cy * m_height / 72, box);
    bounds = EnclosingRect(box.data(), 4);
}

void skString::MeasureAndStore()
{
    skRect bounds;
    // Measure does not read m_width, so the member can be its output directly.
    Measure(m_width, bounds);
    SetBounds(bounds);
}

void skString::RecalcExtent() { MeasureAndStore(); }

void skString::SetHeight(double height)
{
    m_height = height;
    MeasureAndStore();
}

void skString::SetTextAndMeasure(const QString& text)
{
    m_text = text;
    MeasureAndStore();
}

void skString::GetTextRect(Corners& out) const
{
    double width = 0.0;
    skRect unused;
    // Only the fresh width is used; the box height is m_height, not the measured line height.
    Measure(width, unused);
    BoxPoints box;
    BoxFor(width, m_height, box);
    std::copy_n(box.begin(), 4, out.begin());
}

void skString::CalcBounds(skRect& out, const skMatrix2D* matrix)
{
    // Without a matrix the text is measured afresh and the stored bounds stay as they are. With
    // one, the four corners of the stored box are mapped and enclosed again, since a turn can make
    // any of them the outermost.
    if (!matrix) {
        double width = 0.0;
        Measure(width, out);
        return;
    }
    BoxPoints box;
    BoxFor(m_width, m_height, box);
    std::array<skPoint, 4> mapped;
    for (std::size_t i = 0; i < 4; ++i)
        matrix->TransformPoint(mapped[i], box[i]);
    out = EnclosingRect(mapped.data(), 4);
}

// --- placeholders ---

int skString::GetPlaceholderIndex() const
{
    // Only a text of exactly two characters counts: "%c" and "%C" both give 2, while "%1" and
    // "%ab" give -1.
    if (m_text.size() != 2 || m_text[0] != u'%')
        return -1;
    const char16_t letter = m_text[1].toLower().unicode();
    if (letter < u'a' || letter > u'z')
        return -1;
    // The letters after s stand for the first property.
    return letter > u's' ? 0 : int(letter - u'a');
}

bool skString::IsPropertyText() const
{
    // While the frame is being edited the placeholder itself is shown, so that it can be seen and
    // changed.
    const IModelApplication* application = ModelServices::Application();
    return m_layer == 1 && ModelServices::Document() && application && !application->IsFrameEditing()
        && GetPlaceholderIndex() >= 0;
}

QString skString::GetDisplayText(bool expand) const
{
    if (expand && IsPropertyText())
        return ModelServices::Document()->GetFilePropertyText(GetPlaceholderIndex());
    return m_text;
}

// --- tests ---

bool skString::IsEditable() const
{
    if (!skPrimitive::IsEditable())
        return false;
    const IModelDocument* document = ModelServices::Document();
    // Texts on layer 1 stay editable even when the display of texts is off; without a document the
    // switch does not count.
    return m_layer == 1 || !document || document->IsDisplayOn(IModelDocument::DisplayTexts);
}

int skString::HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance)
{
    return HitTestHandleOrBody(dc, view, x, y, tolerance);
}

skPrimitive* skString::HitTestHandle(DC&, const ViewTransform& view, const platform::gdi::Point& point, int& index)
{
    BoxPoints box;
    skPoint topLeft;
    GetBoxPoints(box, topLeft);
    // Only the four corners are handles; the side middles and the centre are not offered.
    return HitHandleAmong(view, point, box.data(), 4, index);
}

bool skString::CrossesRect(const skRect& rect) const
{
    if (IsPropertyText()) {
        // The stored bounds date from the last measuring, so a copy is measured with the
        // property's present value. This method is const and leaves the text itself unchanged.
        skString shown(*this);
        shown.SetTextAndMeasure(GetDisplayText(true));
        return shown.m_bounds.Intersects(rect);
    }
    return m_bounds.Intersects(rect);
}

bool skString::ContainsPoint(const skPoint& point, double) const
{
    const skPoint anchor(m_x, m_y);
    // The point is turned back instead of the box being turned, so that plain range checks are
    // enough. The tolerance is not used.
    const skPoint p = rotatedAbout(point, anchor, -m_angle * kDegree);
    const double dx = p.x - anchor.x, dy = p.y - anchor.y;
    const int h = m_alignment & 0x3, v = (m_alignment >> 4) & 0x3;
    const double x0 = h == 1 ? -m_width / 2 : h == 2 ? -m_width : 0.0;
    // With y upwards, a top-aligned text lies below its anchor, from -m_height to 0, and a
    // bottom-aligned one above it, from 0 to m_height.
    const double y0 = v == 1 ? -m_height / 2 : v == 2 ? 0.0 : -m_height;
    return dx >= x0 && dx <= x0 + m_width && dy >= y0 && dy <= y0 + m_height;
}

int skString::CollectSnapPoints(SnapList& snap, const skRect& rect)
{
    BoxPoints box;
    skPoint topLeft;
    GetBoxPoints(box, topLeft);
    ISnapListAccess* access = skPrimitiveList::SnapAccess();
    int result = 0;
    for (int i = 0; i < 4; ++i) {
        if (!rect.Contains(box[std::size_t(i)]))
            continue;
        // A refused corner ends the search with 2, even when earlier corners were added.
        if (!access || !access->AddPointCandidate(snap, box[std::size_t(i)], 1, this, 0))
            return 2;
        result = 1;
    }
    return result;
}

// --- geometry ---

skPoint skString::GetMirrorPointLR() const
{
    BoxPoints box;
    skPoint topLeft;
    GetBoxPoints(box, topLeft);
    return box[std::size_t(kMirrorLR[std::size_t(GetAnchorIndex())])];
}

skPoint skString::GetMirrorPointUD() const
{
    BoxPoints box;
    skPoint topLeft;
    GetBoxPoints(box, topLeft);
    return box[std::size_t(kMirrorUD[std::size_t(GetAnchorIndex())])];
}

void skString::MirrorReadable(const PlanMap& map, double angle)
{
    // A mirrored text never reads in mirror writing: it keeps its alignment
    // and is re-anchored at the mirror image of the box point that takes the
    // anchor's place.
    double a = NormalizedDegrees(angle);
    // The reference point must be read before the anchor and angle change, as the box is built
    // from them. A level text mirrored left to right arrives with 180, is turned to 0 and, if
    // anchored at corner 0, takes the image of corner 3.
    skPoint reference;
    if (a < -90.0 || a > 90.0) {
        a = NormalizedDegrees(a + 180.0);
        reference = GetMirrorPointLR();
    } else {
        reference = GetMirrorPointUD();
    }
    const skPoint anchor = map.Apply(reference);
    m_x = anchor.x;
    m_y = anchor.y;
    m_angle = a;
}

void skString::ApplyMap(const PlanMap& map)
{
    const skPoint anchor = map.Apply(skPoint(m_x, m_y));
    switch (map.kind) {
    case PlanMap::Offset:
    case PlanMap::Matrix:
        m_x = anchor.x;
        m_y = anchor.y;
        break;
    case PlanMap::Rotation:
        m_x = anchor.x;
        m_y = anchor.y;
        // The turn is in radians and the stored angle in degrees: a quarter turn adds 90.
        m_angle += map.turn / kDegree;
        break;
    case PlanMap::PointReflection:
        m_x = anchor.x;
        m_y = anchor.y;
        m_angle = NormalizedDegrees(m_angle + 180.0);
        break;
    case PlanMap::MirrorX:
        MirrorReadable(map, 180.0 - m_angle);
        break;
    case PlanMap::MirrorY:
        MirrorReadable(map, -m_angle);
        break;
    case PlanMap::MirrorLine:
        MirrorReadable(map, map.mirrorAngle(m_angle));
        break;
    case PlanMap::Scale:
        m_x = anchor.x;
        m_y = anchor.y;
        if (map.heightFactor != 1.0) {
            // Measuring sets the bounds too, so this path returns without the common step below. A
            // factor of 1 only moves the anchor.
            m_height *= map.heightFactor;
            MeasureAndStore();
            return;
        }
        break;
    }
    RecomputeBounds();
}

bool skString::CornerDrag(int index, const skPoint& point, double& factor, skPoint& anchor) const
{
    if (index < 0 || index > 3)
        return false;
    BoxPoints box;
    skPoint topLeft;
    GetBoxPoints(box, topLeft);
    // The opposite corner stays put: dragging 0 holds 2, dragging 1 holds 3.
    const skPoint fixed = box[std::size_t((index + 2) % 4)];
    const skPoint dragged = box[std::size_t(index)];
    const double back = -m_angle * kDegree;
    const skPoint p = rotatedAbout(point, fixed, back);
    const skPoint c = rotatedAbout(dragged, fixed, back);
    const double px = p.x - fixed.x, py = p.y - fixed.y;
    const double cx = c.x - fixed.x, cy = c.y - fixed.y;
    // The lower limit keeps the divisions below from failing on an empty text, whose width may be
    // 0.
    const double width = std::max(m_width, 0.0001), height = std::max(m_height, 0.0001);
    // The larger ratio wins, so the text keeps its proportions. For a 40 by 10 box, a pointer 60
    // across and 10 up gives 1.5 and 1, and the factor is 1.5.
    factor = std::max(std::abs(py) / height, std::abs(px) / width);
    const skPoint a = rotatedAbout(skPoint(m_x, m_y), fixed, back);
    double ax = (a.x - fixed.x) * factor, ay = (a.y - fixed.y) * factor;
    // A pointer past the fixed corner puts the text on its other side.
    if (px * cx < 0)
        ax = -ax;
    if (py * cy < 0)
        ay = -ay;
    anchor = rotatedAbout(skPoint(fixed.x + ax, fixed.y + ay), fixed, -back);
    return true;
}

void skString::SetPointAt(int index, const skPoint& point)
{
    double factor = 1.0;
    skPoint anchor;
    // An index outside 0 to 3 leaves the text unchanged.
    if (!CornerDrag(index, point, factor, anchor))
        return;
    m_x = anchor.x;
    m_y = anchor.y;
    // Only the height is scaled; the width follows from measuring.
    m_height *= factor;
    MeasureAndStore();
}

void skString::ApplyAttrChange(const skStringChange& change)
{
    if (change.angleFlag)
        m_angle = change.angle;
    // The three style bits are replaced together, so the record must hold all of them, not just
    // the changed one.
    if (change.styleFlag)
        m_style = std::uint8_t((change.bold ? StyleBold : 0) | (change.italic ? StyleItalic : 0)
                               | (change.underline ? StyleUnderline : 0));
    if (change.colorFlag)
        m_color = change.color;
    if (change.fontFlag)
        m_fontFace = change.font;
    // Each alignment flag replaces its own two bits: 0x21 with a vertical value of 0x10 becomes
    // 0x11.
    if (change.vAlignFlag)
        m_alignment = std::uint8_t((m_alignment & ~0x30) | (change.alignment & 0x30));
    if (change.hAlignFlag)
        m_alignment = std::uint8_t((m_alignment & ~0x03) | (change.alignment & 0x03));
    if (change.textFlag)
        m_text = change.text;
    if (change.heightFlag)
        m_height = change.height;
    // One measuring after all the fields are set covers any mix of changes.
    MeasureAndStore();
}
