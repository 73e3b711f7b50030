// The label of a placed part: its lines laid out at the part's centre (the
// centre family: positions 0, 2 and 4) or at its corner (the left family:
// positions 1 and 3), measured in plan units and drawn on a context.
#include "core/skAttrDisp.h"

#include "core/util/ColorConvert.h"
#include "core/LogFont.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FontEngine.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform::gdi;

namespace {

constexpr double kDegree = M_PI / 180.0;
// The offsets of the left family from the part's corner.
constexpr double kCornerOffset = 20.0;

// Text alignment flags of the label lines (the text object's alignment code).
constexpr int kBottomCentre = 0x21;
// Bits 0-1 give the horizontal place and bits 4-5 the vertical one, as MeasureLabelLine unpacks
// them. Here 0x01 is centre (1) and top (0), so the text hangs below its anchor; 0x21 above gives
// 0x21 & 3 = 1 and 0x21 >> 4 = 2, centred and standing on the anchor.
constexpr int kTopCentre = 0x01;
constexpr int kTopLeft = 0x00;

// The pointer lives inside the function so that it is ready on first use, even when the text class
// installs itself during static initialisation, whose order between source files is not fixed.
LabelTextDrawer& labelTextDrawer()
{
    static LabelTextDrawer drawer = nullptr;
    return drawer;
}

LabelTextExporter& labelTextExporter()
{
    static LabelTextExporter exporter = nullptr;
    return exporter;
}

// Every value other than 1 and 3 counts as centred, so a position outside the enumeration is still
// drawn, at the centre.
bool isCentreFamily(std::int32_t position)
{
    return position != skAttrDisp::UpperLeft && position != skAttrDisp::LowerLeft;
}

// The anchor of the left family: the corner moved along the text direction
// by the first offset and across it by the second.
skPoint cornerAnchor(const skPoint& corner, double along, double across, double angle)
{
    // Positive across runs down the plan at angle 0. A corner at (100, 200) with both offsets 20
    // gives (120, 180) at 0 degrees and (120, 220) at 90 degrees.
    const double c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
    return skPoint(corner.x + along * c + across * s, corner.y - (across * c - along * s));
}

// The centre moved by half the size across the text direction.
skPoint halfSizeShifted(const skPoint& centre, double size, double angle)
{
    // This is the same direction as across in cornerAnchor. A line of size 3 standing on the
    // shifted point is centred on the original one: with centre y 10 at angle 0 its foot is at 8.5
    // and its nominal top at 11.5.
    return skPoint(centre.x + size * std::sin(angle * kDegree) / 2, centre.y - size * std::cos(angle * kDegree) / 2);
}

// Turns a point about the origin from the x axis towards the y axis, whichever way y runs; it
// therefore serves plan offsets in MeasureLabelLine and device offsets in ClipLabelLine.
skPoint turned(double x, double y, double angle)
{
    const double c = std::cos(angle * kDegree), s = std::sin(angle * kDegree);
    return skPoint(x * c - y * s, x * s + y * c);
}

} // namespace

// Returns the drawer that was installed before, so a caller can put it back. Installing nullptr
// turns DrawAsStrings into a no-op.
LabelTextDrawer SetLabelTextDrawer(LabelTextDrawer drawer) { return std::exchange(labelTextDrawer(), drawer); }

LabelTextExporter SetLabelTextExporter(LabelTextExporter exporter)
{
    return std::exchange(labelTextExporter(), exporter);
}

void skAttrDisp::CreateLabelFont(double pixelHeight, double angle, Font& out) const
{
    // The font takes its angle in tenths of a degree with the sign reversed: 30 degrees is passed
    // as -300.
    FillLogFont(pixelHeight, m_fontName, m_style, out, TruncToInt(angle * -10.0));
}

