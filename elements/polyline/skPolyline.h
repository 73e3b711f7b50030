// The open polyline of the plan: points drawn with a pen (line style, width,
// colour) and an optional mark at each end. It is the geometric base of
// polygons (and through them the area-like elements), walls, wires, leaders
// and tracks; the slots it adds after the drawing object's are the contract
// those classes inherit or override.
//
// Line styles: 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot,
// 5 invisible. Line-end styles: 0 none, 1 half arrow, 2 dot, 3 square,
// 4 notched arrowhead, 5 filled arrowhead, 6 open arrowhead; one unit of an
// end size is 40 plan units. Every indexed access to the points is checked
// (CInvalidArgException outside 0..count-1); every change of the points
// leaves the cached bounds recomputed.
#pragma once

#include "core/skMappedPrimitive.h"
#include "core/skPrimitiveList.h"
#include "elements/polyline/PolylinePoints.h"
#include "platform/gdi/Objects.h"

#include <cstdint>
#include <vector>

class LinePainter;

class skPolyline : public skMappedPrimitive
{
    TESSARO_DECLARE_SERIAL(skPolyline)
public:
    using Pen = platform::gdi::Pen;
    using COLORREF = platform::gdi::COLORREF;

    // End styles from which a mark is a shape at the end (the line stops short of it).
    static constexpr std::uint8_t kFirstShapeEnd = 2;
    // Plan units of one unit of an end size.
    static constexpr double kEndSizeUnit = 40.0;

    skPolyline();
    // group: the owner's group number, handed to the base.
    skPolyline(std::int32_t layer, std::uint8_t lineStyle, std::uint8_t lineWidth, COLORREF lineColor,
               std::int32_t group = 0);
    skPolyline(std::int32_t layer, std::uint8_t lineStyle, std::uint8_t lineWidth, COLORREF lineColor,
               const std::vector<skPoint>& points, std::int32_t group = 0);
    // finePattern starts at 0 in the copy.
    skPolyline(const skPolyline& other);
    skPolyline& operator=(const skPolyline& other);
    ~skPolyline() override;

    // --- overrides of the drawing object, in slot order ---
    void Serialize(CArchive& ar) override;                                              // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;         // 5
    skPrimitive* Clone() const override;                                                // 23
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;                    // 26
    int HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance) override; // 28
    double DistanceTo(const skPoint& point) const override;                             // 29
    void DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix) override; // 31
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;                                             // 32
    void DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                    const skMatrix2D* matrix, std::int32_t color) override;             // 33
    bool IsEditable() const override;                                                   // 47
    void GetDrawRect(skRect& out) const override;                                       // 53
    std::int32_t GetShapeCode(int argument) const override;                             // 58
    skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                               int& index) override;                                    // 59
    bool CrossesRect(const skRect& rect) const override;                                // 60
    bool ContainsPoint(const skPoint& point, double tolerance) const override;          // 61
    void WriteCbsShape(CFile& writer) override;                                         // 63
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;                                 // 64
    double GetLength() const override;                                                  // 66
    std::uint32_t GetKindMask() const override;                                         // 67
    std::uint32_t GetKindId() const override;                                           // 68
    void SetPointAt(int index, const skPoint& point) override;                          // 74
    int CollectSnapSegments(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind,
                            int flag) override;                                         // 167
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override;                  // 168
    int CollectSnapVertices(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind,
                            int flag) override;                                         // 169
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;                 // 170
    int CollectSnapGuides(SnapList& snap, int kind, const skPoint& reference, const skMatrix2D* matrix) override; // 173
    void ExportDxf(CDxfFile& file, const skMatrix2D& matrix) override;                  // 174
    void WriteCbsSection(CFile& writer) override;                                       // 175
    void WriteCbsKeys(CFile& writer) override;                                          // 176
    void WriteShapeBlock(CMemFile& block) override;                                     // 177
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override; // 178
    bool IsPlainPolyline() const override;                                              // 198

    // --- slots of its own, in order after the drawing object's ---
    // The GDI pen of the line: style (5 draws dotted), width, colour (dimmed
    // through the display colours; white shows red).
    virtual void CreateLinePen(Pen& pen, int dimmed, const ViewTransform& view);
    virtual void DeletePen(Pen& pen);
    virtual COLORREF GetLineColor() const;
    virtual void SetLineColor(COLORREF color);
    virtual std::uint8_t GetLineStyle() const;
    // Logical units: lineWidth (times 5 unless output mode 3) over the scale,
    // plus 2 in output mode 1 and 4 in output mode 2.
    virtual int GetPenWidth(const ViewTransform& view) const;
    // The rule of GetPenWidth for a line width code (dimensions use it too).
    static int PenWidthFor(std::uint8_t lineWidth, const ViewTransform& view);
    // A pen width that a symbol definition gives as a number: what lies outside 0 to 255 (or is no
    // number) draws thin.
    static std::uint8_t LineWidthByte(double width);
    virtual std::uint8_t GetLineWidth() const;
    virtual void SetLineStyle(std::uint8_t style);
    virtual void SetLineWidth(std::uint8_t width);
    virtual COLORREF GetEdgeColor() const;
    // A closed 5-point rectangle: width along the side nearer the x axis.
    virtual bool GetRectangleSize(double* width, double* depth) const;
    // Resizes such a rectangle about its centre, keeping its angle.
    virtual bool SetRectangleSize(double width, double depth);
    virtual void GetDxfLayerName(std::int32_t layer, QString& out) const;
    // Asks for a file and writes the object as a "Symbols" XML document; a
    // failed save is reported to the user.
    virtual void SaveAsSymbolXml();
    virtual QString GetTypeName() const;
    virtual void WriteXmlPoints(IXmlWriter& writer, const XmlElementPtr& element, const skRect* reference) const;
    virtual skPoint GetPoint(int index) const;
    virtual int AddPoint(const skPoint& point);
    // count copies of the point before index (0..count).
    virtual void InsertPoints(int index, const skPoint& point, int count);
    virtual void RemovePoints(int index, int count);
    virtual int GetMinPointCount() const;
    virtual bool CanInsertVertex() const;

    int GetPointCount() const override { return int(m_points.size()); }

    // --- non-virtual operations ---
    // Copies each value whose flag is set.
    void SetLineEnds(const std::uint8_t* startStyle, bool setStartStyle, const float* startSize, bool setStartSize,
                     const std::uint8_t* endStyle, bool setEndStyle, const float* endSize, bool setEndSize);
    // At most 2 points, or every inner vertex within 1e-6 degrees of straight.
    bool IsStraight() const;
    // A copy with the points first..last; this object's fine pattern is reset.
    skPolyline* CopyRange(int first, int last);
    void Reverse();
    const std::vector<skPoint>& Points() const { return m_points; }
    // The box of the points, grown by margin on every side.
    skRect PointBox(double margin) const;
    // The points' box with the end marks, through matrix when given (what this class's
    // CalcBounds gives, whatever a derived class makes of it).
    skRect LineBounds(const skMatrix2D* matrix) const;

    // Fields after the drawing object's, in an order that leaves no gaps: the
    // first byte fills the end of the drawing object's fields.
    std::uint8_t m_lineStartStyle = 0;
    std::int32_t m_finePattern = 0;
    float m_lineStartSize = 0.0f;
    float m_lineEndSize = 0.0f;
    COLORREF m_lineColor = 0;
    std::uint8_t m_lineEndStyle = 0;
    std::uint8_t m_lineStyle = 0;
    std::uint8_t m_lineWidth = 0;
    PolylinePoints m_points;

