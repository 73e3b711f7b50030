/*
 * Writes a leader to DXF, to the keyed text sections and to XML. DXF gets two simpler temporary
 * objects, a polyline and a text, which do their own export. The other two formats let the
 * polyline write its part first and then add the text, font and end mark values, with the text
 * split into two lines.
 */
#include "elements/leader/skLeader.h"

#include "core/util/CbsText.h"
#include "core/util/ColorConvert.h"
#include "elements/string/skString.h"

#include <memory>

void skLeader::ExportDxf(CDxfFile& file, const skMatrix2D& matrix)
{
    // The line as a plain polyline: a mapped leader would lay its landing
    // line out again at the unmapped text width.
    std::unique_ptr<skPolyline> line(MakeLineObject());
    line->ExportDxf(file, matrix);
    // The text object carries the whole text, line break included, and the unique_ptr frees it
    // after the export.
    std::unique_ptr<skString> text(MakeTextObject());
    text->ExportDxf(file, matrix);
}

void skLeader::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Leader]"));
    // The keys have a method of their own, so the section heading is written once and stays ahead
    // of them.
    WriteCbsKeys(writer);
}

void skLeader::WriteCbsKeys(CFile& writer)
{
    skPolyline::WriteCbsKeys(writer);
    QString line1, line2;
    GetTextLines(line1, line2);
    if (!m_text.contains(u'\n')) {
        // A one-line text shows a document property as a text on the leader's layer would.
        const skString shown(m_layer, 0, skPoint(), 0, 0, 0, m_text, m_fontFace, m_textHeight, 0);
        line1 = shown.GetDisplayText(true);
    }
    WriteCbsLine(writer, QStringLiteral("String=") + line1);
    WriteCbsLine(writer, QStringLiteral("String2=") + line2);
    WriteCbsLine(writer, QStringLiteral("StringFont=") + m_fontFace);
    // The height goes out in plan units as stored, 250 as 250.000, whereas StringDistance is in
    // drawing millimetres.
    WriteCbsLine(writer, QString::asprintf("StringHeight=%.3f", m_textHeight));
    // The style byte is spread over three keys: a value of 5 gives Italic=1, Bold=0 and
    // Underline=1.
    WriteCbsLine(writer, QString::asprintf("Italic=%d", (m_textStyle & 0x1) ? 1 : 0));
    WriteCbsLine(writer, QString::asprintf("Bold=%d", (m_textStyle & 0x2) ? 1 : 0));
    WriteCbsLine(writer, QString::asprintf("Underline=%d", (m_textStyle & 0x4) ? 1 : 0));
    WriteCbsLine(writer, QStringLiteral("StringColor=") + FormatCbsColor(m_textColor));
    WriteCbsLine(writer, QString::asprintf("LineEndStyle=%d", m_leaderEndStyle));
    WriteCbsLine(writer, QString::asprintf("StringDistance=%f", m_stringDistance));
    WriteCbsLine(writer, QString::asprintf("LineEndSize=%f", m_leaderEndSize));
}

XmlElementPtr skLeader::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference)
{
    // The base call supplies the element on which the attributes below are set, so it has to come
    // first.
    XmlElementPtr element = skPolyline::WriteXml(writer, parent, reference);
    const auto set = [&](const char* name, const QString& value) {
        writer.SetNodeAttribute(element, QString::fromLatin1(name), value);
    };
    QString line1, line2;
    // The lines are written as stored, without the display text used for the keyed sections; a
    // text of one line gives an empty string2.
    GetTextLines(line1, line2);
    set("PID", FormatObjectID(m_id.GetValue()));
    set("string1", line1);
    set("string2", line2);
    set("font", m_fontFace);
    set("StrSize", QString::asprintf("%f", m_textHeight));
    set("StrAttr", QString::number(m_textStyle));
    set("StrColor", FormatHtmlColor(m_textColor));
    set("LdrExo", QString::asprintf("%f", m_stringDistance));
    set("LineEndStyle", QString::number(m_leaderEndStyle));
    set("LineEndSize", QString::asprintf("%f", m_leaderEndSize));
    return element;
}
