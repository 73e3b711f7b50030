// The DXF drawing in memory: entities with their common attributes (layer,
// line type, colour, extrusion...), the polyline family with its vertices,
// blocks and their insertions, dimensions and texts. The drawing objects fill
// a file with entities for the export; the reader fills one from a file. Each
// entity writes its own group codes (DxfWriter) and knows its world extents.
#pragma once

#include "core/geometry/skMatrix2D.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Objects.h"
#include "platform/classlib/Object.h"

#include <QHash>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DxfWriter;
class DxfCanvas;
class QIODevice;
class CDxfBlock;

// A point of a DXF entity; w is 1 for positions.
struct DxfVector
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 1.0;
    friend bool operator==(const DxfVector&, const DxfVector&) = default;
};

// A DXF point in the plan's plane.
inline skPoint XY(const DxfVector& v)
{
    return skPoint(v.x, v.y);
}

// An axis-aligned box in world coordinates; empty until a point is added.
struct DxfExtents
{
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    bool empty = true;
    void Add(double x, double y);
    void Add(const DxfExtents& other, const skMatrix2D& placement);
    friend bool operator==(const DxfExtents&, const DxfExtents&) = default;
};

// DXF colour numbers with a meaning of their own.
constexpr int kDxfColorByBlock = 0;
constexpr int kDxfColorByLayer = 256;

class CDxfPrimitive : public CObject
{
    TESSARO_DECLARE_DYNAMIC(CDxfPrimitive)

public:
    virtual ~CDxfPrimitive() = default;
    // The entity's DXF type name ("LINE", "TEXT"...).
    virtual QString GetTypeName() const = 0;
    virtual std::unique_ptr<CDxfPrimitive> Clone() const = 0;
    // The common group codes, then the entity's own.
    void WriteDxf(DxfWriter& writer) const;
    // Grows box by the entity's points under placement (object to world).
    virtual void AddExtents(DxfExtents& box, const skMatrix2D& placement) const = 0;
    // Draws the entity with its points under placement (object to device); the entity's own
    // matrix is the caller's to compose (CDxfPrimitiveArray::DrawAll does). A vertex draws
    // nothing; a polyline draws its vertices.
    virtual void Draw(DxfCanvas& canvas, const skMatrix2D& placement) const;
    // The entity's extents under its own matrix; an entity without points keeps the extents it had.
    void CalcExtents();
    const DxfExtents& GetExtents() const { return m_extents; }
    // The common attributes of other, its matrix and extents included; nothing for itself.
    void Assign(const CDxfPrimitive& other);
    // The common attributes; each class appends its own fields.
    void Serialize(CArchive& ar) override;
    // Selects the entity's pen (colour, line style, width from the line-type scale) and sets the
    // canvas's dash pattern; answers the pen it replaced.
    platform::gdi::Pen CreateDxfPen(DxfCanvas& canvas) const;

    void SetLayer(const QString& name) { m_layerName = name; }
    void SetLineType(const QString& name) { m_lineType = name; }
    void SetLineTypeScale(double scale) { m_lineTypeScale = scale; }
    void SetColor(int number) { m_color = number; }
    void SetHandle(qint64 handle) { m_handle = handle; }
    void SetPaperSpace(int flag) { m_paperSpace = flag; }
    void SetExtrusion(const DxfVector& direction) { m_extrusion = direction; }
    const QString& GetLayer() const { return m_layerName; }
    const QString& GetLineType() const { return m_lineType; }
    double GetLineTypeScale() const { return m_lineTypeScale; }
    int GetColor() const { return m_color; }
    qint64 GetHandle() const { return m_handle; }
    int GetPaperSpace() const { return m_paperSpace; }
    const DxfVector& GetExtrusion() const { return m_extrusion; }
    // Object coordinates to world coordinates by the arbitrary-axis rule of the
    // extrusion, the object's elevation along it taken as given.
    skMatrix2D ObjectToWorld(double elevation = 0.0) const;
    void SetMatrix(const skMatrix2D& matrix) { m_matrix = matrix; }
    const skMatrix2D& GetMatrix() const { return m_matrix; }