protected:
    // Whether the outline closes from the last point back to the first (polygons).
    virtual bool IsClosedOutline() const;
    // Whether any edge of the outline meets the rectangle.
    bool EdgesMeetRect(const skRect& rect) const;
    // Throws CInvalidArgException outside 0..count-1.
    void CheckIndex(int index) const;
    // Maps every point and recomputes the bounds.
    template <class Map>
    void MapPoints(const Map& map);
    // A plan point in the view's logical units.
    static platform::gdi::Point ToDevice(const ViewTransform& view, const skPoint& point);
    // Grips of a selected object at each device point (none unselected).
    void DrawGrips(DC& dc, const platform::gdi::Point* points, int count) const;
    // The points, mapped when a matrix is given.
    std::vector<skPoint> MappedPoints(const skMatrix2D* matrix) const;
    // The keys Points to LineWidth of the CBS section.
    void WritePolylineKeys(CFile& writer);
    // Shape block helpers: the pen record, then the point record.
    void WritePenRecord(CMemFile& block, const QByteArray& extra) const;
    void WritePointRecord(CMemFile& block, std::uint8_t closed, std::uint8_t filled) const;

    // The in-place transforms (slots 75 to 118): the points mapped, a division
    // by zero leaving them as they are; slot 108 is slot 109 with its flag dropped.
    void ApplyMap(const PlanMap& map) override;
    bool TakesVoidMaps() const override { return true; }
    // Where a transform takes a point: the reflections and axis mirrors as the
    // scales by -1 that they are, the others as the map says.
    static skPoint MapPoint(const PlanMap& map, const skPoint& point);
    // After every mapping of the points, before the bounds: for classes whose
    // derived points follow the others (the leader's landing line).
    virtual void OnPointsMapped() {}
    // The mark of a line end at tip, pointing away from toward (leaders draw theirs too).
    void DrawLineEndMark(DC& dc, LinePainter& painter, const skPoint& toward, const skPoint& tip, int style,
                         int dimmed, float size, COLORREF color, const ViewTransform& view) const;
    // Grows the rectangle by the mark of a line end at tip.
    void ExtendByEndMark(skRect& out, const skPoint& tip, const skPoint& toward, int style, float size) const;
};

template <class Map>
void skPolyline::MapPoints(const Map& map)
{
    for (skPoint& point : m_points)
        point = map(point);
    OnPointsMapped();
    RecomputeBounds();
}
