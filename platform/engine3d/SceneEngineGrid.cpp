// The engine's grid floor settings and the clipping planes the view draws with.
#include "platform/engine3d/DrawList.h"
#include "platform/engine3d/SceneEngine.h"

#include <cmath>

namespace platform::engine3d {

namespace {

// Lengths the grid takes: above 0 and within what a float holds with room to spare.
bool isLength(double value) { return std::isfinite(value) && value > 0 && value <= 1e9; }

}  // namespace

int SceneEngine::EngineSetGridInterval(double interval)
{
    Lock lock(m_mutex);
    onCall("EngineSetGridInterval", {interval});
    if (!isLength(interval))
        return kBadArgument;
    m_grid.interval = float(interval);
    return kOk;
}

double SceneEngine::EngineGetGridInterval()
{
    Lock lock(m_mutex);
    onCall("EngineGetGridInterval", {});
    return m_grid.interval;
}

int SceneEngine::EngineSetBaseSize(double size)
{
    Lock lock(m_mutex);
    onCall("EngineSetBaseSize", {size});
    if (!isLength(size))
        return kBadArgument;
    m_grid.size = float(size);
    return kOk;
}

double SceneEngine::EngineGetBaseSize()
{
    Lock lock(m_mutex);
    onCall("EngineGetBaseSize", {});
    return m_grid.size;
}

int SceneEngine::EngineSetBaseMode(int mode)
{
    Lock lock(m_mutex);
    onCall("EngineSetBaseMode", {double(mode)});
    if (mode != GridFloor::UnderScene && mode != GridFloor::AtOrigin)
        return kBadArgument;
    m_grid.baseMode = mode;
    return kOk;
}

int SceneEngine::EngineGetBaseMode()
{
    Lock lock(m_mutex);
    onCall("EngineGetBaseMode", {});
    return m_grid.baseMode;
}

int SceneEngine::EngineGetClipPlanes(double& nearPlane, double& farPlane)
{
    Lock lock(m_mutex);
    onCall("EngineGetClipPlanes", {});
    // The bounds the renderer wraps: of what is shown, as its draw list gathers it.
    DrawList shown;
    shown.update(m_scene, m_highlight);
    const Camera::ClipPlanes planes = m_camera.clipPlanes(seenBounds(shown.bounds(), renderState().grid));
    nearPlane = planes.nearPlane;
    farPlane = planes.farPlane;
    return kOk;
}

}  // namespace platform::engine3d
