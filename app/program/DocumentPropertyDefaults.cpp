/*
 * Copies the properties a user has just given to elements into the document's defaults. Each
 * method serves one kind of element and writes to the settings block of that kind. Two small
 * helpers carry the rule the methods share: a property that was not part of the change leaves its
 * default alone. They differ in how that is told, by an empty optional or by a flag beside the
 * value. SetTrackPen is the exception and writes its whole pen.
 */
#include "app/program/DocumentPropertyDefaults.h"

#include "core/LayerNumbers.h"
#include "document/CCorbelDocState.h"
#include "elements/dimension/skDimension.h"
#include "elements/selection/SelectionChanges.h"
#include "elements/zone/skZoneAttr.h"

namespace {

// An empty optional means unchanged. A held 0 is a real value and is stored, so black or style 0
// can become the default.
template <typename T>
void Take(T& member, const std::optional<T>& value)
{
    if (value)
        member = *value;
}

// Works for the settings types that name these three members alike, which lets floor, ceiling,
// beam and pillar share it.
template <typename Settings>
void TakeShape(Settings& settings, const std::optional<std::int32_t>& lineColor,
               const std::optional<std::uint8_t>& hatchStyle, const std::optional<std::int32_t>& hatchColor)
{
    Take(settings.lineColor, lineColor);
    Take(settings.hatchStyle, hatchStyle);
    Take(settings.hatchColor, hatchColor);
}

// The empty line style, which some kinds do not remember.
constexpr std::uint8_t kNoLine = 5;

// The value is converted to the member's own type, so a wider number is narrowed without a
// warning. The argument is worked out even when the flag is off.
template <typename T, typename V>
void TakeIf(bool flag, T& member, V value)
{
    if (flag)
        member = T(value);
}

} // namespace

void DocumentPropertyDefaults::SetWallColors(std::optional<std::int32_t> faceColor,
                                             std::optional<std::int32_t> lineColor)
{
    // The names cross here: the face colour goes to the settings' lineColor, and the line colour
    // to edgeColor.
    Take(m_defaults.m_WallSettings.lineColor, faceColor);
    Take(m_defaults.m_WallSettings.edgeColor, lineColor);
}

void DocumentPropertyDefaults::SetShapeColors(Shape shape, std::optional<std::int32_t> lineColor,
                                              std::optional<std::uint8_t> hatchStyle,
                                              std::optional<std::int32_t> hatchColor)
{
    switch (shape) {
    case Shape::Floor:
        TakeShape(m_defaults.m_FloorSettings, lineColor, hatchStyle, hatchColor);
        break;
    case Shape::Ceiling:
        TakeShape(m_defaults.m_CeilingSettings, lineColor, hatchStyle, hatchColor);
        break;
    case Shape::Beam:
        TakeShape(m_defaults.m_BeamSettings, lineColor, hatchStyle, hatchColor);
        break;
    case Shape::Pillar:
        TakeShape(m_defaults.m_PillarSettings, lineColor, hatchStyle, hatchColor);
        break;
    }
}

void DocumentPropertyDefaults::SetPolygonDefaults(const skPolygonChange& change)
{
    // The polygons' pen is the second of the line settings.
    LineSettings& line = m_defaults.m_LineSettings;
    // The empty line style is stored here like the others, whereas SetLineDefaults drops it and
    // SetEllipseDefaults leaves that to its caller.
    TakeIf(change.pen.setLineStyle, line.style[1], change.pen.lineStyle);
    TakeIf(change.pen.setLineWidth, line.width[1], change.pen.lineWidth);
    TakeIf(change.pen.setLineColor, line.color[1], change.pen.lineColor);
    TakeIf(change.setHatchStyle, m_defaults.m_HatchSettings.style, change.hatchStyle);
    TakeIf(change.setHatchColor, m_defaults.m_HatchSettings.color, change.hatchColor);
}

void DocumentPropertyDefaults::SetEllipseDefaults(const skEllipseChange& change, bool keepNoLine)
{
    EllipseSettings& ellipse = m_defaults.m_EllipseSettings;
    const skPolygonChange& shape = change.shape;
    TakeIf(change.setWidth, ellipse.width, change.width);
    TakeIf(change.setHeight, ellipse.height, change.height);
    // With keepNoLine false, a change to style 5 keeps the remembered style, while width and
    // colour of the same change are still taken.
    TakeIf(shape.pen.setLineStyle && (keepNoLine || shape.pen.lineStyle != kNoLine), ellipse.lineStyle,
           shape.pen.lineStyle);
    TakeIf(shape.pen.setLineWidth, ellipse.lineWidth, shape.pen.lineWidth);
    TakeIf(shape.pen.setLineColor, ellipse.lineColor, shape.pen.lineColor);
    TakeIf(shape.setHatchStyle, ellipse.hatchStyle, shape.hatchStyle);
    TakeIf(shape.setHatchColor, ellipse.hatchColor, shape.hatchColor);
}

