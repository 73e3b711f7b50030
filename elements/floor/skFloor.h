// The floor: a closed plan outline that stands for a slab at a level, with two
// names and a name label on the plan, and an upper and a lower colour-table
// entry for the two halves of its 3D slab. A floor may own a shape (a slope's
// rectangle): while it does, the shape is the floor's geometry and the floor
// keeps no outline points of its own; operations that need the outline as
// points (archive, CBS, DXF) fill them from the shape's corners for their
// time only.
//
// Name display: 0 none, 1 name 1, 2 name 2. Label font attributes: bit 0
// italic, bit 1 bold, bit 2 underline; the font height on the plan is the
// size times 100 plan millimetres. The label position is the label's offset
// from the bounds centre as fractions of the bounds width and height.
#pragma once

#include "core/skColorArray.h"
#include "elements/polygon/skPolygon.h"
#include "elements/slope/ShapeGeometryOps.h"

#include <array>
#include <memory>

class skFloorAttr;
class skShape;
struct FloorTableRow;

class skFloor : public skPolygon, public IFloorLevelSource, public skColorIndexHolder
{
    TESSARO_DECLARE_SERIAL(skFloor)
public:
    // The colour-table indexes it holds (the colour table renumbers them).
    void GetColorIndexes(std::vector<std::int32_t*>& indexes) override;
    // The values every constructor from values takes.
    struct Values
    {
        QString name1;
        QString name2;
        std::int32_t nameDisplay = 0;
        std::int32_t colorUpper = 0;
        std::int32_t colorLower = 0;
        double height = 0.0;
        double thickness = 0.0;
    };
    // The loaders', the CBS reader's and the start wizard's values.
    struct Attrs : Values
    {
        COLORREF hatchColor = 0;
        std::uint8_t hatchStyle = 0;
        COLORREF lineColor = 0;
        std::int32_t layer = 0;
        std::int32_t group = 0;
    };

    // A blank floor for loading.
    skFloor();
    explicit skFloor(const Attrs& attrs);
    // The floor input mode's: the input polygon's points, pen and hatch.
    skFloor(const skPolygon& input, const Values& values);
    // The slope input mode's and the CBS reader's: pen, hatch, layer and
    // group of the input polygon (not its points), a clone of the shape;
    // height and thickness 0 (the shape carries the heights).
    skFloor(const skPolygon& input, const skShape& shape, const Values& values);
    skFloor(const skFloor& other);
    skFloor& operator=(const skFloor&) = delete;
    ~skFloor() override;

