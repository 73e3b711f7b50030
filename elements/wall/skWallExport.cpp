// The wall's exchange output: its CBS section (the polyline's keys, then the
// height method, the manual heights, the whole thickness and the edge
// colour), its XML element and its DXF entities.
#include "elements/wall/skWall.h"

#include "core/util/CbsText.h"
#include "core/util/ColorConvert.h"
#include "core/skPrimitiveID.h"

void skWall::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Wall]"));
    WriteCbsKeys(writer);
}

void skWall::WriteCbsKeys(CFile& writer)
{
    // The polyline's own keys come first, so the section reads as a polyline's with the wall's
    // keys added at its end.
    skPolyline::WriteCbsKeys(writer);
    WriteCbsLine(writer, QStringLiteral("AutoHeight=%1").arg(m_heightMethod == HeightAuto ? 1 : 0));
    // The two heights are written only for manual walls; with AutoHeight=1 the section carries no
    // height at all.
    if (m_heightMethod != HeightAuto) {
        WriteCbsLine(writer, QStringLiteral("BottomHeight=%1").arg(m_bottom, 0, 'f', 3));
        WriteCbsLine(writer, QStringLiteral("TopHeight=%1").arg(m_top, 0, 'f', 3));
    }
    // Only the sum of the two sides goes out: 60 left and 90 right give Thickness=150.000. The
    // split between the sides is kept by the XML element, in ThickL and ThickR.
    WriteCbsLine(writer, QStringLiteral("Thickness=%1").arg(m_thickLeft + m_thickRight, 0, 'f', 3));
    WriteCbsLine(writer, QStringLiteral("EdgeColor=") + FormatCbsColor(m_edgeColor));
}

// --- XML ---

XmlElementPtr skWall::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference)
{
    XmlElementPtr element = writer.AddChild(parent, GetTypeName());
    auto set = [&](const QString& name, const QString& value) { writer.SetNodeAttribute(element, name, value); };
    // Always six decimals, so 2.5 becomes 2.500000.
    auto number = [](double value) { return QString::asprintf("%f", value); };
    set(QStringLiteral("PID"), FormatObjectID(m_id.GetValue()));
    set(QStringLiteral("layer"), QString::number(std::uint32_t(m_layer)));
    WriteXmlPoints(writer, element, reference);
    set(QStringLiteral("fill"), FormatHtmlColor(m_lineColor));
    set(QStringLiteral("stroke"), FormatHtmlColor(m_edgeColor));
    set(QStringLiteral("HeightMethod"), QString::number(m_heightMethod));
    set(QStringLiteral("Bottom"), number(m_bottom));
    set(QStringLiteral("Top"), number(m_top));
    set(QStringLiteral("ThickL"), number(m_thickLeft));
    set(QStringLiteral("ThickR"), number(m_thickRight));
    set(QStringLiteral("ColorL"), FormatXmlColor(m_colorLeft));
    set(QStringLiteral("ColorR"), FormatXmlColor(m_colorRight));
    static const char* const kBands[] = {"Habaki", "Mawaribuchi", "Koshikabe", "KoshikabeMikiri"};
    for (int b = 0; b < kWallBandCount; ++b) {
        // Bands 0 to 3 take the bare names and the next four the same names with a 2, so band 5
        // writes HeightMawaribuchi2. The order of kBands must match the order of m_bands, and the
        // names stay distinct only up to eight bands.
        const QString name = QString::fromLatin1(kBands[b % 4]) + (b < 4 ? QString() : QStringLiteral("2"));
        set(QStringLiteral("Height") + name, number(m_bands[std::size_t(b)].height));
        set(QStringLiteral("Color") + name, FormatXmlColor(m_bands[std::size_t(b)].color));
    }
    return element;
}

// --- DXF ---

void skWall::ExportDxf(CDxfFile& file, const skMatrix2D& matrix)
{
    // Child lines stand in for the outline: returning here keeps the wall from being exported
    // twice.
    if (!m_children.empty()) {
        for (const auto& child : m_children)
            child->ExportDxf(file, matrix);
        return;
    }
    // The joint repair builds the outline; a wall exported without it builds its own.
    if (!m_outline[0]) {
        // This order matters: BuildOutline reads the closed flag and the joints that
        // UpdateClosedState sets. On an open wall that call clears both joints, so the ends come
        // out square.
        UpdateClosedState();
        BuildOutline();
    }
    // An open wall fills only the first slot, a closed one both; with fewer than two points both
    // stay null and nothing is written.
    for (const auto& outline : m_outline)
        if (outline)
            outline->ExportDxf(file, matrix);
}
