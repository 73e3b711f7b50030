// Lights for the scenes that tests of the drawing build.
#pragma once

#include "platform/engine3d/IEngine3D.h"

#include <string>

namespace engine3d_test {

// Turns the engine's first light, the parallel light that floor shadows come from, to shine
// along `direction`.
inline void aimFirstLight(platform::engine3d::IEngine3D& engine, const platform::engine3d::Vec3f& direction)
{
    platform::engine3d::LightRecord light;
    std::string name;
    const int first = engine.EngineFirstLight();
    engine.EngineGetLight(first, light, name);
    light.values[6] = direction.x;
    light.values[7] = direction.y;
    light.values[8] = direction.z;
    engine.EngineSetLight(first, light, name);
}

}  // namespace engine3d_test
