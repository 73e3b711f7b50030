/*
 * Completes triangle meshes for drawing and adds flat polygons to a mesh being built. finish
 * derives its results from the vertex and index arrays, so it has to run after the last polygon is
 * appended. Its order matters: normals come before the edges, because featureEdges uses them to
 * tell smooth edges from sharp ones, and the edges come before the winding, which is worked out
 * only for a closed surface.
 */
#include "platform/engine3d/MeshData.h"

#include <algorithm>
#include <cmath>

namespace platform::engine3d {

void Bounds::add(const Vec3f& p)
{
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void Bounds::add(const Bounds& b)
{
    // An empty box holds inverted corners of 1e30 and -1e30; adding them as points would stretch
    // this box to that size.
    if (!b.empty()) {
        add(b.min);
        add(b.max);
    }
}

// The cross product of two sides, scaled to length 1. For (0,0,0), (1,0,0), (0,1,0) it gives
// (0,0,1), towards the side from which the corners run counter-clockwise. A triangle without area
// gives zero and so adds nothing to the sums in smoothNormals.
static Vec3f faceNormal(const Vec3f& a, const Vec3f& b, const Vec3f& c)
{
    const Vec3f u{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vec3f v{c.x - a.x, c.y - a.y, c.z - a.z};
    Vec3f n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len > 0)
        n = {n.x / len, n.y / len, n.z / len};
    return n;
}

void MeshData::finish()
{
    bounds = Bounds{};
    for (const Vec3f& p : positions)
        bounds.add(p);
    // Alpha is the lowest byte: 0xFF0000FF is opaque, 0xFF000080 sets the flag.
    translucentColors = std::any_of(colors.begin(), colors.end(),
                                    [](std::uint32_t c) { return (c & 0xFF) != 0xFF; });
    if (normals.size() != positions.size())
        smoothNormals();
    edges = featureEdges(positions, normals, indices);
    outsideWinding = 0;
    if (edges.closed) {
        // The enclosed volume, from the triangles' cones to the origin, is positive when
        // they wind counter-clockwise seen from outside.
        double volume = 0;
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vec3f& a = positions[indices[i]];
            const Vec3f& b = positions[indices[i + 1]];
            const Vec3f& c = positions[indices[i + 2]];
            // This is a . (b x c), six times the signed volume of one cone; only the sign of the
            // sum is used, so the factor is left in.
            volume += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                      double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                      double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
        }
        outsideWinding = volume > 0 ? 1 : volume < 0 ? -1 : 0;
    }
}

void MeshData::smoothNormals()
{
    // From the triangles that share a vertex.
    normals.assign(positions.size(), Vec3f{});
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Unit normals are summed, so a small face counts as much as a large one.
        const Vec3f n = faceNormal(positions[indices[i]], positions[indices[i + 1]], positions[indices[i + 2]]);
        for (int k = 0; k < 3; ++k) {
            Vec3f& m = normals[indices[i + k]];
            m = {m.x + n.x, m.y + n.y, m.z + n.z};
        }
    }
    for (Vec3f& n : normals) {
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // A vertex that no triangle uses, or whose face normals cancel out, still gets a unit
        // normal.
        n = len > 0 ? Vec3f{n.x / len, n.y / len, n.z / len} : Vec3f{0, 0, 1};
    }
}

void appendPolygon(MeshData& mesh, const std::vector<Vec3f>& corners,
                   const std::vector<std::uint32_t>& colors, const std::vector<std::uint16_t>& polygon)
{
    if (polygon.size() < 3)
        return;
    // Newell's normal, sound for any planar polygon whatever its first corners.
    Vec3f n{};
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const Vec3f& a = corners[polygon[k]];
        const Vec3f& b = corners[polygon[(k + 1) % polygon.size()]];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n = len > 0 ? Vec3f{n.x / len, n.y / len, n.z / len} : Vec3f{0, 0, 1};
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (std::uint16_t i : polygon) {
        mesh.positions.push_back(corners[i]);
        mesh.normals.push_back(n);
        // Colours are looked up by corner number, not by place in the polygon. To keep one colour
        // per position, the polygons of a mesh must either all come with colours or all without.
        if (!colors.empty())
            mesh.colors.push_back(colors[i]);
    }
    // The fan turns around the polygon's first corner: four corners with base 8 give 8,9,10 and
    // 8,10,11.
    for (std::uint32_t k = 1; k + 1 < polygon.size(); ++k) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + k);
        mesh.indices.push_back(base + k + 1);
    }
}

}  // namespace platform::engine3d