    // Applied before any placement when the entity's extents are computed or it is drawn;
    // never to what it writes.
    skMatrix2D m_matrix;
    DxfExtents m_extents;
    QString m_layerName;
    QString m_lineType = QStringLiteral("BYLAYER");
    double m_lineTypeScale = 1.0;
    // 0 (BYBLOCK) and BYLAYER write no colour group; the reader gives an entity without one BYLAYER.
    int m_color = kDxfColorByBlock;
    qint64 m_handle = -1;
    int m_paperSpace = 0;
    DxfVector m_extrusion{0.0, 0.0, 1.0, 1.0};

protected:
    virtual void WriteOwnGroups(DxfWriter& writer) const = 0;
};

// An owning list of entities in the order they came in, with the matrix applied after each
// entity's own when the list computes extents or draws.
class CDxfPrimitiveArray : public std::vector<std::unique_ptr<CDxfPrimitive>>
{
public:
    CDxfPrimitiveArray() = default;
    CDxfPrimitiveArray(CDxfPrimitiveArray&&) = default;
    CDxfPrimitiveArray& operator=(CDxfPrimitiveArray&&) = default;

    void SetMatrix(const skMatrix2D& matrix) { m_matrix = matrix; }
    const skMatrix2D& GetMatrix() const { return m_matrix; }
    // The union of the entities' extents, each under its own matrix and then the list's; a list
    // without extents keeps what it had.
    const DxfExtents& CalcExtents();
    const DxfExtents& GetExtents() const { return m_extents; }
    // Grows box by every entity under its own matrix, then the list's, then placement.
    void AddExtents(DxfExtents& box, const skMatrix2D& placement = skMatrix2D()) const;
    // Every entity under its own matrix, then the list's, then placement.
    void DrawAll(DxfCanvas& canvas, const skMatrix2D& placement = skMatrix2D()) const;
    // The matrix, the extents and a clone of every entity of other; nothing for itself.
    void Assign(const CDxfPrimitiveArray& other);
    void RemoveAll() { clear(); }
    // The matrix, the extents and the entities, each with its class.
    void Serialize(CArchive& ar);

    skMatrix2D m_matrix;
    DxfExtents m_extents;
};

using DxfEntityList = CDxfPrimitiveArray;

