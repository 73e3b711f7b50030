// A floor shape: a rectangle in a local frame, placed on the plan by a 2D
// affine matrix, with a height at its bottom edge (y = y1), another at its
// top edge (y = y2) and a thickness. A floor that carries one is a slope.
//
// Corners: 0 (x1, y1), 1 (x2, y1), 2 (x2, y2), 3 (x1, y2); handles 0 to 3 the
// corners, 4 to 7 the bottom, right, top and left edge midpoints; point 8 the
// centre. Every geometric operation changes the placement only.
#pragma once

#include "elements/slope/skShape.h"

#include <array>

class skPolyline;

class skRectangle : public skShape
{
    TESSARO_DECLARE_SERIAL(skRectangle)
public:
    skRectangle() = default;
    skRectangle(const skRect& rect, const skMatrix2D& matrix, double height, double height2, double thickness);
    // The caches start empty.
    skRectangle(const skRectangle& other);
    skRectangle& operator=(const skRectangle&) = delete;

    // From the first four of the points, normalised; fewer than four leave an
    // empty rectangle at the identity placement.
    void SetFromCorners(double height, double height2, double thickness, const std::vector<skPoint>& points);
    // Rectangle and placement of four corners: the true side lengths about
    // the centre, the placement a rotation about the centre.
    static void NormalizeCorners(const skPoint* corners, skRect& rect, skMatrix2D& matrix);
    void Inflate(double dx, double dy);
    // The corners and, for 9 points, the edge midpoints and the centre, in plan
    // coordinates (through a second matrix after the placement when given).
    void ComputePoints(skPoint* out, int count, const skMatrix2D* matrix) const;

    void Serialize(CArchive& ar) override;
    skShape* Clone() const override;
    bool AcceptsAttr(const skShapeAttr* attr) const override;
    bool ApplyAttr(const skShapeAttr* attr) override;
    skShapeAttr* CreateAttr() const override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    void WriteCbsKeys(CFile& writer) override;
    skPoint GetCorner(int index) const override;
    int CollectSnapPoints(SnapList& snap, const skRect& rect, skPrimitive* owner) override;
    int CollectSnapSegments(SnapList& snap, const skRect& rect, skPrimitive* owner) override;
    void GetCorners(std::vector<skPoint>& points) const override;
    void CalcBounds(skRect& out, const skMatrix2D* matrix) const override;
    bool CrossesRect(const skRect& rect) const override;
    bool ContainsPoint(const skPoint& point, double tolerance) const override;
    bool HitTestHandle(const ViewTransform& view, DC& dc, const platform::gdi::Point& point, int& index,
                       int tolerance) override;
    int GetHandleCursor(const ViewTransform& view, DC& dc, const platform::gdi::Point& point, int tolerance) override;
    skPoint GetSize() const override;
    bool IsRectangle() const override;
    void SetSize(double width, double depth) override;
    double GetArea() const override;
    double GetLength() const override;
    void DrawOutline(const ViewTransform& view, DC& dc, const skMatrix2D* matrix, bool keepCaches) override;
    void DrawHatch(const ViewTransform& view, DC& dc, const skMatrix2D* matrix, int dimmed, int hatchStyle,
                   int hatchWidth, platform::gdi::COLORREF hatchColor, bool keepCaches) override;
    void DrawSlopeArrow(const ViewTransform& view, DC& dc, const skMatrix2D* matrix, bool keepCaches) override;
    void DrawHandles(const ViewTransform& view, DC& dc, int halfSize, const skMatrix2D* matrix,
                     bool keepCaches) override;
    // The wedge rising from Height at the bottom edge to Height2 at the top edge.
    int Set3DData(std::int32_t engineGroup, std::int32_t upperColor, std::int32_t lowerColor) override;
    void Normalize() override;
    void MoveHandle(int handle, const skPoint& point) override;
    TESSARO_SHAPE_GEOMETRY_OPS(TESSARO_SHAPE_DECLARE_OVERRIDE)

    // Stored values, in order.
    skRect m_rect;
    skMatrix2D m_matrix;
    double m_height = 0.0;
    double m_height2 = 0.0;
    double m_thickness = 0.0;
    // Caches of the 9 points in plan and in drawing coordinates.
    std::array<skPoint, 9> m_modelPoints{};
    std::array<platform::gdi::Point, 9> m_devicePoints{};

private:
    // Corners (edges false) or edges inside the rectangle offered to the snap list.
    int CollectSnap(SnapList& snap, const skRect& rect, skPrimitive* owner, bool edges) const;
    // Refreshes the caches for a view unless told to keep them.
    void RefreshCaches(const ViewTransform& view, const skMatrix2D* matrix, bool keepCaches);
    // Appends to the placement the mapping that the same operation makes of a polyline's points.
    template <class Op>
    void ApplyPlanOp(const Op& op);
};

// The shape stored in the current storage for the index (a rectangle), or null.
skShape* LoadShapeFromStorage(CCompoundStorage& storage, int index, bool save);
