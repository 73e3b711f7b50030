// The ceiling's 3D body: two stacked slabs of half the thickness each, the
// lower one carrying the visible ceiling face's colour.
#include "elements/ceiling/skCeiling.h"

#include "elements/shell/Slab3D.h"

int skCeiling::Set3DData(std::int32_t engineGroup, skPrimitiveList*)
{
    ElementEngine* engine = ElementEngine::Current();
    if (!engine)
        return 0;
    engine->WriteLog("skCeiling::Set3DData");
    const Slab3D::Frame frame = Slab3D::FrameOf(*this);
    const double h = GetUnderside();
    const double t = m_thickness;
    m_upperSlab = Slab3D::CreateOutlineShape(*engine, engineGroup, *this);
    if (ElementEngine::IsFailedShape(m_upperSlab))
        return 0;
    Slab3D::PlaceAndColor(*engine, engineGroup, m_upperSlab, frame, h + 0.75 * t, 0.5 * t, 0, m_colorUpper,
                          frame.textureDepth, 0);
    m_lowerSlab = Slab3D::CreateOutlineShape(*engine, engineGroup, *this);
    if (ElementEngine::IsFailedShape(m_lowerSlab))
        return 0;
    Slab3D::PlaceAndColor(*engine, engineGroup, m_lowerSlab, frame, h + 0.25 * t, 0.5 * t, 0, m_colorLower,
                          frame.textureDepth, 0);
    return 1;
}
