// The door in the exchange formats: its symbol's DXF entities, its "[Fitting]" CBS section and
// its "door" XML element. A door without a master writes what it holds itself: its own angle
// and hand, no master number, and its size as the scale's reference.
#include "elements/door/skDoor.h"

#include "core/util/CbsText.h"
#include "core/skPrimitiveID.h"
#include "elements/symbol/skSymbol.h"

namespace {

// A size over the master's size; 1 without a master size to relate to.
double Ratio(double size, double masterSize)
{
    return masterSize > 0 ? size / masterSize : 1.0;
}

} // namespace

void skDoor::ExportDxf(CDxfFile& file, const skMatrix2D& matrix)
{
    if (m_master && m_master->PlanSymbol)
        m_master->PlanSymbol->ExportDxf(file, matrix, m_position, m_width, GetSymbolAngle() * 3.141592653589793 / 180.0,
                                        m_reverse, m_layer);
}

void skDoor::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Fitting]"));
    WriteCbsKeys(writer);
}

void skDoor::WriteCbsKeys(CFile& writer)
{
    skPrimitive::WriteCbsKeys(writer);
    // Fittings the oldest catalogue holds turned round are written as it holds them.
    const bool converted = m_master && m_master->M3dConvertReversed == 1;
    m_cbsNumber = m_masterIndex + 1;
    WriteCbsLine(writer, QString::asprintf("Number=%d", m_cbsNumber));
    WriteCbsLine(writer, QString::asprintf("Position=%.3f,%.3f", m_position.x, m_position.y));
    WriteCbsLine(writer, QString::asprintf("BottomHeight=%.3f", m_bottom));
    WriteCbsLine(writer, QString::asprintf("Angle=%.3f", converted ? m_angle - 180.0 : m_angle));
    WriteCbsLine(writer, QString::asprintf("PRO2_Angle=%.3f", m_angle));
    WriteCbsLine(writer, QString::asprintf("Width=%.3f", m_width));
    WriteCbsLine(writer, QString::asprintf("Height=%.3f", m_height));
    WriteCbsLine(writer, QString::asprintf("Reverse=%d", converted ? 0 : m_reverse));
    WriteCbsLine(writer, QString::asprintf("PRO2_Reverse=%d", m_reverse));
}

XmlElementPtr skDoor::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect*)
{
    XmlElementPtr element = writer.AddChild(parent, GetTypeName());
    const auto set = [&](const char* name, const QString& value) {
        writer.SetNodeAttribute(element, QString::fromLatin1(name), value);
    };
    set("PID", FormatObjectID(m_id.GetValue()));
    set("layer", QString::number(std::uint32_t(m_layer)));
    if (m_master)
        set("master_id", FormatObjectID(m_master->XmlId));
    set("pos", QString::asprintf("%f,%f", m_position.x, m_position.y));
    set("angle", QString::asprintf("%f", GetSymbolAngle()));
    set("width", QString::asprintf("%f", m_width));
    set("height", QString::asprintf("%f", m_height));
    set("depth", QString::asprintf("%f", m_depth));
    set("bottom", QString::asprintf("%f", m_bottom));
    set("scale", QString::asprintf("%f,%f,%f", Ratio(m_width, m_master ? m_master->Width : 0),
                                   (m_thickLeft + m_thickRight) / 100.0,
                                   Ratio(m_height, m_master ? m_master->Height : 0)));
    set("Reversed", QString::number(m_reverse));
    set("WallThickL", QString::asprintf("%f", m_thickLeft));
    set("WallThickR", QString::asprintf("%f", m_thickRight));
    set("WallThickFlag", QString::number(m_inWall));
    return element;
}