void DocumentPropertyDefaults::SetLineDefaults(int layer, const skLineChange& change, bool withEnds)
{
    const skPenChange& pen = change.pen;
    // False both when the style was not changed and when it was changed to the empty one, so the
    // next line drawn does not come out invisible.
    const bool style = pen.setLineStyle && pen.lineStyle != kNoLine;
    // The wiring layers keep a pen each, in the order telephone, LAN, power.
    const int wiring = layer == kTelLayer ? 0 : layer == kLanLayer ? 1 : layer == kAcLayer ? 2 : -1;
    // A line on a wiring layer changes that layer's pen and nothing else: the general pen stays,
    // and its ends are not remembered even when withEnds is set. A LAN line, for example, writes
    // index 1 of the three arrays.
    if (wiring >= 0) {
        WiringSettings& w = m_defaults.m_WiringSettings;
        TakeIf(style, w.style[std::size_t(wiring)], pen.lineStyle);
        TakeIf(pen.setLineWidth, w.width[std::size_t(wiring)], pen.lineWidth);
        TakeIf(pen.setLineColor, w.color[std::size_t(wiring)], pen.lineColor);
        return;
    }
    LineSettings& line = m_defaults.m_LineSettings;
    TakeIf(style, line.style[0], pen.lineStyle);
    TakeIf(pen.setLineWidth, line.width[0], pen.lineWidth);
    TakeIf(pen.setLineColor, line.color[0], pen.lineColor);
    if (!withEnds)
        return;
    // The members ending in 4 hold the start of the line, those ending in 5 its end.
    TakeIf(change.setStartStyle, line.style4, change.startStyle);
    TakeIf(change.setStartSize, line.width4, change.startSize);
    TakeIf(change.setEndStyle, line.style5, change.endStyle);
    TakeIf(change.setEndSize, line.width5, change.endSize);
}

void DocumentPropertyDefaults::SetTextDefaults(const skStringChange& change)
{
    TextSettings& text = m_defaults.m_TextSettings;
    // The change carries the height in drawing scale, the settings without it, hence the division.
    // SetDimensionDefaults does the same with its own scale.
    TakeIf(change.heightFlag != 0, text.size, change.height / skString::kDrawingScale);
    TakeIf(change.angleFlag != 0, text.angle, change.angle);
    // One flag covers all three styles, and the attribute is written whole: a change with only
    // bold set also clears a remembered italic or underline.
    TakeIf(change.styleFlag != 0, text.attribute,
           (change.italic ? skString::StyleItalic : 0) | (change.bold ? skString::StyleBold : 0) |
               (change.underline ? skString::StyleUnderline : 0));
    TakeIf(change.colorFlag != 0, text.color, change.color);
    TakeIf(change.fontFlag != 0, text.font, change.font);
}

void DocumentPropertyDefaults::SetZoneDefaults(const skZoneAttr& attr, bool withLineStyle)
{
    const std::int32_t level = attr.m_level.value;
    // The level picks the entry in the zone arrays, so a value outside 0 to 2 drops the entire
    // change. The test comes before the cast, which would make a negative level a huge index. The
    // level's own flag is not consulted.
    if (level < 0 || level > 2)
        return;
    const auto i = std::size_t(level);
    ZoneKinds& zones = m_defaults.m_ZoneKinds;
    TakeIf(attr.m_lineColor.flag != 0, zones.lineColor[i], attr.m_lineColor.value);
    TakeIf(attr.m_hatchStyle.flag != 0, zones.hatchStyle[i], attr.m_hatchStyle.value);
    TakeIf(attr.m_hatchColor.flag != 0, zones.hatchColor[i], attr.m_hatchColor.value);
    // Without withLineStyle the remembered style and width of this level stay, though its colours
    // and hatch have already been taken.
    if (!withLineStyle)
        return;
    TakeIf(attr.m_lineStyle.flag != 0, zones.lineStyle[i], attr.m_lineStyle.value);
    TakeIf(attr.m_lineWidth.flag != 0, zones.lineWidth[i], attr.m_lineWidth.value);
}

void DocumentPropertyDefaults::SetLeaderDefaults(const skLeaderChange& change)
{
    LeaderSettings& leader = m_defaults.m_LeaderSettings;
    // One flag stands for the pen's style and width together, so both are stored or neither is.
    TakeIf(change.penFlag != 0, leader.style, change.lineStyle);
    TakeIf(change.penFlag != 0, leader.width, change.lineWidth);
    TakeIf(change.lineColorFlag != 0, leader.lineColor, change.lineColor);
    TakeIf(change.fontFlag != 0, leader.font, change.font);
    // Unlike the text and dimension heights, this one is stored as it comes, with no scale taken
    // out.
    TakeIf(change.heightFlag != 0, leader.textSize, change.height);
    TakeIf(change.textColorFlag != 0, leader.textColor, change.textColor);
    TakeIf(change.styleFlag != 0, leader.attribute, change.style);
    TakeIf(change.stringDistanceFlag != 0, leader.extension, change.stringDistance);
    TakeIf(change.lineEndStyleFlag != 0, leader.lineEndStyle, change.lineEndStyle);
    TakeIf(change.lineEndSizeFlag != 0, leader.lineEndSize, change.lineEndSize);
}

void DocumentPropertyDefaults::SetDimensionDefaults(const skDimensionChange& change)
{
    DimensionSettings& dimension = m_defaults.m_DimensionSettings;
    TakeIf(change.lineColorFlag != 0, dimension.lineColor, change.lineColor);
    TakeIf(change.heightFlag != 0, dimension.textSize, change.height / skDimension::kDrawingScale);
    // The bits are 1 for italic, 2 for bold and 4 for underline: bold with underline gives 6, and
    // a change that switches all three off stores 0.
    TakeIf(change.styleFlag != 0, dimension.attribute,
           std::uint8_t((change.italic ? 1 : 0) | (change.bold ? 2 : 0) | (change.underline ? 4 : 0)));
    TakeIf(change.textColorFlag != 0, dimension.textColor, change.textColor);
    TakeIf(change.fontFlag != 0, dimension.font, change.font);
}

void DocumentPropertyDefaults::SetTrackPen(std::uint8_t style, std::uint8_t width, std::int32_t color)
{
    // The third pen of the line settings is the tracks'.
    LineSettings& line = m_defaults.m_LineSettings;
    // There are no flags here: all three values replace the old ones, so the caller has to pass a
    // complete pen, including the parts that did not change.
    line.style[2] = style;
    line.width[2] = width;
    line.color[2] = color;
}
