// A piece of furniture placed in the plan. It holds no geometry of its own:
// its plan symbol, area shapes, pick points and 3D model belong to its master
// (skPartMaster, owned by the document's master array); the part keeps where
// and how the master is placed (position, angle, bottom height, mirror flag,
// three scales), the values of this one piece (attribute texts, price, power,
// storage, depreciation and lease figures, management ID, table number,
// colour, label) and named values that override the master's catalogue texts.
//
// Everything that needs the master answers with nothing (0, an empty text, no
// rectangle) when no document is open or the part has no master.
#pragma once

#include "core/CPrimitiveData.h"
#include "core/RepairInterfaces.h"
#include "core/skAttrDisp.h"
#include "core/skMappedPrimitive.h"
#include "core/skPrimitiveList.h"
#include "elements/floor/FloorTotals.h"
#include "elements/zone/skZone.h"
#include "parts/master/skPartMasterArray.h"

#include <QString>

#include <array>
#include <cstdint>

class ElementEngine;
struct PartAttrChange;
struct PartSheetContext;
class skPartMaster;

class skPart : public skMappedPrimitive,
              public IPartQueries,
              public IPartMasterUser,
              public IRepairPart,
              public IZoneTotalsPart,
              public IFloorTotalsPart
{
    TESSARO_DECLARE_SERIAL(skPart)
public:
    static constexpr int kAttribTextCount = 12;
    // The attribute code of the table number.
    static constexpr std::int32_t kTableNumberCode = 99;
    // Snap candidate kinds of a part.
    static constexpr int SnapBox = 8;
    static constexpr int SnapSymbol = 32;
    static constexpr int SnapMovableArea = 64;
    static constexpr int SnapWorkArea = 128;

    skPart();
    skPart(skPartMaster* master, std::int32_t reverse, std::int32_t layer, skPrimitive* owner, double angle,
           double bottomHeight);
    // Copies everything but the children and the highlight; no ID until ReplaceBy hands one over.
    skPart(const skPart& source);
    skPart& operator=(const skPart&) = delete;

    // --- overridden slots, in slot order ---
    ~skPart() override;                                                                  // 1
    void Serialize(CArchive& ar) override;                                               // 2
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;          // 5
    skPrimitive* Clone() const override;                                                 // 23
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;                     // 26
    int HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance) override; // 28
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;                                              // 32
    void DrawMembers(const ViewTransform& view, DC& dc, int dimmed, const skMatrix2D* matrix) override; // 35
    void DrawMarker(const ViewTransform& view, DC& dc, int a, int b, const skMatrix2D* matrix) override; // 36
    void GetFullRect(skRect& out) const override;                                        // 52
    void GetDrawRect(skRect& out) const override;                                        // 53
    bool BoundsIntersect(const skRect& rect) const override;                             // 57
    skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                               int& index) override;                                     // 59
    bool CrossesRect(const skRect& rect) const override;                                 // 60
    bool ContainsPoint(const skPoint& point, double tolerance) const override;           // 61
    std::int32_t AdjustDragOrigin(skPoint& point) override;                              // 62
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;                                  // 64
    std::uint32_t GetKindMask() const override;                                          // 67
    std::uint32_t GetKindId() const override;                                            // 68
    bool HasHatch() const override;                                                      // 69
    void SetPointAt(int index, const skPoint& point) override;                           // 74
    int Set3DData(std::int32_t engineGroup, skPrimitiveList* list) override;             // 166
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override;                   // 168
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;                  // 170
    int Build3DInGroup(std::int32_t engineGroup, std::int32_t engineObject, skPrimitiveList* list) override; // 172
    int CollectSnapGuides(SnapList& snap, int kind, const skPoint& reference, const skMatrix2D* matrix) override; // 173
    void ExportDxf(CDxfFile& file, const skMatrix2D& matrix) override;                  // 174
    void WriteCbsSection(CFile& writer) override;                                        // 175
    void WriteCbsKeys(CFile& writer) override;                                           // 176
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override; // 178
    bool Affects3D() const override;                                                     // 187
    bool IsSameProduct(const skPrimitive* other) const override;                         // 188
    // New slots.
    virtual void GetSolidRect(skRect& out, const skMatrix2D* matrix) const;              // 202
    virtual QString GetXmlTag() const;                                                   // 203

    // --- the data model ---
    // The master while a document is open, else null.
    skPartMaster* GetMaster() const;
    // Rebuilds the placement transform from position, angle and the width and depth scales.
    void UpdateTransform();
    // The placement transform of the current position, angle and scales.
    skMatrix2D PlacementTransform() const;
    void ClearChildren();
    // Clears the solid-area caches and the model state (construction, loading, saving).
    void ClearDerived();

    // --- attributes and named values ---
    QString GetAttrText(std::int32_t code) const;
    QString GetAttrDisplayText(std::int32_t code) const;
    const QString* GetMakerText() const;
    QString GetMakerCopy() const { return *GetMakerText(); }
    void GetMaker(QString& out) const { out = *GetMakerText(); }
    const QString* GetDisplayName() const;
    QString GetName1Copy() const { return *GetDisplayName(); }
    void GetName1(QString& out) const { out = *GetDisplayName(); }
    const QString* GetProductNumberText() const;
    QString GetProductNumberCopy() const { return *GetProductNumberText(); }
    void GetProductNumber(QString& out) const { out = *GetProductNumberText(); }
    QString GetSpecText() const;
    void GetSpec(QString& out) const { out = GetSpecText(); }
    const QString* GetPriceText() const;
    QString GetRemarks1Copy() const;
    QString GetRemarks2Copy() const;
    void GetRemarks1(QString& out) const { out = GetRemarks1Copy(); }
    void GetRemarks2(QString& out) const { out = GetRemarks2Copy(); }
    double GetStorageSize() const override;
    // The keyword search of the part's own attributes: the keyword (already lower-cased by the
    // user's locale) as a substring of the lower-cased maker, name, number, spec, price, storage
    // capacity, power, note, remarks, user texts and management ID, in that order. The first
    // attribute that holds it gives its caption and its text (numbers in their "%lf" text).
    bool FindKeyword(const QString& keyword, QString& label, QString& value) const;
    // The extended-data item "STORAGE_SIZE_LITER" whatever the edition; 0 without one.
    double GetStorageSizeLiter() const override;
    double GetCurrentStorage() const override { return m_currentStorage; }
    double GetWatt() const override { return m_watt; }
    std::int32_t IsCountedInTotal() const override;
    void SetMaker(const QString& text);
    void SetName1(const QString& text);
    void SetProductNumber(const QString& text);
    void SetSpec(const QString& text);
    void SetStorageSizeFm(double value);
    void SetCountedInTotal(std::int32_t value);
    void ApplyAttrChange(const PartAttrChange& change);
    void ApplyExtAttrChange(const PartAttrChange& change);
    // The part's property sheet; on OK the part is replaced in the context's
    // list by an edited copy, in a new undo step. Answers 1 (OK) or 2 (Cancel).
    int EditProperties(const PartSheetContext& context);
    double GetWidth() const;
    double GetDepth() const;
    double GetHeight() const;
    void GetSize(double& width, double& depth) const;
    double GetTopHeight() const override;
    double GetSolidArea() override;
    double ComputeSolidArea() override;
    double GetWorkArea() const override;
    double GetMovableArea() const override;
    // The surface of the model under a plan point; false when there is none there.
    bool GetSurfaceHeightAt(const skPoint& point, double& height) const;
    static void CopyAttributes(const skPart& source, skPart& target);
    // Adds the master's texts, placed as the part, to the document's list.
    void PlaceSymbolTexts();
    void FindFloorNames(const skPrimitiveList* list, QString& name1, QString& name2) const;
    void GetZone0Name(const skPrimitiveList* list, QString& name) const;
    void GetZone1Name(const skPrimitiveList* list, QString& name) const;
    void GetZone2Name(const skPrimitiveList* list, QString& name) const;

    // --- plan geometry ---
    // The nine anchors of a rectangle (0 top left, 1 bottom left, 2 bottom right,
    // 3 top right, 4 to 7 the middles of the left, bottom, right and top edges, 8 the centre).
    static std::array<skPoint, 9> BuildAnchorTable(const skRect& rect);
    // A plan point in the view's logical units, truncated toward zero.
    static platform::gdi::Point ToDevice(const ViewTransform& view, const skPoint& point);
    std::array<skPoint, 9> MapAnchors(const skRect& rect) const;
    // The label's two lines: each custom text, else the text of its attribute.
    void GetLabelTexts(QString& line1, QString& line2) const;
    // The layer whose parts hide their master's texts unless asked to show them.
    static constexpr std::int32_t kTextHidingLayer = 5;
    // The application's switches for the texts of parts.
    struct TextSwitches
    {
        bool dispPartsString = false;
        bool noTurn = false;
        bool noneOnAnyLayer = false;
    };
    static TextSwitches CurrentTextSwitches();
    // For unturned labels: the x values of anchors 0 to 7 ascending and their y values
    // descending, each by itself, comparing truncated values.
    static void StraightenLabelAnchors(std::array<skPoint, 9>& anchors);
    void ComputeBounds(skRect& out, bool includeWork, bool includeMovable) const;
    int GetReferencePoints(std::array<skPoint, 9>& out) const;
    int GetWorkAreaReferencePoints(std::array<skPoint, 9>& out) const;
    void GetAnchorOffset(skPoint& out, int anchor) const;
    void GetLowerRightCorner(skPoint& out) const;
    void ComputeAutoHeight(double ceilingHeight, int ask, const skPoint& point, const skPrimitiveList* list,
                           const skPart* part);

    // --- the list's repair: area overlaps and net areas ---
    bool HasAreaShapes() const override;
    // The part's children are its overlap marks.
    int ClearOverlapChildren() override;
    skRect ComputeAreaBounds(bool workArea, bool movableRange) const override;
    void GetHeightRange(double& bottom, double& top) const override;
    std::vector<std::vector<skPoint>> GetAreaShapes(bool workArea) const override;
    void AddOverlapPolygon(const std::vector<skPoint>& points) override;
    std::vector<std::vector<skPoint>> GetPlanSymbolShapes() const override;
    void SetNetArea(double area) override;

    // --- the master array renumbers its users ---
    std::int32_t GetMasterIndex() const override { return m_masterIndex; }
    void SetMasterIndex(std::int32_t index) override { m_masterIndex = index; }

    // --- what the core list reads of a part ---
    double GetSurfaceHeightAt(const skPoint& point) const override;
    QString GetManagementID() const override { return m_managementID; }
    void SetPrice(double price) override { m_price = price; }
    void AppendConnectionPoints(std::vector<skPoint>& out) const override;

    // --- 3D pieces ---
    // The master's model under the part's node, stretched and placed; 1 on success.
    int PlaceModel(ElementEngine& engine, std::int32_t node);
    int BuildAreaFootprints(std::int32_t group, double unitFactor, double z);

    // Fields, in order after skPrimitive's.
    std::int32_t m_masterIndex = -1;
    skPoint m_position;
    double m_angle = 0.0;
    double m_bottomHeight = 0.0;
    std::int32_t m_reverse = 0;
    std::array<QString, kAttribTextCount> m_attribText;
    double m_watt = 0.0;
    double m_price = 0.0;
    double m_currentStorage = 0.0;
    std::int32_t m_acquisitionPrice = 0;
    std::int32_t m_acquisitionYear = 0;
    std::int32_t m_acquisitionMonth = 0;
    std::int32_t m_acquisitionDay = 0;
    std::int32_t m_depreciationMethod = 0;
    std::int32_t m_usefulLife = 0;
    std::int32_t m_residualPercent = 0;
    std::int32_t m_leaseMonths = 0;
    double m_leaseRate = 0.0;
    double m_leaseInterestRate = 0.0;
    double m_widthScale = 1.0;
    double m_depthScale = 1.0;
    double m_heightScale = 1.0;
    QString m_dispText1;
    QString m_dispText2;
    QString m_tableNumber;
    std::int32_t m_color = kNoColor;
    bool m_highlightOn = false;
    std::int32_t m_highlightColor = kNoColor;
    skAttrDisp m_attrDisp;
    skMatrix2D m_transform;
    skPartMaster* m_pMaster = nullptr;
    std::int32_t m_autoHeight = 1;
    std::int32_t m_dispPartsString = 1;
    QString m_managementID;
    CPrimitiveDataEx m_extData;
    std::int32_t m_modelState = 0;
    // m_children: the base's owned child array, drawn with the part.
    double m_solidAreaBase = 0.0;
    double m_solidArea = 0.0;
    std::int32_t m_solidAreaValid = 0;
    // Where the pin mark was last drawn, in plan units (zero until then; not copied or stored).
    skRect m_extraRect;

protected:
    // The in-place transforms (slots 75 to 118) move the position; turns and
    // mirrors change the angle (a mirror also the mirror flag and the origin
    // corner), the scales of objects the width and depth scales.
    void ApplyMap(const PlanMap& map) override;
    bool TakesVoidMaps() const override { return true; }

private:
    // One named value set on the part itself.
    void SetNamedValue(const QString& key, std::int16_t type, std::int32_t intValue, double doubleValue,
                       const QString& text);
    const QString* OverrideText(const QString& key, const QString* masterText) const;
    // Angle normalised to -180..180 after every change.
    static double NormalizeAngle(double angle);
    void Recompute();
    void RotatePosition(double c, double s, double cx, double cy);
    void AddAngle(double degrees);
    // A turn by a cosine and sine (clamped) or, from slot 86 on, by an angle.
    void Turn(const PlanMap& map);
    void Mirror(const skPoint& mirroredCorner, double mirroredAngle);
    void ScaleBy(double sx, double sy, double cx, double cy);
    // The corner-drag turn in degrees for a handle dragged to a point; false when nothing turns.
    bool CornerTurn(int handle, const skPoint& point, double& turn, std::array<skPoint, 4>& corners) const;
};
