/*
 * Model bytes pass through three steps here: they are parsed, made into a PreparedModel with
 * engine meshes and decoded pictures, and then placed in a scene as nodes, shapes, materials and
 * textures. The prepared model is shared and not changed by placing, so one can be placed many
 * times. Its lists stay parallel to the file's, and importModel relies on that when it looks up
 * meshes and pictures by the model's own indices.
 */
#include "platform/engine3d/ModelImport.h"

#include "platform/image/WholePicture.h"

#include <algorithm>

namespace platform::engine3d {

namespace {

// Red goes into the top byte and alpha into the lowest, with out-of-range channels clamped and the
// rest rounded: (1, 0.5, 0, 1) becomes 0xFF8000FF, since 0.5 * 255 + 0.5 is 128.
std::uint32_t packColor(const m3d::Rgba& c)
{
    auto channel = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

MeshData convertMesh(const m3d::Mesh& in)
{
    MeshData mesh;
    mesh.positions.reserve(in.positions.size());
    for (const auto& p : in.positions)
        mesh.positions.push_back({p.x, p.y, p.z});
    // Normals, and likewise texture coordinates and colours, are taken only when there is one per
    // position; otherwise the array stays empty, so that no vertex index can run past a shorter
    // one.
    if (in.normals.size() == in.positions.size())
        for (const auto& n : in.normals)
            mesh.normals.push_back({n.x, n.y, n.z});
    if (in.texCoords.size() == in.positions.size())
        for (const auto& t : in.texCoords)
            mesh.texCoords.insert(mesh.texCoords.end(), {t.x, t.y});
    if (in.colors.size() == in.positions.size())
        for (const auto& c : in.colors)
            mesh.colors.push_back(packColor(c));
    // The reader has checked the indices; a mesh built in code is checked here as well.
    const auto count = std::uint32_t(in.positions.size());
    // Whole triangles only: of seven indices the first six make two triangles and the last is
    // dropped. A triangle with one index out of range is left out entirely.
    for (std::size_t i = 0; i + 2 < in.indices.size(); i += 3)
        if (in.indices[i] < count && in.indices[i + 1] < count && in.indices[i + 2] < count)
            mesh.indices.insert(mesh.indices.end(), {in.indices[i], in.indices[i + 1], in.indices[i + 2]});
    mesh.finish();
    return mesh;
}

QMatrix4x4 toMatrix(const m3d::Matrix4& m)
{
    return QMatrix4x4(m.data()).transposed();  // QMatrix4x4 takes rows; the model keeps columns
}

}  // namespace

bool readModelBytes(const QByteArray& bytes, m3d::M3dModel& model)
{
    // Data that begins with the bitmap signature has the thumbnail in front and goes to the reader
    // that expects one.
    const bool withThumbnail = bytes.startsWith("BM");
    const m3d::M3dError error = withThumbnail ? m3d::readModelFile(bytes, model) : m3d::readModelData(bytes, model);
    return error == m3d::M3dError::None;
}

PreparedModelPtr prepareModel(m3d::M3dModel model)
{
    auto prepared = std::make_shared<PreparedModel>();
    for (m3d::Mesh& m : model.meshes) {
        prepared->meshes.push_back(convertMesh(m));
        const int material = m.material;
        // The source arrays are freed as soon as they are converted, so that both copies of all
        // meshes are never held together. The material index survives because importModel still
        // reads it from here.
        m = m3d::Mesh();
        m.material = material;
    }
    for (const m3d::Texture& t : model.textures) {
        // A picture cut short is left out: its faces keep their colour.
        const QImage image =
            platform::image::DecodeWholePicture(t.picture, t.format.isEmpty() ? nullptr : t.format.constData());
        // An unreadable picture still takes its slot as a null image, which keeps pictures and
        // textures at the same indices.
        prepared->pictures.push_back(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGBA8888));
    }
    prepared->model = std::move(model);
    return prepared;
}

// The depth is checked before anything is added, so a model refused with kBadModel leaves the
// scene as it was. Textures come before materials and materials before shapes, since each refers
// to handles made in the step before.
Handle importModel(Scene& scene, const PreparedModelPtr& prepared, Handle parent)
{
    const m3d::M3dModel& model = prepared->model;
    std::vector<int> depth(model.nodes.size(), 1);
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        // A parent counts only if it comes earlier in the list: parents -1, 0, 1 give depths 1, 2,
        // 3. A node that names itself or a later one stays at depth 1, which also rules out
        // cycles.
        const int up = model.nodes[i].parent;
        if (up >= 0 && std::size_t(up) < i)
            depth[i] = depth[std::size_t(up)] + 1;
        if (depth[i] > kMaxModelDepth)
            return kBadModel;
    }
    // Scene texture ids by the model's texture index, with -1 for a picture that could not be
    // read.
    std::vector<int> textures;
    for (std::size_t i = 0; i < model.textures.size(); ++i) {
        const m3d::Texture& t = model.textures[i];
        if (prepared->pictures[i].isNull()) {
            textures.push_back(-1);
            continue;
        }
        const int id = scene.newTexture(prepared->pictures[i], t.name);
        scene.textures[id].embedded = t.picture;
        scene.textures[id].format = t.format;
        textures.push_back(id);
    }
    std::vector<Handle> materials;
    for (const m3d::Material& m : model.materials) {
        const Handle h = scene.newMaterial();
        SceneMaterial& sm = scene.materials[h];
        const m3d::ColorRecord& c = m.record;
        // The record is flattened into 16 values: three each from first, color, third and fourth,
        // then the four scalars. So color[1] lands at 3 + 1 = 4 and scalars[0] at 12.
        for (int k = 0; k < 3; ++k) {
            sm.record.values[std::size_t(k)] = c.first[k];
            sm.record.values[std::size_t(3 + k)] = c.color[k];
            sm.record.values[std::size_t(6 + k)] = c.third[k];
            sm.record.values[std::size_t(9 + k)] = c.fourth[k];
        }
        for (int k = 0; k < 4; ++k)
            sm.record.values[std::size_t(12 + k)] = c.scalars[k];
        sm.record.flags = c.flags;
        sm.name = m.name.toStdString();
        sm.texture = m.texture >= 0 && std::size_t(m.texture) < textures.size() ? textures[std::size_t(m.texture)] : -1;
        materials.push_back(h);
    }

