// The ceiling's exchange output: the CBS section (whose ceiling keys beams
// share) and the XML element; DXF is the polygon's.
#include "elements/ceiling/skCeiling.h"

#include "core/util/CbsText.h"
#include "core/util/ColorConvert.h"

// The two height keys depend on the method: with HeightAuto the output is AutoHeight=1 and no
// BottomHeight line, while HeightManual with a height of 2400 gives AutoHeight=0 followed by
// BottomHeight=2400.000.
void WriteCeilingCbsKeys(CFile& writer, std::int32_t heightMethod, double height, double thickness)
{
    WriteCbsLine(writer, QStringLiteral("AutoHeight=%1").arg(heightMethod == skCeiling::HeightAuto ? 1 : 0));
    if (heightMethod == skCeiling::HeightManual)
        WriteCbsLine(writer, QString::asprintf("BottomHeight=%.3f", height));
    WriteCbsLine(writer, QString::asprintf("Thickness=%.3f", thickness));
}

void skCeiling::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Ceiling]"));
    WriteCbsKeys(writer);
}

// Keeps the polygon's keys ahead of the ceiling's; WriteCbsSection calls it once the section
// header is out, so the keys land under [Ceiling].
void skCeiling::WriteCbsKeys(CFile& writer)
{
    skPolygon::WriteCbsKeys(writer);
    WriteCeilingCbsKeys(writer, m_heightMethod, m_height, m_thickness);
}

XmlElementPtr skCeiling::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference)
{
    XmlElementPtr element = writer.AddChild(parent, GetTypeName());
    writer.SetNodeAttribute(element, QStringLiteral("PID"), FormatObjectID(m_id.GetValue()));
    // The cast makes the number unsigned, so a layer of -1 would be written as 4294967295.
    writer.SetNodeAttribute(element, QStringLiteral("layer"), QString::number(std::uint32_t(m_layer)));
    WriteXmlPoints(writer, element, reference);
    writer.SetNodeAttribute(element, QStringLiteral("fill"), FormatHtmlColor(m_hatchColor));
    writer.SetNodeAttribute(element, QStringLiteral("stroke"), FormatHtmlColor(m_lineColor));
    // Unlike fill and stroke, which are colour values, these two pass colour-table indexes and
    // therefore need the other formatter.
    writer.SetNodeAttribute(element, QStringLiteral("ColorU"), FormatXmlColor(m_colorUpper));
    writer.SetNodeAttribute(element, QStringLiteral("ColorD"), FormatXmlColor(m_colorLower));
    return element;
}
