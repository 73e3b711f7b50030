// The polygon's exchange output: the polyline's, closed, with its hatch.
#include "elements/polygon/skPolygon.h"

#include "core/util/CbsText.h"
#include "core/util/ColorConvert.h"
#include "platform/gdi/Color.h"

namespace {

// The hatch key lines after the polyline keys.
void writeHatchKeys(CFile& writer, const skPolygon& polygon)
{
    WriteCbsLine(writer, QStringLiteral("HatchColor=%1").arg(FormatCbsColor(polygon.m_hatchColor)));
    WriteCbsLine(writer, QStringLiteral("HatchStyle=%1").arg(polygon.m_hatchStyle));
    WriteCbsLine(writer, QStringLiteral("HatchWidth=%1").arg(polygon.m_hatchWidth));
}

// The "BSTL" value of the hatch styles that write one.
int shapeHatchStyle(std::uint8_t hatchStyle)
{
    // Styles 2, 3 and 7 become 1, 2 and 3. The rest, solid fill included, give 0, which
    // WriteShapeBlock takes as a sign to write no style record.
    switch (hatchStyle) {
    case 2: return 1;
    case 3: return 2;
    case 7: return 3;
    default: return 0;
    }
}

} // namespace

void skPolygon::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Polygon]"));
    WriteCbsKeys(writer);
}

void skPolygon::WriteCbsKeys(CFile& writer)
{
    // The base keys come first and the hatch follows. WriteCbsSection reaches this through the
    // virtual slot, so an override of the keys also changes the section.
    skPolyline::WriteCbsKeys(writer);
    writeHatchKeys(writer, *this);
}

void skPolygon::WriteCbsShape(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Polygon]"));
    WritePolylineKeys(writer);
    writeHatchKeys(writer, *this);
}

void skPolygon::WriteShapeBlock(CMemFile& block)
{
    QByteArray hatch;
    if (m_hatchStyle != 0) {
        // A record is a tag, its payload size as four little-endian bytes (3 here, 1 for the style
        // below) and the payload. fromHex is needed because a plain string literal would end at
        // the first zero byte.
        hatch += QByteArray("BCOL") + QByteArray::fromHex("03000000");
        hatch += char(platform::gdi::GetRValue(m_hatchColor));
        hatch += char(platform::gdi::GetGValue(m_hatchColor));
        hatch += char(platform::gdi::GetBValue(m_hatchColor));
    }
    if (const int style = shapeHatchStyle(m_hatchStyle))
        hatch += QByteArray("BSTL") + QByteArray::fromHex("01000000") + char(style);
    WritePenRecord(block, hatch);
    // The last argument is 1 for the solid fill only; line hatches pass 0, like an unfilled
    // polygon.
    WritePointRecord(block, 1, m_hatchStyle == 1 ? 1 : 0);
}

XmlElementPtr skPolygon::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference)
{
    XmlElementPtr element = skPolyline::WriteXml(writer, parent, reference);
    // The hatch attributes are added to the element the polyline made, and are written even when
    // the hatch style is 0.
    writer.SetNodeAttribute(element, QStringLiteral("fill"), FormatHtmlColor(m_hatchColor));
    writer.SetNodeAttribute(element, QStringLiteral("HatchStyle"), QString::number(m_hatchStyle));
    writer.SetNodeAttribute(element, QStringLiteral("HatchWidth"), QString::number(m_hatchWidth));
    return element;
}
