// Part models: loaded from files or memory, kept, copied, selected and inserted, their bounds,
// lines and export.
#include "platform/engine3d/SceneEngine.h"

#include "platform/engine3d/ModelExport.h"
#include "platform/engine3d/ModelImport.h"
#include "platform/engine3d/ModelLines.h"

namespace platform::engine3d {

Handle SceneEngine::EngineLoadModelFromMemory(Handle parent, const QByteArray& bytes, std::string* name)
{
    Lock lock(m_mutex);
    onCall("EngineLoadModelFromMemory", {double(parent), double(bytes.size())});
    // The mark for the current group is turned into a real handle before the lookup. The group is
    // checked before the bytes are read, so a missing group is reported even when the model is bad
    // too.
    if (parent == kCurrentGroup)
        parent = m_currentGroup;
    if (!m_scene.node(parent))
        return kNoGroup;
    m3d::M3dModel model;
    if (!readModelBytes(bytes, model))
        return kBadModel;
    // The name must be read before the model is moved away below. It is set even if placing the
    // model then fails.
    if (name)
        *name = model.name.toStdString();
    return placeModel(prepareModel(std::move(model)), parent);
}

Handle SceneEngine::EngineLoadModelFile(Handle parent, const QString& path, std::string* name)
{
    const PreparedModelPtr model = m_modelFiles.load(path);  // outside the lock: it may read the file
    Lock lock(m_mutex);
    onCall("EngineLoadModelFile", {double(parent)});
    if (parent == kCurrentGroup)
        parent = m_currentGroup;
    if (!m_scene.node(parent))
        return kNoGroup;
    // The file was already loaded, but its failure is reported after the group check, in the same
    // order as in EngineLoadModelFromMemory.
    if (!model)
        return kBadModel;
    if (name)
        *name = model->model.name.toStdString();
    const Handle placed = placeModel(model, parent);
    // The path is noted under the handle of the placed object, so loading one file twice gives two
    // entries.
    if (placed >= 0)
        m_wizard.modelFiles[placed] = path;
    return placed;
}

Handle SceneEngine::EngineLoadModel(Handle parent, const m3d::M3dModel& model)
{
    Lock lock(m_mutex);
    onCall("EngineLoadModel", {double(parent)});
    if (parent == kCurrentGroup)
        parent = m_currentGroup;
    if (!m_scene.node(parent))
        return kNoGroup;
    return placeModel(prepareModel(model), parent);
}

// The common last step of the three load calls, which hold the lock and have checked the parent.
// The last object and the model's cameras change only when the import succeeds; otherwise its
// result is passed on as it is.
Handle SceneEngine::placeModel(const PreparedModelPtr& model, Handle parent)
{
    const Handle h = importModel(m_scene, model, parent);
    if (h > 0) {
        m_lastObject = h;
        addSceneCameras(model->model);
    }
    return h;
}

int SceneEngine::EngineIsModelValid(Handle model)
{
    Lock lock(m_mutex);
    onCall("EngineIsModelValid", {double(model)});
    const SceneNode* n = liveNode(model);
    return n && n->kind == SceneNode::Model ? 1 : 0;
}

Handle SceneEngine::EngineCopyModel(Handle model)
{
    Lock lock(m_mutex);
    onCall("EngineCopyModel", {double(model)});
    const SceneNode* n = liveNode(model);
    if (!n || n->kind != SceneNode::Model)
        return kNoGroup;
    // Copies the model with everything below it. The selection and the last object are left as
    // they were.
    return m_scene.copySubtree(model);
}

int SceneEngine::EngineSelectModel(Handle model, int flag)
{
    Lock lock(m_mutex);
    onCall("EngineSelectModel", {double(model), double(flag)});
    const SceneNode* n = liveNode(model);
    if (!n || n->kind != SceneNode::Model)
        return kNoGroup;
    // Flag 0 clears the selection whichever model was selected, but the handle passed must still
    // be a live model. kNoGroup doubles as the mark for nothing selected.
    m_selected = flag ? model : kNoGroup;
    return kOk;
}

Handle SceneEngine::EngineInsertSelected(Handle group)
{
    Lock lock(m_mutex);
    onCall("EngineInsertSelected", {double(group)});
    // The group may be neither the selected model nor anything below it, as attaching would then
    // close a loop in the tree.
    if (!m_scene.node(m_selected) || !m_scene.node(group) || m_selected == group ||
        m_scene.isAncestor(m_selected, group))
        return kNoGroup;
    // A detached model is inserted itself, while one already in the scene is copied and stays
    // where it is. So selecting and inserting a detached model twice moves it the first time and
    // adds a copy the second time.
    const Handle inserted = m_scene.node(m_selected)->parent == kDetached ? m_selected : m_scene.copySubtree(m_selected);
    m_scene.attach(inserted, group);
    // One selection serves one insertion; the next needs EngineSelectModel again.
    m_selected = kNoGroup;
    return inserted;
}

int SceneEngine::EngineGetModelBounds(Handle model, int corner, Vec3f& point)
{
    Lock lock(m_mutex);
    onCall("EngineGetModelBounds", {double(model), double(corner)});
    const SceneNode* n = liveNode(model);
    if (!n || (corner != 0 && corner != 1))
        return kNoGroup;
    // In the model's own frame: everything below its placement.
    const Bounds b = m_scene.subtreeBounds(model, model);
    // A model without any extent has no corners to give, so the point stays untouched.
    if (b.empty())
        return kNoGroup;
    point = corner ? b.max : b.min;
    return kOk;
}

// Gives fold lines for kFoldLines. Another kind is no error: it returns 0 and empties the caller's
// list. A null list asks for the count alone.
int SceneEngine::EngineQueryModelLines(Handle model, int kind, std::vector<std::pair<Vec3f, Vec3f>>* lines)
{
    Lock lock(m_mutex);
    onCall("EngineQueryModelLines", {double(model), double(kind)});
    if (!liveNode(model))
        return kNoGroup;
    std::vector<Segment> found;
    if (kind == kFoldLines)
        found = foldLines(m_scene, model);
    // Counted before the move, which leaves the vector without its lines.
    const int count = int(found.size());
    if (lines)
        *lines = std::move(found);
    return count;
}

bool SceneEngine::EngineExportModel(Handle group, m3d::M3dModel& model)
{
    Lock lock(m_mutex);
    onCall("EngineExportModel", {double(group)});
    // Any node is accepted, not just a model, so a whole group can be exported. On false the
    // caller's model is untouched.
    if (!m_scene.node(group))
        return false;
    exportModel(m_scene, group, model);
    return true;
}

}  // namespace platform::engine3d
