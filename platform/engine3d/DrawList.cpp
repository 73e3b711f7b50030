/*
 * Flattens the scene tree into instances grouped in batches that share a mesh, a picture and a way
 * of drawing. update() rebuilds everything when the scene's revision or the highlighted node
 * changes: collect() walks the tree carrying inherited settings, add() turns each shape into an
 * instance and its shader record, and findFloor() then marks what receives shadows. Instances and
 * records run in parallel, and batches refer to them by index, so their order must not change
 * after the build.
 */
#include "platform/engine3d/DrawList.h"

#include "platform/engine3d/EdgeDetail.h"

#include <algorithm>

namespace platform::engine3d {

namespace {

constexpr std::array<float, 3> kHighlightGlow{0.35f, 0.25f, 0};
// The shaders raise the highlight to 1 + 127 x the shininess.
constexpr float kShininessSteps = 127;

InstanceRecord record(const QMatrix4x4& world, const MaterialRecord& look, float opacity, bool highlighted,
                      const std::optional<TextureReflection>& reflection)
{
    InstanceRecord r{};
    std::copy(world.constData(), world.constData() + 16, r.model.begin());
    const auto& v = look.values;
    // Of the material's values, 3 to 5 are the diffuse colour, 6 to 8 the specular, 9 to 11 the
    // glow, and a tenth of 0 to 2 is added to the glow below.
    r.diffuse = {v[3], v[4], v[5], opacity};
    r.specular = {v[6], v[7], v[8], std::clamp(look.shininess(), 0.0f, 1.0f)};
    // A reflecting picture highlights in place of its material: white, as bright as the share of
    // the face that reflects at the reflection's strength, and the sharper the larger its size.
    if (reflection && reflection->kind != 0) {
        // With 40 percent and a strength of 0.5 the share is 0.6 x 0.5 = 0.3; a size of 64 gives a
        // shininess of about 0.5.
        const float share = float((100 - reflection->percent) / 100.0 * std::clamp(reflection->strength, 0.0, 1.0));
        r.specular = {share, share, share, std::clamp(float(reflection->size) / kShininessSteps, 0.0f, 1.0f)};
    }
    for (std::size_t k = 0; k < 3; ++k)
        r.glow[k] = v[9 + k] + v[k] * 0.1f + (highlighted ? kHighlightGlow[k] : 0);
    return r;
}

}  // namespace

// True when the lists were rebuilt, false when the earlier ones still hold; changes to the scene
// are noticed only through its revision.
bool DrawList::update(const Scene& scene, Handle highlight)
{
    if (m_built && scene.revision() == m_revision && highlight == m_highlight)
        return false;
    m_built = true;
    m_revision = scene.revision();
    m_highlight = highlight;
    m_instances.clear();
    m_records.clear();
    m_batches.clear();
    m_bounds = Bounds{};
    collect(scene, kTop, QMatrix4x4(), {});
    // Needed only while collecting: its values index this build's batches, and a leftover entry
    // would lead the next build to a batch that no longer exists.
    m_batchOf.clear();
    findFloor();
    return true;
}

// `inherited` is passed by value, so what a node sets reaches its own shapes and descendants but
// not its siblings.
void DrawList::collect(const Scene& scene, Handle h, const QMatrix4x4& parentWorld, Inherited inherited)
{
    const SceneNode& n = scene.nodes.at(h);
    // Hides the whole branch, not just this node's shapes.
    if (!n.visible)
        return;
    const QMatrix4x4 world = h == kTop ? parentWorld : parentWorld * scene.localMatrix(n);
    if (n.material)
        inherited.material = n.material;
    if (n.texture >= 0)
        inherited.texture = n.texture;
    // The field has two uses: one special value switches the branch to wires, any other non-zero
    // value is a material that overrides those below. The deepest override wins, while wires stay
    // on for the rest of the branch.
    if (n.transparency == kTransparent)
        inherited.wire = true;
    else if (n.transparency)
        inherited.override = n.transparency;
    inherited.highlighted = inherited.highlighted || h == m_highlight;
    for (int id : n.shapes)
        add(scene, scene.shapes.at(id), world, inherited);
    for (Handle child : n.children)
        collect(scene, child, world, inherited);
}

void DrawList::add(const Scene& scene, const SceneShape& s, const QMatrix4x4& world, const Inherited& inherited)
{
    if (!s.mesh || (s.mesh->indices.empty() && s.mesh->lines.empty()))
        return;
    // A group drawn with another material shows that material only, without pictures.
    const Handle m = inherited.override ? inherited.override : (s.material ? s.material : inherited.material);
    const auto mat = scene.materials.find(m);
    const SceneMaterial* material = mat == scene.materials.end() ? nullptr : &mat->second;
    // The shape's own picture comes first, then its material's, then the one inherited from the
    // nodes above.
    const int wanted = inherited.override ? -1
                                          : (s.texture >= 0 ? s.texture
                                                            : (material && material->texture >= 0 ? material->texture
                                                                                                   : inherited.texture));
    const auto tex = scene.textures.find(wanted);
    // A picture the scene does not hold counts as none, so `tex` is used below only when `texture`
    // is not negative.
    const int texture = tex == scene.textures.end() ? -1 : wanted;
    static const SceneMaterial plain;
    const MaterialRecord& look = (material ? *material : plain).record;
    // Material and picture opacity multiply: 0.8 and 0.5 give 0.4, which makes the shape
    // translucent below unless it is drawn as wires.
    const float opacity = std::clamp(look.opacity(), 0.0f, 1.0f) * (texture >= 0 ? tex->second.mapping.opacity : 1.0f);
    const DrawBatch::Kind kind = inherited.wire ? DrawBatch::Wire
                                 : s.mesh->translucentColors || opacity < 0.999f ? DrawBatch::Translucent
                                                                                 : DrawBatch::Opaque;
    const QMatrix4x4 placed = world * s.local;
    // The index offered is the one a new batch will get; if the key exists already, the stored
    // index is kept and no batch is added.
    const auto [found, added] = m_batchOf.try_emplace({s.mesh.get(), texture, kind}, int(m_batches.size()));
    if (added)
        m_batches.push_back({s.mesh, texture, kind, {}});
    // Noted before the instance is appended, when the size still equals its coming index.
    m_batches[std::size_t(found->second)].instances.push_back(int(m_instances.size()));
    DrawInstance instance;
    instance.bounds = placedBounds(s.mesh->bounds, placed);
    instance.batch = found->second;
    // A negative determinant means the placement mirrors the mesh, which reverses the winding of
    // its triangles; a scale of (-1, 1, 1) does so.
    instance.mirrored = placed.determinant() < 0;
    instance.stretch = placementStretch(placed);
    m_instances.push_back(instance);
    static const std::optional<TextureReflection> noReflection;
    // One record for each instance, in the same order, so a single index serves both lists.
    m_records.push_back(
        record(placed, look, opacity, inherited.highlighted, texture >= 0 ? tex->second.reflection : noReflection));
    m_bounds.add(instance.bounds);
}

void DrawList::findFloor()
{
    // The floor is found among opaque faces; lines and see-through faces neither lie on it
    // nor cast shadows.
    std::vector<Bounds> things(m_instances.size());
    for (std::size_t i = 0; i < m_instances.size(); ++i) {
        const DrawBatch& b = m_batches[std::size_t(m_instances[i].batch)];
        if (b.kind == DrawBatch::Opaque && !b.mesh->indices.empty())
            things[i] = m_instances[i].bounds;
    }
    const std::optional<ShadowFloor> floor = findShadowFloor(things);
    // Cleared first, so a scene without a floor does not keep the height of the last one.
    m_floorHeight.reset();
    if (!floor)
        return;
    m_floorHeight = floor->height;
    for (std::size_t i = 0; i < m_instances.size(); ++i)
        m_instances[i].receivesShadows = floor->receives[i];
}

}  // namespace platform::engine3d