class CDxfLine : public CDxfPrimitive
{
    TESSARO_DECLARE_SERIAL(CDxfLine)

public:
    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override { return QStringLiteral("LINE"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfLine>(*this); }
    void AddExtents(DxfExtents& box, const skMatrix2D& placement) const override;
    void Draw(DxfCanvas& canvas, const skMatrix2D& placement) const override;
    void SetStartPoint(const DxfVector& p) { m_start = p; }
    void SetEndPoint(const DxfVector& p) { m_end = p; }

    DxfVector m_start;
    DxfVector m_end;

protected:
    void WriteOwnGroups(DxfWriter& writer) const override;
};

class CDxfPoint : public CDxfPrimitive
{
    TESSARO_DECLARE_SERIAL(CDxfPoint)

public:
    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override { return QStringLiteral("POINT"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfPoint>(*this); }
    void AddExtents(DxfExtents& box, const skMatrix2D& placement) const override;
    void Draw(DxfCanvas& canvas, const skMatrix2D& placement) const override;
    void SetPosition(const DxfVector& p) { m_position = p; }

    DxfVector m_position;

protected:
    void WriteOwnGroups(DxfWriter& writer) const override;
};

// A filled quadrilateral; corners 3 and 4 equal make a triangle.
class CDxfSolid : public CDxfPrimitive
{
    TESSARO_DECLARE_SERIAL(CDxfSolid)

public:
    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override { return QStringLiteral("SOLID"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfSolid>(*this); }
    void AddExtents(DxfExtents& box, const skMatrix2D& placement) const override;
    void Draw(DxfCanvas& canvas, const skMatrix2D& placement) const override;
    void SetCorner(int index, const DxfVector& p) { m_corners[std::size_t(index)] = p; }

    DxfVector m_corners[4];

protected:
    void WriteOwnGroups(DxfWriter& writer) const override;
};

class CDxfTrace : public CDxfSolid
{
    TESSARO_DECLARE_SERIAL(CDxfTrace)

public:
    QString GetTypeName() const override { return QStringLiteral("TRACE"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfTrace>(*this); }
};

class CDxfVertex : public CDxfPrimitive
{
    TESSARO_DECLARE_SERIAL(CDxfVertex)

public:
    void Serialize(CArchive& ar) override;
    // Vertex flags: a polyface mesh's face record carries 128 without 64.
    static constexpr int FlagMeshVertex = 64;
    static constexpr int FlagFaceRecord = 128;
    QString GetTypeName() const override { return QStringLiteral("VERTEX"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfVertex>(*this); }
    void AddExtents(DxfExtents& box, const skMatrix2D& placement) const override;
    void SetPosition(const DxfVector& p) { m_position = p; }
    bool IsFaceRecord() const { return (m_flags & FlagFaceRecord) && !(m_flags & FlagMeshVertex); }

    DxfVector m_position;
    double m_bulge = 0.0;
    int m_flags = 0;
    // A face record's vertex numbers (groups 71 to 74), from 1; negative for an invisible edge, 0 for none.
    int m_faceIndices[4] = {0, 0, 0, 0};

protected:
    void WriteOwnGroups(DxfWriter& writer) const override;
};

class CDxfPolyline : public CDxfPrimitive
{
    TESSARO_DECLARE_SERIAL(CDxfPolyline)

public:
    void Serialize(CArchive& ar) override;
    static constexpr int FlagClosed = 1;
    static constexpr int Flag3D = 8;
    static constexpr int FlagPolyfaceMesh = 64;
    CDxfPolyline() = default;
    CDxfPolyline(const CDxfPolyline& other);
    QString GetTypeName() const override { return QStringLiteral("POLYLINE"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfPolyline>(*this); }
    void AddExtents(DxfExtents& box, const skMatrix2D& placement) const override;
    void Draw(DxfCanvas& canvas, const skMatrix2D& placement) const override;
    void SetFlags(int flags) { m_flags = flags; }
    int GetFlags() const { return m_flags; }
    // The polyline owns the vertex from then on.
    void AddVertex(CDxfVertex* vertex) { m_vertices.emplace_back(vertex); }
    // Whether its vertices are in object coordinates (a 2D polyline) rather than world ones.
    bool IsPlanar() const { return !(m_flags & (Flag3D | FlagPolyfaceMesh | 16)); }
    // The points of the outline (bulges as arcs, face records left out) and the matrix that
    // takes them to where placement takes the polyline's world.
    skMatrix2D Outline(const skMatrix2D& placement, std::vector<skPoint>& points) const;

    int m_flags = 0;
    double m_elevation = 0.0;
    std::vector<std::unique_ptr<CDxfVertex>> m_vertices;

protected:
    void WriteOwnGroups(DxfWriter& writer) const override;
};

// A light-weight polyline as read; it is written as a POLYLINE with vertices.
class CDxfLWPolyline : public CDxfPolyline
{
    TESSARO_DECLARE_SERIAL(CDxfLWPolyline)

public:
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfLWPolyline>(*this); }
};

class CDxfArc : public CDxfPrimitive
{
    TESSARO_DECLARE_SERIAL(CDxfArc)

public:
    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override { return QStringLiteral("ARC"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfArc>(*this); }
    void AddExtents(DxfExtents& box, const skMatrix2D& placement) const override;
    void Draw(DxfCanvas& canvas, const skMatrix2D& placement) const override;
    void SetCenter(const DxfVector& p) { m_center = p; }
    void SetRadius(double radius) { m_radius = radius; }
    // Degrees, counter-clockwise from the x axis.
    void SetStartAngle(double degrees) { m_startAngle = degrees; }
    void SetEndAngle(double degrees) { m_endAngle = degrees; }

    DxfVector m_center;
    double m_radius = 0.0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;

protected:
    void WriteOwnGroups(DxfWriter& writer) const override;
};

class CDxfCircle : public CDxfPrimitive
{
    TESSARO_DECLARE_SERIAL(CDxfCircle)

public:
    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override { return QStringLiteral("CIRCLE"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfCircle>(*this); }
    void AddExtents(DxfExtents& box, const skMatrix2D& placement) const override;
    void Draw(DxfCanvas& canvas, const skMatrix2D& placement) const override;
    void SetCenter(const DxfVector& p) { m_center = p; }
    void SetRadius(double radius) { m_radius = radius; }

    DxfVector m_center;
    double m_radius = 0.0;

protected:
    void WriteOwnGroups(DxfWriter& writer) const override;
};

class CDxfText : public CDxfPrimitive
{
    TESSARO_DECLARE_SERIAL(CDxfText)

public:
    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override { return QStringLiteral("TEXT"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfText>(*this); }
    // The box of the text from its measured size.
    void AddExtents(DxfExtents& box, const skMatrix2D& placement) const override;
    void Draw(DxfCanvas& canvas, const skMatrix2D& placement) const override;
    // The width and the cell height of the text at its height, measured with the Gothic face
    // ("ＭＳ ゴシック") texts are drawn in. A process without a font engine (no GUI) estimates
    // them: one height per full-width character, half for the others.
    QSizeF MeasuredSize() const;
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

protected:
    void WriteOwnGroups(DxfWriter& writer) const override;
};

// A block definition: its entities are in block coordinates around the base point.
class CDxfBlock : public CDxfPrimitive
{
    TESSARO_DECLARE_SERIAL(CDxfBlock)

public:
    void Serialize(CArchive& ar) override;
    CDxfBlock() = default;
    CDxfBlock(const CDxfBlock& other);
    QString GetTypeName() const override { return QStringLiteral("BLOCK"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfBlock>(*this); }
    // The extents of the block's entities in block coordinates, computed once.
    void AddExtents(DxfExtents& box, const skMatrix2D& placement) const override;
    void Draw(DxfCanvas& canvas, const skMatrix2D& placement) const override;
    const DxfExtents& GetBlockExtents() const;
    // The block's header, its entities and its end record.
    void WriteBlock(DxfWriter& writer) const;

    QString m_blockName;
    DxfVector m_basePoint;
    int m_flags = 0;
    DxfEntityList m_entities;

protected:
    void WriteOwnGroups(DxfWriter& writer) const override;

private:
    mutable DxfExtents m_cachedExtents;
    mutable int m_extentsState = 0; // 0 not computed, 1 being computed (a cycle), 2 done
};

class CDxfInsert : public CDxfPrimitive
{
    TESSARO_DECLARE_SERIAL(CDxfInsert)

public:
    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override { return QStringLiteral("INSERT"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfInsert>(*this); }
    void AddExtents(DxfExtents& box, const skMatrix2D& placement) const override;
    void Draw(DxfCanvas& canvas, const skMatrix2D& placement) const override;
    // Block coordinates to object coordinates of one cell: q goes to
    // i + R(S(q - b)) + R(c * dc, k * dr).
    skMatrix2D CellPlacement(int column, int row) const;

    QString m_blockName;
    DxfVector m_insertion;
    DxfVector m_scale{1.0, 1.0, 1.0, 1.0};
    double m_rotation = 0.0;
    int m_columnCount = 1;
    int m_rowCount = 1;
    double m_columnSpacing = 0.0;
    double m_rowSpacing = 0.0;
    const CDxfBlock* m_block = nullptr; // not owned

protected:
    void WriteOwnGroups(DxfWriter& writer) const override;
};

class CDxfDimension : public CDxfPrimitive
{
    TESSARO_DECLARE_SERIAL(CDxfDimension)

public:
    void Serialize(CArchive& ar) override;
    QString GetTypeName() const override { return QStringLiteral("DIMENSION"); }
    std::unique_ptr<CDxfPrimitive> Clone() const override { return std::make_unique<CDxfDimension>(*this); }
    void AddExtents(DxfExtents& box, const skMatrix2D& placement) const override;
    void Draw(DxfCanvas& canvas, const skMatrix2D& placement) const override;
    // Block coordinates to world coordinates: the block is moved by the 12/22/32 point.
    skMatrix2D BlockPlacement() const;
    // The figure of a dimension without a block: the two extension lines and
    // the dimension line, as pairs of points, and the measured value.
    struct Figure
    {
        skPoint ext1From, ext1To, ext2From, ext2To;
        double length = 0.0;
        double textAngle = 0.0; // degrees
    };
    Figure MakeFigure() const;
    // The measured value of a dimension without a block, standing centred on the text point.
    CDxfText MakeValueText(const Figure& figure) const;

