// A placed part in the exchange files: its master's symbol and its label as DXF entities; its
// placement, sizes, attributes and label in the CBS interchange text and in XML.
#include "parts/part/PrimitiveArrays.h"
#include "parts/part/skPart.h"

#include "core/util/CbsText.h"
#include "core/ModelServices.h"
#include "core/skPrimitiveID.h"
#include "core/skPrimitiveList.h"
#include "parts/master/skPartMaster.h"

#include <memory>

// The label height is kept in drawing millimetres and written in plan units.
constexpr double kLabelScale = 100.0;

// The symbol and the label take different paths. Symbol primitives are in the master's coordinates
// and go through the part's transform and then the caller's matrix. The label anchors come from
// MapAnchors already placed, so the label gets the caller's matrix alone. Without a master nothing
// is written.
void skPart::ExportDxf(CDxfFile& file, const skMatrix2D& matrix)
{
    const skPartMaster* master = GetMaster();
    if (!master)
        return;
    // Has to run before m_transform is combined with the caller's matrix below, or the symbol
    // would be written at an earlier placement.
    UpdateTransform();
    const TextSwitches switches = CurrentTextSwitches();
    // Texts inside the symbol are dropped when two things hold together: the switch is off and the
    // part lies on kTextHidingLayer. On another layer the switch has no effect here.
    const bool hideTexts = !switches.dispPartsString && m_layer == kTextHidingLayer;
    const skMatrix2D placed = Then(m_transform, matrix);
    ForEachPrimitive(master->Symbols, [&](skPrimitive* symbol) {
        if (hideTexts && skPrimitiveList::IsA(symbol, "skString"))
            return;
        // The master's symbol is shared, so the part's layer is put on a copy and the original
        // stays as it is. The copy is freed after its export.
        const std::unique_ptr<skPrimitive> copy(symbol->CopyToLayer(m_layer));
        if (copy)
            copy->ExportDxf(file, placed);
    });
    // With both selectors at 0 there is no label; the symbol has already been written by then.
    if (m_attrDisp.m_display1 == 0 && m_attrDisp.m_display2 == 0)
        return;
    std::array<skPoint, 9> anchors = MapAnchors(master->PlanBox);
    QString line1, line2;
    GetLabelTexts(line1, line2);
    double angle = m_angle;
    // Anchors and angle change together: a label written at angle 0 needs the straightened anchors
    // to sit correctly on a turned part.
    if (switches.noTurn) {
        StraightenLabelAnchors(anchors);
        angle = 0.0;
    }
    m_attrDisp.ExportDxf(file, matrix, angle, anchors, line1, line2, m_layer);
}

void skPart::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Part]"));
    WriteCbsKeys(writer);
}

