// The polyline's exchange output: its CBS section, the shape records of a
// part's 2D symbol, its DXF entity, its XML element and the symbol file.
#include "elements/polyline/skPolyline.h"

#include "core/util/ColorConvert.h"
#include "core/util/CbsText.h"
#include "core/dxf/DxfColors.h"
#include "core/dxf/DxfEntities.h"
#include "core/SymbolFiles.h"
#include "platform/classlib/File.h"
#include "platform/classlib/MemFile.h"
#include "platform/gdi/Color.h"

#include <QtEndian>

#include <memory>

namespace {

// Little-endian chunk data of the shape records.
class ChunkBytes
{
public:
    // Starts a chunk with four tag characters and the byte count of its data. The caller must then
    // append exactly that many bytes, or a reader loses its place at the next chunk.
    void Tag(const char* tag, std::uint32_t length)
    {
        m_bytes.append(tag, 4);
        UInt32(length);
    }
    void Byte(std::uint8_t value) { m_bytes.append(char(value)); }
    // Converted to little-endian first, so the bytes are the same on every host.
    void UInt32(std::uint32_t value) { Raw(qToLittleEndian(value)); }
    void Double(double value) { Raw(qToLittleEndian(value)); }
    void Bytes(const QByteArray& bytes) { m_bytes.append(bytes); }
    const QByteArray& Data() const { return m_bytes; }

private:
    template <class T>
    void Raw(T value)
    {
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    QByteArray m_bytes;
};

// Seeks first, so a record lands after the existing data wherever the block's position was left.
void appendToEnd(CMemFile& block, const QByteArray& record)
{
    block.SeekToEnd();
    block.Write(record.constData(), record.size());
}

} // namespace

// --- CBS ---

void skPolyline::WritePolylineKeys(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("Points=%1").arg(GetPointCount()));
    QStringList positions;
    // asprintf formats with a decimal point whatever the locale, which matters because commas
    // separate the numbers. Points (1, 2) and (3.5, 4) become "1.000,2.000,3.500,4.000", a flat
    // list that Points=2 tells how to pair.
    for (const skPoint& p : m_points)
        positions << QString::asprintf("%.3f,%.3f", p.x, p.y);
    WriteCbsLine(writer, QStringLiteral("Position=") + positions.join(u','));
    WriteCbsLine(writer, QStringLiteral("LineColor=%1").arg(FormatCbsColor(m_lineColor)));
    WriteCbsLine(writer, QStringLiteral("LineStyle=%1").arg(m_lineStyle));
    WriteCbsLine(writer, QStringLiteral("LineWidth=%1").arg(m_lineWidth));
}

void skPolyline::WriteCbsSection(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Polyline]"));
    WriteCbsKeys(writer);
}

// The base class's keys come first, then the polyline's own.
void skPolyline::WriteCbsKeys(CFile& writer)
{
    skPrimitive::WriteCbsKeys(writer);
    WritePolylineKeys(writer);
}

// Same heading as the full section, but without the keys of the base class.
void skPolyline::WriteCbsShape(CFile& writer)
{
    WriteCbsLine(writer, QStringLiteral("[Polyline]"));
    WritePolylineKeys(writer);
}

// --- shape block ---

void skPolyline::WritePenRecord(CMemFile& block, const QByteArray& extra) const
{
    // Three chunks make 36 bytes: 16 for the width, 9 for the style and 11 for the colour, each
    // with its 8-byte header. What extra holds follows unchanged, so it must already be in chunk
    // form.
    ChunkBytes record;
    record.Tag("PWDH", 8);
    // Widened to a double to fill the eight bytes announced by the tag.
    record.Double(m_lineWidth);
    record.Tag("PSTL", 1);
    record.Byte(m_lineStyle);
    record.Tag("PCOL", 3);
    record.Byte(std::uint8_t(platform::gdi::GetRValue(m_lineColor)));
    record.Byte(std::uint8_t(platform::gdi::GetGValue(m_lineColor)));
    record.Byte(std::uint8_t(platform::gdi::GetBValue(m_lineColor)));
    record.Bytes(extra);
    appendToEnd(block, record.Data());
}

void skPolyline::WritePointRecord(CMemFile& block, std::uint8_t closed, std::uint8_t filled) const
{
    // The body is built apart because its length has to stand in the header. It takes 6 bytes plus
    // 17 for each point, so three points give 57.
    ChunkBytes body;
    body.Byte(closed);
    body.Byte(filled);
    body.UInt32(std::uint32_t(GetPointCount()));
    for (int i = 0; i < GetPointCount(); ++i) {
        const skPoint p = GetPoint(i);
        body.Double(p.x);
        body.Double(p.y);
        body.Byte(0);
    }
    ChunkBytes record;
    record.Tag("LINS", std::uint32_t(body.Data().size()));
    record.Bytes(body.Data());
    appendToEnd(block, record.Data());
}

