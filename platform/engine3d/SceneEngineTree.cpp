// The scene tree: groups and objects, their names, visibility, see-through looks, highlight,
// placement and bounds, and the user data kept with them.
#include "platform/engine3d/SceneEngine.h"

#include <cstring>

namespace platform::engine3d {

namespace {

// The most bytes of user data one call may hand over.
constexpr int kMaxUserDataSize = 1 << 20;

}  // namespace

// Returns the new group's handle, or kNoGroup when the parent does not exist; nothing is created
// in that case.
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
    // A new object starts outside the tree. It gets its place through EngineAttachObject, and
    // until then EngineGetParent answers kNoGroup for it.
    return m_scene.newNode(SceneNode::Object, kDetached);
}

int SceneEngine::EngineAttachObject(Handle object, Handle group)
{
    Lock lock(m_mutex);
    onCall("EngineAttachObject", {double(object), double(group)});
    // The last two tests keep a node from being hung under itself or under its own descendants.
    // Such a loop would leave a walk through the tree without an end.
    if (!liveNode(object) || !m_scene.node(group) || object == group || m_scene.isAncestor(object, group))
        return kNoGroup;
    m_scene.attach(object, group);
    return kOk;
}

// Erases a group, or empties the whole scene when given the top node, which itself stays in place.
// Afterwards it repairs the engine's own references to nodes that may have gone.
int SceneEngine::EngineDeleteGroup(Handle group)
{
    Lock lock(m_mutex);
    onCall("EngineDeleteGroup", {double(group)});
    if (group == kTop) {
        // The loop runs over a copy of the child list, so it does not depend on the original
        // staying unchanged while children are erased.
        for (Handle child : std::vector<Handle>(m_scene.nodes[kTop].children))
            m_scene.erase(child);
    } else if (m_scene.node(group)) {
        m_scene.erase(group);
    } else {
        return kNoGroup;
    }
    // The current group or the selection may have been somewhere below the erased node, so both
    // are looked up again instead of being compared with the given handle.
    if (!m_scene.node(m_currentGroup))
        m_currentGroup = kTop;
    if (!m_scene.node(m_selected))
        m_selected = kNoGroup;
    // Earlier hits could still name erased nodes, so the whole list is dropped.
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

// Gives kNoGroup for an unknown node, a detached one and one directly below the top. A caller
// climbing the tree therefore stops before the top node and cannot tell these three cases apart.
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
    // Zero means an existing node without children; an unknown node gives kNoGroup instead.
    return n ? int(n->children.size()) : kNoGroup;
}

Handle SceneEngine::EngineGetChild(Handle node, int index)
{
    Lock lock(m_mutex);
    onCall("EngineGetChild", {double(node), double(index)});
    const SceneNode* n = m_scene.node(node);
    // Valid indexes run from 0 to the child count less one. Attaching or deleting nodes between
    // calls can change which child an index names.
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
    // Kept as a handle, not a pointer; EngineDeleteGroup sets it back to the top when the group
    // disappears.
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
    // EngineDeleteGroup does not reset m_lastObject, so the handle is checked here each time it is
    // asked for.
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
    // Showing a group also ends its see-through look. Hiding leaves that setting alone, but the
    // next show clears it.
    if (show)
        n->transparency = 0;
    m_scene.touch();
    return kOk;
}

bool SceneEngine::EngineIsShown(Handle group)
{
    Lock lock(m_mutex);
    const SceneNode* n = m_scene.node(group);
    // Tells only the node's own flag. A shown group below a hidden parent still answers true.
    return n && n->visible;
}

int SceneEngine::EngineSetTransparency(Handle group, Handle materialOrCode, int on)
{
    Lock lock(m_mutex);
    onCall("EngineSetTransparency", {double(group), double(materialOrCode), double(on)});
    SceneNode* n = m_scene.node(group);
    if (!n)
        return kNoGroup;
    // The handle matters only when switching on: it must be kTransparent or an existing material.
    // When switching off it is ignored and 0 is stored.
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
    // The value -1 names no node, so it passes without a lookup and replaces the former highlight.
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
    // If a motion of this node is running, the next EngineSetClock overwrites this placement with
    // the one from its keys.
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
    // This is the placement in force now, including one written by a motion.
    placement = n->placement;
    return kOk;
}

// Corners 0 and 1 are the least and greatest points of the group, 2 and 3 those of the whole
// scene. The group must exist even for 2 and 3, where its own bounds are not used.
int SceneEngine::EngineGetBounds(Handle group, int corner, Vec3f& point)
{
    Lock lock(m_mutex);
    onCall("EngineGetBounds", {double(group), double(corner)});
    if (corner < 0 || corner > 3 || !m_scene.node(group))
        return kNoGroup;
    const Bounds b = m_scene.subtreeBounds(corner >= 2 ? kTop : group);
    // Empty bounds have no corner to report, so the point is left untouched.
    if (b.empty())
        return kNoGroup;
    point = corner % 2 ? b.max : b.min;
    return kOk;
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
    // Replaces the block stored under this id. A size of 0 stores an empty block, which
    // EngineGetUserDataSize reports as 0, not as kNoBlock.
    n->userData[id].assign(bytes, bytes + size);
    return kOk;
}

// Gives the capacity needed for EngineGetUserData. Another thread may replace the block between
// the two calls, so the second one checks the size again.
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

}  // namespace platform::engine3d
