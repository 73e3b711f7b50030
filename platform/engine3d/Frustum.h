// The part of space a view shows, for passing over what lies outside it.
#pragma once

#include "platform/engine3d/MeshData.h"

#include <QMatrix4x4>

#include <array>

namespace platform::engine3d {

class Frustum {
public:
    // The six planes of a view and projection.
    explicit Frustum(const QMatrix4x4& viewProjection);
    // False only for a box wholly outside (a box near a corner may pass though outside).
    bool mayShow(const Bounds& box) const;

private:
    std::array<QVector4D, 6> m_planes;  // inside where a.x + b.y + c.z + d >= 0
};

}  // namespace platform::engine3d
