// The beam: a closed outline, as a rule an axis-parallel rectangle, that
// stands for a structural beam below the ceiling. With the automatic height
// method it hangs under the lowest ceiling above it (and may take that
// ceiling's colour); with the manual method it stands at a height above the
// floor under it. In 3D it is one prism. Beams share the plan drawing, the
// pen and the CBS keys of ceilings.
#pragma once

#include "core/skColorArray.h"
#include "elements/shell/ICeilingColorFollower.h"
#include "elements/shell/ShellAttr.h"

class skBeam : public skShellPolygon<kBeamLineWidth>, public ICeilingColorFollower, public skColorIndexHolder
{
    TESSARO_DECLARE_SERIAL(skBeam)
public:
    // The colour-table indexes it holds (the colour table renumbers them).
    void GetColorIndexes(std::vector<std::int32_t*>& indexes) override;
    enum HeightMethod : std::int32_t { HeightAuto = 0, HeightManual = 1 };

    struct Values
    {
        QString name;
        std::int32_t heightMethod = HeightAuto;
        double bottomHeight = 0.0;
        double beamHeight = 0.0;
        std::int32_t color1 = 0;
        std::int32_t color2 = 0;
        std::int32_t followsCeiling = 0;
    };
    using Attr = skShellAttr<Values>;
    // The colour-follow flag has no change flag: it is always taken.
    struct AttrChange : skPenHatchFlags
    {
        Attr attr;
        bool setHeightMethod = false;
        bool setBottomHeight = false;
        bool setBeamHeight = false;
        bool setColor1 = false;
        bool setColor2 = false;
    };

    skBeam();
    // From an outline (points, pen and hatch copied), solid line of width 1.
    skBeam(const skPolygon& outline, const Values& values);
    // Without points: the pen-and-hatch constructor's; both colours 0.
    skBeam(std::int32_t layer, std::int32_t group, COLORREF lineColor, std::uint8_t hatchStyle, COLORREF hatchColor,
           const Values& values);
    skBeam(const skBeam& other);
    skBeam& operator=(const skBeam&) = delete;

    // --- overrides, in slot order ---
    void Serialize(CArchive& ar) override;
    bool LoadSaveOle(CCompoundStorage& storage, bool save, int index) override;
    skPrimitive* Clone() const override;
    // The oldest format keeps a beam as a plain polygon.
    std::vector<skPrimitive*> ConvertForOldFormat(int selector) override;
    void DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix) override;
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;
    void DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int finePattern, int style,
                    const skMatrix2D* matrix, std::int32_t color) override;
    bool IsEditable() const override;
    // The rubber band of the rectangle that SetPointAt would make.
    void DrawVertexDragFeedback(const ViewTransform& view, DC& dc, int index, const skPoint& point,
                                int argument) override;
    std::uint32_t GetKindMask() const override;
    std::uint32_t GetKindId() const override;
    // Moves a corner and keeps the axis-parallel rectangle of 4 corners.
    void SetPointAt(int index, const skPoint& point) override;
    // The body in the engine group the 3D window made; 1, or 0 when a shape cannot be made.
    int Set3DData(std::int32_t engineGroup, skPrimitiveList* list) override;
    void WriteCbsSection(CFile& writer) override;
    void WriteCbsKeys(CFile& writer) override;
    bool IsPlainPolyline() const override;
    // Any picked object: both colours take the entry and the beam stops following the ceiling.
    void SetFaceColor(const skFacePick& pick) override;
    void CreateLinePen(Pen& pen, int dimmed, const ViewTransform& view) override;

    // --- slot of its own ---
    // The storage "Beam" with the name in UTF-16 (unicode) or the ANSI code page.
    virtual bool LoadSaveOleBody(CCompoundStorage& storage, bool save, int index, bool unicode);

    bool FollowsCeilingColor() const override { return m_followsCeiling != 0; }

    Attr GetAttr() const;
    void ApplyAttrChange(const AttrChange& change);
    // The number the next default name ("梁%d") takes; starts at 1.
    static std::int32_t NextNameNumber();

    // Stored values, in order after the polygon's.
    QString m_name;
    std::int32_t m_heightMethod = HeightAuto;
    double m_bottomHeight = 0.0;
    double m_beamHeight = 0.0;
    std::int32_t m_color1 = 0;
    std::int32_t m_color2 = 0;
    std::int32_t m_followsCeiling = 0;

    // The underside and the colour of the 3D body (see Set3DData).
    void FindBottomAndColor(const skPrimitiveList* list, double& bottom, std::int32_t& color) const;

private:
    void SetValues(const Values& values);
    // The 4 corners after vertex index moves to point, the rectangle kept.
    std::vector<skPoint> RectangleWithCorner(int index, const skPoint& point) const;
};
