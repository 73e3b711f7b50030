// Materials and textures: the scene's tables and the colour or picture of an object.
#include "platform/engine3d/SceneEngine.h"

#include "platform/image/WholePicture.h"

#include <algorithm>

namespace platform::engine3d {

Handle SceneEngine::EngineCreateMaterial()
{
    Lock lock(m_mutex);
    onCall("EngineCreateMaterial", {});
    return m_scene.newMaterial();
}

// Nodes and shapes refer to a material by its handle, so a new record reaches whatever wears it
// without a visit to each.
int SceneEngine::EngineSetMaterial(Handle material, const MaterialRecord& record, const std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineSetMaterial", {double(material)});
    const auto it = m_scene.materials.find(material);
    if (it == m_scene.materials.end())
        return kNoGroup;
    it->second.record = record;
    it->second.name = name;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineGetMaterial(Handle material, MaterialRecord& record, std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineGetMaterial", {double(material)});
    const auto it = m_scene.materials.find(material);
    if (it == m_scene.materials.end())
        return kNoGroup;
    record = it->second.record;
    name = it->second.name;
    return kOk;
}

int SceneEngine::EngineDeleteMaterial(Handle material)
{
    Lock lock(m_mutex);
    onCall("EngineDeleteMaterial", {double(material)});
    if (!m_scene.materials.erase(material))
        return kNoGroup;
    // Whatever wore it falls back to its default look.
    for (auto& [h, n] : m_scene.nodes) {
        // The two tests are independent because one node may hold the same handle in both fields.
        if (n.material == material)
            n.material = 0;
        if (n.transparency == material)
            n.transparency = 0;
    }
    // A shape with material 0 takes its owner's material in meshMaterial, so after this a mesh
    // reports the object's own material, or 0 if that was the deleted one too.
    for (auto& [id, s] : m_scene.shapes)
        if (s.material == material)
            s.material = 0;
    m_scene.touch();
    return kOk;
}

Handle SceneEngine::EngineFirstMaterial()
{
    Lock lock(m_mutex);
    return m_scene.materials.empty() ? -1 : m_scene.materials.begin()->first;
}

// Works from the order of handles, not from a stored position: a material may be deleted during
// the walk and its handle still leads to the next one. -1 ends the walk.
Handle SceneEngine::EngineNextMaterial(Handle material)
{
    Lock lock(m_mutex);
    const auto it = m_scene.materials.upper_bound(material);
    return it == m_scene.materials.end() ? -1 : it->first;
}

// The colour is written into the shared material record, so other objects that wear the same
// material change with this one. Both handles are looked up before anything is written, so a
// failed call alters neither.
int SceneEngine::EngineSetObjectColor(Handle object, Handle material, std::uint32_t rgb)
{
    Lock lock(m_mutex);
    onCall("EngineSetObjectColor", {double(object), double(material), double(rgb)});
    SceneNode* n = m_scene.node(object);
    const auto it = m_scene.materials.find(material);
    if (!n || it == m_scene.materials.end())
        return kNoGroup;
    const MaterialRecord plain = MaterialRecord::fromRgb(rgb);
    // The first 12 values come from the plain colour; those after them, and the material's name,
    // stay as they were.
    std::copy(plain.values.begin(), plain.values.begin() + 12, it->second.record.values.begin());
    n->material = material;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineCreateTexture(const QString& path)
{
    // A picture that ends early makes no texture, as a missing one: its face keeps its colour.
    const QImage image = platform::image::ReadWholePicture(path);
    if (image.isNull())
        return kNotFound;
    // The picture was read before this lock, so a slow file does not hold up other callers. From
    // here the lock is kept until the source is noted, so nobody can delete the texture in
    // between. The call below locks m_mutex again, which therefore has to be recursive.
    Lock lock(m_mutex);
    const int id = EngineCreateTextureFromImage(image);
    // The test relies on failure codes being negative. Without it the subscript would add a
    // texture entry under the code's number.
    if (id >= 0)
        m_scene.textures[id].source = path;
    return id;
}

int SceneEngine::EngineCreateTextureFromImage(const QImage& image)
{
    Lock lock(m_mutex);
    onCall("EngineCreateTextureFromImage", {double(image.width()), double(image.height())});
    // Each side is limited by itself; a side of exactly kMaxImageSide is still accepted.
    if (image.isNull() || image.width() > kMaxImageSide || image.height() > kMaxImageSide)
        return kNotFound;
    // Converting here gives the stored textures one pixel layout, whatever format the picture came
    // in.
    return m_scene.newTexture(image.convertToFormat(QImage::Format_RGBA8888));
}

int SceneEngine::EngineDeleteTexture(int texture)
{
    Lock lock(m_mutex);
    onCall("EngineDeleteTexture", {double(texture)});
    if (!m_scene.textures.erase(texture))
        return kNotFound;
    // The mark for no texture is -1, while a missing material is 0. Objects and shapes both hold
    // texture numbers, so both tables are cleared of the deleted one.
    for (auto& [h, n] : m_scene.nodes)
        if (n.texture == texture)
            n.texture = -1;
    for (auto& [id, s] : m_scene.shapes)
        if (s.texture == texture)
            s.texture = -1;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineSetTextureMapping(int texture, const TextureMapping& mapping)
{
    Lock lock(m_mutex);
    onCall("EngineSetTextureMapping", {double(texture), double(mapping.kind), double(mapping.parameter), mapping.width,
                                       mapping.height, double(mapping.flags), double(mapping.secondParameter),
                                       mapping.opacity});
    const auto it = m_scene.textures.find(texture);
    if (it == m_scene.textures.end())
        return kNotFound;
    SceneTexture& placed = it->second;
    // The tile is worked out at the first placement and again when more than the flags changed; a
    // change of flags alone keeps the present tile. The comparison needs the former mapping, so it
    // has to come before the assignment below.
    if (!placed.placed || !ChangesOnlyFlags(placed.mapping, mapping))
        placed.tile = ResolveTextureTile(mapping);
    placed.mapping = mapping;
    placed.placed = true;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineSetObjectTexture(Handle object, Handle material, int texture)
{
    Lock lock(m_mutex);
    onCall("EngineSetObjectTexture", {double(object), double(material), double(texture)});
    SceneNode* n = m_scene.node(object);
    // Texture -1 is let through and takes the picture off the object. Any other number must be in
    // the table, and the material must exist in either case, so -1 still needs a valid material.
    if (!n || !m_scene.materials.count(material) || (texture != -1 && !m_scene.textures.count(texture)))
        return kNoGroup;
    // Only the handle is stored on the object; unlike in EngineSetObjectColor, the material's
    // record is not changed.
    n->material = material;
    n->texture = texture;
    m_scene.touch();
    return kOk;
}

// Stores nothing on the object or the material. It checks that both exist and marks the scene as
// touched.
int SceneEngine::EngineEndObjectTexture(Handle object, Handle material)
{
    Lock lock(m_mutex);
    onCall("EngineEndObjectTexture", {double(object), double(material)});
    if (!m_scene.node(object) || !m_scene.materials.count(material))
        return kNoGroup;
    // The faces take their texture coordinates from the mesh or the placement when drawn.
    m_scene.touch();
    return kOk;
}

}  // namespace platform::engine3d
