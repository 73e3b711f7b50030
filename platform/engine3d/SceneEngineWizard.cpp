// The calls the cabinet wizard adds: drawing switches, per-mesh materials and textures,
// the current scene's blocks and symbol header, and the plan symbol walk of a loaded model.

#include "platform/engine3d/SceneEngine.h"
#include "platform/engine3d/WizardSymbolHeader.h"
#include "platform/m3d/M3dContainer.h"
#include "platform/m3d/M3dSymbol.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace platform::engine3d {

namespace {

// The block and symbol header calls below take this handle for the scene. EngineGetSymbolHeader
// also recognises handles of loaded models, but has no header to give for them.
constexpr Handle kCurrentScene = -1;
constexpr int kPlanSymbolBlockId = 1;
// Reserved: sceneFileBlocks fills this block from the symbol header, so EngineSetSceneBlock
// refuses it.
constexpr int kDefinitionBlockId = 0;
// Scene blocks are small records; larger ones are refused.
constexpr qsizetype kMaxSceneBlock = 16 * 1024 * 1024;

// The plan symbol of a part model file: its block 1, else the symbols its model holds.
std::vector<m3d::SymbolDef> planSymbolOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    m3d::M3dContainer container;
    if (m3d::parseM3dFile(bytes, container) != m3d::M3dError::None)
        return {};
    std::vector<m3d::SymbolDef> defs;
    // The key pairs -1 with the block id, the same form sceneFileBlocks writes, so a block 1
    // stored on a scene is found here once its file is read as a part.
    const auto block = container.blocks.find({-1, kPlanSymbolBlockId});
    // A block that is missing, does not parse or holds no definitions is no failure; the search
    // goes on in the model itself.
    if (block != container.blocks.end() && m3d::parseSymbolBlock(block->second, defs) && !defs.empty())
        return defs;
    m3d::M3dModel model;
    if (m3d::readM3dModel(container.model, model) != m3d::M3dError::None)
        return {};
    // This may be empty too, which EngineOpenSymbolWalk reports as kNotFound, just as it does for
    // a file that cannot be opened or parsed.
    return model.symbols;
}

}  // namespace

int SceneEngine::EngineSetTempPrefix(const std::string& prefix)
{
    Lock lock(m_mutex);
    onCall("EngineSetTempPrefix", {});
    // Nothing is created or deleted here; the prefix only decides which files EngineCloseTempFiles
    // removes, and an empty one turns that removal off.
    m_wizard.tempPrefix = prefix;
    return kOk;
}

int SceneEngine::EngineCloseTempFiles()
{
    Lock lock(m_mutex);
    onCall("EngineCloseTempFiles", {});
    // Both tests guard the deletion below. An empty prefix would leave the pattern "*", which
    // matches every file in the folder, and an empty path makes QDir use the program's working
    // directory.
    if (m_wizard.tempPrefix.empty() || m_workFolder.isEmpty())
        return kOk;
    const QDir folder(m_workFolder);
    // With the prefix "ab" the pattern is "ab*", so ab1.tmp is listed and xab.tmp is not.
    // Subfolders are left out and hidden files are included.
    const QStringList made =
        folder.entryList({QString::fromStdString(m_wizard.tempPrefix) + u'*'}, QDir::Files | QDir::Hidden);
    // A file that cannot be removed does not stop the others, and the call still returns kOk.
    for (const QString& name : made)
        QFile::remove(folder.filePath(name));
    return kOk;
}

int SceneEngine::EngineSetSmoothShading(int value)
{
    Lock lock(m_mutex);
    onCall("EngineSetSmoothShading", {double(value)});
    // Stored as given, without a range check and without m_scene.touch(), unlike the material and
    // texture setters below.
    m_wizard.smoothShading = value;
    return kOk;
}

int SceneEngine::EngineSetDepthCue(int value)
{
    Lock lock(m_mutex);
    onCall("EngineSetDepthCue", {double(value)});
    m_wizard.depthCue = value;
    return kOk;
}

int SceneEngine::EngineGetOutlineEdges()
{
    Lock lock(m_mutex);
    onCall("EngineGetOutlineEdges", {});
    return m_outlineEdges ? 1 : 0;
}

int SceneEngine::EngineSetDrawFlags(int flags)
{
    Lock lock(m_mutex);
    onCall("EngineSetDrawFlags", {double(flags)});
    m_wizard.drawFlags = flags;
    return kOk;
}

int SceneEngine::EngineGetDrawFlags()
{
    Lock lock(m_mutex);
    onCall("EngineGetDrawFlags", {});
    return m_wizard.drawFlags;
}

int SceneEngine::EngineSetLighting(int on)
{
    Lock lock(m_mutex);
    onCall("EngineSetLighting", {double(on)});
    m_wizard.lighting = on;
    return kOk;
}