void skAttrDisp::MeasureLabelLine(const skPoint& anchor, int flags, const QString& text, double angle,
                                  skRect& out) const
{
    Font font;
    CreateLabelFont(72, angle, font);
    // The line is measured unturned, because the angle is applied to the box corners further down;
    // leaving it in the font as well could turn the extent twice.
    font.escapement = font.orientation = 0;
    const Size extent = MeasureText(font, text);
    // Scales from the 72-pixel measuring font to plan units, with half as much again for margin.
    // An extent of 144 by 72 at size 3 gives w = 144 * 1.5 * 3 / 72 = 9 and h = 4.5.
    const double w = extent.cx * 1.5 * m_size / 72, h = extent.cy * 1.5 * m_size / 72;
    const int horizontal = flags & 0x3, vertical = (flags >> 4) & 0x3;
    const double x0 = horizontal == 0 ? 0.0 : horizontal == 2 ? -w : -w / 2;
    // Top: the text lies below the anchor; bottom: above it.
    const double y0 = vertical == 0 ? -h : vertical == 2 ? 0.0 : -h / 2;
    const skPoint corners[4] = {turned(x0, y0, angle), turned(x0 + w, y0, angle), turned(x0 + w, y0 + h, angle),
                                turned(x0, y0 + h, angle)};
    // The rectangle starts as a single point on a real corner, so that neither the origin nor the
    // caller's old contents get into the result. It ends as the upright bounds of the turned box:
    // 9 by 4.5 turned by 90 degrees becomes 4.5 wide and 9 high.
    out = skRect(anchor.x + corners[0].x, anchor.y + corners[0].y, anchor.x + corners[0].x, anchor.y + corners[0].y);
    for (const skPoint& c : corners)
        out.ExtendTo(anchor.x + c.x, anchor.y + c.y);
}

// The label's lines as temporary texts: the centre family stacks its lines at the centre (one
// line is moved down by half its size), the left family starts below the corner.
static std::vector<LabelTextSpec> labelTextSpecs(const skAttrDisp& record, double angle, const skPoint& centre,
                                                 const skPoint& corner, const QString& text1, const QString& text2,
                                                 std::int32_t layer)
{
    QString line1, line2;
    record.GetLabelLines(text1, text2, line1, line2);
    // The limited size is used both for the text height and for the step to the second line, so
    // the two stay in proportion; a stored size of 0.5 is laid out as 1.
    const double size = std::clamp(record.m_size, 1.0, double(kMaxFontPixels));
    const std::int32_t color = record.m_color;
    if (record.m_position == skAttrDisp::Centre) {
        if (line2.isEmpty())
            return {{line1, halfSizeShifted(centre, size, angle), kBottomCentre, angle, size, color, layer}};
        // Both lines share the centre as their anchor: the first stands on it and the second hangs
        // from it, so no line step has to be worked out.
        return {{line1, centre, kBottomCentre, angle, size, color, layer},
                {line2, centre, kTopCentre, angle, size, color, layer}};
    }
    std::vector<LabelTextSpec> specs{
        {line1, cornerAnchor(corner, kCornerOffset, kCornerOffset, angle), kTopLeft, angle, size, color, layer}};
    // The second line clears the first by one size and a further offset. At size 30 the first line
    // hangs from 20 below the corner and the second from 20 + 30 + 20 = 70.
    if (!line2.isEmpty())
        specs.push_back({line2, cornerAnchor(corner, kCornerOffset, kCornerOffset + size + kCornerOffset, angle),
                         kTopLeft, angle, size, color, layer});
    return specs;
}

void skAttrDisp::DrawAsStrings(const ViewTransform& view, DeviceContext& dc, double angle, const skPoint& centre,
                               const skPoint& corner, const QString& text1, const QString& text2,
                               std::int32_t layer) const
{
    // Without an installed drawer nothing is drawn and no error is reported.
    const LabelTextDrawer drawer = labelTextDrawer();
    if (!drawer)
        return;
    for (const LabelTextSpec& spec : labelTextSpecs(*this, angle, centre, corner, text1, text2, layer))
        drawer(spec, view, dc);
}

void skAttrDisp::ExportDxf(CDxfFile& file, const skMatrix2D& matrix, double angle,
                           const std::array<skPoint, 9>& anchors, const QString& text1, const QString& text2,
                           std::int32_t layer) const
{
    const LabelTextExporter exporter = labelTextExporter();
    if (!exporter)
        return;
    // Uses the same specs as DrawAsStrings, so a change in labelTextSpecs moves the exported label
    // together with the drawn one.
    for (const LabelTextSpec& spec : labelTextSpecs(*this, angle, anchors[8], anchors[0], text1, text2, layer))
        exporter(spec, file, matrix);
}