// The base class's keys come first and the part's own follow, all under the header written by
// WriteCbsSection.
void skPart::WriteCbsKeys(CFile& writer)
{
    skPrimitive::WriteCbsKeys(writer);
    const skPartMaster* master = GetMaster();
    double width = 0.0, depth = 0.0;
    GetSize(width, depth);
    // Height is 0 without a document or a master. Otherwise a master height of 700 with a scale of
    // 1.5 is written as 1050.000.
    const double height = ModelServices::Document() && master ? master->Height * m_heightScale : 0.0;
    // The index counts from zero and the file from one, so index 0 becomes Number=1.
    WriteCbsLine(writer, QString::asprintf("Number=%d", m_masterIndex + 1));
    WriteCbsLine(writer, QString::asprintf("Position=%.3f,%.3f", m_position.x, m_position.y));
    WriteCbsLine(writer, QString::asprintf("AutoHeight=%d", m_autoHeight));
    WriteCbsLine(writer, QString::asprintf("BottomHeight=%.3f", m_bottomHeight));
    WriteCbsLine(writer, QString::asprintf("Angle=%.3f", m_angle));
    WriteCbsLine(writer, QString::asprintf("Width=%.3f", width));
    WriteCbsLine(writer, QString::asprintf("Height=%.3f", height));
    WriteCbsLine(writer, QString::asprintf("Depth=%.3f", depth));
    // A part without a colour of its own gets no PartColor line at all.
    if (m_color != kNoColor)
        WriteCbsLine(writer, QStringLiteral("PartColor=") + FormatCbsColor(std::uint32_t(m_color)));
    // The keys run from Attrib01 to Attrib14. The text is appended after formatting, so a percent
    // sign in it is not taken as a format code.
    for (int code = 1; code <= 14; ++code)
        WriteCbsLine(writer, QString::asprintf("Attrib%02d=", code) + GetAttrText(code));
    WriteCbsLine(writer, QString::asprintf("AttribDisp1=%d", m_attrDisp.m_display1));
    WriteCbsLine(writer, QString::asprintf("AttribDisp2=%d", m_attrDisp.m_display2));
    WriteCbsLine(writer, QStringLiteral("AttribFont=") + m_attrDisp.m_fontName);
    WriteCbsLine(writer, QString::asprintf("AttribHeight=%.3f", m_attrDisp.m_size * kLabelScale));
    WriteCbsLine(writer, QStringLiteral("AttribColor=") + FormatCbsColor(std::uint32_t(m_attrDisp.m_color)));
    // Bit 1 is italic, bit 2 bold and bit 4 underline: a style of 5 writes italic 1, bold 0,
    // underline 1.
    WriteCbsLine(writer, QString::asprintf("AttribItalic=%d", (m_attrDisp.m_style & 0x1) ? 1 : 0));
    WriteCbsLine(writer, QString::asprintf("AttribBold=%d", (m_attrDisp.m_style & 0x2) ? 1 : 0));
    WriteCbsLine(writer, QString::asprintf("AttribUnderline=%d", (m_attrDisp.m_style & 0x4) ? 1 : 0));
    WriteCbsLine(writer, QString::asprintf("AttribDispStyle=%d", m_attrDisp.m_display2Mode));
    WriteCbsLine(writer, QString::asprintf("AttribDispPosition=%d", m_attrDisp.m_position));
}

XmlElementPtr skPart::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect*)
{
    XmlElementPtr element = writer.AddChild(parent, QStringLiteral("part"));
    const auto set = [&](const char* name, const QString& value) {
        writer.SetNodeAttribute(element, QString::fromLatin1(name), value);
    };
    // The master may be null; master_id is then written from the id 0.
    const skPartMaster* master = GetMaster();
    skRect full;
    // The "pos" attribute is the centre of this rectangle, unlike the CBS text, which writes
    // m_position.
    GetFullRect(full);
    const skPoint centre = full.Center();
    set("PID", FormatObjectID(m_id.GetValue()));
    set("layer", QString::number(std::uint32_t(m_layer)));
    set("master_id", FormatObjectID(master ? master->XmlId : 0));
    set("pos", QString::asprintf("%f,%f", centre.x, centre.y));
    set("angle", QString::asprintf("%f", m_angle));
    set("height", QString::asprintf("%f", m_bottomHeight));
    set("scale", QString::asprintf("%f,%f,%f", m_widthScale, m_depthScale, m_heightScale));
    set("MID", m_managementID);
    set("Maker", *GetMakerText());
    set("ProductName", *GetDisplayName());
    set("ProductNumber", *GetProductNumberText());
    set("ProductSpec", GetSpecText());
    set("Remarks1", GetRemarks1Copy());
    set("Remarks2", GetRemarks2Copy());
    set("Etc", GetAttrText(7));
    set("Price", QString::asprintf("%.0f", m_price));
    set("Watt", QString::asprintf("%.0f", m_watt));
    set("CurrentStorage", QString::asprintf("%.0f", m_currentStorage));
    set("MaxStorage", QString::asprintf("%.0f", GetStorageSize()));
    return element;
}
