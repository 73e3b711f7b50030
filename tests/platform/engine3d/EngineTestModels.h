// Small part models that tests of the engine place.
#pragma once

#include "platform/m3d/M3dBuilder.h"

namespace engine3d_test {

// A chair of two boxes, a seat and a back, in one material.
inline platform::m3d::M3dModel chair()
{
    namespace m3d = platform::m3d;
    m3d::M3dModel model;
    model.name = "Chair";
    const int fabric = m3d::addMaterial(model, "fabric", 0x3366CC);
    m3d::addBox(model, "seat", -1, {0, 0, 400}, {450, 450, 450}, fabric);
    m3d::addBox(model, "back", -1, {0, 400, 450}, {450, 450, 900}, fabric);
    return model;
}

}  // namespace engine3d_test
