// The 3D shape that a floor may carry in place of its flat outline. The shape
// is owned by its floor and is not a member of the primitive list; while a
// floor has one, the floor's outline, drawing, picking, transforms, storage
// and 3D body all go to it. The base does nothing and answers empty values;
// skRectangle is the one kind there is.
#pragma once

#include "core/ModelServices.h"
#include "core/geometry/skMatrix2D.h"
#include "core/geometry/skPoint.h"
#include "core/geometry/skRect.h"
#include "elements/slope/ShapeGeometryOps.h"
#include "platform/classlib/Object.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Types.h"

#include <QString>

#include <cstdint>
#include <vector>

class CCompoundStorage;
class CFile;
class SnapList;
class skPrimitive;
class skShapeAttr;
namespace platform::gdi {
class DeviceContext;
}

class skShape : public CObject
{
    TESSARO_DECLARE_SERIAL(skShape)
public:
    using DC = platform::gdi::DeviceContext;

    skShape() = default;
    ~skShape() override = default;

    virtual skShape* Clone() const;
    virtual bool AcceptsAttr(const skShapeAttr* attr) const;
    virtual bool ApplyAttr(const skShapeAttr* attr);
    // A new record the caller owns, or null.
    virtual skShapeAttr* CreateAttr() const;
    virtual bool LoadSaveOle(CCompoundStorage& storage, bool save, int index);
    virtual void WriteCbsKeys(CFile& writer);
    virtual skPoint GetCorner(int index) const;
    // 2 when the snap list refused a candidate (full), 1 when one was added, else 0.
    virtual int CollectSnapPoints(SnapList& snap, const skRect& rect, skPrimitive* owner);
    virtual int CollectSnapSegments(SnapList& snap, const skRect& rect, skPrimitive* owner);
    // Replaces the points by the shape's corners.
    virtual void GetCorners(std::vector<skPoint>& points) const;
    virtual void CalcBounds(skRect& out, const skMatrix2D* matrix) const;
    virtual bool CrossesRect(const skRect& rect) const;
    virtual bool ContainsPoint(const skPoint& point, double tolerance) const;
    // A logical point; index gets the handle hit.
    virtual bool HitTestHandle(const ViewTransform& view, DC& dc, const platform::gdi::Point& point, int& index,
                               int tolerance);
    // The cursor code at a device point: 4 no handle, 2 a corner, 6 to 9 an edge midpoint by its direction.
    virtual int GetHandleCursor(const ViewTransform& view, DC& dc, const platform::gdi::Point& point, int tolerance);
    virtual skPoint GetSize() const;
    virtual bool IsRectangle() const;
    virtual void SetSize(double width, double depth);
    virtual double GetArea() const;
    virtual double GetLength() const;
    virtual void DrawOutline(const ViewTransform& view, DC& dc, const skMatrix2D* matrix, bool keepCaches);
    virtual void DrawHatch(const ViewTransform& view, DC& dc, const skMatrix2D* matrix, int dimmed, int hatchStyle,
                           int hatchWidth, platform::gdi::COLORREF hatchColor, bool keepCaches);
    virtual void DrawSlopeArrow(const ViewTransform& view, DC& dc, const skMatrix2D* matrix, bool keepCaches);
    virtual void DrawHandles(const ViewTransform& view, DC& dc, int halfSize, const skMatrix2D* matrix,
                             bool keepCaches);
    // The shape's 3D body in the floor's engine group; 0 when the engine refused it.
    virtual int Set3DData(std::int32_t engineGroup, std::int32_t upperColor, std::int32_t lowerColor);
    virtual void Normalize();
    virtual void MoveHandle(int handle, const skPoint& point);
    TESSARO_SHAPE_GEOMETRY_OPS(TESSARO_SHAPE_DECLARE_VIRTUAL)
};
