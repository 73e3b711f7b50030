#include "platform/engine3d/SceneEngine.h"

#include "platform/engine3d/ModelExport.h"
#include "platform/engine3d/ModelImport.h"
#include "platform/engine3d/ModelLines.h"

#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::engine3d {

namespace {

// Upper bounds on what one call may hand over, so that a wrong count cannot exhaust memory.
constexpr int kMaxArrayCount = 1 << 22;
constexpr int kMaxPolygonSize = 8;
constexpr int kMaxUserDataSize = 1 << 20;
constexpr int kMaxImageSide = 16384;
constexpr int kDefaultSamples = 4;

LightRecord defaultLight()
{
    // A white parallel light from the south-east, 45 degrees high.
    LightRecord r;
    r.values = {1, 1, 1, 1, 1, 1, -0.634f, 0.309f, -0.707f, 0.634f, -0.309f, 0.707f, 0.4f, 45, -26, 5, 30, 0, 0.001f, 0};
    r.kind = LightRecord::Parallel;
    return r;
}

}  // namespace

SceneEngine::SceneEngine() : m_drawThread(std::this_thread::get_id())
{
    m_options[kOptionMotionQuality] = 1;
    m_options[kOptionAntialias] = kDefaultSamples;
    resetScene();
}

SceneEngine::~SceneEngine() = default;

void SceneEngine::onCall(const char*, std::initializer_list<double>) {}

void SceneEngine::resetScene()
{
    m_scene = Scene{};
    m_scene.lights[m_scene.newLight()].record = defaultLight();
    m_currentGroup = kTop;
    m_lastObject = kNoGroup;
    m_selected = kNoGroup;
    m_highlight = -1;
    m_currentLight = -1;
    m_hits.clear();
    m_storedViews.clear();
    m_viewCursor = {-1, -1};
    m_paths.clear();
    m_clock = 0;
    // The scene's blocks, header and symbol walks go with it; the temporary-file settings stay.
    m_wizard.sceneBlocks.clear();
    m_wizard.symbolHeader.clear();
    m_wizard.modelFiles.clear();
    m_wizard.walks.clear();
    m_wizard.reflections.clear();
}

RenderState SceneEngine::renderState() const
{
    RenderState state{m_scene,      m_camera,    m_shadingMode,  m_outlineEdges, m_interaction,
                      m_background, m_highlight, m_ambientBoost, m_diffuseBoost};
    if (m_backgroundShown && !m_backgroundImage.isNull()) {
        state.backgroundImage = &m_backgroundImage;
        state.backgroundSerial = m_backgroundSerial;
    }
    const auto option = [this](int number, int unset) {
        const auto it = m_options.find(number);
        return it == m_options.end() ? unset : it->second;
    };
    state.shadowLevel = option(kOptionShadow, 0);
    state.quickDrawing = m_interaction && option(kOptionMotionQuality, 1) == 0;
    state.samples = std::clamp(option(kOptionAntialias, kDefaultSamples), 0, 16);
    state.viewports = m_subViewports;
    state.eyeSeparation = float(std::clamp(option(kOptionStereoSeparation, 65), 0, 1000));
    state.convergence = 2.0f / float(std::clamp(option(kOptionStereoParallax, 2), 1, 100));
    return state;
}

SceneNode* SceneEngine::liveNode(Handle h)
{
    return h == kTop ? nullptr : m_scene.node(h);
}

SceneShape* SceneEngine::buildableShape(Handle group, int shape)
{
    return m_scene.shape(group, shape);
}

// --- life and drawing ------------------------------------------------------------------

int SceneEngine::EngineStart()
{
    Lock lock(m_mutex);
    onCall("EngineStart", {});
    return kOk;
}

void SceneEngine::EngineEnd()
{
    Lock lock(m_mutex);
    onCall("EngineEnd", {});
    resetScene();
}

int SceneEngine::EngineBindWindow(QWindow* window)
{
    Lock lock(m_mutex);
    onCall("EngineBindWindow", {});
    if (!window)
        return kNoGroup;
    if (m_bound)
        releaseSurface();
    m_drawThread = std::this_thread::get_id();
    const int r = bindSurface(window, 0, 0);
    m_bound = r == kOk;
    return r;
}

int SceneEngine::EngineBindOffscreen(int width, int height)
{
    Lock lock(m_mutex);
    onCall("EngineBindOffscreen", {double(width), double(height)});
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return kBadArgument;
    if (m_bound)
        releaseSurface();
    m_drawThread = std::this_thread::get_id();
    m_camera.setViewport(width, height);
    const int r = bindSurface(nullptr, width, height);
    m_bound = r == kOk;
    return r;
}

