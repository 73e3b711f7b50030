// The engine's walk paths (camera paths with their keys) and the look-around turn.
#include "platform/engine3d/SceneEngine.h"

#include <QQuaternion>

#include <cmath>
#include <limits>

namespace platform::engine3d {

// Stores camera paths by handle, each with a list of keys that may have gaps, and turns the live
// camera on the spot. The lookups path and pathKey give null for an unknown handle, an index out
// of range or an emptied key. They and the two key helpers after them take no lock, so callers
// must hold m_mutex and must not keep the pointers once it is released.
WalkPath* SceneEngine::path(Handle handle)
{
    const auto it = m_paths.find(handle);
    return it == m_paths.end() ? nullptr : &it->second;
}

PathKey* SceneEngine::pathKey(Handle handle, int key)
{
    WalkPath* p = path(handle);
    if (!p || key < 0 || key >= int(p->keys.size()) || !p->keys[std::size_t(key)])
        return nullptr;
    return &*p->keys[std::size_t(key)];
}

int SceneEngine::newPathKey(Handle handle)
{
    // There is no null test here; the caller must have found the path first, as EngineNewView
    // does.
    WalkPath& p = *path(handle);
    if (int(p.keys.size()) >= kMaxPathKeys)
        return kNotFound;
    PathKey key;
    key.camera = m_camera.view();
    key.camera.name.clear();
    p.keys.emplace_back(std::move(key));
    return int(p.keys.size()) - 1;
}

int SceneEngine::deletePathKey(Handle handle, int key)
{
    if (!pathKey(handle, key))
        return kNotFound;
    WalkPath& p = *path(handle);
    p.keys[std::size_t(key)].reset();
    // Only empty keys at the end are dropped, so the indexes of the remaining keys do not shift.
    while (!p.keys.empty() && !p.keys.back())
        p.keys.pop_back();
    return kOk;
}

int SceneEngine::EngineResetPaths()
{
    Lock lock(m_mutex);
    onCall("EngineResetPaths", {});
    // m_nextPath is not reset, so handles from before stay invalid.
    m_paths.clear();
    return kOk;
}

Handle SceneEngine::EngineNewPath()
{
    Lock lock(m_mutex);
    onCall("EngineNewPath", {});
    // Handles are not used again, so a stale handle never reaches a newer path.
    if (int(m_paths.size()) >= kMaxPaths || m_nextPath == std::numeric_limits<Handle>::max())
        return kNotFound;
    const Handle h = m_nextPath++;
    // The index operator creates the empty path under the new handle.
    m_paths[h];
    return h;
}

int SceneEngine::EngineDeletePath(Handle handle)
{
    Lock lock(m_mutex);
    onCall("EngineDeletePath", {double(handle)});
    return m_paths.erase(handle) ? kOk : kNotFound;
}

int SceneEngine::EngineSetPathKey(Handle handle, int key, const CameraView& view, double span)
{
    Lock lock(m_mutex);
    onCall("EngineSetPathKey", {double(handle), double(key), view.eye.x, view.eye.y, view.eye.z, span});
    PathKey* k = pathKey(handle, key);
    if (!k)
        return kNotFound;
    // Checked before the key is touched, so a refused span leaves the camera unchanged too.
    if (!std::isfinite(span) || span < 0)
        return kBadArgument;
    k->camera = asCameraHolds(k->camera, view);
    k->span = span;
    return kOk;
}

int SceneEngine::EngineGetPathCamera(Handle handle, double position, CameraView& view)
{
    Lock lock(m_mutex);
    onCall("EngineGetPathCamera", {double(handle), position});
    const WalkPath* p = path(handle);
    if (!p)
        return kNotFound;
    if (!std::isfinite(position))
        return kBadArgument;
    // kNotFound can therefore also come from an existing path, when cameraAt has no view to give.
    return p->cameraAt(position, view) ? kOk : kNotFound;
}

int SceneEngine::EngineLookAround(float degrees)
{
    Lock lock(m_mutex);
    onCall("EngineLookAround", {degrees});
    if (!std::isfinite(degrees))
        return kBadArgument;
    CameraView view = m_camera.view();
    // The turn is about the Z axis and changes only the direction, not the eye: 90 degrees takes
    // (1, 0, 0) to (0, 1, 0).
    const QVector3D turned = QQuaternion::fromAxisAndAngle(0, 0, 1, degrees).rotatedVector(toQt(view.direction));
    view.direction = fromQt(turned);
    m_camera.setView(view);
    return kOk;
}

}  // namespace platform::engine3d
