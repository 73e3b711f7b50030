// The wall: a polyline whose points are the centre line, with its vertical
// extent, the thickness on each side, face, line and edge colours, eight band
// entries, and the derived data that the document's repair rebuilds (closed
// state, joints with other walls, outlines, openings, pieces). Left and right
// are the sides left and right of the way from the first point to the last.
//
// The wall refers to its owner room and its doors by 64-bit ID only.
#pragma once

#include "core/skColorArray.h"
#include "core/RepairInterfaces.h"
#include "elements/polygon/skPolygon.h"
#include "elements/wall/skWallAttr.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class IWallDoor;
class IWallOwnerRoom;

// One opening cut by a door or window: on segment `segment` (point i to i+1),
// from `start` to `end` along it (0..1, start < end), from `bottom` to `top`
// as fractions of the wall height.
struct skHole
{
    std::int32_t segment = -1;
    double start = 0.0;
    double end = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    bool operator==(const skHole&) const = default;
};

// How one end of the wall meets another wall (or, closed, its own other end):
// the point from which the path continues through the end, and the other
// wall's face distances that continue this wall's left and right faces.
struct skWallJoint
{
    std::int32_t flag = 0;
    skPoint neighbour;
    double thickLeft = 0.0;
    double thickRight = 0.0;
};

class skWall : public skPolyline, public IRepairWall, public skColorIndexHolder
{
    TESSARO_DECLARE_SERIAL(skWall)
public:
    // The colour-table indexes it holds (the colour table renumbers them).
    void GetColorIndexes(std::vector<std::int32_t*>& indexes) override;
    enum HeightMethod : std::int32_t { HeightAuto = 0, HeightManual = 1 };
    // Face indexes of the face map: bodies and bands of each side.
    static constexpr std::int32_t kFaceLeft = 0;
    static constexpr std::int32_t kFaceRight = 5;
    static constexpr std::int32_t kFaceCount = 10;

    // The outline vertices of centre-line point k: its left and right face
    // points in the first outline polygon.
    struct EdgePointIndex
    {
        std::int32_t left = 0;
        std::int32_t right = 0;
        bool operator==(const EdgePointIndex&) const = default;
    };

    // The wall's attribute values as its constructors take them.
    struct Attrs
    {
        COLORREF lineColor = 0;
        COLORREF edgeColor = 0;
        std::int32_t heightMethod = HeightAuto;
        std::int32_t colorLeft = 2;
        std::int32_t colorRight = 2;
        std::int32_t layer = 0;
        std::int32_t group = 0;
        double bottom = 0.0;
        double top = 0.0;
        double thickLeft = 50.0;
        double thickRight = 50.0;
    };

    skWall();
    explicit skWall(const Attrs& attrs);
    // The wall input mode's: the polyline's points, pen and line ends.
    skWall(const skPolyline& polyline, const Attrs& attrs);
    // Copies the stored values, the owner, the room offsets and the face map;
    // the derived data starts empty.
    skWall(const skWall& other);
    skWall& operator=(const skWall&) = delete;
    ~skWall() override;

    // A plan piece of the wall: a polygon and, per edge (point k to k + 1,
    // the last back to the first), 1 for a face or a free end and 0 where the
    // wall was cut (at an opening, between segments or pieces).
    struct Piece
    {
        std::unique_ptr<skPolygon> polygon;
        std::vector<std::int32_t> edgeFlags;
    };