    QString m_blockName;
    QString m_text;
    DxfVector m_defPoint;  // 10/20/30
    DxfVector m_textPoint; // 11/21/31
    DxfVector m_clonePoint; // 12/22/32
    DxfVector m_extLine1;  // 13/23/33
    DxfVector m_extLine2;  // 14/24/34
    double m_angle = 0.0;
    int m_type = 0; // 0 rotated, 1 aligned
    const CDxfBlock* m_block = nullptr; // not owned

protected:
    void WriteOwnGroups(DxfWriter& writer) const override;
};

// A layer of the file's layer table.
struct DxfLayer
{
    QString name;
    int color = 7;
    QString lineType = QStringLiteral("CONTINUOUS");
};

class CDxfFile
{
public:
    CDxfFile();
    ~CDxfFile();
    CDxfFile(const CDxfFile&) = delete;
    CDxfFile& operator=(const CDxfFile&) = delete;

    // The file owns the entity from then on; entities keep the order they came in.
    void AddEntity(CDxfPrimitive* entity) { m_entities.emplace_back(entity); }
    const DxfEntityList& GetEntities() const { return m_entities; }
    const std::vector<std::unique_ptr<CDxfBlock>>& GetBlocks() const { return m_blocks; }
    const std::vector<DxfLayer>& GetLayerTable() const { return m_layers; }
    const DxfLayer* FindLayer(const QString& name) const;

