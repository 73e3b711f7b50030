// The pillar's exchange output: CBS section, XML element with the bands, and
// DXF through its children when it has any.
#include "elements/pillar/skPillar.h"

#include "core/util/CbsText.h"
#include "core/util/ColorConvert.h"

void skPillar::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Pillar]"));
    WriteCbsKeys(writer);
}

void skPillar::WriteCbsKeys(CFile& writer)
{
    // The polygon's keys go out first, so the pillar's own keys follow them in the same section.
    skPolygon::WriteCbsKeys(writer);
    // Only HeightAuto gives 1. The two heights follow for HeightManual alone; with any other
    // method AutoHeight is the last key.
    WriteCbsLine(writer, QStringLiteral("AutoHeight=%1").arg(m_heightMethod == HeightAuto ? 1 : 0));
    if (m_heightMethod != HeightManual)
        return;
    WriteCbsLine(writer, QString::asprintf("BottomHeight=%.3f", m_bottom));
    WriteCbsLine(writer, QString::asprintf("TopHeight=%.3f", m_top));
}

// Unlike the CBS keys, Bottom and Top are written here whatever the height method, with six
// decimals instead of three.
XmlElementPtr skPillar::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference)
{
    XmlElementPtr element = writer.AddChild(parent, GetTypeName());
    auto set = [&](const QString& name, const QString& value) { writer.SetNodeAttribute(element, name, value); };
    set(QStringLiteral("PID"), FormatObjectID(m_id.GetValue()));
    set(QStringLiteral("layer"), QString::number(std::uint32_t(m_layer)));
    WriteXmlPoints(writer, element, reference);
    set(QStringLiteral("fill"), FormatHtmlColor(m_hatchColor));
    set(QStringLiteral("stroke"), FormatHtmlColor(m_lineColor));
    set(QStringLiteral("HeightMethod"), QString::number(m_heightMethod));
    set(QStringLiteral("Bottom"), QString::asprintf("%f", m_bottom));
    set(QStringLiteral("Top"), QString::asprintf("%f", m_top));
    set(QStringLiteral("Color"), FormatXmlColor(m_color));
    // The names stand in the order of m_bands, because b picks both the name and the band: b = 0
    // gives HeightHabaki and ColorHabaki. Reordering one list alone would file values under the
    // wrong attribute.
    static const char* const kBandNames[BandCount] = {"Habaki", "Mawaribuchi", "Koshikabe", "KoshikabeMikiri"};
    for (int b = 0; b < BandCount; ++b) {
        const skPillarBand& band = m_bands[std::size_t(b)];
        set(QStringLiteral("Height") + QLatin1String(kBandNames[b]), QString::asprintf("%f", band.height));
        set(QStringLiteral("Color") + QLatin1String(kBandNames[b]), FormatXmlColor(band.color));
    }
    return element;
}

void skPillar::ExportDxf(CDxfFile& file, const skMatrix2D& matrix)
{
    // A childless pillar writes its own outline, going straight to skPolyline. Once there are
    // children, they alone are written.
    if (m_children.empty()) {
        skPolyline::ExportDxf(file, matrix);
        return;
    }
    for (const auto& child : m_children)
        child->ExportDxf(file, matrix);
}
