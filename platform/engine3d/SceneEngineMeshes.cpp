// The engine's meshes and primitives by shape, mesh and primitive number, as the scene
// converter and the cabinet wizard walk them, and the start-up and release calls they use.
#include "platform/engine3d/SceneEngine.h"

#include <algorithm>
#include <cstring>

namespace platform::engine3d {

int SceneEngine::EngineSetStartOption(int value)
{
    Lock lock(m_mutex);
    onCall("EngineSetStartOption", {double(value)});
    m_startOption = value;
    return kOk;
}

int SceneEngine::EngineReleaseScene()
{
    Lock lock(m_mutex);
    onCall("EngineReleaseScene", {});
    resetScene();
    return kOk;
}

// The shape number serves to find the owning object; the mesh is then an index into that object's
// list of shapes. If the list is 7, 8, 9, then shape 8 with mesh 0 gives shape 7, as shape 9 with
// mesh 0 does. Callers hold the lock, and the pointer lasts until that shape is erased.
SceneShape* SceneEngine::meshShape(int shape, int mesh)
{
    const auto it = m_scene.shapes.find(shape);
    if (it == m_scene.shapes.end())
        return nullptr;
    const SceneNode* owner = m_scene.node(it->second.owner);
    // A negative index is sorted out before the conversion to an unsigned type.
    if (!owner || mesh < 0 || std::size_t(mesh) >= owner->shapes.size())
        return nullptr;
    const auto meshIt = m_scene.shapes.find(owner->shapes[std::size_t(mesh)]);
    return meshIt == m_scene.shapes.end() ? nullptr : &meshIt->second;
}

// The common check for the primitive calls: no result for a missing mesh, one without data, or a
// number out of range. The primitive is worked out anew on each call, so asking for many
// properties of a large mesh repeats that work.
std::optional<MeshPrimitive> SceneEngine::primitiveOf(int shape, int mesh, int primitive)
{
    const SceneShape* s = meshShape(shape, mesh);
    if (!s || !s->mesh || primitive < 0 || primitive >= meshPrimitiveCount(*s->mesh))
        return std::nullopt;
    return meshPrimitive(*s->mesh, primitive);
}

// A shape's own material comes first, then its owner's; 0 means that neither has one. The handle
// is not checked against the table, so callers look it up themselves.
Handle SceneEngine::meshMaterial(const SceneShape& s) const
{
    if (s.material != 0)
        return s.material;
    const SceneNode* owner = m_scene.node(s.owner);
    return owner ? owner->material : 0;
}

int SceneEngine::EngineGetMeshCount(int shape)
{
    Lock lock(m_mutex);
    onCall("EngineGetMeshCount", {double(shape)});
    const auto it = m_scene.shapes.find(shape);
    const SceneNode* owner = it == m_scene.shapes.end() ? nullptr : m_scene.node(it->second.owner);
    // Counts the list of the owning object, so any of its shape numbers gives the same count.
    // Valid mesh indexes run from 0 to one less.
    return owner ? int(owner->shapes.size()) : kNoGroup;
}

int SceneEngine::EngineGetShapeName(int shape, std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineGetShapeName", {double(shape)});
    const auto it = m_scene.shapes.find(shape);
    const SceneNode* owner = it == m_scene.shapes.end() ? nullptr : m_scene.node(it->second.owner);
    if (!owner)
        return kNoGroup;
    // The name comes from the owning object, so its shapes all share it.
    name = owner->name;
    return kOk;
}

int SceneEngine::EngineGetMeshName(int shape, int mesh, std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineGetMeshName", {double(shape), double(mesh)});
    const SceneShape* s = meshShape(shape, mesh);
    if (!s)
        return kNoGroup;
    const auto material = m_scene.materials.find(meshMaterial(*s));
    // A mesh goes by the name of its material. Without a material in the table the call still
    // succeeds, with an empty name.
    name = material == m_scene.materials.end() ? std::string() : material->second.name;
    return kOk;
}

// Stores no selection: it only tells whether the mesh exists, and later calls must name shape and
// mesh again.
int SceneEngine::EngineSelectMesh(int shape, int mesh)
{
    Lock lock(m_mutex);
    onCall("EngineSelectMesh", {double(shape), double(mesh)});
    return meshShape(shape, mesh) ? kOk : kNoGroup;
}

// Later meshes move down by one: after mesh 1 of 7, 8, 9 is deleted, mesh 1 is shape 9. A caller
// deleting several should go from the highest index down. If the shape number passed is the one
// deleted, that number no longer finds the object, and another of its shapes must be used.
int SceneEngine::EngineDeleteMesh(int shape, int mesh)
{
    Lock lock(m_mutex);
    onCall("EngineDeleteMesh", {double(shape), double(mesh)});
    const SceneShape* s = meshShape(shape, mesh);
    SceneNode* owner = s ? m_scene.node(s->owner) : nullptr;
    if (!owner)
        return kNoGroup;
    // The number is read before the list entry goes, since it is needed to erase the shape itself.
    // After that erase, s points to nothing and must not be used.
    const int id = owner->shapes[std::size_t(mesh)];
    owner->shapes.erase(owner->shapes.begin() + mesh);
    m_scene.shapes.erase(id);
    m_scene.touch();
    return kOk;
}

Handle SceneEngine::EngineGetMeshMaterial(int shape, int mesh)
{
    Lock lock(m_mutex);
    onCall("EngineGetMeshMaterial", {double(shape), double(mesh)});
    const SceneShape* s = meshShape(shape, mesh);
    // 0 says that the mesh exists but has no material; kNoGroup says that there is no such mesh.
    return s ? meshMaterial(*s) : kNoGroup;
}

int SceneEngine::EngineGetMeshTexture(int shape, int mesh)
{
    Lock lock(m_mutex);
    onCall("EngineGetMeshTexture", {double(shape), double(mesh)});
    const SceneShape* s = meshShape(shape, mesh);
    if (!s)
        return kNoGroup;
    if (s->texture >= 0 && m_scene.textures.count(s->texture))
        return s->texture;
    const SceneNode* owner = m_scene.node(s->owner);
    // The object's texture counts only for a shape without a material of its own. With object
    // texture 3 and no texture on the shape, material 0 gives 3, while any other material gives
    // kNotFound.
    if (s->material == 0 && owner && owner->texture >= 0 && m_scene.textures.count(owner->texture))
        return owner->texture;
    return kNotFound;
}

int SceneEngine::EngineGetPrimitiveCount(int shape, int mesh)
{
    Lock lock(m_mutex);
    onCall("EngineGetPrimitiveCount", {double(shape), double(mesh)});
    const SceneShape* s = meshShape(shape, mesh);
    if (!s)
        return kNoGroup;
    // A mesh without data has 0 primitives, which is not an error.
    return s->mesh ? meshPrimitiveCount(*s->mesh) : 0;
}

int SceneEngine::EngineGetPrimitiveName(int shape, int mesh, int primitive, std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineGetPrimitiveName", {double(shape), double(mesh), double(primitive)});
    if (!primitiveOf(shape, mesh, primitive))
        return kNoGroup;
    // A primitive is named after its mesh.
    return EngineGetMeshName(shape, mesh, name);
}

int SceneEngine::EngineGetPrimitiveTexture(int shape, int mesh, int primitive)
{
    Lock lock(m_mutex);
    onCall("EngineGetPrimitiveTexture", {double(shape), double(mesh), double(primitive)});
    // Textures are held by the mesh and not by its primitives, so an existing primitive answers
    // kNotFound. EngineGetMeshTexture gives the one in use.
    return primitiveOf(shape, mesh, primitive) ? kNotFound : kNoGroup;
}

int SceneEngine::EngineGetPrimitiveType(int shape, int mesh, int primitive)
{
    Lock lock(m_mutex);
    onCall("EngineGetPrimitiveType", {double(shape), double(mesh), double(primitive)});
    const auto p = primitiveOf(shape, mesh, primitive);
    if (!p)
        return kNoGroup;
    return p->lines ? PrimitiveLines : PrimitiveIndexed;
}

int SceneEngine::EngineGetPrimitiveArrange(int shape, int mesh, int primitive, PrimitiveCounts& counts)
{
    Lock lock(m_mutex);
    onCall("EngineGetPrimitiveArrange", {double(shape), double(mesh), double(primitive)});
    const auto p = primitiveOf(shape, mesh, primitive);
    if (!p)
        return kNoGroup;
    // primitiveOf has just found this mesh and its data under the same lock, so neither pointer
    // can be null here.
    const MeshData& data = *meshShape(shape, mesh)->mesh;
    const int corners = int(p->corners.size());
    counts.positions = corners;
    // An attribute counts only if the mesh has it for each position; otherwise its count is 0.
    // Texture coordinates come as two floats, so 100 positions need 200 of them.
    counts.normals = data.normals.size() == data.positions.size() ? corners : 0;
    counts.texCoords = data.texCoords.size() == 2 * data.positions.size() ? corners : 0;
    counts.colors = data.colors.size() == data.positions.size() ? corners : 0;
    return kOk;
}

// Writes out the values for each corner of the primitive, looked up in the mesh's shared arrays.
// Positions take three floats a corner, normals three, texture coordinates two and colours four.
int SceneEngine::EngineGetPrimitiveArrays(int shape, int mesh, int primitive, PrimitiveArrays& arrays)
{
    Lock lock(m_mutex);
    onCall("EngineGetPrimitiveArrays", {double(shape), double(mesh), double(primitive)});
    const auto p = primitiveOf(shape, mesh, primitive);
    if (!p)
        return kNoGroup;
    const SceneShape& s = *meshShape(shape, mesh);
    const MeshData& data = *s.mesh;
    // Corners in the object's own frame, under its placement: the model's own transform and
    // a unit shape's placement applied.
    const SceneNode* owner = m_scene.node(s.owner);
    // The right-hand matrix acts first: a point goes through the shape's local transform and then
    // through the owner's base.
    const QMatrix4x4 frame = (owner ? owner->base : QMatrix4x4()) * s.local;
    // Normals need the inverse transpose to stay upright on the surface when the scale is uneven.
    // Their length may change by this, and they are not brought back to length one.
    const QMatrix3x3 turn = frame.normalMatrix();
    PrimitiveCounts counts;
    // The same counts that callers get from EngineGetPrimitiveArrange decide which arrays are
    // filled. They also guard the lookups below: an array that does not match the positions is not
    // read.
    EngineGetPrimitiveArrange(shape, mesh, primitive, counts);
    // Cleared first, because the loop appends and the caller may pass arrays already used.
    arrays = {};
    for (std::uint32_t corner : p->corners) {
        const Vec3f& v = data.positions[corner];
        const QVector3D at = frame.map(QVector3D(v.x, v.y, v.z));
        arrays.positions.insert(arrays.positions.end(), {at.x(), at.y(), at.z()});
        if (counts.normals) {
            const Vec3f& n = data.normals[corner];
            const float x = turn(0, 0) * n.x + turn(0, 1) * n.y + turn(0, 2) * n.z;
            const float y = turn(1, 0) * n.x + turn(1, 1) * n.y + turn(1, 2) * n.z;
            const float z = turn(2, 0) * n.x + turn(2, 1) * n.y + turn(2, 2) * n.z;
            arrays.normals.insert(arrays.normals.end(), {x, y, z});
        }
        if (counts.texCoords)
            arrays.texCoords.insert(arrays.texCoords.end(),
                                    {data.texCoords[2 * corner], data.texCoords[2 * corner + 1]});
        if (counts.colors) {
            const std::uint32_t c = data.colors[corner];
            // The four bytes are taken from the highest down and scaled to 0 to 1: 0xFF800040
            // becomes 1, about 0.502, 0 and about 0.251.
            arrays.colors.insert(arrays.colors.end(), {float((c >> 24) & 0xFF) / 255.0f, float((c >> 16) & 0xFF) / 255.0f,
                                                       float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f});
        }
    }
    return kOk;
}

int SceneEngine::EngineGetPolygonWordCount(int shape, int mesh, int primitive)
{
    Lock lock(m_mutex);
    onCall("EngineGetPolygonWordCount", {double(shape), double(mesh), double(primitive)});
    const auto p = primitiveOf(shape, mesh, primitive);
    if (!p)
        return kNoGroup;
    const std::size_t arity = p->lines ? 2 : 3;
    return int(p->elements.size() / arity * (arity + 1));
}

// Returns the number of polygons, not of words; EngineGetPolygonWordCount gives the latter.
// Triangle elements 0 1 2 2 1 3 become the words 3 0 1 2 3 2 1 3, and the result is 2.
int SceneEngine::EngineGetPolygons(int shape, int mesh, int primitive, std::vector<std::uint16_t>& words)
{
    Lock lock(m_mutex);
    onCall("EngineGetPolygons", {double(shape), double(mesh), double(primitive)});
    const auto p = primitiveOf(shape, mesh, primitive);
    if (!p)
        return kNoGroup;
    const std::size_t arity = p->lines ? 2 : 3;
    words.clear();
    // The condition stops before an incomplete polygon, in step with the division in
    // EngineGetPolygonWordCount.
    for (std::size_t i = 0; i + arity <= p->elements.size(); i += arity) {
        words.push_back(std::uint16_t(arity));
        words.insert(words.end(), p->elements.begin() + std::ptrdiff_t(i), p->elements.begin() + std::ptrdiff_t(i + arity));
    }
    return int(p->elements.size() / arity);
}

int SceneEngine::EngineSetMeshBlock(int shape, int mesh, int block, const void* data, int size)
{
    Lock lock(m_mutex);
    onCall("EngineSetMeshBlock", {double(shape), double(mesh), double(block), double(size)});
    SceneShape* s = meshShape(shape, mesh);
    if (!s)
        return kNoGroup;
    // Null data is allowed with size 0. That stores an empty block, for which EngineGetMeshBlock
    // returns 0 instead of kNoBlock.
    if (size < 0 || (size > 0 && !data))
        return kBadArgument;
    const char* bytes = static_cast<const char*>(data);
    // Replaces a block of the same number or makes a new one. The bytes are copied, so the caller
    // may free its own.
    s->blocks[block].assign(bytes, bytes + size);
    return kOk;
}

// Returns the full size of the block whatever was copied. A call with a null buffer asks for the
// size, and a result above the capacity shows that the copy was cut: a block of 100 bytes with
// capacity 40 copies 40 and returns 100.
int SceneEngine::EngineGetMeshBlock(int shape, int mesh, int block, void* buffer, int capacity)
{
    Lock lock(m_mutex);
    onCall("EngineGetMeshBlock", {double(shape), double(mesh), double(block), double(capacity)});
    const SceneShape* s = meshShape(shape, mesh);
    if (!s)
        return kNoGroup;
    const auto it = s->blocks.find(block);
    if (it == s->blocks.end())
        return kNoBlock;
    if (buffer && capacity > 0)
        std::memcpy(buffer, it->second.data(), std::min(it->second.size(), std::size_t(capacity)));
    return int(it->second.size());
}

}  // namespace platform::engine3d
