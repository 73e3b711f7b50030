// The zone's exchange output: CBS section (no capacity) and the polygon's
// XML element under the name "zone" with the zone's attributes.
#include "elements/zone/skZone.h"

#include "core/util/CbsText.h"

void skZone::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Zone]"));
    WriteCbsKeys(writer);
}

void skZone::WriteCbsKeys(CFile& writer)
{
    skPolygon::WriteCbsKeys(writer);
    WriteCbsLine(writer, QStringLiteral("ZoneLevel=%1").arg(m_level));
    WriteCbsLine(writer, QStringLiteral("ZoneName=") + m_name);
}

XmlElementPtr skZone::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference)
{
    XmlElementPtr element = skPolygon::WriteXml(writer, parent, reference);
    writer.SetNodeAttribute(element, QStringLiteral("PID"), FormatObjectID(m_id.GetValue()));
    writer.SetNodeAttribute(element, QStringLiteral("ZoneName"), m_name);
    writer.SetNodeAttribute(element, QStringLiteral("CapacitySeats"), QString::number(m_capacity));
    writer.SetNodeAttribute(element, QStringLiteral("DrawPolygon"), QString::number(m_drawPolygon));
    return element;
}
