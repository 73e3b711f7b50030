/*
 * Walks a subtree and gathers, shape by shape, the face normals that meet at each edge, then keeps
 * the edges where the surface folds or is open. Edges are not matched across shapes, so a seam
 * between two shapes counts as open on both sides.
 */
#include "platform/engine3d/ModelLines.h"

#include <cmath>
#include <map>
#include <tuple>

namespace platform::engine3d {

namespace {

using Key = std::tuple<float, float, float>;

Key key(const Vec3f& p)
{
    return {p.x, p.y, p.z};
}

QVector3D triangleNormal(const QVector3D& a, const QVector3D& b, const QVector3D& c)
{
    return QVector3D::crossProduct(b - a, c - a).normalized();
}

// Adds the lines of `h` and then of its descendants to `out`, with every point taken into the
// space of `frame`, which stays the same down the recursion.
void collect(const Scene& scene, Handle h, Handle frame, std::vector<Segment>& out)
{
    const SceneNode& n = scene.nodes.at(h);
    const QMatrix4x4 m = scene.worldMatrix(h, frame);
    const float foldCos = std::cos(30.0f * float(M_PI) / 180);
    for (int id : n.shapes) {
        const SceneShape& s = scene.shapes.at(id);
        if (!s.mesh)
            continue;
        const QMatrix4x4 sm = m * s.local;
        // Each edge with the normals of the faces on it; vertices are matched by position,
        // since flat-shaded meshes repeat them per face.
        std::map<std::pair<Key, Key>, std::vector<QVector3D>> edges;
        // Leads from a key back to its placed point when the segments are written out.
        std::map<Key, QVector3D> placed;
        const auto& p = s.mesh->positions;
        const auto& idx = s.mesh->indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            QVector3D corner[3];
            Key keys[3];
            for (int k = 0; k < 3; ++k) {
                corner[k] = sm.map(toQt(p[idx[i + std::size_t(k)]]));
                keys[k] = key(fromQt(corner[k]));
                placed[keys[k]] = corner[k];
            }
            // A triangle without area has no direction to compare; it is skipped so that it does
            // not count as a face on its edges.
            const QVector3D normal = triangleNormal(corner[0], corner[1], corner[2]);
            if (normal.isNull())
                continue;
            for (int k = 0; k < 3; ++k) {
                // Neighbouring faces usually run along a shared edge in opposite directions;
                // putting the smaller key first makes both find the same entry.
                Key a = keys[k], b = keys[(k + 1) % 3];
                if (b < a)
                    std::swap(a, b);
                edges[{a, b}].push_back(normal);
            }
        }
        for (const auto& [edge, normals] : edges) {
            // Two faces hide the edge only while their normals are within 30 degrees, a dot
            // product of at least about 0.866: the diagonal of a flat square gives 1 and is
            // dropped, a cube's edge gives 0 and is kept. One face, or three and more, always make
            // a line.
            const bool fold = normals.size() != 2 || QVector3D::dotProduct(normals[0], normals[1]) < foldCos;
            if (fold)
                out.push_back({fromQt(placed[edge.first]), fromQt(placed[edge.second])});
        }
    }
    for (Handle child : n.children)
        collect(scene, child, frame, out);
}

}  // namespace

std::vector<Segment> foldLines(const Scene& scene, Handle node)
{
    std::vector<Segment> out;
    if (scene.node(node))
        collect(scene, node, node, out);
    return out;
}

}  // namespace platform::engine3d