void SceneEngine::EngineUnbind()
{
    Lock lock(m_mutex);
    onCall("EngineUnbind", {});
    if (m_bound)
        releaseSurface();
    m_bound = false;
}

int SceneEngine::EngineRender()
{
    Lock lock(m_mutex);
    onCall("EngineRender", {});
    if (!ownsDrawing())
        return kWrongThread;
    if (!m_bound)
        return kNotBound;
    if (m_picture)
        return renderPicture(m_lastPicture);
    return drawFrame(renderState());
}

int SceneEngine::EngineSetViewport(int width, int height)
{
    Lock lock(m_mutex);
    onCall("EngineSetViewport", {double(width), double(height)});
    if (!ownsDrawing())
        return kWrongThread;
    if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide)
        return kBadArgument;
    m_camera.setViewport(width, height);
    return kOk;
}

int SceneEngine::EngineRenderImage(int width, int height, QImage& image)
{
    Lock lock(m_mutex);
    onCall("EngineRenderImage", {double(width), double(height)});
    if (!ownsDrawing())
        return kWrongThread;
    if (!m_bound)
        return kNotBound;
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
        return kBadArgument;
    return drawImage(renderState(), width, height, image);
}

int SceneEngine::EngineSaveImageFile(const QString& path, int width, int height)
{
    QImage image;
    const int r = EngineRenderImage(width, height, image);
    if (r != kOk)
        return r;
    return image.save(path) ? kOk : kNotFound;
}

void SceneEngine::EngineSetInteraction(bool dragging)
{
    Lock lock(m_mutex);
    onCall("EngineSetInteraction", {double(dragging)});
    m_interaction = dragging;
}

// --- scene tree ------------------------------------------------------------------------

Handle SceneEngine::EngineCreateChildGroup(Handle parent)
{
    Lock lock(m_mutex);
    onCall("EngineCreateChildGroup", {double(parent)});
    if (!m_scene.node(parent))
        return kNoGroup;
    return m_scene.newNode(SceneNode::Group, parent);
}

Handle SceneEngine::EngineCreateObject()
{
    Lock lock(m_mutex);
    onCall("EngineCreateObject", {});
    return m_scene.newNode(SceneNode::Object, kDetached);
}

int SceneEngine::EngineAttachObject(Handle object, Handle group)
{
    Lock lock(m_mutex);
    onCall("EngineAttachObject", {double(object), double(group)});
    if (!liveNode(object) || !m_scene.node(group) || object == group || m_scene.isAncestor(object, group))
        return kNoGroup;
    m_scene.attach(object, group);
    return kOk;
}

int SceneEngine::EngineDeleteGroup(Handle group)
{
    Lock lock(m_mutex);
    onCall("EngineDeleteGroup", {double(group)});
    if (group == kTop) {
        for (Handle child : std::vector<Handle>(m_scene.nodes[kTop].children))
            m_scene.erase(child);
    } else if (m_scene.node(group)) {
        m_scene.erase(group);
    } else {
        return kNoGroup;
    }
    if (!m_scene.node(m_currentGroup))
        m_currentGroup = kTop;
    if (!m_scene.node(m_selected))
        m_selected = kNoGroup;
    m_hits.clear();
    return kOk;
}

int SceneEngine::EngineGetObjectName(Handle node, std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineGetObjectName", {double(node)});
    const SceneNode* n = m_scene.node(node);
    if (!n)
        return kNoGroup;
    name = n->name;
    return kOk;
}

int SceneEngine::EngineSetObjectName(Handle node, const std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineSetObjectName", {double(node)});
    SceneNode* n = m_scene.node(node);
    if (!n)
        return kNoGroup;
    n->name = name;
    return kOk;
}

Handle SceneEngine::EngineGetParent(Handle node)
{
    Lock lock(m_mutex);
    onCall("EngineGetParent", {double(node)});
    const SceneNode* n = liveNode(node);
    return n && n->parent != kDetached && n->parent != kTop ? n->parent : kNoGroup;
}

int SceneEngine::EngineGetChildCount(Handle node)
{
    Lock lock(m_mutex);
    onCall("EngineGetChildCount", {double(node)});
    const SceneNode* n = m_scene.node(node);
    return n ? int(n->children.size()) : kNoGroup;
}

Handle SceneEngine::EngineGetChild(Handle node, int index)
{
    Lock lock(m_mutex);
    onCall("EngineGetChild", {double(node), double(index)});
    const SceneNode* n = m_scene.node(node);
    if (!n || index < 0 || index >= int(n->children.size()))
        return kNoGroup;
    return n->children[std::size_t(index)];
}

