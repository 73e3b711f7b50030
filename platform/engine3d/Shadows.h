// Floor shadows: the light that casts them, the floor they fall on and the flattening of a
// caster onto it. The drawing confines them to the floor's pixels and darkens each once.
#pragma once

#include "platform/engine3d/Scene.h"

#include <optional>
#include <vector>

namespace platform::engine3d {

// The first parallel light that is on, else a light straight down; none when that light
// stands at or below the horizon.
std::optional<QVector3D> shadowLight(const Scene& scene);

struct ShadowFloor {
    float height = 0;            // the plane shadows are flattened onto
    std::vector<bool> receives;  // per thing: it is part of the floor (and casts nothing)
};

// The floor among things given by their placed bounds: of the flat things in the scene's
// bottom layer the widest, with every flat thing whose top is level with it. None without
// a flat thing at the bottom.
std::optional<ShadowFloor> findShadowFloor(const std::vector<Bounds>& things);

// Projects points along a parallel light's direction onto the plane z = height.
QMatrix4x4 shadowMatrix(const QVector3D& direction, float height);

}  // namespace platform::engine3d
