/*
 * Copies a scene group and its descendants into a model made of flat lists that refer to each
 * other by index. node walks the tree and calls mesh for each shape with triangles, mesh calls
 * material, and material calls picture. Each appends what it builds to the model, and the last
 * three return its index. Maps from scene objects to those indices let shared geometry, materials
 * and pictures be written once.
 */
#include "platform/engine3d/ModelExport.h"

#include <QBuffer>

#include <map>
#include <tuple>

namespace platform::engine3d {

namespace {

class Exporter {
public:
    Exporter(const Scene& scene, m3d::M3dModel& model) : m_scene(scene), m_model(model) {}

    // The node is appended before its children, since they need its index as their parent. Parents
    // therefore come first in the list: root 0, its first child 1, that child's child 2, the
    // root's second child 3.
    void node(Handle h, int parent, bool root)
    {
        const SceneNode& n = m_scene.nodes.at(h);
        m3d::Node out;
        out.name = QString::fromStdString(n.name);
        out.parent = parent;
        // The exported group gets the identity, so its own placement in the scene is not part of
        // the model.
        const QMatrix4x4 local = root ? QMatrix4x4() : m_scene.localMatrix(n);
        std::copy(local.constData(), local.constData() + 16, out.transform.begin());
        for (int id : n.shapes) {
            const SceneShape& s = m_scene.shapes.at(id);
            // Shapes without triangles, such as line shapes, are left out.
            if (s.mesh && !s.mesh->indices.empty())
                out.meshes.push_back(mesh(s, n));
        }
        const int index = int(m_model.nodes.size());
        m_model.nodes.push_back(out);
        for (Handle child : n.children)
            node(child, index, false);
    }

private:
    int mesh(const SceneShape& s, const SceneNode& owner)
    {
        // A shape's own material and texture win over those of its node. Handle 0 means no
        // material, but texture 0 is a valid number and only a negative one means none.
        const Handle look = s.material ? s.material : owner.material;
        const int texture = s.texture >= 0 ? s.texture : owner.texture;
        const int materialIndex = material(look, texture);
        // Shapes placed in their group carry the placement in their vertices.
        const bool placed = !s.local.isIdentity();
        // The material is part of the key because a model mesh names its material: the same
        // geometry with two materials becomes two meshes. Placed shapes skip both the lookup and
        // the store, as their vertices are their own.
        const auto key = std::make_tuple(s.mesh.get(), materialIndex);
        if (!placed)
            if (const auto it = m_meshes.find(key); it != m_meshes.end())
                return it->second;
        const MeshData& in = *s.mesh;
        m3d::Mesh out;
        out.material = materialIndex;
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling,
        // but can change their length, hence the normalize below.
        const QMatrix3x3 normalMatrix = s.local.normalMatrix();
        for (std::size_t i = 0; i < in.positions.size(); ++i) {
            const QVector3D p = s.local.map(toQt(in.positions[i]));
            out.positions.push_back({p.x(), p.y(), p.z()});
            if (i < in.normals.size()) {
                const Vec3f& n = in.normals[i];
                const float* m = normalMatrix.constData();  // column-major
                QVector3D t(m[0] * n.x + m[3] * n.y + m[6] * n.z, m[1] * n.x + m[4] * n.y + m[7] * n.z,
                            m[2] * n.x + m[5] * n.y + m[8] * n.z);
                t.normalize();
                out.normals.push_back({t.x(), t.y(), t.z()});
            }
        }
        if (in.texCoords.size() == in.positions.size() * 2)
            for (std::size_t i = 0; i < in.positions.size(); ++i)
                out.texCoords.push_back({in.texCoords[2 * i], in.texCoords[2 * i + 1]});
        // Unpacks red from the highest byte down to alpha: 0xFF8000FF becomes 1, 0.502, 0, 1.
        for (std::uint32_t c : in.colors)
            out.colors.push_back({float(c >> 24) / 255, float((c >> 16) & 0xFF) / 255, float((c >> 8) & 0xFF) / 255,
                                  float(c & 0xFF) / 255});
        out.indices = in.indices;
        const int index = int(m_model.meshes.size());
        m_model.meshes.push_back(std::move(out));
        if (!placed)
            m_meshes[key] = index;
        return index;
    }

    int material(Handle look, int texture)
    {
        const auto key = std::make_pair(look, texture);
        if (const auto it = m_materials.find(key); it != m_materials.end())
            return it->second;
        const auto found = m_scene.materials.find(look);
        // With neither a material nor a texture the mesh gets -1. A texture alone still needs a
        // material to carry it, so a default one is used.
        if (found == m_scene.materials.end() && texture < 0)
            return m_materials[key] = -1;
        const SceneMaterial plain;
        const SceneMaterial& sm = found == m_scene.materials.end() ? plain : found->second;
        m3d::Material out;
        out.name = QString::fromStdString(sm.name);
        const auto& v = sm.record.values;
        // The sixteen values lie in order: four triples at 0, 3, 6 and 9, then four scalars from
        // 12.
        for (int k = 0; k < 3; ++k) {
            out.record.first[k] = v[std::size_t(k)];
            out.record.color[k] = v[std::size_t(3 + k)];
            out.record.third[k] = v[std::size_t(6 + k)];
            out.record.fourth[k] = v[std::size_t(9 + k)];
        }
        for (int k = 0; k < 4; ++k)
            out.record.scalars[k] = v[std::size_t(12 + k)];
        out.record.flags = sm.record.flags;
        // The texture passed in replaces the material's own.
        out.texture = picture(texture >= 0 ? texture : sm.texture);
        m_model.materials.push_back(out);
        return m_materials[key] = int(m_model.materials.size()) - 1;
    }

    int picture(int texture)
    {
        const auto found = m_scene.textures.find(texture);
        if (found == m_scene.textures.end())
            return -1;
        if (const auto it = m_pictures.find(texture); it != m_pictures.end())
            return it->second;
        m3d::Texture out;
        out.name = QStringLiteral("texture%1").arg(texture);
        out.format = "png";
        // The buffer writes straight into out.picture, so the image has to be saved before out is
        // copied into the model.
        QBuffer buffer(&out.picture);
        buffer.open(QIODevice::WriteOnly);
        found->second.image.save(&buffer, "PNG");
        m_model.textures.push_back(out);
        return m_pictures[texture] = int(m_model.textures.size()) - 1;
    }

    const Scene& m_scene;
    m3d::M3dModel& m_model;
    // Keyed by the address of the shared geometry, which stays valid while the scene holds it.
    std::map<std::tuple<const MeshData*, int>, int> m_meshes;
    std::map<std::pair<Handle, int>, int> m_materials;
    std::map<int, int> m_pictures;
};

}  // namespace

void exportModel(const Scene& scene, Handle group, m3d::M3dModel& model)
{
    // Cleared before the lookup, so an unknown group leaves an empty model rather than the
    // previous contents.
    model = m3d::M3dModel{};
    const SceneNode* n = scene.node(group);
    if (!n)
        return;
    model.name = QByteArray::fromStdString(n->name);
    Exporter(scene, model).node(group, -1, true);
}

}  // namespace platform::engine3d
