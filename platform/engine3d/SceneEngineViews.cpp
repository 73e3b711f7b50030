// The engine's stored views, the orbit about a point and the part motions on the engine clock.
#include "platform/engine3d/SceneEngine.h"

#include <algorithm>
#include <cmath>

namespace platform::engine3d {

namespace {

// Keeps camera views under list numbers and moves parts along timed keys. The view calls take 0
// for the live camera, 1 for the stored views, or the handle of a walk path, whose keys are then
// treated as views. For a motion, EngineSetMotion stores the keys, EngineStartMotion picks the
// direction, and each EngineSetClock has moveMotions turn the clock into a position and a node
// placement. Nothing moves between clock calls.
constexpr int kLiveList = 0;
constexpr int kStoredList = 1;
constexpr int kMaxMotionKeys = 4096;

}  // namespace

// Works from the view passed in as pressed, with dx and dy handed on together with it, so the
// caller supplies the starting view on each call.
int SceneEngine::EngineOrbitAbout(const CameraView& pressed, const Vec3f& centre, float dx, float dy)
{
    Lock lock(m_mutex);
    onCall("EngineOrbitAbout", {centre.x, centre.y, centre.z, dx, dy});
    m_camera.orbitAbout(pressed, toQt(centre), dx, dy);
    return kOk;
}

// --- stored views ----------------------------------------------------------------------

int SceneEngine::EngineNewView(int list)
{
    Lock lock(m_mutex);
    onCall("EngineNewView", {double(list)});
    // Paths are tried before the list number is checked, so path handles must differ from
    // kStoredList, or stored views could no longer be added.
    if (path(list))
        return newPathKey(list);
    if (list != kStoredList || int(m_storedViews.size()) >= kMaxStoredViews)
        return kNotFound;
    m_storedViews.emplace_back(m_camera.view());
    // The copy of the live camera does not inherit its name; the caller names the view through
    // EngineSetView.
    m_storedViews.back()->name.clear();
    return int(m_storedViews.size()) - 1;
}

int SceneEngine::EngineDeleteView(int list, int index)
{
    Lock lock(m_mutex);
    onCall("EngineDeleteView", {double(list), double(index)});
    if (path(list))
        return deletePathKey(list, index);
    if (list != kStoredList || index < 0 || index >= int(m_storedViews.size()) || !m_storedViews[std::size_t(index)])
        return kNotFound;
    // Indexes stay stable: the last entries are dropped, inner ones left empty.
    m_storedViews[std::size_t(index)].reset();
    // With entries 0, 1 and 2, deleting 1 leaves a gap and the size at 3. Deleting 2 then drops
    // both, and the next new view gets index 1.
    while (!m_storedViews.empty() && !m_storedViews.back())
        m_storedViews.pop_back();
    return kOk;
}

int SceneEngine::EngineFirstView(int list, std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineFirstView", {double(list)});
    if (list != kLiveList && list != kStoredList)
        return kNotFound;
    m_viewCursor[std::size_t(list)] = -1;
    // Called with the lock still held, so m_mutex must let the same thread lock it again.
    return EngineNextView(list, name);
}

// Steps through a list from the cursor that EngineFirstView sets to -1. Each list has its own
// cursor, so walking one does not disturb the other. Path handles are refused here.
int SceneEngine::EngineNextView(int list, std::string& name)
{
    Lock lock(m_mutex);
    onCall("EngineNextView", {double(list)});
    if (list != kLiveList && list != kStoredList)
        return kNotFound;
    int& cursor = m_viewCursor[std::size_t(list)];
    if (list == kLiveList) {
        // The live list has a single entry, 0. Once it has been given, the cursor is no longer
        // negative and the walk is over until EngineFirstView.
        if (cursor >= 0)
            return kNotFound;
        cursor = 0;
        name = m_camera.view().name;
        return 0;
    }
    // Gaps left by deleted views are skipped: with entries 0 and 2 filled, the walk gives 0, 2 and
    // then kNotFound.
    for (int i = cursor + 1; i < int(m_storedViews.size()); ++i)
        if (m_storedViews[std::size_t(i)]) {
            cursor = i;
            name = m_storedViews[std::size_t(i)]->name;
            return i;
        }
    cursor = int(m_storedViews.size());
    return kNotFound;
}

int SceneEngine::EngineGetView(int list, int index, CameraView& view)
{
    Lock lock(m_mutex);
    onCall("EngineGetView", {double(list), double(index)});
    if (list == kLiveList && index == 0) {
        view = m_camera.view();
        return kOk;
    }
    if (path(list)) {
        const PathKey* key = pathKey(list, index);
        if (!key)
            return kNotFound;
        view = key->camera;
        return kOk;
    }
    if (list != kStoredList || index < 0 || index >= int(m_storedViews.size()) || !m_storedViews[std::size_t(index)])
        return kNotFound;
    view = *m_storedViews[std::size_t(index)];
    return kOk;
}

int SceneEngine::EngineSetView(int list, int index, const CameraView& view)
{
    Lock lock(m_mutex);
    onCall("EngineSetView", {double(list), double(index), view.eye.x, view.eye.y, view.eye.z});
    if (list == kLiveList && index == 0) {
        m_camera.setView(view);
        return kOk;
    }
    if (path(list)) {
        PathKey* key = pathKey(list, index);
        if (!key)
            return kNotFound;
        // The key's present camera goes in with the new view, and the key's span stays as it was.
        key->camera = asCameraHolds(key->camera, view);
        return kOk;
    }
    if (list != kStoredList || index < 0 || index >= int(m_storedViews.size()) || !m_storedViews[std::size_t(index)])
        return kNotFound;
    m_storedViews[std::size_t(index)] = asCameraHolds(*m_storedViews[std::size_t(index)], view);
    return kOk;
}

// --- part motions ----------------------------------------------------------------------

int SceneEngine::EngineGetObjectShape(Handle node)
{
    Lock lock(m_mutex);
    onCall("EngineGetObjectShape", {double(node)});
    const SceneNode* n = m_scene.node(node);
    // Only the first shape is reported, and kNoGroup stands both for an unknown node and for one
    // without shapes.
    return n && !n->shapes.empty() ? n->shapes.front() : kNoGroup;
}

int SceneEngine::EngineSetMotion(Handle node, std::span<const MotionKey> keys)
{
    Lock lock(m_mutex);
    onCall("EngineSetMotion", {double(node), double(keys.size())});
    SceneNode* n = liveNode(node);
    if (!n)
        return kNoGroup;
    // No keys means removing the motion; the node stays where the motion last put it.
    if (keys.empty()) {
        n->motion.reset();
        return kOk;
    }
    if (keys.size() < 2 || keys.size() > std::size_t(kMaxMotionKeys))
        return kBadArgument;
    // Times may repeat but not fall. The finite test is needed besides the order test, because
    // comparisons with NaN are false and would let it through.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!std::isfinite(keys[i].time) || (i > 0 && keys[i].time < keys[i - 1].time))
            return kBadArgument;
    SceneMotion motion;
    motion.keys.assign(keys.begin(), keys.end());
    motion.position = keys.front().time;
    n->motion = std::move(motion);
    // The node jumps to its first key at once, without waiting for a start or a clock call.
    n->placement = n->motion->placementAt(n->motion->position);
    m_scene.touch();
    return kOk;
}

int SceneEngine::EngineGetMotionKeyCount(Handle node)
{
    Lock lock(m_mutex);
    onCall("EngineGetMotionKeyCount", {double(node)});
    const SceneNode* n = m_scene.node(node);
    if (!n)
        return kNoGroup;
    return n->motion ? int(n->motion->keys.size()) : 0;
}

int SceneEngine::EngineGetMotionState(Handle node)
{
    Lock lock(m_mutex);
    onCall("EngineGetMotionState", {double(node)});
    const SceneNode* n = m_scene.node(node);
    // The value -1 covers both an unknown node and one without a motion.
    return n && n->motion ? int(n->motion->state) : -1;
}

int SceneEngine::EngineStartMotion(Handle node)
{
    Lock lock(m_mutex);
    onCall("EngineStartMotion", {double(node)});
    SceneNode* n = m_scene.node(node);
    if (!n || !n->motion)
        return kNoGroup;
    SceneMotion& m = *n->motion;
    // A motion already running is left alone, and the call still succeeds.
    if (m.state == SceneMotion::AtStart || m.state == SceneMotion::AtEnd) {
        m.state = m.state == SceneMotion::AtStart ? SceneMotion::Forward : SceneMotion::Back;
        // A motion stopped half-way resumes from where it stands.
        const double done = m.state == SceneMotion::Forward ? m.position - m.keys.front().time
                                                            : m.keys.back().time - m.position;
        // The start is dated back by the part already covered. With keys from 0 to 10, a forward
        // motion stopped at 4 turns back with 6 covered; at clock 100 the start becomes 94, and at
        // clock 101 the position is 10 - 7 = 3.
        m.startClock = m_clock - done;
    }
    return kOk;
}

int SceneEngine::EngineStopMotion(Handle node)
{
    Lock lock(m_mutex);
    onCall("EngineStopMotion", {double(node)});
    auto stop = [](SceneMotion& m) {
        if (m.state == SceneMotion::Forward)
            m.state = SceneMotion::AtEnd;  // the next start turns it back
        else if (m.state == SceneMotion::Back)
            m.state = SceneMotion::AtStart;
    };
    // The top node stands for all motions and succeeds even if there are none.
    if (node == kTop) {
        for (auto& [h, n] : m_scene.nodes)
            if (n.motion)
                stop(*n.motion);
        return kOk;
    }
    SceneNode* n = m_scene.node(node);
    if (!n || !n->motion)
        return kNoGroup;
    stop(*n->motion);
    return kOk;
}

int SceneEngine::EngineSetClock(double time)
{
    Lock lock(m_mutex);
    onCall("EngineSetClock", {time});
    // A NaN or infinite clock would carry over into the positions of running motions, so it is
    // refused before anything changes.
    if (!std::isfinite(time))
        return kBadArgument;
    m_clock = time;
    moveMotions();
    return kOk;
}

// Moves running motions to the current clock; the caller holds the lock. With keys from 2 to 12
// and a forward start at clock 50, clock 53 gives position 5.
void SceneEngine::moveMotions()
{
    for (auto& [h, n] : m_scene.nodes) {
        if (!n.motion || (n.motion->state != SceneMotion::Forward && n.motion->state != SceneMotion::Back))
            continue;
        SceneMotion& m = *n.motion;
        // A clock set back before the start counts as no time elapsed, which holds the part at the
        // end it set out from.
        const double elapsed = std::max(0.0, m_clock - m.startClock);
        const bool forward = m.state == SceneMotion::Forward;
        if (elapsed >= m.duration()) {
            // The position is set to the exact end key, so a late clock call cannot overshoot.
            m.position = forward ? m.keys.back().time : m.keys.front().time;
            m.state = forward ? SceneMotion::AtEnd : SceneMotion::AtStart;
        } else {
            m.position = forward ? m.keys.front().time + elapsed : m.keys.back().time - elapsed;
        }
        n.placement = m.placementAt(m.position);
        m_scene.touch();
    }
}

}  // namespace platform::engine3d
