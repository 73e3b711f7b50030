// What a frame is drawn from: the scene, the camera and the drawing style.
#pragma once

#include "platform/engine3d/Camera.h"
#include "platform/engine3d/Scene.h"

namespace platform::engine3d {

struct RenderState {
    const Scene& scene;
    const Camera& camera;
    int shadingMode = 1;  // 1 shaded, 0 lines
    bool outlineEdges = false;
    bool interaction = false;  // a drag is under way: draw quickly
    std::uint32_t background = 0xFFFFFF;  // 0x00BBGGRR
    Handle highlight = -1;
    float ambientBoost = 0;
    float diffuseBoost = 0;
};

}  // namespace platform::engine3d
