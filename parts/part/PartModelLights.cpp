/*
 * Walks an object tree depth first and turns the light definitions it meets into engine lights,
 * each named after its object and attached to it.
 */
#include "parts/part/PartModelLights.h"

int CreateObjectLights(platform::engine3d::IEngine3D& engine, platform::engine3d::Handle object, bool recursive)
{
    platform::engine3d::ObjectLightDefinition definition;
    if (engine.EngineGetObjectLight(object, definition) == platform::engine3d::kOk) {
        const int light = engine.EngineCreateLight();
        // A failed creation counts as 0 and ends this branch: the children are not searched, even
        // with recursive set.
        if (light < 0)
            return 0;
        std::string name;
        engine.EngineGetObjectName(object, name);
        engine.EngineSetLight(light, definition.record, name);
        engine.EngineAttachLight(object, light);
        // Lights this engine creates start switched on: a definition that is not on turns it off.
        engine.EngineSwitchLight(light, definition.on == 1);
        return 1;
    }
    if (!recursive)
        return 0;
    int created = 0;
    // Unlit children pass the search on, so one holding two lit objects adds 2.
    for (int i = 0, n = engine.EngineGetChildCount(object); i < n; ++i)
        created += CreateObjectLights(engine, engine.EngineGetChild(object, i), true);
    return created;
}
