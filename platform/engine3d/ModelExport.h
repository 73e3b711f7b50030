// A scene subtree written out as a part model (platform/m3d): what the scene and part
// file writers store.
#pragma once

#include "platform/engine3d/Scene.h"
#include "platform/m3d/M3dModel.h"

namespace platform::engine3d {

// The subtree under `group` in its own frame: one model node per scene node, one mesh per
// shape (shapes that share a mesh and a look share it in the file too), the materials and
// the textures (as PNG pictures) they wear.
void exportModel(const Scene& scene, Handle group, m3d::M3dModel& model);

}  // namespace platform::engine3d
