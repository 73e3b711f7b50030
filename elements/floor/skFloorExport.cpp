// The floor's exchange output: the CBS section "[Floor]", the XML element
// "floor" and the DXF outline. A floor with a shape gives the shape's corners
// as its outline.
#include "elements/floor/skFloor.h"

#include "core/util/CbsText.h"
#include "core/util/ColorConvert.h"
#include "elements/slope/skShape.h"
#include "elements/string/skString.h"
#include "platform/ui/Strings.h"

namespace {

constexpr unsigned kFloorLayerString = 38006;

QString real(double value) { return QString::asprintf("%f", value); }

} // namespace

void skFloor::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Floor]"));
    WriteCbsKeys(writer);
}

void skFloor::WriteCbsKeys(CFile& writer)
{
    {
        const ShapeOutline outline(*this);
        skPolygon::WriteCbsKeys(writer);
    }
    WriteCbsLine(writer, QStringLiteral("Name1=") + m_name1);
    WriteCbsLine(writer, QStringLiteral("Name2=") + m_name2);
    if (m_shape) {
        m_shape->WriteCbsKeys(writer);
        return;
    }
    WriteCbsLine(writer, QStringLiteral("Height=%1").arg(m_height, 0, 'f', 3));
    WriteCbsLine(writer, QStringLiteral("Thickness=%1").arg(m_thickness, 0, 'f', 3));
}

XmlElementPtr skFloor::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference)
{
    XmlElementPtr element;
    {
        // The outline of a slope is its rectangle, as in the other outputs.
        const ShapeOutline outline(*this);
        element = skPolygon::WriteXml(writer, parent, reference);
    }
    auto set = [&](const char* name, const QString& value) {
        writer.SetNodeAttribute(element, QString::fromLatin1(name), value);
    };
    set("PID", FormatObjectID(m_id.GetValue()));
    set("height", real(m_height));
    set("thick", real(m_thickness));
    set("ColorU", FormatXmlColor(m_colorUpper));
    set("ColorD", FormatXmlColor(m_colorLower));
    set("Name", m_name1);
    set("NameSecond", m_name2);
    set("CapacitySeats", QString::number(m_seats));
    set("DispFloorName", QString::number(m_nameDisplay));
    set("StringPos", QString::asprintf("%f,%f", m_labelPos.x, m_labelPos.y));
    set("FontName", m_fontName);
    set("FontSize", real(m_fontSize));
    set("FontAttr", QString::number(m_fontAttr));
    set("FontAngle", real(m_fontAngle));
    set("FontColor", FormatHtmlColor(std::uint32_t(m_fontColor)));
    set("BackColor", FormatHtmlColor(std::uint32_t(m_labelBackColor)));
    return element;
}

void skFloor::ExportDxf(CDxfFile& file, const skMatrix2D& matrix)
{
    if (!m_shape) {
        skPolygon::ExportDxf(file, matrix);
    } else {
        // A flat copy on the shape's corners, so that the export's own transform moves the points.
        const std::unique_ptr<skFloor> flat(static_cast<skFloor*>(Clone()));
        m_shape->GetCorners(flat->m_points);
        flat->m_shape.reset();
        flat->skPolygon::ExportDxf(file, matrix);
    }
    ExportNameLabel(file, matrix);
}

void skFloor::ExportNameLabel(CDxfFile& file, const skMatrix2D& matrix) const
{
    const QString text = m_nameDisplay == 1 ? m_name1 : m_nameDisplay == 2 ? m_name2 : QString();
    if (text.isEmpty())
        return;
    // The label as the plan shows it: centred both ways on its place, in its font, size, angle and colour.
    skPoint at;
    GetNameLabelPos(at);
    constexpr std::uint8_t kCentredMiddle = 0x11;
    skString label(m_layer, 0, at, std::uint8_t(m_fontAttr), kCentredMiddle, std::uint32_t(m_fontColor), text,
                   m_fontName, m_fontSize * skString::kDrawingScale, m_fontAngle);
    label.ExportDxf(file, matrix);
}

void skFloor::GetDxfLayerName(std::int32_t, QString& out) const
{
    const IModelDocument* document = ModelServices::Document();
    if (!document)
        return;
    out = document->GetDxfLayerByNumber() ? QStringLiteral("11") : platform::ui::LoadString(kFloorLayerString);
}
