/*
 * Writes a dimension out in three formats: DXF entities, a section of CBS text, and an XML
 * element. DXF takes the dimension apart into lines, a text and two points, all moved by the given
 * matrix. The CBS and XML forms keep it whole as named values in the dimension's own coordinates.
 * None of the three changes the dimension.
 */
#include "elements/dimension/skDimension.h"

#include "core/util/CbsText.h"
#include "core/util/ColorConvert.h"
#include "core/dxf/DxfEntities.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"

void skDimension::ExportDxf(CDxfFile& file, const skMatrix2D& matrix)
{
    // The three lines as plain solid lines of the line colour.
    for (const auto& [from, to] : {std::pair{3, 4}, std::pair{5, 6}, std::pair{7, 9}}) {
        // A temporary polyline carries each line, so the polyline's own export applies the matrix
        // and builds the entity. The points are passed untransformed; moving them here as well
        // would apply the matrix twice.
        skPolyline line(m_layer, 0, 0, m_lineColor, {m_points[std::size_t(from)], m_points[std::size_t(to)]});
        line.ExportDxf(file, matrix);
    }
    // The text goes the same way, through a temporary string element anchored at point 11, the
    // point at which Draw also places it.
    skString text(m_layer, 0, m_points[11], m_textStyle, 0x21, m_textColor, m_text, m_fontFace, m_textHeight,
                  m_textAngle);
    text.ExportDxf(file, matrix);
    const QString layer = MakeDxfLayerName(m_layer);
    const int color = CDxfFile::NearestColorIndex(m_lineColor);
    for (const int end : {7, 9}) {
        skPoint p;
        // Unlike the lines, the end points are built directly as entities, so the matrix has to be
        // applied here. The result goes into p and m_points stays as it is.
        matrix.TransformPoint(p, m_points[std::size_t(end)]);
        auto* point = new CDxfPoint;
        point->SetLayer(layer);
        point->SetColor(color);
        point->SetPosition(DxfVector{p.x, p.y, 0.0, 1.0});
        file.AddEntity(point);
    }
}

void skDimension::WriteCbsSection(CFile& writer)
{
    static const char* const kHeaders[] = {"[DimensionHorz]", "[DimensionVert]", "[DimensionPara]"};
    // The kind indexes the header table, so a value past the last one must stop here. Such a
    // dimension writes nothing at all, neither header nor keys.
    if (m_kind > Parallel)
        return;
    WriteCbsLine(writer, QString::fromLatin1(kHeaders[m_kind]));
    WriteCbsKeys(writer);
}

void skDimension::WriteCbsKeys(CFile& writer)
{
    // The keys common to all primitives come first, directly below the header written by
    // WriteCbsSection.
    skPrimitive::WriteCbsKeys(writer);
    const Points& p = m_points;
    WriteCbsLine(writer, QStringLiteral("String=") + m_text);
    WriteCbsLine(writer, QStringLiteral("StringFont=") + m_fontFace);
    // Just the first three of the twelve points are written, rounded to three decimals; the XML
    // form holds them all.
    WriteCbsLine(writer, QString::asprintf("Position=%.3f,%.3f,%.3f,%.3f,%.3f,%.3f", p[0].x, p[0].y, p[1].x, p[1].y,
                                           p[2].x, p[2].y));
    WriteCbsLine(writer, QString::asprintf("StringHeight=%.3f", m_textHeight));
    WriteCbsLine(writer, QStringLiteral("StringColor=") + FormatCbsColor(m_textColor));
    WriteCbsLine(writer, QStringLiteral("LineColor=") + FormatCbsColor(m_lineColor));
    WriteCbsLine(writer, QString::asprintf("LineStyle=%d", m_lineStyle));
    // The style bits are split into separate keys: a style of 5 (binary 101) writes Italic=1,
    // Bold=0 and Underline=1.
    WriteCbsLine(writer, QString::asprintf("Italic=%d", (m_textStyle & 0x1) ? 1 : 0));
    WriteCbsLine(writer, QString::asprintf("Bold=%d", (m_textStyle & 0x2) ? 1 : 0));
    WriteCbsLine(writer, QString::asprintf("Underline=%d", (m_textStyle & 0x4) ? 1 : 0));
    WriteCbsLine(writer, QString::asprintf("StringLock=%d", m_textLocked));
    WriteCbsLine(writer, QString::asprintf("LinePushSize=%f", m_linePushSize));
    WriteCbsLine(writer, QString::asprintf("Distance=%f", m_distance));
    WriteCbsLine(writer, QString::asprintf("StringDistance=%f", m_stringDistance));
}

// Adds one child to the parent and returns it, so the caller can go on adding to it. The rectangle
// is ignored: the element is written whatever area is asked for.
XmlElementPtr skDimension::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect*)
{
    XmlElementPtr element = writer.AddChild(parent, GetTypeName());
    const auto set = [&](const char* name, const QString& value) {
        writer.SetNodeAttribute(element, QString::fromLatin1(name), value);
    };
    set("PID", FormatObjectID(m_id.GetValue()));
    set("layer", QString::number(std::uint32_t(m_layer)));
    set("DimType", QString::number(m_kind));
    set("DimStyle", QString::number(m_lineStyle));
    set("DimWidth", QString::number(m_lineWidth));
    set("StrAttr", QString::number(m_textStyle));
    set("StrWidth", QString::asprintf("%f", m_textWidth));
    set("StrHeight", QString::asprintf("%f", m_textHeight));
    set("StrAngle", QString::asprintf("%f", m_textAngle));
    set("DimColor", FormatHtmlColor(m_lineColor));
    set("StrColor", FormatHtmlColor(m_textColor));
    set("string", m_text);
    set("font", m_fontFace);
    QStringList points;
    // All points go into one attribute, a comma within each pair and a space between pairs: (0,0)
    // and (100,50) become "0.000000,0.000000 100.000000,50.000000". A reader must split at the
    // spaces first.
    for (const skPoint& p : m_points)
        points << QString::asprintf("%f,%f", p.x, p.y);
    set("points", points.join(u' '));
    set("StringLock", QString::number(m_textLocked));
    set("DimExe", QString::asprintf("%f", m_linePushSize));
    set("DimExo", QString::asprintf("%f", m_distance));
    set("DimTxt", QString::asprintf("%f", m_stringDistance));
    return element;
}
