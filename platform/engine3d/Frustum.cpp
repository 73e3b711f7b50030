#include "platform/engine3d/Frustum.h"

namespace platform::engine3d {

Frustum::Frustum(const QMatrix4x4& m)
{
    // Each clip-space bound (-w <= x, y, z <= w) as a plane in world space.
    const QVector4D w = m.row(3);
    for (int axis = 0; axis < 3; ++axis) {
        m_planes[std::size_t(2 * axis)] = w + m.row(axis);
        m_planes[std::size_t(2 * axis + 1)] = w - m.row(axis);
    }
}

bool Frustum::mayShow(const Bounds& box) const
{
    if (box.empty())
        return false;
    for (const QVector4D& p : m_planes) {
        // The box's corner farthest along the plane's normal.
        const float x = p.x() >= 0 ? box.max.x : box.min.x, y = p.y() >= 0 ? box.max.y : box.min.y,
                    z = p.z() >= 0 ? box.max.z : box.min.z;
        if (p.x() * x + p.y() * y + p.z() * z + p.w() < 0)
            return false;
    }
    return true;
}

}  // namespace platform::engine3d
