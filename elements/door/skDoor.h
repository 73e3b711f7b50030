// A door or window placed on the plan. It does not own its shape: it refers to a catalogue entry
// (skDoorMaster) for the plan symbol, the default sizes, the height rule and the 3D model, and adds
// where and how the entry is placed: position, angle, hand (reverse flag), width, depth, height and
// bottom height. A door on a wall takes the wall's side thicknesses, which widen its symbol and its
// opening mask; the wall cuts an opening for it and links it by ID.
//
// Two angles: the door angle (m_angle) and the symbol angle, the door angle plus the entry's
// SymbolAngle. Axis points: A and B are the ends of the fitting on its axis (bound points 2 and 3
// taken on the base line), C the position.
#pragma once

#include "core/RepairInterfaces.h"
#include "core/skMappedPrimitive.h"
#include "elements/door/skDoorMasterArray.h"
#include "elements/wall/IWallDoor.h"

#include <array>
#include <cstdint>
#include <memory>

class skPolygon;
class skSymbol;
struct skSymbolPlacement;

class skDoor : public skMappedPrimitive, public IWallDoor, public IDoorMasterUser, public IRepairDoor
{
    TESSARO_DECLARE_SERIAL(skDoor)
public:
    using Corners = std::array<skPoint, 4>;

    // The sizes a door is placed with.
    struct Size
    {
        double bottom = 0;
        double angle = 0;
        double width = 0;
        double depth = 0;
        double height = 0;
    };

    // Run-time creation before loading: position (0, 0), no master.
    skDoor();
    // Before a group file entry is loaded into it: the application's first catalogue entry.
    skDoor(const Size& size, const skPoint& position);
    // The door input mode's prototype and the CBS import's doors.
    skDoor(skDoorMaster* master, std::int32_t reverse, std::int32_t layer, std::int32_t group,
           const skPoint& position, const Size& size);
    // Everything but the mask polygon (none until RebuildSymbol) and the CBS number (0).
    skDoor(const skDoor& other);
    skDoor& operator=(const skDoor&) = delete;
    ~skDoor() override;

    // --- slots of skPrimitive ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    // Releases the door's engine objects, then builds its walls again so that their openings follow.
    int Delete3DObject(skPrimitiveList* list) override;
    skPrimitive* Clone() const override;
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;
    // 10 on a selected door, 4 on an unselected one, 0 otherwise.
    int HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance) override;
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;
    void GetDrawRect(skRect& out) const override;
    skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                               int& index) override;
    bool CrossesRect(const skRect& rect) const override;
    bool ContainsPoint(const skPoint& point, double tolerance) const override;
    std::int32_t AdjustDragOrigin(skPoint& point) override;
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;
    std::uint32_t GetKindMask() const override;
    std::uint32_t GetKindId() const override;
    void SetPointAt(int index, const skPoint& point) override;
    // Loads (or copies from the master's cache) the model of the door's side and places it.
    int Set3DData(std::int32_t engineGroup, skPrimitiveList* list) override;
    int CollectSnapSegments(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind,
                            int flag) override;
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override;
    int CollectSnapVertices(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind,
                            int flag) override;
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;
    int CollectSnapWallLines(SnapList& snap, const skRect& rect) override;
    int Build3DInGroup(std::int32_t engineGroup, std::int32_t engineObject, skPrimitiveList* list) override;
    int CollectSnapGuides(SnapList& snap, int kind, const skPoint& reference, const skMatrix2D* matrix) override;
    void ExportDxf(CDxfFile& file, const skMatrix2D& matrix) override;
    void WriteCbsSection(CFile& writer) override;
    void WriteCbsKeys(CFile& writer) override;
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override;
    bool Affects3D() const override;

    // --- slots the door adds ---
    // The symbol's text label with the door angle, for the input modes' rubber band.
    virtual void DrawLabel(const ViewTransform& view, DC& dc, std::int32_t color, int value1, int value2);
    virtual QString GetTypeName() const;

    // --- placement of the symbol ---
    // The master's symbol type; 0 without master or symbol.
    std::int32_t GetSymbolType() const;
    // The four bound corners with the symbol angle, widened for the wall; false (nothing written)
    // without master or symbol.
    bool GetSymbolRect(Corners& out) const;
    // The same without the widening.
    bool GetSymbolCorners(Corners& out) const;
    // Rebuilds the mask polygon (the opening band of the symbol's last opening line).
    void RebuildSymbol();
    void SetWallThickness(double left, double right) override;
    // Merges the opening bands' bounds into the rectangle while the door lies in a wall; without
    // master or symbol the rectangle becomes the empty (inverted) rectangle.
    void GetMaskBounds(skRect& rect) const;
    bool GetLabelRect(const ViewTransform& view, DC& dc, skRect& out) const;
    // Bounds that cover the door in every orientation the input mode can give it.
    skRect GetAllOrientationBounds() const;
    // Offsets from the position of A (type 0), C (1) and B (2); non-zero for another type or
    // without master or symbol.
    int GetSymbolReferencePoint(int type, skPoint& out) const;
    // The bottom height by the master's height method.
    void UpdateBottomHeight(double value, const skPrimitiveList* list, const skPoint& point);
    // The automatic bottom of the first live wall the door lies on; 0 without one.
    double GetWallBaseLevel() const;
    // A, C and B with the door angle; false without master or symbol.
    bool GetAxisPoints(skPoint out[3]) const;
    skSymbolPlacement Placement(double angleDegrees) const;
    double GetSymbolAngle() const;
    // The symbol the door draws, or null.
    const skSymbol* GetSymbol() const;
    const skPolygon* GetMaskPolygon() const { return m_mask.get(); }

    // --- what the wall reads ---
    skPoint GetDoorPosition() const override { return m_position; }
    double GetDoorBottom() const override { return m_bottom; }
    double GetDoorHeight() const override { return m_height; }
    double GetDoorWidth() const override { return m_width; }
    double GetDoorAngle() const override { return m_angle; }
    void SetDoorPlacement(const skPoint& position, double angle) override;

    // --- what the list's repair asks ---
    void SetInWallFlag(std::int32_t flag) override { m_inWall = flag; }
    std::vector<skPoint> GetMaskOutline() override;

    // --- the catalogue's view of the door ---
    std::int32_t GetMasterIndex() const override { return m_masterIndex; }
    void SetMasterIndex(std::int32_t index) override { m_masterIndex = index; }

    // Into -180..180 (while above 180 360 is subtracted, while below -180 added).
    static double NormalizeAngle(double degrees);

    // Fields, in order after the primitive's.
    std::int32_t m_catalogueIndex = -1; // the application's catalogue; oldest archive form only
    std::int32_t m_masterIndex = -1;    // the document's catalogue
    skPoint m_position;
    double m_bottom = 0;
    double m_angle = 0;
    double m_reservedA = 0;
    double m_reservedB = 0;
    std::int32_t m_reverse = 0;
    double m_width = 0;
    double m_depth = 0;
    double m_height = 0;
    skDoorMaster* m_master = nullptr; // not owned
    std::int32_t m_inWall = 0;
    double m_thickLeft = 50;
    double m_thickRight = 50;
    std::int32_t m_cbsNumber = 0;

protected:
    void ApplyMap(const PlanMap& map) override;

private:
    // The three steps that end every in-place change: bounds computed, stored, mask rebuilt.
    void FinishChange();
    std::unique_ptr<skPolygon> m_mask;
};

// The corners 1 to 4, the midpoints of the edges 1-2, 2-3, 3-4, 4-1 and the centre.
std::array<skPoint, 9> RectNinePoints(const skDoor::Corners& corners);
