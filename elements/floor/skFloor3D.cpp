// The floor's 3D slab: two extruded outlines of half the thickness each, the
// upper one in the upper colour and the lower one in the lower colour, so that
// the slab reaches from height - thickness up to height. A floor with a shape
// hands its body to the shape.
#include "elements/floor/skFloor.h"

#include "elements/engine/ElementEngine.h"
#include "elements/slope/skShape.h"
#include "platform/engine3d/IEngine3D.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Bounds narrower than this are normalised by it.
constexpr double kMinExtent = 0.1;

void trace(ElementEngine& engine, const char* step)
{
    engine.WriteLog((QByteArray("skFloor::Set3DData ") + step).constData());
}

} // namespace

void skFloor::ApplySlabMaterial(std::int32_t engineGroup, int shape, std::int32_t color, double width, double depth)
{
    if (ElementEngine* engine = ElementEngine::Current())
        engine->ApplyMaterial(width, depth, engineGroup, shape, color);
}

int skFloor::Set3DData(std::int32_t engineGroup, skPrimitiveList*)
{
    ElementEngine* engine = ElementEngine::Current();
    if (!engine)
        return 0;
    trace(*engine, "0");
    if (m_shape) {
        m_upperSlab = m_lowerSlab = kNo3DObject;
        trace(*engine, "0.1");
        return m_shape->Set3DData(engineGroup, m_colorUpper, m_colorLower);
    }
    trace(*engine, "0.2");
    const int upper = engine->EngineCreateShape(engineGroup, ElementEngine::ExtrudedOutline);
    if (ElementEngine::IsFailedShape(upper))
        return 0;
    m_upperSlab = upper;

    trace(*engine, "0.3");
    const skPoint centre = m_bounds.Center();
    const double width = std::fabs(m_bounds.Width());
    const double depth = std::fabs(m_bounds.Height());
    const double unitX = std::max(width, kMinExtent);
    const double unitY = std::max(depth, kMinExtent);
    // The outline closed by its first point again; the engine takes it scaled over its bounds and
    // placed by their centre.
    const int n = GetPointCount();
    std::vector<skPoint> outline;
    for (int i = 0; i <= n && n > 0; ++i)
        outline.push_back(GetPoint(i % n));
    using Vec3f = ElementEngine::Vec3f;
    const Vec3f rotation{0, 0, 0};
    const Vec3f size{float(width), float(depth), float(m_thickness * 0.5)};
    // The upper slab's steps are traced, the lower one's not.
    auto slab = [&](int shape, double level, std::int32_t color, bool traced) {
        engine->EngineSetOutline(engineGroup, shape, outline);
        if (traced)
            trace(*engine, "0.4");
        engine->EnginePlaceShape(engineGroup, shape, Vec3f{float(centre.x), float(centre.y), float(level)}, rotation,
                                 size);
        if (traced)
            trace(*engine, "0.5");
        ApplySlabMaterial(engineGroup, shape, color, unitX, unitY);
    };
    slab(upper, m_height - m_thickness * 0.25, m_colorUpper, true);
    trace(*engine, "1");
    const int lower = engine->EngineCreateShape(engineGroup, ElementEngine::ExtrudedOutline);
    if (ElementEngine::IsFailedShape(lower))
        return 0;
    m_lowerSlab = lower;
    slab(lower, m_height - m_thickness * 0.75, m_colorLower, false);
    trace(*engine, "2");
    return 1;
}