    const Handle root = scene.newNode(SceneNode::Model, parent);
    scene.nodes[root].name = model.name.toStdString();
    std::vector<Handle> handles;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const m3d::Node& n = model.nodes[i];
        // Parents come first; anything else hangs under the model node.
        const Handle up = n.parent >= 0 && std::size_t(n.parent) < i ? handles[std::size_t(n.parent)] : root;
        const Handle h = scene.newNode(SceneNode::Group, up);
        SceneNode& node = scene.nodes[h];
        node.name = n.name.toStdString();
        node.base = toMatrix(n.transform);
        for (int meshIndex : n.meshes) {
            if (meshIndex < 0 || std::size_t(meshIndex) >= prepared->meshes.size())
                continue;
            const int id = scene.newShape(h, -1);
            SceneShape& shape = scene.shapes[id];
            // The mesh shares the prepared model's life.
            shape.mesh = MeshPtr(prepared, &prepared->meshes[std::size_t(meshIndex)]);
            const int material = model.meshes[std::size_t(meshIndex)].material;
            // A mesh with no valid material index keeps what newShape gave its shape.
            if (material >= 0 && std::size_t(material) < materials.size()) {
                shape.material = materials[std::size_t(material)];
                shape.texture = scene.materials[shape.material].texture;
            }
        }
        // Every node adds its handle, so handles[i] belongs to model node i when later children
        // look up their parent.
        handles.push_back(h);
    }
    return root;
}

}  // namespace platform::engine3d
