#include "platform/engine3d/Shadows.h"

#include <algorithm>

namespace platform::engine3d {

namespace {

// Things no higher than this above the scene's bottom lie flat on it (a floor slab or finish).
constexpr float kFloorThickness = 250;
// Floor pieces whose tops differ by no more than this are one level.
constexpr float kLevelTolerance = 5;

}  // namespace

std::optional<QVector3D> shadowLight(const Scene& scene)
{
    QVector3D direction(0, 0, -1);
    for (const auto& [id, light] : scene.lights)
        if (light.on && light.record.kind == LightRecord::Parallel) {
            direction = toQt(light.record.direction());
            break;
        }
    if (direction.z() > -0.05f)
        return std::nullopt;
    return direction;
}

std::optional<ShadowFloor> findShadowFloor(const std::vector<Bounds>& things)
{
    float bottom = 1e30f;
    for (const Bounds& b : things)
        if (!b.empty())
            bottom = std::min(bottom, b.min.z);
    const auto flat = [bottom](const Bounds& b) { return !b.empty() && b.max.z <= bottom + kFloorThickness; };
    const Bounds* widest = nullptr;
    const auto area = [](const Bounds& b) { return double(b.max.x - b.min.x) * double(b.max.y - b.min.y); };
    for (const Bounds& b : things)
        if (flat(b) && (!widest || area(b) > area(*widest)))
            widest = &b;
    if (!widest)
        return std::nullopt;
    ShadowFloor floor;
    floor.height = widest->max.z;
    floor.receives.reserve(things.size());
    for (const Bounds& b : things)
        floor.receives.push_back(flat(b) && std::abs(b.max.z - floor.height) <= kLevelTolerance);
    return floor;
}

QMatrix4x4 shadowMatrix(const QVector3D& d, float h)
{
    const float sx = d.x() / d.z(), sy = d.y() / d.z();
    return QMatrix4x4(1, 0, -sx, sx * h, 0, 1, -sy, sy * h, 0, 0, 0, h, 0, 0, 0, 1);
}

}  // namespace platform::engine3d
