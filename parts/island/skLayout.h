// A placed island pattern: a group whose members are the parts generated from
// a pattern master for a block of m_columns x m_rows cells. The layout keeps the
// centre of its top-left cell (m_anchor) and its turn (m_angle, degrees), from
// which its outline and its eight grips follow; dragging a grip or scaling
// generates the parts anew for the new cell counts.
//
// Storage: storage "Layout" holds the group part, the stream "Layout.%d" with
// the master index, the angle and the anchor, and "Layout.%d.1" with the
// counts. Archive: the group part, then the same values (counts from schema 2).
#pragma once

#include "core/skGroup.h"

#include <array>
#include <cstdint>

class skLayoutMaster;

class skLayout : public skGroup
{
    TESSARO_DECLARE_SERIAL(skLayout)
public:
    static constexpr std::uint32_t kSchemaWithCounts = 2;
    // Grips 0 to 3 are the outline's corners (left bottom, right bottom, right top, left top),
    // 4 to 7 the middles of its left, bottom, right and top edges, 8 its centre.
    static constexpr int kGripCount = 9;
    static constexpr int kCentreGrip = 8;

    skLayout();
    // A new pattern in the list: a new group number, 1 x 1 cells, angle 0.
    skLayout(skPrimitiveList* list, std::int32_t layer, const QString& name);
    // The same group number, master, anchor, angle and counts; an empty name.
    skLayout(const skLayout& other);

    // --- overrides of the drawing object and the group ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    skPrimitive* Clone() const override;
    skPrimitive* Duplicate() override;
    // The oldest format: a plain group; the others: a copy.
    std::vector<skPrimitive*> ConvertForOldFormat(int selector) override;
    // 4 without a grip, else the drag direction as the screen shows it (6 to 9).
    int HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance) override;
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;
    void GetDrawRect(skRect& out) const override;
    skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                               int& index) override;
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;
    std::uint32_t GetKindMask() const override;
    std::uint32_t GetKindId() const override;
    void MoveFromTo(const skPoint& from, const skPoint& to) override;
    void MoveFromToXY(double x1, double y1, double x2, double y2) override;
    void MoveByPoint(const skPoint& offset) override;
    void MoveByVector(const skPoint& offset) override;
    void MoveBy(double dx, double dy) override;
    void RotateDirAt(const skPoint& direction, const skPoint& centre) override;
    void RotateCosSinAtXY(double c, double s, double cx, double cy) override;
    void RotateDirAtXY(const skPoint& direction, double cx, double cy) override;
    void RotateCosSinAt(double c, double s, const skPoint& centre) override;
    void RotateDir(const skPoint& direction) override;
    void RotateCosSin(double c, double s) override;
    void RotateAt(double angle, const skPoint& centre) override;
    void RotateAtXY(double angle, double cx, double cy) override;
    void Rotate(double angle) override;
    void MirrorLineABC(double a, double b, double c) override;
    void MirrorLine(const skPoint& p1, const skPoint& p2) override;
    void MirrorLineXY(double x1, double y1, double x2, double y2) override;
    void ReflectAt(const skPoint& point) override;
    void ReflectAtXY(double x, double y) override;
    void ReflectOrigin() override;
    void MirrorAtX(double x0) override;
    void FlipX() override;
    void MirrorAtY(double y0) override;
    void FlipY() override;
    // Scalings change the cell counts (by whole cells, at least one each way) and generate the
    // parts anew; ScaleAtXY scales the members and centres the anchor in them.
    void ScaleXYAt(const skPoint& factors, const skPoint& centre) override;
    void ScaleXYAtXY(const skPoint& factors, double cx, double cy) override;
    void ScaleXYVector(const skPoint& factors) override;
    void ScaleXYAtPoint(double sx, double sy, const skPoint& centre) override;
    void ScaleXYAtXYXY(double sx, double sy, double cx, double cy) override;
    void ScaleXY(double sx, double sy) override;
    void ScaleAtXY(double factor, double cx, double cy) override;
    void Scale(double factor) override;
    // A new layout with the grip dragged to the point (its parts generated).
    skPrimitive* CopySetPointAt(int index, const skPoint& point) override;
    bool HandleDragChanges(int handle, const skPoint& from, const skPoint& to) override;

    // --- the pattern's own operations ---
    // The nine grips; all (0, 0) without a master.
    std::array<skPoint, kGripCount> GetGripPoints() const;
    // The counts for the grip moved to the point; 0 x 0 without a master.
    void GetCellCountsForGrip(int grip, const skPoint& point, int& columns, int& rows) const;
    // With a view: the rubber band of the grip dragged to the point (and the parts, when
    // drawParts), null returned. Without: the new layout with its parts generated in the list.
    skLayout* DragGrip(const ViewTransform* view, DC* dc, int grip, const skPoint& point, bool drawParts);
    // The colour of the first live member part; false (color untouched) without one.
    bool GetPartColor(std::int32_t& color) const;
    // Every live member part replaced by a clone of that colour, in the list's last step.
    void SetPartColor(std::int32_t color);

    std::int32_t m_masterIndex = 0;
    double m_angle = 0.0;
    skPoint m_anchor;
    std::int32_t m_columns = 1;
    std::int32_t m_rows = 1;
    skLayoutMaster* m_pMaster = nullptr; // the document's; not stored

private:
    // The pattern's own values turned with its members: the angle (kept within -180..180) and
    // the anchor about the centre.
    void TurnAbout(double radians, const skPoint& centre);
    // After a mirror across a line of the direction (degrees) that has mirrored the members and
    // the anchor: the layout takes a mirrored master, so that what it generates is what shows.
    void MirrorPattern(double lineDegrees);
    // The members deleted in the list's last step and generated anew for the counts (scalings).
    void Regenerate(double factorX, double factorY, const skPoint* centre);
    // The outline's corners 0 to 3 (unturned), from the counts.
    std::array<skPoint, 4> OutlineCorners(int columns, int rows, const skPoint& anchor) const;
};
