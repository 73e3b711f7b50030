// A group: a drawing object that stands for the live, non-group objects of
// the document's list carrying its group number. It does not hold its
// members; every geometric operation is passed to them, and it draws them
// with a dotted frame and corner handles by which it can be rotated.
#pragma once

#include "core/skMappedPrimitive.h"
#include "platform/gdi/Objects.h"

#include <array>

#include <QString>

#include <vector>

class skGroup : public skMappedPrimitive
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

protected:
    // Slots 75 to 112 are passed to every member (slot 108 as slot 109); the
    // group's bounds follow. Slots 113 to 118 move the group's own connection
    // points, as they do any drawing object's.
    void ApplyMap(const PlanMap& map) override;
    bool TakesVoidMaps() const override { return true; }

private:
    // The corner-drag rotation in radians; false when it does nothing.
    bool CornerRotation(int index, const skPoint& point, double& angle) const;
    std::array<skPoint, 4> Corners() const;
};

// Renumbers the groups of both lists densely from 1 before a document is
// written and sets the group counter past the last number given.
void RenumberGroupIds(skPrimitiveList* a, skPrimitiveList* b);
