// A group: a drawing object that stands for the live, non-group objects of
// the document's list carrying its group number. It does not hold its
// members; every geometric operation is passed to them, and it draws them
// with a dotted frame and corner handles by which it can be rotated.
#pragma once

#include "core/skPrimitive.h"
#include "platform/gdi/Objects.h"

#include <array>

#include <QString>

#include <vector>

class skGroup : public skPrimitive
{
    TESSARO_DECLARE_SERIAL(skGroup)
public:
    skGroup();
    // Takes the next group number; bounds computed at once.
    skGroup(skPrimitiveList* list, std::int32_t layer, const QString& name);
    skGroup(const skGroup& other);

    void Serialize(CArchive& ar) override;                                              // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;         // 5
    void MarkDeleted(skDataList& list) override;                                        // 12
    skPrimitive* Clone() const override;                                                // 23
    skPrimitive* Duplicate() override;                                                  // 24
    // Without a list the rectangle is left alone; with no members it is empty (all zero).
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;                    // 26
    int HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance) override; // 28
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;                                             // 32
    void GetDrawRect(skRect& out) const override;                                       // 53
    std::int32_t GetShapeCode(int argument) const override;                             // 58
    skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                               int& index) override;                                    // 59
    bool ContainsPoint(const skPoint& point, double tolerance) const override;          // 61
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;                                 // 64
    std::uint32_t GetKindId() const override;                                           // 68
    void SetPointAt(int index, const skPoint& point) override;                          // 74
    void MoveFromTo(const skPoint& from, const skPoint& to) override;                   // 75
    void MoveFromToXY(double x1, double y1, double x2, double y2) override;              // 76
    void MoveByPoint(const skPoint& offset) override;                                   // 77
    void MoveByVector(const skPoint& offset) override;                                  // 78
    void MoveBy(double dx, double dy) override;                                         // 79
    void RotateDirAt(const skPoint& direction, const skPoint& centre) override;         // 80
    void RotateCosSinAtXY(double c, double s, double cx, double cy) override;           // 81
    void RotateDirAtXY(const skPoint& direction, double cx, double cy) override;        // 82
    void RotateCosSinAt(double c, double s, const skPoint& centre) override;            // 83
    void RotateDir(const skPoint& direction) override;                                  // 84
    void RotateCosSin(double c, double s) override;                                     // 85
    void RotateAt(double angle, const skPoint& centre) override;                        // 86
    void RotateAtXY(double angle, double cx, double cy) override;                       // 87
    void Rotate(double angle) override;                                                 // 88
    void MirrorLineABC(double a, double b, double c) override;                          // 89
    void MirrorLine(const skPoint& p1, const skPoint& p2) override;                     // 90
    void MirrorLineXY(double x1, double y1, double x2, double y2) override;             // 91
    void ReflectAt(const skPoint& point) override;                                      // 92
    void ReflectAtXY(double x, double y) override;                                      // 93
    void ReflectOrigin() override;                                                      // 94
    void MirrorAtX(double x0) override;                                                 // 95
    void FlipX() override;                                                              // 96
    void MirrorAtY(double y0) override;                                                 // 97
    void FlipY() override;                                                              // 98
    void ScalePositionAt(double factor, const skPoint& centre) override;                // 99
    void ScalePositionAtXY(double factor, double cx, double cy) override;               // 100
    void ScalePosition(double factor) override;                                         // 101
    void ScaleXYAt(const skPoint& factors, const skPoint& centre) override;             // 102
    void ScaleXYAtXY(const skPoint& factors, double cx, double cy) override;            // 103
    void ScaleXYVector(const skPoint& factors) override;                                // 104
    void ScaleXYAtPoint(double sx, double sy, const skPoint& centre) override;          // 105
    void ScaleXYAtXYXY(double sx, double sy, double cx, double cy) override;            // 106
    void ScaleXY(double sx, double sy) override;                                        // 107
    void ScaleAt(double factor, const skPoint& centre) override;                        // 109
    void ScaleAtXY(double factor, double cx, double cy) override;                       // 110
    void Scale(double factor) override;                                                 // 111
    void Transform(const skMatrix2D& matrix) override;                                  // 112
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override;                  // 168
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;                 // 170
    bool Affects3D() const override;                                                    // 187

    // Slots 202 and 203: the frame pen, red dotted for a primary group, blue
    // dotted for a selected one; none (false) otherwise.
    virtual bool CreateFramePen(platform::gdi::Pen& pen, int argument) const;
    virtual void DeleteFramePen(platform::gdi::Pen& pen) const;

    // The members: live objects of the list, not groups, with this group number.
    std::vector<skPrimitive*> GetMembers() const;
    bool HasWallMember() const;

    skPrimitiveList* m_list = nullptr;
    QString m_name;

private:
    template <typename Op>
    void Forward(Op op);
    // The corner-drag rotation in radians; false when it does nothing.
    bool CornerRotation(int index, const skPoint& point, double& angle) const;
    std::array<skPoint, 4> Corners() const;
};

// Renumbers the groups of both lists densely from 1 before a document is
// written and sets the group counter past the last number given.
void RenumberGroupIds(skPrimitiveList* a, skPrimitiveList* b);
