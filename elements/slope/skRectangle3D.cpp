// The slope's 3D body: a wedge in the unit frame, placed at the rectangle's
// centre, turned by its angle and sized by its sides and the rise, whose top
// face runs from Height along the bottom edge to Height2 along the top edge.
// The underside and the back face are not built.
#include "elements/slope/skRectangle.h"

#include "elements/engine/ElementEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kMinSlopeExtent = 0.1;
constexpr double kRightAngleTolerance = 0.001;

// Whether the angle lies within the tolerance of one of the given multiples of 90 degrees.
bool near(double angle, std::initializer_list<double> targets)
{
    return std::any_of(targets.begin(), targets.end(),
                       [&](double t) { return std::fabs(angle - t) <= kRightAngleTolerance; });
}

} // namespace

int skRectangle::Set3DData(std::int32_t engineGroup, std::int32_t upperColor, std::int32_t)
{
    ElementEngine* engine = ElementEngine::Current();
    if (!engine)
        return 0;
    engine->WriteLog("skRectangle::Set3DData");
    const int mesh = engine->EngineCreateShape(engineGroup, ElementEngine::FreeMesh);
    if (ElementEngine::IsFailedShape(mesh))
        return 0;

    skRectangle normal(*this);
    normal.Normalize();
    const double cx = (normal.m_rect.x1 + normal.m_rect.x2) / 2.0;
    const double cy = (normal.m_rect.y1 + normal.m_rect.y2) / 2.0;
    const double angle = std::atan2(normal.m_matrix.m1, normal.m_matrix.m0) * 180.0 / std::numbers::pi;
    const double width = std::max(std::fabs(normal.m_rect.x2 - normal.m_rect.x1), kMinSlopeExtent);
    const double depth = std::max(std::fabs(normal.m_rect.y2 - normal.m_rect.y1), kMinSlopeExtent);
    const double rise = m_height2 - m_height;
    const double span = std::max(std::fabs(rise), kMinSlopeExtent);
    const float v = float(rise / span);

    using Vec3f = ElementEngine::Vec3f;
    const std::array<Vec3f, 6> vertices{Vec3f{-0.5f, -0.5f, 0}, Vec3f{0.5f, -0.5f, 0}, Vec3f{0.5f, 0.5f, 0},
                                        Vec3f{-0.5f, 0.5f, 0},  Vec3f{0.5f, 0.5f, v},  Vec3f{-0.5f, 0.5f, v}};
    // Texture coordinates: every vertex its (x, y), the raised ones those of the corners below them.
    std::array<float, 12> texture{};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        texture[2 * i] = vertices[i].x;
        texture[2 * i + 1] = vertices[i].y;
    }
    engine->EngineBeginArrays(engineGroup, mesh);
    engine->EngineSetPositions(engineGroup, mesh, vertices);
    engine->EngineSetArray(engineGroup, mesh, ElementEngine::VertexTable, int(vertices.size()), texture.data());
    engine->EngineAddPolygon(engineGroup, mesh, std::array<std::uint16_t, 4>{0, 1, 4, 5});
    engine->EngineAddPolygon(engineGroup, mesh, std::array<std::uint16_t, 3>{0, 5, 3});
    engine->EngineAddPolygon(engineGroup, mesh, std::array<std::uint16_t, 3>{1, 2, 4});
    engine->EngineEndArrays(engineGroup, mesh);
    engine->EnginePlaceShape(engineGroup, mesh, Vec3f{float(cx), float(cy), float(m_height)},
                             Vec3f{0, 0, float(angle)}, Vec3f{float(width), float(depth), float(span)});

    // The texture runs up the slope: its extent is the sloped length across the rise.
    const double slopeLength = std::hypot(span, depth);
    double extentX = 0.0, extentY = 0.0;
    if (near(std::fabs(angle), {90.0, 270.0})) {
        extentX = slopeLength;
        extentY = width;
    } else if (near(std::fabs(angle), {0.0, 180.0})) {
        extentX = width;
        extentY = slopeLength;
    } else {
        skRect bounds;
        CalcBounds(bounds, nullptr);
        extentX = std::fabs(bounds.Width());
        extentY = std::fabs(bounds.Height());
    }
    engine->ApplyMaterial(extentX, extentY, engineGroup, mesh, upperColor, 1, 0, angle);
    return 1;
}
