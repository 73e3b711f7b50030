/*
 * Appends materials, box meshes and nodes to a model and hands back the index of each new entry.
 * Those indices are the links: a material's goes into addBoxMesh, a mesh's into addNode, and a
 * node's serves as parent for later nodes. A model therefore grows from material to mesh to node,
 * parents before children, and no index is checked here.
 */
#include "platform/m3d/M3dBuilder.h"

#include <algorithm>

namespace platform::m3d {

ColorRecord colorRecordFromRgb(std::uint32_t rgb)
{
    // As the engine's plain-colour material: ambient and specular are the colour scaled to
    // its brightest channel, halved; opaque (value 12 is the opacity), shininess 0.5.
    ColorRecord r;
    r.color[0] = float((rgb >> 16) & 0xFF) / 255.0f;
    r.color[1] = float((rgb >> 8) & 0xFF) / 255.0f;
    r.color[2] = float(rgb & 0xFF) / 255.0f;
    const float m = std::max({r.color[0], r.color[1], r.color[2]});
    for (int i = 0; i < 3; ++i) {
        // 0x804020 gives 0.5, 0.25, 0.125; black has no brightest channel and would divide by
        // zero.
        r.first[i] = m > 0 ? r.color[i] / m * 0.5f : 0;
        r.third[i] = r.first[i];
        r.fourth[i] = 0;
    }
    r.scalars[0] = 1.0f;
    r.scalars[1] = 1.5f;
    r.scalars[2] = 0.0f;
    r.scalars[3] = 0.5f;
    r.flags = 0;
    return r;
}

int addMaterial(M3dModel& model, const QString& name, std::uint32_t rgb)
{
    // Equal names or colours are not merged, so keep the index to share a material.
    model.materials.push_back({name, colorRecordFromRgb(rgb), -1});
    return int(model.materials.size()) - 1;
}

// Needs lo below hi on each axis; swapping one axis would turn the winding against the normals.
int addBoxMesh(M3dModel& model, const Vec3f& lo, const Vec3f& hi, int material)
{
    Mesh mesh;
    mesh.material = material;
    // Per face: outward normal and its four corners counter-clockwise seen from outside.
    struct Face
    {
        Vec3f normal;
        Vec3f corners[4];
    };
    const Face faces[6] = {
        {{0, 0, -1}, {{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}}},
        {{0, 0, 1}, {{lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}}},
        {{0, -1, 0}, {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}}},
        {{0, 1, 0}, {{hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}}},
        {{-1, 0, 0}, {{lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}}},
        {{1, 0, 0}, {{hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}}},
    };
    const Vec2f uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Face& f : faces) {
        // Corners are not shared between faces because their normals differ; the sixth face starts
        // at 20 and adds 20, 21, 22, 20, 22, 23.
        const auto base = std::uint32_t(mesh.positions.size());
        for (int i = 0; i < 4; ++i) {
            mesh.positions.push_back(f.corners[i]);
            mesh.normals.push_back(f.normal);
            mesh.texCoords.push_back(uv[i]);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh.indices.push_back(base + i);
    }
    model.meshes.push_back(std::move(mesh));
    return int(model.meshes.size()) - 1;
}

int addNode(M3dModel& model, const QString& name, int parent, const Vec3f& offset, std::vector<int> meshes)
{
    Node node;
    node.name = name;
    node.parent = parent;
    // Elements 12 to 14 hold the translation; the others keep the node's defaults.
    node.transform[12] = offset.x;
    node.transform[13] = offset.y;
    node.transform[14] = offset.z;
    node.meshes = std::move(meshes);
    model.nodes.push_back(std::move(node));
    return int(model.nodes.size()) - 1;
}

int addBox(M3dModel& model, const QString& name, int parent, const Vec3f& min, const Vec3f& max, int material)
{
    // The mesh is appended before addNode runs. The offset stays zero, so the box's position lies
    // in its vertices.
    return addNode(model, name, parent, {}, {addBoxMesh(model, min, max, material)});
}

} // namespace platform::m3d
