// The camera (its view, orbit, projection and fit) and picking in the scene.
#include "platform/engine3d/SceneEngine.h"

#include <cmath>

namespace platform::engine3d {

// Puts the camera and picking calls under the engine's lock and refuses bad arguments before the
// camera is changed. Most camera calls hand their values straight to m_camera or read them back;
// EngineFitView also measures the scene and turns its factor into the share the camera expects.
// Picking works in two steps: EngineRayCast stores its hits in m_hits, and the count and index
// calls then read that list.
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
    // Written as negated comparisons so that NaN, for which every comparison is false, is refused
    // along with 0 and negative sizes.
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
    // An angle of 0 is allowed and keeps the camera's present angle. The negated ranges also catch
    // NaN, and isfinite stops an infinite factor, whose inverse would be a share of 0.
    if ((mode != 0 && mode != 1) || !(viewAngle >= 0 && viewAngle < 180) || !(factor > 0 && std::isfinite(factor)))
        return kBadArgument;
    const Bounds b = m_scene.subtreeBounds(kTop);
    // Nothing to fit to. Returning before the angle is stored leaves the camera wholly unchanged.
    if (b.empty())
        return kNoGroup;
    // The new angle goes in first so that the fit below runs on a camera that already has it.
    if (viewAngle > 0) {
        CameraView view = m_camera.view();
        view.viewAngle = viewAngle;
        m_camera.setView(view);
    }
    // In mode 1 a parallel view's factor is its size in scene sizes: the share is its inverse;
    // a perspective view's factor is the share of the view's area the scene's frame takes.
    const float share = mode != 1 ? factor : m_camera.parallel() ? 1 / factor : std::sqrt(factor);
    // In mode 1 a perspective factor of 0.25 gives a share of 0.5, since area grows with the
    // square of a side; a parallel factor of 2 gives 0.5 as well. In mode 0 a factor of 0.25 stays
    // 0.25.
    m_camera.fit(b, share);
    return kOk;
}

int SceneEngine::EngineNavigate(int kind, const CameraView& pressed, float dx, float dy)
{
    Lock lock(m_mutex);
    onCall("EngineNavigate", {double(kind), dx, dy});
    // Relies on Walk and ViewAngle being the lowest and highest navigation values; a kind added
    // outside them would be refused here.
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

// Returns the number of hits, but kNotFound and not 0 when the ray meets nothing.
int SceneEngine::EngineRayCast(Handle group, const Vec3f& origin, const Vec3f& direction, RayHit* first)
{
    Lock lock(m_mutex);
    onCall("EngineRayCast", {double(group), origin.x, origin.y, origin.z, direction.x, direction.y, direction.z});
    m_hits = m_scene.rayCast(group, toQt(origin), toQt(direction));
    // A miss resets the caller's record, so no hit from an earlier cast lingers in it.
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

}  // namespace platform::engine3d