void skPolyline::WriteShapeBlock(CMemFile& block)
{
    // The pen record goes ahead of the points. A plain polyline adds no extra chunks and is marked
    // neither closed nor filled.
    WritePenRecord(block, {});
    WritePointRecord(block, 0, 0);
}

// --- DXF ---

void skPolyline::GetDxfLayerName(std::int32_t layer, QString& out) const { out = MakeDxfLayerName(layer); }

// Transforms a clone, so the export leaves the element as it was. Two points become a line entity,
// more become a polyline entity with its own vertices, and fewer than two export nothing.
void skPolyline::ExportDxf(CDxfFile& file, const skMatrix2D& matrix)
{
    if (GetPointCount() < 2)
        return;
    std::unique_ptr<skPrimitive> clone(Clone());
    clone->Transform(matrix);
    // The cast relies on Clone returning a polyline or a class derived from it.
    const std::vector<skPoint>& points = static_cast<const skPolyline&>(*clone).m_points;
    auto position = [](const skPoint& p) { return DxfVector{p.x, p.y, 0.0, 1.0}; };

    CDxfPrimitive* entity = nullptr;
    if (points.size() == 2) {
        auto* line = new CDxfLine;
        line->SetStartPoint(position(points[0]));
        line->SetEndPoint(position(points[1]));
        entity = line;
    } else {
        auto* polyline = new CDxfPolyline;
        for (const skPoint& p : points) {
            // Vertices go to the polyline and the finished entity goes to the file; nothing here
            // deletes them.
            auto* vertex = new CDxfVertex;
            vertex->SetLayer(MakeDxfLayerName(m_layer));
            vertex->SetPosition(position(p));
            polyline->AddVertex(vertex);
        }
        // A polygon sets the closed flag instead of repeating its first point. This branch is for
        // three or more points, so a polygon of two leaves as a plain line.
        if (ModelKind::IsKindOfClass(this, "skPolygon"))
            polyline->SetFlags(CDxfPolyline::FlagClosed);
        entity = polyline;
    }
    QString layerName;
    GetDxfLayerName(m_layer, layerName);
    entity->SetLayer(layerName);
    entity->SetColor(CDxfFile::NearestColorIndex(m_lineColor));
    entity->SetLineType(DxfStyleToLineType(m_lineStyle));
    file.AddEntity(entity);
}

// --- XML ---

void skPolyline::WriteXmlPoints(IXmlWriter& writer, const XmlElementPtr& element, const skRect* reference) const
{
    QStringList texts;
    for (const skPoint& p : m_points) {
        // With a reference, y is measured down from the rectangle's upper edge. For height 100 and
        // y1 = 20, a point at y = 30 is written as 90 and one at 120 as 0.
        const double y = reference ? reference->Height() + reference->y1 - p.y : p.y;
        texts << QString::asprintf("%f,%f", p.x, y);
    }
    writer.SetNodeAttribute(element, QStringLiteral("points"), texts.join(u' '));
}

// The element is named by GetTypeName, and it is returned so that a caller can add to it. A width
// of 0 is written as 1; the loaders of the stored forms turn 1 into 0 in the other direction.
XmlElementPtr skPolyline::WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference)
{
    XmlElementPtr element = writer.AddChild(parent, GetTypeName());
    auto set = [&](const char* name, const QString& value) {
        writer.SetNodeAttribute(element, QString::fromLatin1(name), value);
    };
    set("PID", FormatObjectID(m_id.GetValue()));
    set("layer", QString::number(std::uint32_t(m_layer)));
    WriteXmlPoints(writer, element, reference);
    set("stroke", FormatHtmlColor(m_lineColor));
    set("stroke-width", QString::number(m_lineWidth == 0 ? 1 : m_lineWidth));
    set("LineStyle", QString::number(m_lineStyle));
    set("LineStartStyle", QString::number(m_lineStartStyle));
    set("LineStartSize", QString::asprintf("%f", double(m_lineStartSize)));
    set("LineEndStyle", QString::number(m_lineEndStyle));
    set("LineEndSize", QString::asprintf("%f", double(m_lineEndSize)));
    return element;
}

void skPolyline::SaveAsSymbolXml()
{
    // No reference rectangle is passed, so the symbol keeps the model's own y values.
    SymbolFiles::SaveXmlFile(QStringLiteral("Symbols"), [this](IXmlWriter& writer, const XmlElementPtr& root) {
        WriteXml(writer, root, nullptr);
    });
}
