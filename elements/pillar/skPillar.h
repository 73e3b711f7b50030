// The pillar: a closed outline that stands for a column from the floor to the
// ceiling (automatic) or between a bottom and a top height (manual), with a
// body colour and four finishing bands: skirting board, crown moulding,
// wainscot and wainscot cap rail. On the plan it is a filled shape without an
// outline; in 3D a prism with the bands 2 mm proud of every face.
#pragma once

#include "core/skColorArray.h"
#include "core/RepairInterfaces.h"
#include "elements/shell/ShellAttr.h"

#include <array>

struct skPillarBand
{
    double height = 0.0; // 0 or less: no band
    std::int32_t color = 0;
    bool operator==(const skPillarBand&) const = default;
};

class skPillar : public skShellPolygon<kPillarLineWidth>, public IRepairPillar, public skColorIndexHolder
{
    TESSARO_DECLARE_SERIAL(skPillar)
public:
    // The colour-table indexes it holds (the colour table renumbers them).
    void GetColorIndexes(std::vector<std::int32_t*>& indexes) override;
    enum HeightMethod : std::int32_t { HeightAuto = 0, HeightManual = 1 };
    enum Band { BandSkirting = 0, BandCrown = 1, BandWainscot = 2, BandCapRail = 3, BandCount = 4 };
    using Bands = std::array<skPillarBand, BandCount>;

    struct Values
    {
        std::int32_t heightMethod = HeightAuto;
        double bottom = 0.0;
        double top = 0.0;
        std::int32_t color = 0;
    };
    using Attr = skShellAttr<Values>;
    struct AttrChange : skPenHatchFlags
    {
        Attr attr;
        Bands bands{};
        bool setHeightMethod = false;
        bool setBottom = false;
        bool setTop = false;
        bool setColor = false;
        bool setBands = false; // all four heights and colours together
    };

    skPillar();
    // From an outline (points, pen and hatch copied): solid line of width 2, no bands.
    skPillar(const skPolygon& outline, const Values& values);
    // Without points: the pen-and-hatch constructor's; colour 0, no bands.
    skPillar(std::int32_t layer, std::int32_t group, COLORREF lineColor, std::uint8_t hatchStyle, COLORREF hatchColor,
             std::int32_t heightMethod, double bottom, double top);
    skPillar(const skPillar& other);
    skPillar& operator=(const skPillar&) = delete;

    // --- overrides, in slot order ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    skPrimitive* Clone() const override;
    double DistanceTo(const skPoint& point) const override;
    void DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix) override;
    // Style 2: dotted outline in the colour; 1: the outline; otherwise fill and hatch without an outline.
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;
    void DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                    const skMatrix2D* matrix, std::int32_t color) override;
    bool IsEditable() const override;
    // Within the bounds widened by the tolerance, then inside or on the outline (exact comparisons).
    bool ContainsPoint(const skPoint& point, double tolerance) const override;
    std::uint32_t GetKindMask() const override;
    std::uint32_t GetKindId() const override;
    // The body in the engine group the 3D window made; 1, or 0 when a shape cannot be made.
    int Set3DData(std::int32_t engineGroup, skPrimitiveList* list) override;
    // Children write their own entities in place of the outline.
    void ExportDxf(CDxfFile& file, const skMatrix2D& matrix) override;
    void WriteCbsSection(CFile& writer) override;
    void WriteCbsKeys(CFile& writer) override;
    XmlElementPtr WriteXml(IXmlWriter& writer, XmlElementPtr parent, const skRect* reference) override;
    bool IsPlainPolyline() const override;
    void SetFaceColor(const skFacePick& pick) override;
    std::int32_t GetFaceColor(std::int32_t engineObject) const override;
    // A solid geometric pen with square caps and mitred joins.
    void CreateLinePen(Pen& pen, int dimmed, const ViewTransform& view) override;
    QString GetTypeName() const override;
    // Inside or on the outline, coordinates equal when closer than the tolerance.
    bool ContainsPointEps(const skPoint& point, double tolerance) const;

    // --- what the list's repair asks (RepairInterfaces.h) ---
    const std::vector<skPoint>& GetOutlinePoints() const override;
    bool IsSelfIntersecting() const override;
    bool IsSolidInOwnColor() const override;
    void AddOwnOutline() override;
    skRect AddOutlineSegment(const skPoint& v, const skPoint& w, std::int32_t layer, std::int32_t group) override;

    Attr GetAttr() const;
    void ApplyAttrChange(const AttrChange& change);
    // The vertical extent: bottom and height (0 and the document's ceiling height when automatic).
    void GetVerticalRange(double& bottom, double& height) const;

    // Stored values, in order after the polygon's.
    std::int32_t m_heightMethod = HeightAuto;
    double m_bottom = 0.0;
    double m_top = 0.0;
    std::int32_t m_color = 0;
    Bands m_bands{};
    // Engine shapes of the body and the bands (not stored); -2 for none.
    std::array<std::int32_t, 1 + BandCount> m_shapes{kNo3DObject, kNo3DObject, kNo3DObject, kNo3DObject, kNo3DObject};

private:
    void SetValues(const Values& values);
    // A child line of the pillar's edge lines, its bounds set; answers them.
    skRect AddChildLine(const std::vector<skPoint>& points, std::int32_t layer, std::int32_t group);
};