    // The extents of the entities under the file's matrix, kept for GetExtents.
    const DxfExtents& CalcExtents() const;
    const DxfExtents& GetExtents() const { return m_extents; }
    // Applied after every entity's own matrix when extents are computed or the drawing is drawn.
    void SetMatrix(const skMatrix2D& matrix) { m_entities.SetMatrix(matrix); }
    const skMatrix2D& GetMatrix() const { return m_entities.GetMatrix(); }
    // The entities under the file's matrix, then placement (drawing units to device).
    void Draw(DxfCanvas& canvas, const skMatrix2D& placement = skMatrix2D()) const;
    // A deep copy of other's drawing: matrix, extents, layer table, blocks and entities, the
    // copies' insertions and dimensions linked to the copied blocks. Nothing for itself.
    void Assign(const CDxfFile& other);
    // Links every insertion and dimension to the first block of its name; an insertion inside
    // a block never to that block.
    void LinkBlocks();
    void SetLimits(const DxfExtents& limits) { m_limits = limits; }
    const DxfExtents& GetLimits() const { return m_limits; }

    // Reading: bytes of a DXF file, text or binary. False with a message when the file cannot be
    // read; what was read before a fault that ends the reading early stays.
    bool ReadDxf(const QByteArray& bytes);
    // The file at path, refused above the size limit.
    bool ReadDxfFile(const QString& path);
    // Takes over an entity of the ENTITIES section; false stops the reading (an error of the taker's).
    using EntityTaker = std::function<bool(std::unique_ptr<CDxfPrimitive>)>;
    // Reads the file at path a block at a time, handing every entity of the ENTITIES section to
    // take as soon as it is read (linked to the blocks read so far) instead of keeping it: the
    // file's text and its entities are never held whole. The layer table and the blocks are kept.
    bool ReadDxfFile(const QString& path, const EntityTaker& take);
    // Whether a TABLES or BLOCKS section came after entities had been handed to a taker, which
    // then met them without the layers or blocks defined there.
    bool HasLateDefinitions() const { return m_lateDefinitions; }
    const QString& GetError() const { return m_error; }
    // Whether the reading stopped at a fault inside the text (GetError names its line): what
    // came before it was read and kept, where a file that could not be read at all has nothing.
    bool StoppedEarly() const { return m_stoppedEarly; }
    // Entity kinds met in the file that have no class here, with their counts, in first-met order.
    const std::vector<std::pair<QString, int>>& GetSkippedKinds() const { return m_skippedKinds; }

