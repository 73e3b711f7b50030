// What the primitive list's repair asks of a pillar: its outline joins the
// walls' merged outline as edge lines, or it gets a closed outline of its own.
#include "elements/pillar/skPillar.h"

namespace {

constexpr std::uint8_t kPillarEdgeWidth = 2;

} // namespace

const std::vector<skPoint>& skPillar::GetOutlinePoints() const { return m_points; }

bool skPillar::IsSelfIntersecting() const { return skPolygon::IsSelfIntersecting(); }

bool skPillar::IsSolidInOwnColor() const { return m_hatchStyle == 1 && m_hatchColor == m_lineColor; }

skRect skPillar::AddOutlineSegment(const skPoint& v, const skPoint& w, std::int32_t layer, std::int32_t group)
{
    return AddChildLine({v, w}, layer, group);
}

void skPillar::AddOwnOutline()
{
    if (m_points.empty())
        return;
    std::vector<skPoint> closed = m_points;
    closed.push_back(m_points.front());
    AddChildLine(closed, m_layer, m_group);
}

skRect skPillar::AddChildLine(const std::vector<skPoint>& points, std::int32_t layer, std::int32_t group)
{
    auto line = std::make_unique<skPolyline>(layer, 0, kPillarEdgeWidth, GetEdgeColor(), points, group);
    skRect bounds;
    line->CalcBounds(bounds, nullptr);
    line->SetBounds(bounds);
    m_children.push_back(std::move(line));
    return bounds;
}
