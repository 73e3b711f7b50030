/*
 * Copies and compares floor attribute records and repacks their label font. Each copy owns a shape
 * record of its own, and a comparison leaves its result in the valid flags instead of returning
 * it.
 */
#include "elements/floor/skFloorAttr.h"

#include "elements/slope/skShapeAttr.h"

TESSARO_IMPLEMENT_DYNAMIC(skFloorAttr, skPrimitiveAttr)

skFloorAttr::skFloorAttr(skShapeAttr* shape) : m_shape(shape) {}

// Members are listed by hand: one left out would still compile and take its in-class default in
// the copy. The base part is default-constructed, not copied. The shape record is cloned because
// m_shape owns its object; a null one stays null.
skFloorAttr::skFloorAttr(const skFloorAttr& other)
    : skPrimitiveAttr(), m_lineStyleValid(other.m_lineStyleValid), m_lineStyle(other.m_lineStyle),
      m_lineWidthValid(other.m_lineWidthValid), m_lineWidth(other.m_lineWidth),
      m_lineColorValid(other.m_lineColorValid), m_lineColor(other.m_lineColor),
      m_hatchStyleValid(other.m_hatchStyleValid), m_hatchStyle(other.m_hatchStyle),
      m_hatchWidthValid(other.m_hatchWidthValid), m_hatchWidth(other.m_hatchWidth),
      m_hatchColorValid(other.m_hatchColorValid), m_hatchColor(other.m_hatchColor), m_name1Valid(other.m_name1Valid),
      m_name1(other.m_name1), m_name2Valid(other.m_name2Valid), m_name2(other.m_name2),
      m_heightValid(other.m_heightValid), m_height(other.m_height), m_thicknessValid(other.m_thicknessValid),
      m_thickness(other.m_thickness), m_colorUpperValid(other.m_colorUpperValid), m_colorUpper(other.m_colorUpper),
      m_colorLowerValid(other.m_colorLowerValid), m_colorLower(other.m_colorLower),
      m_nameDisplayValid(other.m_nameDisplayValid), m_nameDisplay(other.m_nameDisplay),
      m_fontValid(other.m_fontValid), m_fontName(other.m_fontName), m_fontSize(other.m_fontSize),
      m_fontColor(other.m_fontColor), m_fontAngle(other.m_fontAngle), m_bold(other.m_bold), m_italic(other.m_italic),
      m_underline(other.m_underline), m_seatsValid(other.m_seatsValid), m_seats(other.m_seats),
      m_shape(other.m_shape ? other.m_shape->Clone() : nullptr)
{
}

// Defined here because deleting m_shape needs the complete skShapeAttr, which the header only
// forward-declares.
skFloorAttr::~skFloorAttr() = default;

LabelFont skFloorAttr::GetLabelFont() const
{
    return {m_fontName, m_fontSize, std::uint32_t(m_fontColor), m_fontAngle, m_bold, m_italic, m_underline};
}

void skFloorAttr::SetLabelFont(const LabelFont& font)
{
    m_fontName = font.name;
    m_fontSize = font.size;
    m_fontColor = std::int32_t(font.color);
    m_fontAngle = font.angle;
    m_bold = font.bold;
    m_italic = font.italic;
    m_underline = font.underline;
}

// Compares values only and ignores both records' earlier flags. Doubles must match exactly:
// heights 100 and 100 with thicknesses 20 and 30 give m_heightValid 1 and m_thicknessValid 0.
// Flags are assigned, not combined, so a second call replaces the first result.
void skFloorAttr::MarkEqual(const skFloorAttr& o)
{
    m_lineStyleValid = m_lineStyle == o.m_lineStyle;
    m_lineWidthValid = m_lineWidth == o.m_lineWidth;
    m_lineColorValid = m_lineColor == o.m_lineColor;
    m_hatchStyleValid = m_hatchStyle == o.m_hatchStyle;
    m_hatchWidthValid = m_hatchWidth == o.m_hatchWidth;
    m_hatchColorValid = m_hatchColor == o.m_hatchColor;
    m_name1Valid = m_name1 == o.m_name1;
    m_name2Valid = m_name2 == o.m_name2;
    m_nameDisplayValid = m_nameDisplay == o.m_nameDisplay;
    m_fontValid = m_fontName == o.m_fontName;
    m_heightValid = m_height == o.m_height;
    m_thicknessValid = m_thickness == o.m_thickness;
    m_colorUpperValid = m_colorUpper == o.m_colorUpper;
    m_colorLowerValid = m_colorLower == o.m_colorLower;
}
