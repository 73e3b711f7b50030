// The closed polygon of the plan: a polyline whose last point joins the
// first, filled with a solid colour or hatched. It is the base of floors,
// rooms, zones, pillars, beams, ceilings and ellipses; the slots it adds are
// their contract. The closing edge is implied and never stored.
//
// Hatch styles: 0 none, 1 solid fill, 2 horizontal, 3 vertical, 4 and 5 the
// two diagonals, 6 cross, 7 diagonal cross.
#pragma once

#include "elements/polyline/skPolyline.h"

class skPolygon : public skPolyline
{
    TESSARO_DECLARE_SERIAL(skPolygon)
public:
    using Brush = platform::gdi::Brush;

    skPolygon();
    // group: the owner's group number, handed to the base.
    skPolygon(std::int32_t group, COLORREF lineColor, std::uint8_t lineWidth, std::uint8_t lineStyle,
              std::uint8_t hatchStyle, std::uint8_t hatchWidth, COLORREF hatchColor, std::int32_t layer);
    // Layer 0, solid line, hatch width 0 (the 3D shapes of tracks).
    skPolygon(const std::vector<skPoint>& points, std::uint8_t lineWidth, COLORREF lineColor, std::uint8_t hatchStyle,
              COLORREF hatchColor);
    skPolygon(const skPolygon& other);

    // --- overrides, in slot order ---
    void Serialize(CArchive& ar) override;                                              // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;         // 5
    skPrimitive* Clone() const override;                                                // 23
    double DistanceTo(const skPoint& point) const override;                             // 29
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;                                             // 32
    void DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                    const skMatrix2D* matrix, std::int32_t color) override;             // 33
    bool IsEditable() const override;                                                   // 47
    bool CrossesRect(const skRect& rect) const override;                                // 60
    // Inside or on the boundary; the tolerance only widens the bounds test.
    bool ContainsPoint(const skPoint& point, double tolerance) const override;          // 61
    void WriteCbsShape(CFile& writer) override;                                         // 63
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;                                 // 64
    // Signed: positive counter-clockwise (y up).
    double GetArea() const override;                                                    // 65
    double GetLength() const override;                                                  // 66
    std::uint32_t GetKindMask() const override;                                         // 67
    std::uint32_t GetKindId() const override;                                           // 68
    bool HasHatch() const override;                                                     // 69
    int CollectSnapSegments(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind,
                            int flag) override;                                         // 167
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override;                  // 168
    int CollectSnapVertices(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind,
                            int flag) override;                                         // 169
    void WriteCbsSection(CFile& writer) override;                                       // 175
    void WriteCbsKeys(CFile& writer) override;                                          // 176
    void WriteShapeBlock(CMemFile& block) override;                                     // 177
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override; // 178
    bool Affects3D() const override;                                                    // 187
    // The rectangle operations for exactly 4 corners (the closing edge implied).
    bool GetRectangleSize(double* width, double* depth) const override;
    bool SetRectangleSize(double width, double depth) override;
    QString GetTypeName() const override;
    int GetMinPointCount() const override;

    // --- slots of its own, after the polyline's ---
    // Hatch style 1: a solid brush of the colour (-1: the hatch colour),
    // dimmed through the display colours; otherwise the null stock brush.
    virtual void CreateFillBrush(Brush& brush, std::int32_t color, int dimmed);
    virtual void CreateOwnFillBrush(Brush& brush, int dimmed);
    virtual void DeleteBrush(Brush& brush);
    // Inside, or within t of a vertex or of a nearly horizontal edge.
    virtual bool ContainsPointWithin(const skPoint& point, double tolerance) const;
    virtual void MakeAreaPositive();
    virtual void MakeAreaNegative();
    virtual COLORREF GetHatchColor() const;
    virtual std::uint8_t GetHatchStyle() const;

    // --- non-virtual operations ---
    void GetPenAndHatch(std::uint8_t& lineStyle, std::uint8_t& lineWidth, COLORREF& lineColor,
                        std::uint8_t& hatchStyle, std::uint8_t& hatchWidth, COLORREF& hatchColor) const;
    void ApplyPenHatchChange(std::uint8_t lineStyle, std::uint8_t lineWidth, bool setStyle, bool setWidth,
                             bool setColor, COLORREF lineColor, bool setHatchStyle, std::uint8_t hatchStyle,
                             bool setHatchWidth, std::uint8_t hatchWidth, bool setHatchColor, COLORREF hatchColor);
    // Whether all vertices of one lie in the other (either way round).
    bool IsNested(const skPolygon& other) const;
    // Whether two edges that are not neighbours cross or touch.
    bool IsSelfIntersecting() const;

    std::uint8_t m_hatchStyle = 0;
    std::uint8_t m_hatchWidth = 0;
    COLORREF m_hatchColor = 0;

protected:
    bool IsClosedOutline() const override;

private:
    // The point-in-polygon walk; withinTolerance selects the variant that
    // also takes points near a vertex or a nearly horizontal edge.
    bool Contains(const skPoint& point, double tolerance, bool withinTolerance) const;
};

// Whether segment a-b and segment c-d cross or touch (collinear overlaps and
// shared end points count).
bool SegmentsCrossEps(const skPoint& a, const skPoint& b, const skPoint& c, const skPoint& d);

// Hatch lines 125 plan units apart inside the device polygon, clipped to it;
// the context's clip region is as before afterwards.
void DrawHatchedRegion(const platform::gdi::Point* points, platform::gdi::DeviceContext& dc,
                       const ViewTransform& view, int count, int dimmed, int hatchStyle,
                       platform::gdi::COLORREF color);