    // The matrix, the extents, the blocks, the entities and the layer table; the insertions and
    // dimensions loaded are linked to the blocks loaded.
    void Serialize(CArchive& ar);

    // The DXF text of the drawing, in the bytes a file holds.
    QByteArray WriteDxf() const;
    // The names the LAYER table lists: those of the blocks' entities first, then the entities', in first-use order.
    QStringList CollectLayerNames() const;

    // A jw_cad data file (DOS jw_cad): 0 when the file cannot be opened; 1 with a
    // message when it is no jw_cad data file, its records do not fit its block or
    // a value is no finite number; 2 when it was read. Its lines, arcs and circles
    // (elliptical ones as polylines), texts and points are appended to the entities.
    int ReadJwData(const QString& path);
    int ReadJwBytes(const QByteArray& bytes);
    // Coordinates written to jw_cad files are (point + origin) / scale; the scale is 1 until set.
    void SetJwScale(double scale) { m_jwScale = scale; }
    void SetJwOrigin(const DxfVector& origin) { m_jwOrigin = origin; }
    // The lines, polylines and texts of the entities as a jw_cad data file; empty
    // with a message when the scale is no positive number or the texts pass what
    // the 16-bit references of the text heap can reach.
    QByteArray WriteJwData();

    // The drawing as a binary drawing file: a header record with the name, the
    // caller's byte and real, the limits and the extents; a record per layer, per
    // colour and the font; then the records of the drawing's shapes with the
    // insertions expanded. Empty with a message when the drawing makes more shapes
    // than the expansion allows.
    QByteArray WriteBinaryDrawing(const QString& name, quint8 callerByte, double callerReal);

    // The DXF colour number 1 to 255 of the standard colour nearest to rgb
    // (white and black both give 7).
    static int NearestColorIndex(platform::gdi::COLORREF rgb);

    static constexpr qint64 kMaxFileBytes = 512LL * 1024 * 1024;

private:
    friend class DxfReader;
    // The reading of a text DXF from device (the text form of a binary file of binarySize bytes
    // when that is not 0).
    bool ReadDxfText(QIODevice& device, qint64 binarySize, const EntityTaker& take);
    bool ReadDxfBytes(const QByteArray& bytes, const EntityTaker& take);
    DxfEntityList m_entities;
    std::vector<std::unique_ptr<CDxfBlock>> m_blocks;
    std::vector<DxfLayer> m_layers;
    DxfExtents m_limits;
    mutable DxfExtents m_extents;
    double m_jwScale = 1.0;
    DxfVector m_jwOrigin;
    QString m_error;
    std::vector<std::pair<QString, int>> m_skippedKinds;
    bool m_lateDefinitions = false;
    bool m_stoppedEarly = false;
};

// Points an insertion or a dimension at its block among blocks (by name); an insertion never at
// container, the block it is in.
void LinkDxfEntity(CDxfPrimitive& entity, const QHash<QString, const CDxfBlock*>& blocks, const CDxfBlock* container);

// The DXF layer name of a layer: its number when the document names DXF
// layers by number, else the layer's name with "・" replaced by "-"; empty
// without a document or layer.
QString MakeDxfLayerName(int layer);
