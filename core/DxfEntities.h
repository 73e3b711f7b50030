// The DXF drawing as the drawing objects fill it: an owned list of entities
// (lines, polylines with their vertices, texts and points), each with its
// layer name, line-type name and colour number. The DXF export builds one,
// has every object append its entities, then writes the file; the file
// format itself is the export's.
#pragma once

#include "platform/gdi/Color.h"

#include <QString>

#include <memory>
#include <vector>

// A point of a DXF entity; w is 1 for positions.
struct DxfVector
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
    friend bool operator==(const DxfVector&, const DxfVector&) = default;
};

class CDxfPrimitive
{
public:
    virtual ~CDxfPrimitive() = default;
    // The entity's DXF type name ("LINE", "TEXT"...).
    virtual QString GetTypeName() const = 0;

    void SetLayerName(const QString& name) { m_layerName = name; }
    void SetLineTypeName(const QString& name) { m_lineType = name; }
    void SetColorNumber(int number) { m_color = number; }

    QString m_layerName;
    QString m_lineType;
    int m_color = 0;
};

class CDxfLine : public CDxfPrimitive
{
public:
    QString GetTypeName() const override { return QStringLiteral("LINE"); }
    void SetStartPoint(const DxfVector& p) { m_start = p; }
    void SetEndPoint(const DxfVector& p) { m_end = p; }

    DxfVector m_start;
    DxfVector m_end;
};

class CDxfVertex : public CDxfPrimitive
{
public:
    QString GetTypeName() const override { return QStringLiteral("VERTEX"); }
    void SetPosition(const DxfVector& p) { m_position = p; }

    DxfVector m_position;
};

class CDxfPolyline : public CDxfPrimitive
{
public:
    static constexpr int FlagClosed = 1;
    QString GetTypeName() const override { return QStringLiteral("POLYLINE"); }
    void SetFlags(int flags) { m_flags = flags; }
    // The polyline owns the vertex from then on.
    void AddVertex(CDxfVertex* vertex) { m_vertices.emplace_back(vertex); }

    int m_flags = 0;
    std::vector<std::unique_ptr<CDxfVertex>> m_vertices;
};

class CDxfText : public CDxfPrimitive
{
public:
    QString GetTypeName() const override { return QStringLiteral("TEXT"); }
    void SetInsertionPoint(const DxfVector& p) { m_insertion = p; }
    void SetAlignPoint(const DxfVector& p) { m_align = p; }
    void SetHeight(double height) { m_height = height; }
    void SetRotation(double degrees) { m_rotation = degrees; }
    void SetHAlign(int value) { m_hAlign = value; }
    void SetVAlign(int value) { m_vAlign = value; }
    void SetText(const QString& text) { m_text = text; }

    DxfVector m_insertion;
    DxfVector m_align;
    double m_height = 0.0;
    double m_rotation = 0.0;
    int m_hAlign = 0;
    int m_vAlign = 0;
    QString m_text;
};

class CDxfPoint : public CDxfPrimitive
{
public:
    QString GetTypeName() const override { return QStringLiteral("POINT"); }
    void SetPosition(const DxfVector& p) { m_position = p; }

    DxfVector m_position;
};

class CDxfArc : public CDxfPrimitive
{
public:
    QString GetTypeName() const override { return QStringLiteral("ARC"); }
    void SetCenter(const DxfVector& p) { m_center = p; }
    void SetRadius(double radius) { m_radius = radius; }
    // Degrees, counter-clockwise from the x axis.
    void SetStartAngle(double degrees) { m_startAngle = degrees; }
    void SetEndAngle(double degrees) { m_endAngle = degrees; }

    DxfVector m_center;
    double m_radius = 0.0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;
};

class CDxfFile
{
public:
    // The file owns the entity from then on; entities keep the order they came in.
    void AddEntity(CDxfPrimitive* entity) { m_entities.emplace_back(entity); }
    const std::vector<std::unique_ptr<CDxfPrimitive>>& GetEntities() const { return m_entities; }

    // The DXF colour number 1 to 15 of the reference colour nearest to rgb
    // (white and black both give 7).
    static int NearestColorIndex(platform::gdi::COLORREF rgb);

private:
    std::vector<std::unique_ptr<CDxfPrimitive>> m_entities;
};

// The DXF layer name of a layer: its number when the document names DXF
// layers by number, else the layer's name with "・" replaced by "-"; empty
// without a document or layer.
QString MakeDxfLayerName(int layer);
// The line-type name of a line style: 1 "DASHED", 2 "DOT", 3 "DASHDOT",
// 4 "DIVIDE", any other "CONTINUOUS".
QString DxfStyleToLineType(int style);
