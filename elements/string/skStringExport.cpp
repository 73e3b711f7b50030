/*
 * Writes a text out as DXF entities, as CBS key lines or as an XML element. The DXF way works on a
 * transformed clone, so the text itself stays as it was, while the other two write the text in its
 * own coordinates. A part label's line is built as a temporary text and goes down the same DXF
 * path; the function that does it is registered by a static initialiser.
 */
#include "elements/string/skString.h"

#include "core/util/CbsText.h"
#include "core/util/ColorConvert.h"
#include "core/dxf/DxfEntities.h"
#include "core/skAttrDisp.h"

#include <cmath>
#include <memory>

namespace {

// A part label's line in a DXF file: a temporary text with the label's colour and size.
void exportLabelText(const LabelTextSpec& spec, CDxfFile& file, const skMatrix2D& matrix)
{
    skString text(spec.layer, 0, spec.anchor, 0, spec.alignment, COLORREF(spec.color), spec.text, QString(),
                  spec.height, spec.angle);
    text.ExportDxf(file, matrix);
}

[[maybe_unused]] const LabelTextExporter previousLabelTextExporter = SetLabelTextExporter(exportLabelText);

} // namespace

void skString::ExportDxf(CDxfFile& file, const skMatrix2D& matrix)
{
    std::unique_ptr<skString> clone(static_cast<skString*>(Clone()));
    // The displayed wording must be in place before the box is computed below, since the insertion
    // point and the split into lines come from the clone.
    if (IsPropertyText())
        clone->SetTextAndMeasure(GetDisplayText(true));
    clone->Transform(matrix);
    // The turn is read from where the matrix sends the x axis: m0 = 0 and m1 = 1 give atan2(1, 0),
    // so 90 degrees are added.
    clone->m_angle += std::atan2(matrix.m1, matrix.m0) * 180.0 / M_PI;
    // Starts from this text's own height, not the clone's, so nothing Transform did to the clone's
    // height is counted twice. With m2 = 0 and m3 = 2 a height of 250 becomes 500.
    clone->SetHeight(m_height * std::hypot(matrix.m2, matrix.m3));

    BoxPoints box;
    skPoint topLeft;
    clone->GetBoxPoints(box, topLeft);
    const QString layer = MakeDxfLayerName(m_layer);
    const int color = CDxfFile::NearestColorIndex(m_color);
    const QStringList lines = clone->m_text.split(QStringLiteral("\r\n"));
    // At height 250 the second line lies 300 lower than the first and the third 600 lower. An
    // empty text still splits into one empty line and gives one entity.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Lines follow each other 1.2 heights apart in y, whatever the angle.
        const DxfVector at{topLeft.x, topLeft.y - 1.2 * clone->m_height * double(i), 0.0, 1.0};
        auto* text = new CDxfText;
        text->SetLayer(layer);
        text->SetColor(color);
        text->SetInsertionPoint(at);
        // DXF places a text that is not left and baseline aligned by its alignment point, so both
        // points are set. Horizontal 0 with vertical 3 is left and top, which hangs each line from
        // its top left corner.
        text->SetAlignPoint(at);
        text->SetHeight(clone->m_height);
        text->SetRotation(clone->m_angle);
        text->SetHAlign(0);
        text->SetVAlign(3);
        text->SetText(lines[i]);
        file.AddEntity(text);
    }
}

void skString::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[String]"));
    WriteCbsKeys(writer);
}

void skString::WriteCbsKeys(CFile& writer)
{
    skPrimitive::WriteCbsKeys(writer);
    // The displayed wording goes out here, whereas the XML element keeps the stored m_text.
    WriteCbsLine(writer, QStringLiteral("String=") + GetDisplayText(true));
    WriteCbsLine(writer, QStringLiteral("StringFont=") + m_fontFace);
    WriteCbsLine(writer, QString::asprintf("Position=%.3f,%.3f", m_x, m_y));
    WriteCbsLine(writer, QString::asprintf("StringHeight=%.3f", m_height));
    WriteCbsLine(writer, QString::asprintf("StringAngle=%.3f", m_angle));
    WriteCbsLine(writer, QString::asprintf("Italic=%d", (m_style & StyleItalic) ? 1 : 0));
    WriteCbsLine(writer, QString::asprintf("Bold=%d", (m_style & StyleBold) ? 1 : 0));
    WriteCbsLine(writer, QString::asprintf("Underline=%d", (m_style & StyleUnderline) ? 1 : 0));
    WriteCbsLine(writer, QStringLiteral("StringColor=") + FormatCbsColor(m_color));
}

XmlElementPtr skString::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect*)
{
    XmlElementPtr element = writer.AddChild(parent, GetTypeName());
    writer.SetNodeAttribute(element, QStringLiteral("PID"), FormatObjectID(m_id.GetValue()));
    writer.SetNodeAttribute(element, QStringLiteral("layer"), QString::number(std::uint32_t(m_layer)));
    writer.SetNodeAttribute(element, QStringLiteral("string"), m_text);
    writer.SetNodeAttribute(element, QStringLiteral("font"), m_fontFace);
    writer.SetNodeAttribute(element, QStringLiteral("StrWidth"), QString::asprintf("%f", m_width));
    writer.SetNodeAttribute(element, QStringLiteral("StrHeight"), QString::asprintf("%f", m_height));
    writer.SetNodeAttribute(element, QStringLiteral("StrAngle"), QString::asprintf("%f", m_angle));
    writer.SetNodeAttribute(element, QStringLiteral("StrAttr"), QString::number(m_style));
    writer.SetNodeAttribute(element, QStringLiteral("StrAlign"), QString::number(m_alignment));
    writer.SetNodeAttribute(element, QStringLiteral("StrColor"), FormatHtmlColor(m_color));
    writer.SetNodeAttribute(element, QStringLiteral("pos"), QString::asprintf("%f,%f", m_x, m_y));
    return element;
}
