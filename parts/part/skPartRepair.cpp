// What the list's repair asks of a part: its work areas and movable ranges
// placed on the plan, the overlap marks it carries as children, its height
// range, its plan symbol's polygons and the net solid area.
#include "parts/part/PrimitiveArrays.h"
#include "parts/part/skPart.h"

#include "elements/polygon/skPolygon.h"
#include "parts/master/skPartMaster.h"

namespace {

// The overlap mark: a red diagonal-cross hatch in a dotted black line.
constexpr std::uint8_t kMarkLineStyle = 5;
constexpr std::uint8_t kMarkHatchStyle = 7;
constexpr platform::gdi::COLORREF kMarkHatchColor = 0x0000FF;

std::vector<std::vector<skPoint>> placedPolygons(const CObArray& shapes, const skMatrix2D& placement)
{
    std::vector<std::vector<skPoint>> out;
    ForEachPrimitive(shapes, [&](skPrimitive* shape) {
        const auto* polygon = dynamic_cast<const skPolygon*>(shape);
        if (!polygon)
            return;
        std::vector<skPoint> points = polygon->Points();
        for (skPoint& p : points)
            placement.TransformPointInPlace(p);
        out.push_back(std::move(points));
    });
    return out;
}

} // namespace

bool skPart::HasAreaShapes() const
{
    const skPartMaster* master = GetMaster();
    return master && (!master->WorkAreaShapes.IsEmpty() || !master->MovableAreaShapes.IsEmpty());
}

int skPart::ClearOverlapChildren()
{
    const int count = int(m_children.size());
    ClearChildren();
    return count;
}

skRect skPart::ComputeAreaBounds(bool workArea, bool movableRange) const
{
    skRect out;
    ComputeBounds(out, workArea, movableRange);
    return out;
}

void skPart::GetHeightRange(double& bottom, double& top) const
{
    bottom = m_bottomHeight;
    top = GetTopHeight();
}

std::vector<std::vector<skPoint>> skPart::GetAreaShapes(bool workArea) const
{
    const skPartMaster* master = GetMaster();
    if (!master)
        return {};
    return placedPolygons(workArea ? master->WorkAreaShapes : master->MovableAreaShapes, PlacementTransform());
}

void skPart::AddOverlapPolygon(const std::vector<skPoint>& points)
{
    auto mark = std::make_unique<skPolygon>(m_group, platform::gdi::COLORREF(0), std::uint8_t(0), kMarkLineStyle, kMarkHatchStyle,
                                            std::uint8_t(1), kMarkHatchColor, m_layer);
    for (const skPoint& p : points)
        mark->AddPoint(p);
    skRect bounds;
    mark->CalcBounds(bounds, nullptr);
    mark->SetBounds(bounds);
    m_children.push_back(std::move(mark));
}

std::vector<std::vector<skPoint>> skPart::GetPlanSymbolShapes() const
{
    const skPartMaster* master = GetMaster();
    if (!master)
        return {};
    return placedPolygons(master->Symbols, PlacementTransform());
}

void skPart::SetNetArea(double area)
{
    m_solidArea = area;
    m_solidAreaValid = 1;
}
