/*
 * Turns a polygon's bounds and outline into an extruded shape in the 3D engine. FrameOf supplies
 * the centre and size, CreateOutlineShape makes the shape and returns its number, and
 * PlaceAndColor uses both to position, scale and colour it.
 */
#include "elements/shell/Slab3D.h"

#include "elements/polygon/skPolygon.h"

#include <algorithm>

namespace Slab3D {

namespace {

constexpr double kSmallestExtent = 0.1;

} // namespace

Frame FrameOf(const skPolygon& shape)
{
    const skRect& b = shape.m_bounds;
    Frame frame;
    frame.cx = (b.x1 + b.x2) / 2;
    frame.cy = (b.y1 + b.y2) / 2;
    frame.width = std::max(b.x1, b.x2) - std::min(b.x1, b.x2);
    frame.depth = std::max(b.y1, b.y2) - std::min(b.y1, b.y2);
    // Only the texture size is raised to the minimum; a width of 0.02 stays 0.02 for placing but
    // counts as 0.1 for the texture.
    frame.textureWidth = frame.width < kSmallestExtent ? kSmallestExtent : frame.width;
    frame.textureDepth = frame.depth < kSmallestExtent ? kSmallestExtent : frame.depth;
    return frame;
}

int CreateOutlineShape(ElementEngine& engine, ElementEngine::Handle group, const skPolygon& shape)
{
    const int made = engine.EngineCreateShape(group, ElementEngine::ExtrudedOutline);
    // A failed number gets no outline and is returned as it is, for the caller to test.
    if (!ElementEngine::IsFailedShape(made))
        engine.EngineSetOutline(group, made, shape.Points());
    return made;
}

void PlaceAndColor(ElementEngine& engine, ElementEngine::Handle group, int shape, const Frame& frame, double z,
                   double height, double grow, std::int32_t color, double textureHeight, int mappingKind)
{
    // The centre stays fixed while grow is added on each side: a width of 10 with grow 1 becomes
    // 12.
    engine.EnginePlaceShape(group, shape, {float(frame.cx), float(frame.cy), float(z)}, {0, 0, 0},
                            {float(frame.width + 2 * grow), float(frame.depth + 2 * grow), float(height)});
    engine.ApplyMaterial(frame.textureWidth, textureHeight, group, shape, color, 0, mappingKind);
}

} // namespace Slab3D
