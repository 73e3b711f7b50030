/*
 * Strips the light attached to a 3D object and, when asked, those of its whole subtree.
 */
#include "view3d/View3DModelEngine.h"

void View3DModelEngine::RemoveObjectLights(std::int32_t handle, bool recurse)
{
    const int light = m_engine.EngineGetAttachedLight(handle);
    // Handle 0 is a real light; only negatives mean none.
    if (light >= 0) {
        m_engine.EngineDetachLight(handle);
        m_engine.EngineDeleteLight(light);
    }
    if (!recurse)
        return;
    for (int i = 0, n = m_engine.EngineGetChildCount(handle); i < n; ++i)
        RemoveObjectLights(m_engine.EngineGetChild(handle, i), true);
}
