// The beam's 3D body: one prism whose bottom comes from the floor under it
// (manual) or from the lowest ceiling above it (automatic), and whose colour
// may come from that ceiling.
#include "elements/beam/skBeam.h"

#include "core/skPrimitiveList.h"
#include "elements/shell/Slab3D.h"

namespace {

} // namespace

void skBeam::FindBottomAndColor(const skPrimitiveList* list, double& bottom, std::int32_t& color) const
{
    color = m_color1;
    if (m_heightMethod == HeightManual) {
        double level = 0.0;
        bool found = false;
        for (const skPoint& p : m_points)
            if (list && (found = list->GetFloorLevelAt(p, level)))
                break;
        if (!found && list)
            list->GetFloorLevelInRect(m_bounds, level);
        bottom = level + m_bottomHeight;
        return;
    }
    IModelDocument* document = ModelServices::Document();
    auto* settings = dynamic_cast<const IPrimitiveListDocument*>(document);
    bottom = document ? (settings ? settings->GetDefaultCeilingHeight() : 0.0) - m_beamHeight : 0.0;
    if (!list)
        return;
    const bool follow = m_followsCeiling != 0;
    double height = 0.0;
    std::int32_t colorA = color, colorB = color;
    for (const skPoint& p : m_points) {
        if (list->GetCeilingHeightAt(p, height, follow, colorA, colorB)) {
            bottom = height - m_beamHeight;
            if (follow)
                color = colorA; // the lower colour
            return;
        }
    }
    // Found only through the bounds: the beam still meets the ceiling's underside, so it takes the lower colour too.
    if (list->GetCeilingHeightInRect(m_bounds, height, follow, colorA, colorB)) {
        bottom = height - m_beamHeight;
        if (follow)
            color = colorB;
    }
}

int skBeam::Set3DData(std::int32_t engineGroup, skPrimitiveList* list)
{
    ElementEngine* engine = ElementEngine::Current();
    if (!engine)
        return 0;
    engine->WriteLog("skBeam::Set3DData 0");
    const int shape = Slab3D::CreateOutlineShape(*engine, engineGroup, *this);
    if (ElementEngine::IsFailedShape(shape))
        return 0;
    double bottom = 0.0;
    std::int32_t color = m_color1;
    FindBottomAndColor(list ? list : ModelServices::DocumentList(), bottom, color);
    const Slab3D::Frame frame = Slab3D::FrameOf(*this);
    Slab3D::PlaceAndColor(*engine, engineGroup, shape, frame, bottom + m_beamHeight / 2, m_beamHeight, 0, color,
                          m_beamHeight, 0);
    return 1;
}