int SceneEngine::EngineUpdateLights()
{
    Lock lock(m_mutex);
    onCall("EngineUpdateLights", {});
    // No light is changed here; touching the scene is the whole effect.
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineMaterialUseCount(Handle material)
{
    Lock lock(m_mutex);
    onCall("EngineMaterialUseCount", {double(material)});
    // Checked first so that an unknown material (kNotFound) can be told from a known one that
    // nothing uses (0).
    if (!m_scene.materials.count(material))
        return kNotFound;
    int count = 0;
    // Each comparison adds 0 or 1. A material set on one node and two shapes gives 3.
    for (const auto& [h, n] : m_scene.nodes)
        count += n.material == material;
    for (const auto& [id, s] : m_scene.shapes)
        count += s.material == material;
    return count;
}

int SceneEngine::EngineSetMeshMaterial(int shape, int mesh, Handle material)
{
    Lock lock(m_mutex);
    onCall("EngineSetMeshMaterial", {double(shape), double(mesh), double(material)});
    SceneShape* s = meshShape(shape, mesh);
    // Material 0 means none and needs no entry in the table; any other handle must exist. An
    // unknown mesh and an unknown material give the same code.
    if (!s || (material != 0 && !m_scene.materials.count(material)))
        return kNoGroup;
    s->material = material;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineSetMeshTexture(int shape, int mesh, int texture)
{
    Lock lock(m_mutex);
    onCall("EngineSetMeshTexture", {double(shape), double(mesh), double(texture)});
    SceneShape* s = meshShape(shape, mesh);
    // Here -1 stands for no texture, whereas a material is cleared with 0.
    if (!s || (texture != -1 && !m_scene.textures.count(texture)))
        return kNoGroup;
    s->texture = texture;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineApplyMeshTexture(int shape, int mesh)
{
    Lock lock(m_mutex);
    onCall("EngineApplyMeshTexture", {double(shape), double(mesh)});
    // No field of the shape is written; the call only confirms that the mesh exists and touches
    // the scene.
    if (!meshShape(shape, mesh))
        return kNoGroup;
    // Texture coordinates come from the mesh itself or the texture's mapping when drawn.
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineRemoveMeshTexture(int shape, int mesh)
{
    Lock lock(m_mutex);
    onCall("EngineRemoveMeshTexture", {double(shape), double(mesh)});
    SceneShape* s = meshShape(shape, mesh);
    if (!s)
        return kNoGroup;
    // The same state as EngineSetMeshTexture with texture -1. The mesh's material stays, along
    // with any texture that material has.
    s->texture = -1;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineRemovePrimitiveTexture(int shape, int mesh, int primitive)
{
    Lock lock(m_mutex);
    onCall("EngineRemovePrimitiveTexture", {double(shape), double(mesh), double(primitive)});
    // Primitives wear their mesh's texture: there is nothing of their own to remove.
    return primitiveOf(shape, mesh, primitive) ? kOk : kNoGroup;
}

int SceneEngine::EngineTextureWearers(int texture)
{
    Lock lock(m_mutex);
    onCall("EngineTextureWearers", {double(texture)});
    if (!m_scene.textures.count(texture))
        return kNotFound;
    // Only direct references count. If five shapes share one material that has the texture, that
    // material adds 1 and the shapes add nothing unless they name the texture themselves.
    int count = 0;
    for (const auto& [h, n] : m_scene.nodes)
        count += n.texture == texture;
    for (const auto& [id, s] : m_scene.shapes)
        count += s.texture == texture;
    for (const auto& [id, m] : m_scene.materials)
        count += m.texture == texture;
    return count;
}

int SceneEngine::EngineSetTextureReflection(int texture, int kind, int percent, double strength, int size)
{
    Lock lock(m_mutex);
    onCall("EngineSetTextureReflection", {double(texture), double(kind), double(percent), strength, double(size)});
    if (!m_scene.textures.count(texture))
        return kNotFound;
    // Both 0 and 100 are accepted. The finite test also turns away NaN, which would pass ordinary
    // range comparisons written as rejections.
    if (percent < 0 || percent > 100 || !std::isfinite(strength))
        return kBadArgument;
    // The lookup above has shown that the texture exists, so the index operator cannot add one.
    // All four settings are replaced together.
    m_scene.textures[texture].reflection = TextureReflection{kind, percent, strength, size};
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineGetSceneBlockSize(Handle scene, int block)
{
    Lock lock(m_mutex);
    onCall("EngineGetSceneBlockSize", {double(scene), double(block)});
    if (scene != kCurrentScene)
        return kNoGroup;
    const auto it = m_wizard.sceneBlocks.find(block);
    // The size fits an int because EngineSetSceneBlock accepts at most 16 MiB, that is 16,777,216
    // bytes.
    return it == m_wizard.sceneBlocks.end() ? kNoBlock : int(it->second.size());
}

int SceneEngine::EngineGetSceneBlock(Handle scene, int block, QByteArray& bytes)
{
    Lock lock(m_mutex);
    onCall("EngineGetSceneBlock", {double(scene), double(block)});
    if (scene != kCurrentScene)
        return kNoGroup;
    const auto it = m_wizard.sceneBlocks.find(block);
    if (it == m_wizard.sceneBlocks.end())
        return kNoBlock;
    // The caller's array is written only on success; on the error returns above it keeps what it
    // held.
    bytes = it->second;
    return int(bytes.size());
}

int SceneEngine::EngineSetSceneBlock(Handle scene, int block, const QByteArray& bytes)
{
    Lock lock(m_mutex);
    onCall("EngineSetSceneBlock", {double(scene), double(block), double(bytes.size())});
    if (scene != kCurrentScene)
        return kNoGroup;
    // Block 0 is the symbol header's (9026).
    if (block == kDefinitionBlockId || block < 0 || bytes.size() > kMaxSceneBlock)
        return kBadArgument;
    // An empty array deletes the block, so a later read gives kNoBlock rather than size 0.
    // Deleting a block that is not there also returns kOk.
    if (bytes.isEmpty())
        m_wizard.sceneBlocks.erase(block);
    else
        m_wizard.sceneBlocks[block] = bytes;
    return kOk;
}

int SceneEngine::EngineGetSymbolHeader(Handle scene, QByteArray& header)
{
    Lock lock(m_mutex);
    onCall("EngineGetSymbolHeader", {double(scene)});
    // A loaded model's handle passes this test and then gets kNoBlock, while an unknown handle
    // gets kNoGroup.
    if (scene != kCurrentScene && !m_wizard.modelFiles.count(scene))
        return kNoGroup;
    if (scene != kCurrentScene || m_wizard.symbolHeader.isEmpty())
        return kNoBlock;
    header = m_wizard.symbolHeader;
    return kOk;
}

int SceneEngine::EngineSetSymbolHeader(Handle scene, const QByteArray& header)
{
    Lock lock(m_mutex);
    onCall("EngineSetSymbolHeader", {double(scene)});
    if (scene != kCurrentScene)
        return kNoGroup;
    if (header.size() != kSymbolHeaderSize)
        return kBadArgument;
    m_wizard.symbolHeader = header;
    return kOk;
}

// Gathers the scene blocks and the converted symbol header into one map. It takes no lock itself,
// so the caller must hold m_mutex while it runs. With blocks 1 and 5 and a header set, the keys
// are {-1, 1}, {-1, 5} and {-1, 0}.
m3d::BlockMap SceneEngine::sceneFileBlocks() const
{
    m3d::BlockMap blocks;
    for (const auto& [id, bytes] : m_wizard.sceneBlocks)
        blocks[{-1, id}] = bytes;
    if (!m_wizard.symbolHeader.isEmpty())
        blocks[{-1, kDefinitionBlockId}] = DefinitionBlockFromSymbolHeader(m_wizard.symbolHeader);
    return blocks;
}

// Starts a walk in three steps: copy the path under the lock, read the file without it, then lock
// again to store the result. The walk owns its definitions, so it no longer needs the model or its
// file afterwards.
int SceneEngine::EngineOpenSymbolWalk(Handle model)
{
    QString path;
    {
        Lock lock(m_mutex);
        onCall("EngineOpenSymbolWalk", {double(model)});
        const auto it = m_wizard.modelFiles.find(model);
        // A recorded file is not enough; the model's node must still be in the scene.
        if (it == m_wizard.modelFiles.end() || !m_scene.node(model))
            return kNoGroup;
        path = it->second;
    }
    std::vector<m3d::SymbolDef> defs = planSymbolOf(path);  // outside the lock: it reads the file
    Lock lock(m_mutex);
    if (defs.empty())
        return kNotFound;
    // The counter only moves forward, so a closed walk's number is not handed to the next one.
    const int walk = m_wizard.nextWalk++;
    m_wizard.walks[walk] = {std::move(defs), 0};
    return walk;
}

int SceneEngine::EngineFirstSymbol(int walk, int& kind, QByteArray& record)
{
    Lock lock(m_mutex);
    onCall("EngineFirstSymbol", {double(walk)});
    const auto it = m_wizard.walks.find(walk);
    if (it == m_wizard.walks.end())
        return kNoGroup;
    it->second.next = 0;
    // This locks m_mutex again while it is already held, so the mutex must let one thread lock it
    // twice. It also reports a second call, EngineNextSymbol, to onCall.
    return EngineNextSymbol(walk, kind, record);
}

int SceneEngine::EngineNextSymbol(int walk, int& kind, QByteArray& record)
{
    Lock lock(m_mutex);
    onCall("EngineNextSymbol", {double(walk)});
    const auto it = m_wizard.walks.find(walk);
    if (it == m_wizard.walks.end())
        return kNoGroup;
    SymbolWalk& w = it->second;
    // At the end the position stays put and the outputs are untouched, so further calls keep
    // giving kNotFound until EngineFirstSymbol rewinds the walk.
    if (w.next >= w.defs.size())
        return kNotFound;
    kind = w.defs[w.next].kind;
    record = w.defs[w.next].record;
    ++w.next;
    return kOk;
}

int SceneEngine::EngineCloseSymbolWalk(int walk)
{
    Lock lock(m_mutex);
    onCall("EngineCloseSymbolWalk", {double(walk)});
    // The erase returns how many entries it removed, so closing the same walk twice gives kOk and
    // then kNoGroup.
    return m_wizard.walks.erase(walk) ? kOk : kNoGroup;
}

}  // namespace platform::engine3d
