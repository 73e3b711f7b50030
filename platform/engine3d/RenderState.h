// What a frame is drawn from: the scene, the camera and the drawing style.
#pragma once

#include "platform/engine3d/Camera.h"
#include "platform/engine3d/GridFloor.h"
#include "platform/engine3d/Scene.h"

#include <array>

namespace platform::engine3d {

struct RenderState {
    const Scene& scene;
    const Camera& camera;
    int shadingMode = 1;  // 1 shaded, 0 lines
    bool outlineEdges = false;
    bool interaction = false;  // a drag or walk is under way (ordinal 1822)
    std::uint32_t background = 0xFFFFFF;  // 0x00BBGGRR
    Handle highlight = -1;
    float ambientBoost = 0;
    float diffuseBoost = 0;
    const QImage* backgroundImage = nullptr;  // drawn over the whole view behind the scene
    quint64 backgroundSerial = 0;             // changes with the picture
    int shadowLevel = 0;                      // option 0x10000: above 0 shadows fall on the floor
    std::array<SubViewport, 4> viewports{};   // stereo parts of the output; none on: the whole
    float eyeSeparation = 65;                 // mm between the eyes of a stereo pair
    float convergence = 1;                    // the eyes meet at the orbit centre times this
    // Moving while option 0x30001 is 0: no pictures on faces, no floor shadows, no edges.
    bool quickDrawing = false;
    int samples = 0;  // a pixel, for smooth edges (option 0x30002); 0 or 1: one
    GridFloor grid{};

    // The same frame seen through another camera (a picture's own size, one eye).
    RenderState withCamera(const Camera& other) const
    {
        RenderState r = {scene,      other,     shadingMode,  outlineEdges, interaction,
                         background, highlight, ambientBoost, diffuseBoost};
        r.backgroundImage = backgroundImage;
        r.backgroundSerial = backgroundSerial;
        r.shadowLevel = shadowLevel;
        r.viewports = viewports;
        r.eyeSeparation = eyeSeparation;
        r.convergence = convergence;
        r.quickDrawing = quickDrawing;
        r.samples = samples;
        r.grid = grid;
        return r;
    }
};

}  // namespace platform::engine3d
