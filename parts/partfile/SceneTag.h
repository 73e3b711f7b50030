#pragma once
// The tag of 3D scene objects: user data 331, three u32 (1 and the two values).

#include "platform/engine3d/IEngine3D.h"

#include <cstdint>

// Returns 1.
int TagSceneObject(platform::engine3d::IEngine3D& engine, platform::engine3d::Handle object, std::uint32_t value1,
                   std::uint32_t value2);