    // --- overrides, in slot order ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    skPrimitive* Clone() const override;
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;
    // 1 a handle, 11 the name label, 3 the outline, 4 nothing; a shape's cursor codes with a shape.
    int HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance) override;
    void DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix) override;
    // Drawing types: 0 normal, 1 outline only, 2 highlight in the colour, 6 drag feedback.
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;
    void Deselect() override;
    bool IsEditable() const override;
    void GetDrawRect(skRect& out) const override;
    skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                               int& index) override;
    bool CrossesRect(const skRect& rect) const override;
    bool ContainsPoint(const skPoint& point, double tolerance) const override;
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;
    double GetArea() const override;
    double GetLength() const override;
    std::uint32_t GetKindMask() const override;
    std::uint32_t GetKindId() const override;
    bool AcceptsAttr(const skPrimitiveAttr* attr) const override;
    bool ApplyAttr(const skPrimitiveAttr* attr) override;
    skPrimitiveAttr* CreateAttr() const override;
    void SetPointAt(int index, const skPoint& point) override;
    TESSARO_SHAPE_GEOMETRY_OPS(TESSARO_SHAPE_DECLARE_OVERRIDE)
    // The slab in two halves of the thickness, or the shape's body; 0 when the engine refused a shape.
    int Set3DData(std::int32_t engineGroup, skPrimitiveList* list) override;
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override;
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;
    void ExportDxf(CDxfFile& file, const skMatrix2D& matrix) override;
    // The name the plan shows on the floor, as a DXF text.
    void ExportNameLabel(CDxfFile& file, const skMatrix2D& matrix) const;
    void WriteCbsSection(CFile& writer) override;
    void WriteCbsKeys(CFile& writer) override;
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override;
    bool IsPlainPolyline() const override;
    void SetFaceColor(const skFacePick& pick) override;
    std::int32_t GetFaceColor(std::int32_t engineObject) const override;
    // The pen that floors share with beams and ceilings: solid, the line colour, the view's pen width.
    void CreateLinePen(Pen& pen, int dimmed, const ViewTransform& view) override;
    bool GetRectangleSize(double* width, double* depth) const override;
    bool SetRectangleSize(double width, double depth) override;
    void GetDxfLayerName(std::int32_t layer, QString& out) const override;
    QString GetTypeName() const override;
    skPoint GetPoint(int index) const override;

    // --- slots of its own ---
    // Measures the label (caching its corners) and, with draw set, draws it.
    virtual void DrawNameLabel(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                               bool draw);
    virtual void UpdateNameLabelCorners(const ViewTransform& view, DC& dc);
    // The colour-table entry on a slab, the slab's width and depth as the texture's reference size.
    virtual void ApplySlabMaterial(std::int32_t engineGroup, int shape, std::int32_t color, double width,
                                   double depth);
    // A new floor (a room for a room) whose outline lies outward by distance / 2; null without a document.
    virtual skFloor* CopyOffset(double distance);
    // The segment moved by distance along its direction turned by the angle (degrees, counter-clockwise).
    virtual void OffsetSegment(skPoint out[2], double x1, double y1, double x2, double y2, double angle,
                               double distance) const;

    // The totals of the live parts counted in totals whose bounds centre lies on
    // the floor; the row is left alone without an application, a document or a list.
    void ComputeTableTotals(FloorTableRow& row) const;

    // IFloorLevelSource
    double GetFloorLevel() const override { return m_height; }

    // --- label, fonts and attributes ---
    void GetNameLabelPos(skPoint& out) const;
    void SetNameLabelPos(const skPoint& point);
    void GetNameLabelCorners(const ViewTransform& view, DC& dc, std::array<platform::gdi::Point, 4>& out,
                             const skMatrix2D* matrix);
    void GetNameLabelRect(const ViewTransform& view, DC& dc, platform::gdi::Rect& out);
    bool HitTestNameLabel(const ViewTransform& view, DC& dc, const platform::gdi::Point& devicePoint);
    void DrawFeedback(DC& dc, const ViewTransform& view);
    // Red for the primary selection, blue for another selected floor; false unselected.
    bool CreateHandlePen(Pen& pen, int style) const;
    void SetLabelFontName(const QString& face);
    void SetDefaultLabelFont();
    void GetAttrValues(skFloorAttr& attr) const;
    void SetAttrValues(const skFloorAttr& attr);
    skShape* GetShape() const { return m_shape.get(); }
    // Storage "Floor" with its two streams (rooms call it inside "Room").
    bool LoadSaveOleBody(CCompoundStorage& storage, bool save, int index);

    // Fields, in order after the polygon's.
    std::array<platform::gdi::Point, 4> m_labelCorners{};
    std::int32_t m_labelBorderColor = 0;
    std::int32_t m_labelBackColor = 0xFFFFFF;
    QString m_name1;
    QString m_name2;
    std::int32_t m_seats = 0;
    double m_height = 0.0;
    double m_thickness = 0.0;
    std::int32_t m_colorUpper = 0;
    std::int32_t m_colorLower = 0;
    std::int32_t m_upperSlab = kNo3DObject;
    std::int32_t m_lowerSlab = kNo3DObject;
    std::unique_ptr<skShape> m_shape;
    std::int32_t m_nameDisplay = 0;
    skPoint m_labelPos;
    QString m_fontName;
    double m_fontSize = 3.0;
    std::int32_t m_fontAttr = 0;
    double m_fontAngle = 0.0;
    std::int32_t m_fontColor = 0;
    std::int32_t m_labelSelected = 0;

protected:
    // Fills the outline points from the shape's corners for as long as it lives.
    class ShapeOutline
    {
    public:
        explicit ShapeOutline(skFloor& floor);
        ~ShapeOutline();
        ShapeOutline(const ShapeOutline&) = delete;
        ShapeOutline& operator=(const ShapeOutline&) = delete;

    private:
        skFloor& m_floor;
    };

private:
    void ApplyValues(const Values& values);
    // The parts of the constructors from values that follow the polygon part.
    void FinishConstruction(const Values& values);
    // The label's anchor in view units, through the matrix when given.
    platform::gdi::Point LabelAnchor(const ViewTransform& view, const skMatrix2D* matrix) const;
};