    // --- overrides, in slot order ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    // Deletes the linked doors too and tells the owner room.
    void MarkDeleted(skDataList& list) override;
    // The list's notification of an added wall: OnListNotify, except while
    // the list transforms its selection (its caller refreshes afterwards).
    void OnAddedToList(skPrimitiveList& list) override;
    skPrimitive* GetOwner() override;
    skPrimitive* Clone() const override;
    // Moves the linked doors onto the successor, hands over selection and
    // ID, and tells the owner room.
    void ReplaceBy(skDataList& list, skPrimitive* successor) override;
    // Draw with drawing type 1 and colour -1.
    void DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix) override;
    // The outline polygons, or a thick centre line when the wall is thin on
    // the device; the handles of a selected wall.
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;
    // The drawing object's: straight to Draw.
    void DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                    const skMatrix2D* matrix, std::int32_t color) override;
    // The edge lines, in drawing type 1, unless the wall is drawn in type 1 or 2.
    void DrawChildren(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
                      std::int32_t color) override;
    bool IsEditable() const override;
    // The bounds with the pieces' (cut first when there are none).
    void GetFullRect(skRect& out) const override;
    // The centre line, the outline and the edge lines.
    void GetDrawRect(skRect& out) const override;
    std::uint32_t GetKindMask() const override;
    std::uint32_t GetKindId() const override;
    bool Affects3D() const override;
    bool IsPlainPolyline() const override;
    // The centre line within the tolerance, else inside an outline polygon.
    bool ContainsPoint(const skPoint& point, double tolerance) const override;
    // Moves the outlines with the centre line.
    void MoveByVector(const skPoint& offset) override;
    // Builds the wall's 3D bodies and bands into the engine group (skWall3D.cpp);
    // the number of bodies built, 0 for none. `list` is passed on, not read.
    int Set3DData(std::int32_t engineGroup, skPrimitiveList* list) override;
    // Outline segments (kind 2), then centre-line segments (kind 4).
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override;
    // Outline vertices (kind 2), then centre-line vertices (kind 4).
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;
    // Centre-line segments meeting the rectangle, kind 1 with their index.
    int CollectSnapWallLines(SnapList& snap, const skRect& rect) override;
    // The edge lines, or else the outline polygons.
    void ExportDxf(CDxfFile& file, const skMatrix2D& matrix) override;
    void WriteCbsSection(CFile& writer) override;
    void WriteCbsKeys(CFile& writer) override;
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override;
    void SetFaceColor(const skFacePick& pick) override;
    std::int32_t GetFaceColor(std::int32_t engineObject) const override;
    COLORREF GetEdgeColor() const override;
    QString GetTypeName() const override;
    // One piece of segment `segment` (from `start` to `end`, `angle` degrees): a
    // body and the bands on each side, the opening cut out of them; the span
    // (0..1 along the segment) and the mitred corners may each be absent.
    // 2 when both bodies were built, else 0.
    virtual int MakeOneWall(int segment, std::int32_t engineGroup, skPrimitiveList* list, const skPoint& start,
                            const skPoint& end, double angle, const skHole* hole, const double* spanStart,
                            const double* spanEnd, const skPoint* leftStart, const skPoint* rightStart,
                            const skPoint* leftEnd, const skPoint* rightEnd);
    // The n-th opening (from 0) on a segment; its segment is -1 when there is none.
    static skHole GetNthHoleOnSegment(const skWall& wall, int segment, int n);

    // --- attribute exchange ---
    void GetAttr(skWallAttr& attr) const;
    void SetAttr(const skWallAttr& attr);
    void ApplyAttrChange(const skWallAttrEx& attr);
    // The automatic bottom (the owner room's floor level, else 0) and top (the
    // document's ceiling height); whether the owner room was found.
    bool GetAutoHeights(double& bottom, double& top) const;
    // The bottom and top the wall stands between: the automatic ones, or the
    // smaller and larger of the two stored heights.
    void GetVerticalRange(double& bottom, double& top) const;
    // The owner room when it is live in the document's list.
    skPrimitive* FindOwnerRoom() const;
    // Refreshes the views of the current document after the wall joined its list.
    void OnListNotify();

    // --- linked doors ---
    // Marks deleted every live member of the list that links this wall.
    void DeleteLinkedDoors(skPrimitiveList& list);
    // Replaces every live door linked to the old wall by a copy placed on
    // the same segment of the new wall (rooms use it after rebuilding walls).
    static void MoveLinkedDoors(const skWall& oldWall, skPrimitiveList& list, const skWall& newWall);
    // Walls of a list replaced by their successors, recorded with their doors left where they
    // are; Finish then moves the doors of every recorded wall in one pass over the list, as
    // MoveLinkedDoors does for one. A door transformed with its wall is a copy that links no
    // wall yet, so the wall does not move it a second time.
    class DoorMoves : public skPrimitiveList::TransformSequel
    {
    public:
        void Finish(skPrimitiveList& list) override;

    private:
        friend class skWall;
        // The replaced walls and their successors, by the ID they share.
        std::unordered_map<std::uint64_t, std::pair<const skWall*, const skWall*>> m_replaced;
    };
    // While one lives, walls of its list replaced by their successors report to its DoorMoves,
    // which finish when it ends. Replacing many walls thus costs one pass, not one per wall.
    // A transform of the selection keeps a DoorMoves of its own.
    class ReplaceBatch
    {
    public:
        explicit ReplaceBatch(skPrimitiveList& list);
        ~ReplaceBatch();
        ReplaceBatch(const ReplaceBatch&) = delete;
        ReplaceBatch& operator=(const ReplaceBatch&) = delete;

    private:
        friend class skWall;
        skPrimitiveList& m_list;
        ReplaceBatch* m_outer;
        DoorMoves m_moves;
    };

    // --- joints, outlines, openings and pieces ---
    // More than two points and the last equal to the first; stored as the closed flag.
    bool IsClosed() override;
    // Sets both joints of a closed wall to its own other end; clears them otherwise.
    bool UpdateClosedState() override;
    // Joins the walls where their free ends coincide at an angle of 10 to 170 degrees.
    static bool JoinAtEndPoints(skWall& first, skWall& second);
    // Overlap marks for every segment of another live wall that lies on one
    // line with one of this wall's (when their heights can meet).
    void JoinWithOtherWalls(const skPrimitiveList& list);
    // The overlap test against one other wall.
    void JoinWithWall(const skWall& other);
    void BuildOutline() override;
    // Where a door lies on the wall: record adds openings, otherwise the door
    // takes the wall's thicknesses; the door links the wall's ID on a hit.
    bool AttachDoor(skPrimitive& door, bool record) override;
    void MergeHoles() override;
    void CutOpenings() override;
    // Whether every point lies within the bounds of one of the pieces.
    bool ContainsPolyline(const skPolyline& polyline) const;
    // --- what the list's repair asks (RepairInterfaces.h) ---
    bool HasFreeEnd() const override;
    bool GetEndPoints(skPoint& start, skPoint& end) const override;
    bool JoinEndsWith(IRepairWall& later) override;
    void FreeEndsAt(const skPoint& point) override;
    bool HasOverlapMarks() const override;
    void ClearOverlapMarks() override;
    void OverlapTestWith(const IRepairWall& other) override;
    void ClearHoles() override;
    bool GetDoorReach(const skPrimitive& door, skRect& reach) const override;
    int GetPieceCount() const override;
    const std::vector<skPoint>& GetPiecePoints(int piece) const override;
    const std::vector<std::int32_t>& GetPieceEdgeFlags(int piece) const override;
    bool HoldsPoints(const std::vector<skPoint>& points) const override;
    // An edge line child in the edge colour.
    skRect AddOutlineSegment(const skPoint& v, const skPoint& w, std::int32_t layer, std::int32_t group) override;

    // The left (side 0) and right (side 1) face points of every centre-line point.
    void FacePoints(std::vector<skPoint>& left, std::vector<skPoint>& right) const;

    // Stored values, in order after the polyline's.
    std::int32_t m_heightMethod = HeightAuto;
    double m_bottom = 0.0;
    double m_top = 0.0;
    double m_thickLeft = 0.0;
    double m_thickRight = 0.0;
    std::int32_t m_colorLeft = 0;
    std::int32_t m_colorRight = 0;
    COLORREF m_edgeColor = 0;
    skWallBands m_bands{};
    // Derived data (never stored).
    std::vector<skHole> m_holes;
    std::vector<std::int16_t> m_overlaps;
    std::int32_t m_closed = 0;
    skWallJoint m_startJoint;
    skWallJoint m_endJoint;
    // The outline on the plan: an open wall has the first only; a closed wall
    // has its body without the first segment and the first segment's quadrilateral.
    std::array<std::unique_ptr<skPolygon>, 2> m_outline;
    std::uint64_t m_ownerPID = 0;
    // Set by the owner room: edge start minus first point (x, y), edge end minus second point (x, y).
    std::array<double, 4> m_roomOffsets{};
    std::vector<Piece> m_pieces;
    // Engine object of a 3D face -> its face index.
    std::map<std::int32_t, std::int32_t> m_faceMap;
    std::vector<EdgePointIndex> m_edgePoints;