Region ClipLabelLine(const std::array<double, 4>& area, const ViewTransform& view, const DeviceContext& dc,
                     const QString& text, const Point& anchor, int alignment, double angle)
{
    const Point a = ToDevice(view, skPoint(area[0], area[1]));
    const Point b = ToDevice(view, skPoint(area[2], area[3]));
    // Plan y grows upwards and device y downwards, hence b supplies the top edge. A region leaves
    // out its right and bottom edges, so b.x + 1 keeps the last column. With a at (10, 90) and b
    // at (50, 30) the rectangle runs from 10 to 51 and from 29 to 90. An area of four zeros leaves
    // a single pixel.
    const Region areaRegion = Region::FromRect(Rect{a.x, b.y - 1, b.x + 1, a.y}.Normalized());
    // The extent is that of the font selected in the context, so the label font must be selected
    // before this call, as DrawPartLabel does.
    const Size extent = dc.GetTextExtent(text);
    const double w = extent.cx, h = extent.cy;
    const double x0 = alignment == 1 ? 0.0 : -w / 2;
    // In device units a negative offset lies above the anchor: a height of 12 covers -12 to 0.
    // MeasureLabelLine has the signs the other way round because it works in plan units.
    const double y0 = alignment == 2 ? -h : 0.0;
    Point box[4];
    const double corners[4][2] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    for (int i = 0; i < 4; ++i) {
        const skPoint p = turned(corners[i][0], corners[i][1], angle);
        box[i] = TruncToPoint(anchor.x + p.x, anchor.y + p.y);
    }
    Region result;
    // When the turned box and the label area do not meet, the intersection is empty, and
    // LineDrawer sees that as NULLREGION.
    result.Combine(areaRegion, Region::FromPolygon(box, 4, ALTERNATE), RGN_AND);
    return result;
}

namespace {

// One drawn line: its background filled within the label area (unless asked
// not to), then the text at the device anchor with the alignment.
struct LineDrawer
{
    // The context, view and record are held by reference, so a LineDrawer must not outlive the
    // call that made it.
    DeviceContext& dc;
    const ViewTransform& view;
    const skAttrDisp& record;
    double angle;
    bool fill;

    // The two alignments must describe the same placement, or the background is filled beside the
    // text: 1 goes with TA_TOP | TA_LEFT, 2 with TA_BOTTOM | TA_CENTER and 3 with TA_TOP |
    // TA_CENTER.
    void operator()(const QString& text, const Point& at, int align, int clipAlignment) const
    {
        if (fill) {
            const Region region = ClipLabelLine(record.m_labelArea, view, dc, text, at, clipAlignment, angle);
            if (region.Kind() != NULLREGION) {
                // SelectClipRgn replaces the clip region of the caller; RestoreDC(-1) brings it
                // back before the text is written, so the text itself is not cut to the label
                // area.
                dc.SaveDC();
                dc.SelectClipRgn(&region);
                // The upright bounds are filled, and the clip region cuts the fill to the turned
                // box.
                dc.FillRect(region.Bounds(), Brush::Solid(COLORREF(record.GetBackgroundColor())));
                dc.RestoreDC(-1);
            }
        }
        const int old = dc.SetTextAlign(align);
        dc.TextOut(at.x, at.y, text);
        dc.SetTextAlign(old);
    }
};

} // namespace

