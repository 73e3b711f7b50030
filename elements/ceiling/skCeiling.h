// The ceiling: a closed outline that stands for a ceiling board at a height
// above the floor, with a name, a height method (0 at the document's ceiling
// height, 1 at its own height), a thickness and the colour-table entries of
// its upper and lower slab. A room's ceiling names the room by its ID. In 3D
// it is two stacked slabs of half the thickness each.
#pragma once

#include "core/skColorArray.h"
#include "core/skPrimitiveList.h"
#include "elements/shell/IShellDocument.h"
#include "elements/shell/ShellAttr.h"
#include "elements/shell/IRoomCeiling.h"

class skCeiling : public skShellPolygon<kCeilingLineWidth>, public ICeilingHeightSource, public IRoomCeiling, public skColorIndexHolder
{
    TESSARO_DECLARE_SERIAL(skCeiling)
public:
    // The colour-table indexes it holds (the colour table renumbers them).
    void GetColorIndexes(std::vector<std::int32_t*>& indexes) override;
    enum HeightMethod : std::int32_t { HeightAuto = 0, HeightManual = 1 };

    // The ceiling's values as its constructors and the property dialog take them.
    using Values = skCeilingValues;
    using Attr = skShellAttr<Values>;
    // ApplyAttrChange's record: the values and one flag per group.
    struct AttrChange : skPenHatchFlags
    {
        Attr attr;
        bool setHeightMethod = false;
        bool setHeight = false;
        bool setThickness = false;
        bool setColorUpper = false;
        bool setColorLower = false;
    };

    skCeiling();
    // From an outline (points, pen and hatch copied), solid line of width 1, no owner.
    skCeiling(const skPolygon& outline, const Values& values);
    // Without points: the pen-and-hatch constructor's (solid line of width 1, hatch width 0); both colours 0.
    skCeiling(std::int32_t layer, std::int32_t group, COLORREF lineColor, std::uint8_t hatchStyle,
              COLORREF hatchColor, const Values& values);
    // Exact copy, owner and engine handles included.
    skCeiling(const skCeiling& other);
    skCeiling& operator=(const skCeiling&) = delete;

    // --- overrides, in slot order ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    void MarkDeleted(skDataList& list) override;
    skPrimitive* GetOwner() override;
    skPrimitive* Clone() const override;
    void ReplaceBy(skDataList& list, skPrimitive* successor) override;
    void DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix) override;
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;
    void DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                    const skMatrix2D* matrix, std::int32_t color) override;
    bool IsEditable() const override;
    std::uint32_t GetKindMask() const override;
    std::uint32_t GetKindId() const override;
    // The body in the engine group the 3D window made; 1, or 0 when a shape cannot be made.
    int Set3DData(std::int32_t engineGroup, skPrimitiveList* list) override;
    void WriteCbsSection(CFile& writer) override;
    void WriteCbsKeys(CFile& writer) override;
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override;
    void AfterLoad(skPrimitiveList& list) override;
    bool IsPlainPolyline() const override;
    void SetFaceColor(const skFacePick& pick) override;
    std::int32_t GetFaceColor(std::int32_t engineObject) const override;
    void CreateLinePen(Pen& pen, int dimmed, const ViewTransform& view) override;
    QString GetTypeName() const override;

    // --- what the list's height queries read ---
    bool IsHeightExplicit() const override { return m_heightMethod == HeightManual; }
    double GetBottomHeight() const override { return m_height; }
    // 0 the upper colour, 1 the lower colour.
    std::int32_t GetCeilingColorIndex(int which) const override { return which == 0 ? m_colorUpper : m_colorLower; }

    // --- what the room that builds the ceiling sets ---
    std::uint64_t GetOwnerRoomID() const override { return m_ownerRoomID; }
    void SetOwnerRoomID(std::uint64_t id) override { m_ownerRoomID = id; }
    void SetRoomCeilingValues(const skCeilingAttr& values) override;

    // --- attributes ---
    Attr GetAttr() const;
    // Sets the flagged values; a colour change rebuilds the colour-following beams.
    void ApplyAttrChange(const AttrChange& change);
    // The underside: the own height with method 1, else the document's ceiling
    // height (0 without a document).
    double GetUnderside() const;
    // The room found live by the owner ID, or null.
    skPrimitive* FindOwnerRoom() const;
    // The outline a room gives its ceiling: every edge's start and end point
    // in turn (each vertex twice, the first also last), counter-clockwise.
    static std::vector<skPoint> OutlineOverRoom(const skPolygon& room);
    // Whether the ceiling's outline is exactly the one the room would give it.
    bool CoversRoom(const skPolygon& room) const;

    // The number the next default name ("天井%d") takes; starts at 1.
    static std::int32_t NextNameNumber();

    // Stored values, in order after the polygon's.
    QString m_name;
    std::int32_t m_heightMethod = HeightAuto;
    double m_height = 0.0;
    double m_thickness = 0.0;
    std::int32_t m_colorUpper = 0;
    std::int32_t m_colorLower = 0;
    std::uint64_t m_ownerRoomID = 0;
    // Engine shapes of the slabs (not stored).
    std::int32_t m_upperSlab = kNo3DObject;
    std::int32_t m_lowerSlab = kNo3DObject;

private:
    void SetValues(const Values& values);
};

// Every live, visible beam of the document that follows the ceiling colour
// and has a vertex is replaced by a clone, so that its 3D body is rebuilt.
void RebuildColorFollowingBeams();

// The ceiling keys of the CBS section that ceilings and beams share, after the polygon keys.
void WriteCeilingCbsKeys(CFile& writer, std::int32_t heightMethod, double height, double thickness);