private:
    void ApplyAttrs(const Attrs& attrs);
    // The owner room when it is live in the list, as the interface rooms answer.
    IWallOwnerRoom* LiveOwnerRoom(const skPrimitiveList& list) const;
    // The batch that walls replaced now report to, if any.
    static ReplaceBatch* s_replaceBatch;
    // Where a wall of the list replaced now records its doors: the batch's or the transform's
    // door moves; null when they move at once.
    static DoorMoves* PendingDoorMoves(skPrimitiveList& list);
    // A polygon in the wall's pens (edge colour, solid fill in the line colour) with its bounds.
    std::unique_ptr<skPolygon> MakePolygon(std::vector<skPoint> points) const;
    // The face points all round for the joints given: the left ones from the
    // first centre-line point to the last, then the right ones back to the
    // first (FacePoints' left, then its right reversed); none for fewer than two points.
    void OutlineFaces(const skWallJoint& start, const skWallJoint& end, std::vector<skPoint>& faces) const;
    void AddPiece(const std::vector<skPoint>& points, std::vector<std::int32_t> flags);
    // The openings that one door makes (segment, span, heights); empty when it is not on the wall.
    std::vector<skHole> FindDoorHoles(const IWallDoor& door, bool& attachable) const;
    // The colour-table index that face index `face` shows (null for an index outside 0..9).
    template <class Wall>
    static auto* FaceColorSlot(Wall& wall, std::int32_t face);
    // The outline polygons' candidates (kind 2), then the centre line's (kind 4).
    using SnapCollector = int (skPrimitive::*)(SnapList&, const skRect&, const skMatrix2D*, int, int);
    int CollectInTurn(SnapCollector collect, SnapList& snap, const skRect& rect);
    // Moves the second point to the record's length from the first.
    void ApplyLength(const skWallAttr& attr);
};
