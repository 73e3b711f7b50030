// The attribute records of ceilings, beams and pillars: the polygon's pen and
// hatch with the element's own values, and the change flags of the pen and
// hatch groups that their attribute changes share.
#pragma once

#include "elements/polygon/skPolygon.h"

// The outline a ceiling, beam or pillar is made from: the drawn polygon's
// points, pen and hatch, with a solid line of the kind's width.
inline skPolygon ShellOutline(const skPolygon& outline, std::uint8_t lineWidth)
{
    skPolygon shell(outline);
    shell.m_lineStyle = 0;
    shell.m_lineWidth = lineWidth;
    return shell;
}

// The widths of the solid line that ceilings, beams and pillars draw their outline with.
constexpr std::uint8_t kCeilingLineWidth = 1;
constexpr std::uint8_t kBeamLineWidth = 1;
constexpr std::uint8_t kPillarLineWidth = 2;

// What ceilings, beams and pillars are built on: a polygon drawn with a solid line of the kind's
// width, made from a drawn outline or, without points, from a pen and hatch (hatch width 0).
template <std::uint8_t LineWidth>
class skShellPolygon : public skPolygon
{
protected:
    skShellPolygon() = default;
    explicit skShellPolygon(const skPolygon& outline) : skPolygon(ShellOutline(outline, LineWidth)) {}
    skShellPolygon(std::int32_t layer, std::int32_t group, COLORREF lineColor, std::uint8_t hatchStyle,
                   COLORREF hatchColor)
        : skPolygon(group, lineColor, LineWidth, 0, hatchStyle, 0, hatchColor, layer)
    {
    }
    skShellPolygon(const skShellPolygon&) = default;
};

// A flagged value of an attribute change.
template <class T, class U>
void TakeIf(bool flagged, T& field, const U& value)
{
    if (flagged)
        field = value;
}

template <class Values>
struct skShellAttr
{
    std::uint8_t lineStyle = 0;
    std::uint8_t lineWidth = 0;
    platform::gdi::COLORREF lineColor = 0;
    std::uint8_t hatchStyle = 0;
    std::uint8_t hatchWidth = 0;
    platform::gdi::COLORREF hatchColor = 0;
    Values values;

    static skShellAttr Of(const skPolygon& shape, const Values& values)
    {
        skShellAttr attr;
        shape.GetPenAndHatch(attr.lineStyle, attr.lineWidth, attr.lineColor, attr.hatchStyle, attr.hatchWidth,
                             attr.hatchColor);
        attr.values = values;
        return attr;
    }
};

struct skPenHatchFlags
{
    bool setLineColor = false;
    bool setHatchStyle = false;
    bool setHatchColor = false;

    // The flagged line colour, hatch style and hatch colour of the record.
    template <class Values>
    void ApplyTo(skPolygon& shape, const skShellAttr<Values>& attr) const
    {
        if (setLineColor)
            shape.m_lineColor = attr.lineColor;
        if (setHatchStyle)
            shape.m_hatchStyle = attr.hatchStyle;
        if (setHatchColor)
            shape.m_hatchColor = attr.hatchColor;
    }
};
