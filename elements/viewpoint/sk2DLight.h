// The plan light symbol: while the light dialog edits a light, the plan shows
// it by a sun sign (a spot light also with its cone, a parallel light placed
// toward the light from the middle of the visible plan). The symbol owns plain
// polylines and points to the light it shows, which outlives it. Moving the
// symbol moves the light; turning its direction handle turns the light's
// azimuth; other transforms change the drawing only. The symbol is temporary:
// it has no storage form and is never written with the layout.
#pragma once

#include "core/skMappedPrimitive.h"
#include "elements/viewpoint/PlanLight.h"
#include "platform/gdi/Objects.h"

#include <memory>
#include <vector>

class sk3DLight;
class skPolyline;

class sk2DLight : public skMappedPrimitive, public IPlanLight
{
    TESSARO_DECLARE_SERIAL(sk2DLight)
public:
    // Where a parallel light's symbol stands: half the scene's reach and the centre of the plan
    // the first view shows (the light dialog asks the 3D window and the view).
    struct ParallelPlace
    {
        double radius = 0.0;
        skPoint centre;
    };
    static constexpr std::uint32_t kDefaultColor = 0x0040FF;

    sk2DLight();
    // Builds the members from the light; a parallel light's position moves to the plan centre.
    sk2DLight(sk3DLight* light, std::int32_t layer, const ParallelPlace& parallel);
    sk2DLight(sk3DLight* light, std::int32_t layer) : sk2DLight(light, layer, ParallelPlace{}) {}
    sk2DLight(const sk2DLight& other);
    ~sk2DLight() override;

    void Serialize(CArchive& ar) override;
    bool HasImageForm() const override { return false; }
    skPrimitive* Clone() const override;
    std::vector<skPrimitive*> ConvertForOldFormat(int selector) override;
    void CalcBounds(skRect& out, const skMatrix2D* matrix) override;
    int HitTest(DC& dc, const ViewTransform& view, int x, int y, double tolerance) override;
    void DrawHighlighted(const ViewTransform& view, DC& dc, const skMatrix2D* matrix) override;
    void Draw(const ViewTransform& view, DC& dc, int dimmed, int style, const skMatrix2D* matrix,
              std::int32_t color) override;
    void DrawStyled(const ViewTransform& view, DC& dc, int dimmed, int force, int style, const skMatrix2D* matrix,
                    std::int32_t color) override;
    skPrimitive* HitTestHandle(DC& dc, const ViewTransform& view, const platform::gdi::Point& point,
                               int& index) override;
    bool CrossesRect(const skRect& rect) const override;
    bool ContainsPoint(const skPoint& point, double tolerance) const override;
    std::uint32_t GetKindMask() const override { return 0; }
    std::uint32_t GetKindId() const override;
    int CollectSnapSegments(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind,
                            int flag) override;
    int CollectSnapEdges(SnapList& snap, const skRect& rect) override;
    int CollectSnapVertices(SnapList& snap, const skRect& rect, const skMatrix2D* matrix, int kind,
                            int flag) override;
    int CollectSnapPoints(SnapList& snap, const skRect& rect) override;
    void DrawRotateFeedback(const ViewTransform& view, DC& dc, const skPoint& point) override;

    // --- IPlanLight ---
    bool IsParallelLight() const override;
    void RotateDirectionTo(const skPoint& point) override;

    // The pen of every member.
    std::uint32_t GetLineColor() const { return LineColor; }
    void SetLineColor(std::uint32_t color) { LineColor = color; }
    std::uint8_t GetLineStyle() const { return LineStyle; }
    std::uint8_t GetLineWidth() const { return LineWidth; }
    int GetPenWidth(const ViewTransform& view) const;
    void CreateLinePen(platform::gdi::Pen& pen, bool dimmed, const ViewTransform& view) const;

    int MemberCount() const { return int(Members.size()); }
    const skPolyline& MemberAt(int index) const;
    sk3DLight* GetLight() const { return Light; }
    const skPoint& GetGrabPoint() const { return GrabPoint; }

    skPoint GrabPoint;
    std::uint8_t LineStyle = 0;
    std::uint8_t LineWidth = 0;
    std::uint32_t LineColor = kDefaultColor;

protected:
    void ApplyMap(const PlanMap& map) override;

private:
    void Build(const ParallelPlace& parallel);
    void AddMember(std::vector<skPoint> points);
    void AddSunSign(const skPoint& centre);
    // The light's plan position, the centre of the symbol's turns.
    skPoint Pivot() const;
    // The turn (degrees, -180 to 180) at the pivot from the grab point to the point.
    double TurnTo(const skPoint& point) const;

    std::vector<std::unique_ptr<skPolyline>> Members;
    sk3DLight* Light = nullptr;
};