int SceneEngine::EngineSetCurrentGroup(Handle group)
{
    Lock lock(m_mutex);
    onCall("EngineSetCurrentGroup", {double(group)});
    if (!m_scene.node(group))
        return kNoGroup;
    m_currentGroup = group;
    return kOk;
}

Handle SceneEngine::EngineGetCurrentGroup()
{
    Lock lock(m_mutex);
    return m_currentGroup;
}

Handle SceneEngine::EngineGetLastObject()
{
    Lock lock(m_mutex);
    onCall("EngineGetLastObject", {});
    return m_scene.node(m_lastObject) ? m_lastObject : kNoGroup;
}

int SceneEngine::EngineShowGroup(Handle group, bool show)
{
    Lock lock(m_mutex);
    onCall("EngineShowGroup", {double(group), double(show)});
    SceneNode* n = m_scene.node(group);
    if (!n)
        return kNoGroup;
    n->visible = show;
    if (show)
        n->transparency = 0;
    m_scene.touch();
    return kOk;
}

bool SceneEngine::EngineIsShown(Handle group)
{
    Lock lock(m_mutex);
    const SceneNode* n = m_scene.node(group);
    return n && n->visible;
}

int SceneEngine::EngineSetTransparency(Handle group, Handle materialOrCode, int on)
{
    Lock lock(m_mutex);
    onCall("EngineSetTransparency", {double(group), double(materialOrCode), double(on)});
    SceneNode* n = m_scene.node(group);
    if (!n)
        return kNoGroup;
    if (on && materialOrCode != kTransparent && !m_scene.materials.count(materialOrCode))
        return kNoGroup;
    n->transparency = on ? materialOrCode : 0;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineSetHighlight(Handle group)
{
    Lock lock(m_mutex);
    onCall("EngineSetHighlight", {double(group)});
    if (group != -1 && !liveNode(group))
        return kNoGroup;
    m_highlight = group;
    return kOk;
}

int SceneEngine::EnginePlaceModel(Handle node, const Placement& placement)
{
    Lock lock(m_mutex);
    onCall("EnginePlaceModel", {double(node), placement.position.x, placement.position.y, placement.position.z,
                                placement.rotation.x, placement.rotation.y, placement.rotation.z, placement.scale.x,
                                placement.scale.y, placement.scale.z});
    SceneNode* n = liveNode(node);
    if (!n)
        return kNoGroup;
    n->placement = placement;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineGetPlacement(Handle node, Placement& placement)
{
    Lock lock(m_mutex);
    onCall("EngineGetPlacement", {double(node)});
    const SceneNode* n = liveNode(node);
    if (!n)
        return kNoGroup;
    placement = n->placement;
    return kOk;
}

int SceneEngine::EngineGetBounds(Handle group, int corner, Vec3f& point)
{
    Lock lock(m_mutex);
    onCall("EngineGetBounds", {double(group), double(corner)});
    if (corner < 0 || corner > 3 || !m_scene.node(group))
        return kNoGroup;
    const Bounds b = m_scene.subtreeBounds(corner >= 2 ? kTop : group);
    if (b.empty())
        return kNoGroup;
    point = corner % 2 ? b.max : b.min;
    return kOk;
}

// --- shapes ----------------------------------------------------------------------------

int SceneEngine::EngineCreateShape(Handle group, int kind)
{
    Lock lock(m_mutex);
    onCall("EngineCreateShape", {double(group), double(kind)});
    if (!m_scene.node(group))
        return kNoGroup;
    if (kind != FreeMesh && kind != Cone && kind != Sphere && kind != ExtrudedOutline && kind != Box && kind != Line)
        return kFailedShape;
    const int id = m_scene.newShape(group, kind);
    if (kind != FreeMesh)
        m_scene.rebuildShape(m_scene.shapes[id]);
    return id;
}

int SceneEngine::EnginePlaceShape(Handle group, int shape, const Vec3f& centre, const Vec3f& rotation,
                                  const Vec3f& size)
{
    Lock lock(m_mutex);
    onCall("EnginePlaceShape", {double(group), double(shape), centre.x, centre.y, centre.z, rotation.x, rotation.y,
                                rotation.z, size.x, size.y, size.z});
    SceneShape* s = buildableShape(group, shape);
    if (!s)
        return kNoGroup;
    s->local = placementMatrix({centre, rotation, size});
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineSetOutline(Handle group, int shape, std::span<const Point2f> points)
{
    Lock lock(m_mutex);
    onCall("EngineSetOutline", {double(group), double(shape), double(points.size())});
    SceneShape* s = buildableShape(group, shape);
    if (!s || s->kind != ExtrudedOutline)
        return kNoGroup;
    if (points.size() > std::size_t(kMaxArrayCount))
        return kBadArgument;
    s->outline.assign(points.begin(), points.end());
    m_scene.rebuildShape(*s);
    return kOk;
}

int SceneEngine::EngineSetLinePoints(Handle group, int shape, const Vec3f& from, const Vec3f& to)
{
    Lock lock(m_mutex);
    onCall("EngineSetLinePoints", {double(group), double(shape), from.x, from.y, from.z, to.x, to.y, to.z});
    SceneShape* s = buildableShape(group, shape);
    if (!s || s->kind != Line)
        return kNoGroup;
    s->vertices = {from, to};
    m_scene.rebuildShape(*s);
    return kOk;
}

int SceneEngine::EngineCutBoxOpening(Handle group, int shape, const BoxOpening& opening)
{
    Lock lock(m_mutex);
    onCall("EngineCutBoxOpening", {double(group), double(shape), opening.width, opening.height, opening.left,
                                   opening.lower});
    SceneShape* s = buildableShape(group, shape);
    if (!s || s->kind != Box)
        return kNoGroup;
    s->openings.push_back(opening);
    m_scene.rebuildShape(*s);
    return kOk;
}

int SceneEngine::EngineBeginArrays(Handle group, int shape)
{
    Lock lock(m_mutex);
    onCall("EngineBeginArrays", {double(group), double(shape)});
    SceneShape* s = buildableShape(group, shape);
    if (!s || s->kind != FreeMesh)
        return kNoGroup;
    s->building = true;
    s->vertices.clear();
    s->colors.clear();
    s->polygons.clear();
    return kOk;
}

int SceneEngine::EngineSetArray(Handle group, int shape, int kind, int count, const void* data)
{
    Lock lock(m_mutex);
    onCall("EngineSetArray", {double(group), double(shape), double(kind), double(count)});
    SceneShape* s = buildableShape(group, shape);
    if (!s || !s->building)
        return kNoGroup;
    if (count < 0 || count > kMaxArrayCount || (count > 0 && !data))
        return kBadArgument;
    switch (kind) {
    case Positions: {
        const auto* p = static_cast<const float*>(data);
        s->vertices.resize(std::size_t(count));
        for (int i = 0; i < count; ++i)
            s->vertices[std::size_t(i)] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
        return kOk;
    }
    case VertexColors: {
        const auto* c = static_cast<const std::uint32_t*>(data);
        s->colors.assign(c, c + count);
        return kOk;
    }
    case VertexTable:
        return kOk;  // a further per-vertex table the drawing does not use
    default:
        return kBadArgument;
    }
}

int SceneEngine::EngineAddPolygon(Handle group, int shape, std::span<const std::uint16_t> indices)
{
    Lock lock(m_mutex);
    onCall("EngineAddPolygon", {double(group), double(shape), double(indices.size())});
    SceneShape* s = buildableShape(group, shape);
    if (!s || !s->building)
        return kNoGroup;
    if (indices.size() < 3 || indices.size() > std::size_t(kMaxPolygonSize) ||
        s->polygons.size() >= std::size_t(kMaxArrayCount))
        return kBadArgument;
    s->polygons.emplace_back(indices.begin(), indices.end());
    return kOk;
}

int SceneEngine::EngineEndArrays(Handle group, int shape)
{
    Lock lock(m_mutex);
    onCall("EngineEndArrays", {double(group), double(shape)});
    SceneShape* s = buildableShape(group, shape);
    if (!s || !s->building)
        return kNoGroup;
    s->building = false;
    // Vertex colours either cover every vertex or are dropped; a face that names a vertex
    // that does not exist makes the whole mesh fail rather than read past the arrays.
    if (!s->colors.empty() && s->colors.size() != s->vertices.size())
        s->colors.clear();
    for (const auto& polygon : s->polygons)
        for (std::uint16_t i : polygon)
            if (i >= s->vertices.size()) {
                s->polygons.clear();
                m_scene.rebuildShape(*s);
                return kBadArgument;
            }
    m_scene.rebuildShape(*s);
    return kOk;
}

int SceneEngine::EngineSetShapeMaterial(Handle group, int shape, Handle material)
{
    Lock lock(m_mutex);
    onCall("EngineSetShapeMaterial", {double(group), double(shape), double(material)});
    SceneShape* s = buildableShape(group, shape);
    if (!s || (material != 0 && !m_scene.materials.count(material)))
        return kNoGroup;
    s->material = material;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineSetUnit(int code)
{
    Lock lock(m_mutex);
    onCall("EngineSetUnit", {double(code)});
    m_unit = code;
    return kOk;
}

int SceneEngine::EngineGetUnit(int& code)
{
    Lock lock(m_mutex);
    onCall("EngineGetUnit", {});
    code = m_unit;
    return kOk;
}

// --- models ----------------------------------------------------------------------------

Handle SceneEngine::EngineLoadModelFromMemory(Handle parent, const QByteArray& bytes, std::string* name)
{
    Lock lock(m_mutex);
    onCall("EngineLoadModelFromMemory", {double(parent), double(bytes.size())});
    if (parent == kCurrentGroup)
        parent = m_currentGroup;
    if (!m_scene.node(parent))
        return kNoGroup;
    m3d::M3dModel model;
    if (!readModelBytes(bytes, model))
        return kBadModel;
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
    if (!model)
        return kBadModel;
    if (name)
        *name = model->model.name.toStdString();
    const Handle placed = placeModel(model, parent);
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
    return m_scene.copySubtree(model);
}

int SceneEngine::EngineSelectModel(Handle model, int flag)
{
    Lock lock(m_mutex);
    onCall("EngineSelectModel", {double(model), double(flag)});
    const SceneNode* n = liveNode(model);
    if (!n || n->kind != SceneNode::Model)
        return kNoGroup;
    m_selected = flag ? model : kNoGroup;
    return kOk;
}

Handle SceneEngine::EngineInsertSelected(Handle group)
{
    Lock lock(m_mutex);
    onCall("EngineInsertSelected", {double(group)});
    if (!m_scene.node(m_selected) || !m_scene.node(group) || m_selected == group ||
        m_scene.isAncestor(m_selected, group))
        return kNoGroup;
    const Handle inserted = m_scene.node(m_selected)->parent == kDetached ? m_selected : m_scene.copySubtree(m_selected);
    m_scene.attach(inserted, group);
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
    if (b.empty())
        return kNoGroup;
    point = corner ? b.max : b.min;
    return kOk;
}

int SceneEngine::EngineQueryModelLines(Handle model, int kind, std::vector<std::pair<Vec3f, Vec3f>>* lines)
{
    Lock lock(m_mutex);
    onCall("EngineQueryModelLines", {double(model), double(kind)});
    if (!liveNode(model))
        return kNoGroup;
    std::vector<Segment> found;
    if (kind == kFoldLines)
        found = foldLines(m_scene, model);
    const int count = int(found.size());
    if (lines)
        *lines = std::move(found);
    return count;
}

bool SceneEngine::EngineExportModel(Handle group, m3d::M3dModel& model)
{
    Lock lock(m_mutex);
    onCall("EngineExportModel", {double(group)});
    if (!m_scene.node(group))
        return false;
    exportModel(m_scene, group, model);
    return true;
}

// --- user data -------------------------------------------------------------------------

int SceneEngine::EngineSetUserData(Handle node, int id, const void* data, int size)
{
    Lock lock(m_mutex);
    onCall("EngineSetUserData", {double(node), double(id), double(size)});
    SceneNode* n = m_scene.node(node);
    if (!n)
        return kNoGroup;
    if (size < 0 || size > kMaxUserDataSize || (size > 0 && !data))
        return kBadArgument;
    const auto* bytes = static_cast<const char*>(data);
    n->userData[id].assign(bytes, bytes + size);
    return kOk;
}

int SceneEngine::EngineGetUserDataSize(Handle node, int id)
{
    Lock lock(m_mutex);
    onCall("EngineGetUserDataSize", {double(node), double(id)});
    const SceneNode* n = m_scene.node(node);
    if (!n)
        return kNoGroup;
    const auto it = n->userData.find(id);
    return it == n->userData.end() ? kNoBlock : int(it->second.size());
}

int SceneEngine::EngineGetUserData(Handle node, int id, void* buffer, int capacity)
{
    Lock lock(m_mutex);
    onCall("EngineGetUserData", {double(node), double(id), double(capacity)});
    const SceneNode* n = m_scene.node(node);
    if (!n)
        return kNoGroup;
    const auto it = n->userData.find(id);
    if (it == n->userData.end())
        return kNoBlock;
    // A buffer smaller than the block is refused rather than overrun.
    if (capacity < int(it->second.size()) || (!buffer && !it->second.empty()))
        return kBadArgument;
    std::memcpy(buffer, it->second.data(), it->second.size());
    return kOk;
}

// --- materials and textures ------------------------------------------------------------

Handle SceneEngine::EngineCreateMaterial()
{
    Lock lock(m_mutex);
    onCall("EngineCreateMaterial", {});
    return m_scene.newMaterial();
}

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
        if (n.material == material)
            n.material = 0;
        if (n.transparency == material)
            n.transparency = 0;
    }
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

Handle SceneEngine::EngineNextMaterial(Handle material)
{
    Lock lock(m_mutex);
    const auto it = m_scene.materials.upper_bound(material);
    return it == m_scene.materials.end() ? -1 : it->first;
}

int SceneEngine::EngineSetObjectColor(Handle object, Handle material, std::uint32_t rgb)
{
    Lock lock(m_mutex);
    onCall("EngineSetObjectColor", {double(object), double(material), double(rgb)});
    SceneNode* n = m_scene.node(object);
    const auto it = m_scene.materials.find(material);
    if (!n || it == m_scene.materials.end())
        return kNoGroup;
    const MaterialRecord plain = MaterialRecord::fromRgb(rgb);
    std::copy(plain.values.begin(), plain.values.begin() + 12, it->second.record.values.begin());
    n->material = material;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineCreateTexture(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        return kNotFound;
    Lock lock(m_mutex);
    const int id = EngineCreateTextureFromImage(image);
    if (id >= 0)
        m_scene.textures[id].source = path;
    return id;
}

int SceneEngine::EngineCreateTextureFromImage(const QImage& image)
{
    Lock lock(m_mutex);
    onCall("EngineCreateTextureFromImage", {double(image.width()), double(image.height())});
    if (image.isNull() || image.width() > kMaxImageSide || image.height() > kMaxImageSide)
        return kNotFound;
    return m_scene.newTexture(image.convertToFormat(QImage::Format_RGBA8888));
}

int SceneEngine::EngineDeleteTexture(int texture)
{
    Lock lock(m_mutex);
    onCall("EngineDeleteTexture", {double(texture)});
    if (!m_scene.textures.erase(texture))
        return kNotFound;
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
    onCall("EngineSetTextureMapping", {double(texture), mapping.width, mapping.height});
    const auto it = m_scene.textures.find(texture);
    if (it == m_scene.textures.end())
        return kNotFound;
    it->second.mapping = mapping;
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineSetObjectTexture(Handle object, Handle material, int texture)
{
    Lock lock(m_mutex);
    onCall("EngineSetObjectTexture", {double(object), double(material), double(texture)});
    SceneNode* n = m_scene.node(object);
    if (!n || !m_scene.materials.count(material) || (texture != -1 && !m_scene.textures.count(texture)))
        return kNoGroup;
    n->material = material;
    n->texture = texture;
    m_scene.touch();
    return kOk;
}

// --- lights ----------------------------------------------------------------------------

int SceneEngine::EngineLightCount()
{
    Lock lock(m_mutex);
    onCall("EngineLightCount", {});
    return int(m_scene.lights.size());
}

int SceneEngine::EngineFirstLight()
{
    Lock lock(m_mutex);
    onCall("EngineFirstLight", {});
    return m_scene.lights.empty() ? -1 : m_scene.lights.begin()->first;
}

int SceneEngine::EngineNextLight(int light)
{
    Lock lock(m_mutex);
    onCall("EngineNextLight", {double(light)});
    const auto it = m_scene.lights.upper_bound(light);
    return it == m_scene.lights.end() ? -1 : it->first;
}

int SceneEngine::EngineSetCurrentLight(int light)
{
    Lock lock(m_mutex);
    onCall("EngineSetCurrentLight", {double(light)});
    if (light != -1 && !m_scene.lights.count(light))
        return kNotFound;
    m_currentLight = light;
    return kOk;
}

int SceneEngine::EngineCreateLight()
{
    Lock lock(m_mutex);
    onCall("EngineCreateLight", {});
    const int id = m_scene.newLight();
    m_scene.lights[id].record = defaultLight();
    return id;
}

int SceneEngine::EngineSetLight(int light, const LightRecord& record, const std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineSetLight", {double(light), double(record.kind)});
    const auto it = m_scene.lights.find(light);
    if (it == m_scene.lights.end())
        return kNotFound;
    it->second.record = record;
    it->second.name = name;
    return kOk;
}

int SceneEngine::EngineGetLight(int light, LightRecord& record, std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineGetLight", {double(light)});
    const auto it = m_scene.lights.find(light);
    if (it == m_scene.lights.end())
        return kNotFound;
    record = it->second.record;
    name = it->second.name;
    return kOk;
}

int SceneEngine::EngineDeleteLight(int light)
{
    Lock lock(m_mutex);
    onCall("EngineDeleteLight", {double(light)});
    if (!m_scene.lights.erase(light))
        return kNotFound;
    for (auto& [h, n] : m_scene.nodes)
        if (n.light == light)
            n.light = -1;
    if (m_currentLight == light)
        m_currentLight = -1;
    return kOk;
}

int SceneEngine::EngineSwitchLight(int light, bool on)
{
    Lock lock(m_mutex);
    onCall("EngineSwitchLight", {double(light), double(on)});
    const auto it = m_scene.lights.find(light);
    if (it == m_scene.lights.end())
        return kNotFound;
    it->second.on = on;
    return kOk;
}

int SceneEngine::EngineIsLightOn(int light)
{
    Lock lock(m_mutex);
    onCall("EngineIsLightOn", {double(light)});
    const auto it = m_scene.lights.find(light);
    return it == m_scene.lights.end() ? -1 : int(it->second.on);
}

int SceneEngine::EngineSetLightOption(int light, int value)
{
    Lock lock(m_mutex);
    onCall("EngineSetLightOption", {double(light), double(value)});
    const auto it = m_scene.lights.find(light);
    if (it == m_scene.lights.end())
        return kNotFound;
    it->second.option = value;
    return kOk;
}

void SceneEngine::EngineSetLightBoost(float ambient, float diffuse)
{
    Lock lock(m_mutex);
    onCall("EngineSetLightBoost", {ambient, diffuse});
    m_ambientBoost = ambient;
    m_diffuseBoost = diffuse;
}

int SceneEngine::EngineAttachLight(Handle object, int light)
{
    Lock lock(m_mutex);
    onCall("EngineAttachLight", {double(object), double(light)});
    SceneNode* n = liveNode(object);
    if (!n || !m_scene.lights.count(light))
        return kNoGroup;
    n->light = light;
    return kOk;
}

int SceneEngine::EngineGetAttachedLight(Handle object)
{
    Lock lock(m_mutex);
    onCall("EngineGetAttachedLight", {double(object)});
    const SceneNode* n = liveNode(object);
    return n ? n->light : -1;
}

int SceneEngine::EngineDetachLight(Handle object)
{
    Lock lock(m_mutex);
    onCall("EngineDetachLight", {double(object)});
    SceneNode* n = liveNode(object);
    if (!n)
        return kNoGroup;
    n->light = -1;
    return kOk;
}

int SceneEngine::EngineGetObjectLight(Handle object, ObjectLightDefinition& definition)
{
    Lock lock(m_mutex);
    onCall("EngineGetObjectLight", {double(object)});
    const SceneNode* n = liveNode(object);
    if (!n)
        return kNoGroup;
    const auto it = n->userData.find(kObjectLightBlock);
    if (it == n->userData.end() || it->second.size() != sizeof(ObjectLightDefinition))
        return kNoBlock;
    std::memcpy(&definition, it->second.data(), sizeof definition);
    return kOk;
}

// --- camera ----------------------------------------------------------------------------

int SceneEngine::EngineGetCamera(CameraView& view)
{
    Lock lock(m_mutex);
    onCall("EngineGetCamera", {});
    view = m_camera.view();
    return kOk;
}

int SceneEngine::EngineSetCamera(const CameraView& view)
{
    Lock lock(m_mutex);
    onCall("EngineSetCamera", {view.eye.x, view.eye.y, view.eye.z, view.direction.x, view.direction.y,
                               view.direction.z, view.viewAngle, view.twist, view.distance});
    m_camera.setView(view);
    return kOk;
}

int SceneEngine::EngineGetOrbit(OrbitView& orbit)
{
    Lock lock(m_mutex);
    onCall("EngineGetOrbit", {});
    orbit = m_camera.orbit();
    return kOk;
}

int SceneEngine::EngineSetOrbit(const OrbitView& orbit)
{
    Lock lock(m_mutex);
    onCall("EngineSetOrbit", {orbit.elevation, orbit.azimuth, orbit.target.x, orbit.target.y, orbit.target.z,
                              orbit.viewAngle, orbit.twist, orbit.distance});
    m_camera.setOrbit(orbit);
    return kOk;
}

int SceneEngine::EngineSetProjection(bool parallel)
{
    Lock lock(m_mutex);
    onCall("EngineSetProjection", {double(parallel)});
    m_camera.setParallel(parallel);
    return kOk;
}

bool SceneEngine::EngineIsParallel()
{
    Lock lock(m_mutex);
    onCall("EngineIsParallel", {});
    return m_camera.parallel();
}

int SceneEngine::EngineSetParallelSize(float width, float height)
{
    Lock lock(m_mutex);
    onCall("EngineSetParallelSize", {width, height});
    if (!(width > 0) || !(height > 0))
        return kBadArgument;
    m_camera.setParallelSize(width, height);
    return kOk;
}

int SceneEngine::EngineGetParallelSize(float& width, float& height)
{
    Lock lock(m_mutex);
    onCall("EngineGetParallelSize", {});
    width = m_camera.parallelWidth();
    height = m_camera.parallelHeight();
    return kOk;
}

int SceneEngine::EngineFitView(int mode, float viewAngle, float factor)
{
    Lock lock(m_mutex);
    onCall("EngineFitView", {double(mode), viewAngle, factor});
    if ((mode != 0 && mode != 1) || !(viewAngle >= 0 && viewAngle < 180) || !(factor > 0 && std::isfinite(factor)))
        return kBadArgument;
    const Bounds b = m_scene.subtreeBounds(kTop);
    if (b.empty())
        return kNoGroup;
    if (viewAngle > 0) {
        CameraView view = m_camera.view();
        view.viewAngle = viewAngle;
        m_camera.setView(view);
    }
    // In mode 1 a parallel view's factor is its size in scene sizes: the share is its inverse.
    m_camera.fit(b, mode == 1 && m_camera.parallel() ? 1 / factor : factor);
    return kOk;
}

int SceneEngine::EngineNavigate(int kind, const CameraView& pressed, float dx, float dy)
{
    Lock lock(m_mutex);
    onCall("EngineNavigate", {double(kind), dx, dy});
    if (kind < Camera::Walk || kind > Camera::ViewAngle)
        return kBadArgument;
    m_camera.navigate(Camera::Navigation(kind), pressed, dx, dy);
    return kOk;
}

// --- picking ---------------------------------------------------------------------------

int SceneEngine::EngineWindowToWorld(float x, float y, Vec3f& point)
{
    Lock lock(m_mutex);
    onCall("EngineWindowToWorld", {x, y});
    point = m_camera.windowToWorld(x, y);
    return kOk;
}

int SceneEngine::EngineRayCast(Handle group, const Vec3f& origin, const Vec3f& direction, RayHit* first)
{
    Lock lock(m_mutex);
    onCall("EngineRayCast", {double(group), origin.x, origin.y, origin.z, direction.x, direction.y, direction.z});
    m_hits = m_scene.rayCast(group, toQt(origin), toQt(direction));
    if (first)
        *first = m_hits.empty() ? RayHit{} : m_hits.front();
    return m_hits.empty() ? kNotFound : int(m_hits.size());
}

int SceneEngine::EngineGetRayHitCount()
{
    Lock lock(m_mutex);
    return int(m_hits.size());
}

int SceneEngine::EngineGetRayHit(int index, RayHit& hit)
{
    Lock lock(m_mutex);
    onCall("EngineGetRayHit", {double(index)});
    if (index < 0 || index >= int(m_hits.size()))
        return kNotFound;
    hit = m_hits[std::size_t(index)];
    return kOk;
}

// --- options and drawing style ---------------------------------------------------------

int SceneEngine::EngineSetOption(int number, int value)
{
    Lock lock(m_mutex);
    onCall("EngineSetOption", {double(number), double(value)});
    m_options[number] = value;
    return kOk;
}

int SceneEngine::EngineGetOption(int number)
{
    Lock lock(m_mutex);
    onCall("EngineGetOption", {double(number)});
    const auto it = m_options.find(number);
    return it == m_options.end() ? 0 : it->second;
}

int SceneEngine::EngineSetShadingMode(int mode)
{
    Lock lock(m_mutex);
    onCall("EngineSetShadingMode", {double(mode)});
    if (mode != 0 && mode != 1)
        return kBadArgument;
    m_shadingMode = mode;
    return kOk;
}

int SceneEngine::EngineGetShadingMode()
{
    Lock lock(m_mutex);
    return m_shadingMode;
}

int SceneEngine::EngineSetOutlineEdges(bool on)
{
    Lock lock(m_mutex);
    onCall("EngineSetOutlineEdges", {double(on)});
    m_outlineEdges = on;
    return kOk;
}

int SceneEngine::EngineSetBackgroundColor(std::uint32_t rgb)
{
    Lock lock(m_mutex);
    onCall("EngineSetBackgroundColor", {double(rgb)});
    m_background = rgb & 0xFFFFFF;
    return kOk;
}

}  // namespace platform::engine3d