void DrawPartLabel(DeviceContext& dc, const ViewTransform& view, const skAttrDisp& record, const skPoint& corner,
                   const skPoint& centre, double topY, double bottomY, double angle, const QString& text1,
                   const QString& text2, bool dimmed, int drawMode)
{
    // A label too small to be read is left out: its background would need the text's extent,
    // and laying out its glyphs costs more than the part it labels.
    if (record.m_size / view.scale < kMinReadableFontPixels)
        return;
    // The scale is plan units per pixel: a size of 30 at scale 0.5 asks for 60 pixels before the
    // upper limit applies.
    const int pixels = std::min(TruncToInt(record.m_size / view.scale), kMaxFontPixels);
    Font font;
    record.CreateLabelFont(pixels, angle, font);
    // Selected before any line is drawn, since ClipLabelLine measures the text with the current
    // font.
    const Font oldFont = dc.SelectFont(font);
    const COLORREF color = COLORREF(record.m_color);
    const COLORREF oldColor = dc.SetTextColor(dimmed ? MapDisplayColor(color) : color);
    const bool fill = !dimmed && (drawMode < 8 || drawMode > 11);
    const LineDrawer draw{dc, view, record, angle, fill};

    QString line1, line2;
    record.GetLabelLines(text1, text2, line1, line2);
    const std::int32_t position = record.m_position;
    if (isCentreFamily(position)) {
        if (!line2.isEmpty()) {
            const double y = position == skAttrDisp::UpperCentre ? topY
                : position == skAttrDisp::LowerCentre            ? bottomY
                                                                 : centre.y;
            // The two lines meet at this point. For the upper and lower positions it is moved one
            // line height into the part: with the top edge at row 100 and 15 pixels the anchor is
            // row 115, so the first line stands between the two.
            Point at = ToDevice(view, skPoint(centre.x, y));
            if (position == skAttrDisp::UpperCentre)
                at.y += pixels;
            else if (position == skAttrDisp::LowerCentre)
                at.y -= pixels;
            draw(line1, at, TA_BOTTOM | TA_CENTER, 2);
            draw(line2, at, TA_TOP | TA_CENTER, 3);
        } else {
            // For the upper and lower positions y is replaced below, and only the sideways part of
            // the shift remains, which is zero at angle 0.
            skPoint anchor = halfSizeShifted(centre, record.m_size, angle);
            if (position == skAttrDisp::UpperCentre)
                anchor.y = topY;
            else if (position == skAttrDisp::LowerCentre)
                anchor.y = bottomY;
            Point at = ToDevice(view, anchor);
            if (position == skAttrDisp::LowerCentre)
                at.y -= pixels;
            draw(line1, at, TA_BOTTOM | TA_CENTER, 2);
        }
    } else {
        // For the lower left position the distance is chosen so that at angle 0 the anchor falls
        // on bottomY: a corner at y 200 with bottomY 50 gives 150, and 200 - 150 = 50.
        const double across = position == skAttrDisp::UpperLeft ? kCornerOffset : corner.y - bottomY;
        draw(line1, ToDevice(view, cornerAnchor(corner, kCornerOffset, across, angle)), TA_TOP | TA_LEFT, 1);
        if (!line2.isEmpty())
            draw(line2,
                 ToDevice(view, cornerAnchor(corner, kCornerOffset, across + record.m_size + kCornerOffset, angle)),
                 TA_TOP | TA_LEFT, 1);
    }
    // The context goes back to the caller with its earlier colour and font. The early return for
    // small labels comes before either is changed, so it has nothing to restore.
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

void ComputeLabelBounds(skRect& out, const std::array<skPoint, 8>& outline, const skPoint& centre,
                        const skAttrDisp& record, const QString& text1, const QString& text2, double angle)
{
    // Starting from a real outline point instead of zero keeps parts below the origin right: with
    // y from -50 to -10, topY is -10 and bottomY -50.
    double topY = outline[0].y, bottomY = outline[0].y;
    for (const skPoint& p : outline) {
        topY = std::max(topY, p.y);
        bottomY = std::min(bottomY, p.y);
    }
    QString line1, line2;
    record.GetLabelLines(text1, text2, line1, line2);
    const std::int32_t position = record.m_position;
    // The size is taken as stored, without the clamp of labelTextSpecs or the pixel limit of
    // DrawPartLabel, so the bounds do not depend on any view scale.
    const double size = record.m_size;
    if (!isCentreFamily(position)) {
        record.MeasureLabelLine(cornerAnchor(outline[0], kCornerOffset, kCornerOffset, angle), kTopLeft, line1, angle,
                                out);
        if (!line2.isEmpty()) {
            skRect second;
            record.MeasureLabelLine(cornerAnchor(outline[0], kCornerOffset, kCornerOffset + size + kCornerOffset, angle),
                                    kTopLeft, line2, angle, second);
            skRect::Union(out, second, out);
        }
        return;
    }
    if (!line2.isEmpty()) {
        const double y = position == skAttrDisp::UpperCentre ? topY + size
            : position == skAttrDisp::LowerCentre            ? bottomY - size
                                                             : centre.y;
        const skPoint anchor(centre.x, y);
        skRect second;
        // MeasureLabelLine overwrites its result, so each line needs a rectangle of its own before
        // the two are joined.
        record.MeasureLabelLine(anchor, kBottomCentre, line1, angle, out);
        record.MeasureLabelLine(anchor, kTopCentre, line2, angle, second);
        skRect::Union(out, second, out);
        return;
    }
    skPoint anchor = halfSizeShifted(centre, size, angle);
    if (position == skAttrDisp::UpperCentre)
        anchor.y = topY;
    else if (position == skAttrDisp::LowerCentre)
        anchor.y = bottomY;
    record.MeasureLabelLine(anchor, position == skAttrDisp::LowerCentre ? kTopCentre : kBottomCentre, line1, angle,
                            out);
}
