// The texture table as the scene converter walks it, the light settings file, colour-material
// files, and what a part model file holds before it is loaded.
#include "platform/engine3d/SceneEngine.h"

#include "platform/engine3d/ColorMaterialFile.h"
#include "platform/engine3d/LightFile.h"
#include "platform/engine3d/ModelFileCache.h"
#include "platform/m3d/M3dContainer.h"
#include "platform/m3d/M3dModel.h"
#include "platform/paths/ReplacingFile.h"

#include <QFile>

#include <algorithm>

namespace platform::engine3d {

namespace {

// Answers questions about textures, lights and files, mostly without holding the engine's lock
// during disk work. Files are read whole up to a size limit and parsed into local objects, and
// results or scene changes follow only once that has succeeded. The light calls copy the lights
// out before writing and take the lock after parsing when reading. Texture calls keep the lock
// throughout, even when one of them has to write a picture to the work folder.
constexpr qint64 kMaxLightFileSize = 1 << 20;
// 64 MiB, or 67,108,864 bytes; a file of exactly this size is still read.
constexpr qint64 kMaxColorFileSize = qint64(64) << 20;

// The whole file, or false when it cannot be read or is larger than the engine reads.
bool readWhole(const QString& path, qint64 limit, QByteArray& bytes)
{
    QFile file(path);
    // The size is tested before reading, so an oversized file never gets loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return false;
    bytes = file.readAll();
    // readAll cannot report a failure itself, so the file's error state is checked. On false,
    // bytes may hold part of the file.
    return file.error() == QFileDevice::NoError;
}

}  // namespace

// --- texture table ---------------------------------------------------------------------

int SceneEngine::EngineTextureSlotCount()
{
    Lock lock(m_mutex);
    onCall("EngineTextureSlotCount", {});
    // One past the highest slot, not the number of textures: slots 0 and 4 give 5. A caller
    // walking the range meets kNotFound at the gaps.
    return m_scene.textures.empty() ? 0 : m_scene.textures.rbegin()->first + 1;
}

int SceneEngine::EngineTextureUseCount(int slot)
{
    Lock lock(m_mutex);
    onCall("EngineTextureUseCount", {double(slot)});
    // Separates an unknown slot from a texture that exists but has 0 uses.
    if (!m_scene.textures.count(slot))
        return kNotFound;
    const auto nodes = std::count_if(m_scene.nodes.begin(), m_scene.nodes.end(),
                                     [slot](const auto& n) { return n.second.texture == slot; });
    const auto shapes = std::count_if(m_scene.shapes.begin(), m_scene.shapes.end(),
                                      [slot](const auto& s) { return s.second.texture == slot; });
    const auto materials = std::count_if(m_scene.materials.begin(), m_scene.materials.end(),
                                         [slot](const auto& m) { return m.second.texture == slot; });
    // Counts references, not distinct objects: two nodes, one shape and one material naming the
    // slot give 4.
    return int(nodes + shapes + materials);
}

int SceneEngine::EngineGetTextureMapping(int slot, TextureMapping& mapping)
{
    Lock lock(m_mutex);
    onCall("EngineGetTextureMapping", {double(slot)});
    const auto it = m_scene.textures.find(slot);
    if (it == m_scene.textures.end())
        return kNotFound;
    mapping = it->second.mapping;
    return kOk;
}

int SceneEngine::EngineGetTextureSource(int slot, QString& source)
{
    Lock lock(m_mutex);
    onCall("EngineGetTextureSource", {double(slot)});
    const auto it = m_scene.textures.find(slot);
    if (it == m_scene.textures.end())
        return kNotFound;
    if (it->second.embedded.isEmpty() || m_workFolder.isEmpty()) {
        source = it->second.source;
        return kOk;
    }
    // Runs under the lock. If it fails, source keeps the caller's value.
    const QString written = writeModelTexture(slot, it->second);
    if (written.isEmpty())
        return kWriteFailed;
    source = written;
    return kOk;
}

Handle SceneEngine::EngineGetTextureColorMaterial(int slot)
{
    Lock lock(m_mutex);
    onCall("EngineGetTextureColorMaterial", {double(slot)});
    if (!m_scene.textures.count(slot))
        return kNoGroup;
    // A material that carries the texture, else the material an object wears it with.
    for (const auto& [h, m] : m_scene.materials)
        if (m.texture == slot)
            return h;
    // The material is looked up as well, so a handle with no entry in the table is never returned.
    for (const auto& [h, n] : m_scene.nodes)
        if (n.texture == slot && n.material && m_scene.materials.count(n.material))
            return n.material;
    return kNoGroup;
}

// --- light settings file ---------------------------------------------------------------

int SceneEngine::EngineWriteLightFile(const QString& path)
{
    // Copied under the lock and written after its release, so a slow disk does not hold up other
    // calls. The lights go out in ascending order of id, without the map's keys.
    std::vector<SceneLight> lights;
    {
        Lock lock(m_mutex);
        onCall("EngineWriteLightFile", {});
        for (const auto& [id, light] : m_scene.lights)
            lights.push_back(light);
    }
    return paths::WriteFileReplacing(path, writeLightFile(lights)) ? kOk : kNotFound;
}

int SceneEngine::EngineReadLightFile(const QString& path)
{
    QByteArray text;
    std::vector<SceneLight> lights;
    // Reading and parsing finish before the scene is touched, so a bad file leaves the present
    // lights in place.
    if (!readWhole(path, kMaxLightFileSize, text) || !readLightFile(text, lights))
        return kNotFound;
    Lock lock(m_mutex);
    onCall("EngineReadLightFile", {double(lights.size())});
    m_scene.lights.clear();
    // Attachments hold light ids. Left alone, they could point to a missing light or to a new one
    // that happens to get the same id.
    for (auto& [h, n] : m_scene.nodes)
        n.light = -1;
    m_currentLight = -1;
    for (SceneLight& light : lights)
        m_scene.lights[m_scene.newLight()] = std::move(light);
    return kOk;
}

// --- part model files ------------------------------------------------------------------

int SceneEngine::EngineGetFileInfo(const QString& path, EngineFileInfo& info)
{
    {
        Lock lock(m_mutex);
        onCall("EngineGetFileInfo", {});
    }
    QByteArray bytes;
    if (!readWhole(path, kMaxModelFileSize, bytes))
        return kNotFound;
    quint32 offset = 0;
    m3d::M3dContainer container;
    // On success offset is where the leading picture ends and a model may begin.
    if (m3d::thumbnailSize(bytes, offset) != m3d::M3dError::None)
        return kBadModel;
    // A bare picture and a colour-material file are files without model.
    if (offset == quint32(bytes.size())) {
        // A 5,000-byte picture alone gives {5000, 0, 0, 5000}.
        info = {int(offset), 0, 0, int(offset)};
        return kOk;
    }
    const m3d::M3dError parsed = m3d::parseM3dFile(bytes, container);
    // Only a missing model signature leads to the colour-material attempt; any other parse error
    // means a model that cannot be read.
    if (parsed == m3d::M3dError::BadMagic) {
        // No model follows the picture: a colour-material file, or nothing the engine reads.
        ColorMaterial colour;
        if (!readColorMaterial(bytes, colour))
            return kBadModel;
        info = {int(offset), 0, 0, int(offset)};
        return kOk;
    }
    if (parsed != m3d::M3dError::None)
        return kBadModel;
    info.modelOffset = int(offset);
    // The bytes after the picture: a 12,000-byte file with a 2,000-byte picture gives 10,000.
    info.modelBytes = int(bytes.size() - qsizetype(offset));
    info.blockCount = int(container.blocks.size());
    info.byteCount = int(bytes.size());
    return kOk;
}

// --- colour-material files -------------------------------------------------------------

int SceneEngine::EngineLoadColorMaterialFile(const QString& path, int size, MaterialRecord& record, std::string& name)
{
    {
        Lock lock(m_mutex);
        onCall("EngineLoadColorMaterialFile", {double(size)});
    }
    QByteArray bytes;
    if (!readWhole(path, kMaxColorFileSize, bytes))
        return kNotFound;
    ColorMaterial colour;
    if (!readColorMaterial(bytes, colour))
        return kBadModel;
    // A size of 0 skips this check. It comes before the outputs are written, so a mismatch leaves
    // record and name untouched.
    if (size != 0 && quint32(size) != colorMaterialPictureSize(bytes))
        return kBadArgument;
    record = colour.record;
    name = std::move(colour.name);
    return kOk;
}

int SceneEngine::EngineQueryModelFile(const QString& path, ModelFileSummary& summary)
{
    {
        Lock lock(m_mutex);
        onCall("EngineQueryModelFile", {});
    }
    QByteArray bytes;
    if (!readWhole(path, kMaxModelFileSize, bytes))
        return kNotFound;
    m3d::M3dContainer container;
    m3d::M3dModel model;
    // Both parsers are needed: the container supplies the block count, the model everything else
    // in the summary.
    if (m3d::parseM3dFile(bytes, container) != m3d::M3dError::None ||
        m3d::readModelFile(bytes, model) != m3d::M3dError::None)
        return kBadModel;
    summary.name = model.name.toStdString();
    summary.maker = model.maker.toStdString();
    summary.unitCode = model.unitCode;
    summary.nodeCount = int(model.nodes.size());
    summary.meshCount = int(model.meshes.size());
    summary.blockCount = int(container.blocks.size());
    const m3d::Box3f box = model.bounds();
    // A model without extent reports zeros for both corners, so the caller never sees the limits
    // of an empty box; a single point at the origin looks the same.
    summary.min = box.isEmpty() ? Vec3f{} : Vec3f{box.min.x, box.min.y, box.min.z};
    summary.max = box.isEmpty() ? Vec3f{} : Vec3f{box.max.x, box.max.y, box.max.z};
    return kOk;
}

}  // namespace platform::engine3d
