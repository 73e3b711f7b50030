// Part models (platform/m3d) turned into scene nodes: the model's object tree becomes a
// subtree under one model node, its meshes shared geometry, its materials and textures
// engine materials and textures.
#pragma once

#include "platform/engine3d/Scene.h"
#include "platform/m3d/M3dModel.h"

#include <QByteArray>
#include <QImage>

#include <memory>
#include <vector>

namespace platform::engine3d {

// Model data with or without the thumbnail in front; false when it cannot be read.
bool readModelBytes(const QByteArray& bytes, m3d::M3dModel& model);

// Deepest object tree a model may have: the scene's walks recurse through it.
inline constexpr int kMaxModelDepth = 128;

// A part model made ready for scenes: its meshes converted and its pictures read once, and
// shared by every placement made from it (whose meshes keep it alive).
struct PreparedModel {
    m3d::M3dModel model;  // its meshes' arrays left out once converted
    std::vector<MeshData> meshes;
    std::vector<QImage> pictures;  // per texture; null where the picture cannot be read
};
using PreparedModelPtr = std::shared_ptr<const PreparedModel>;

PreparedModelPtr prepareModel(m3d::M3dModel model);

// The model node, placed under `parent`; kBadModel for a tree deeper than kMaxModelDepth.
Handle importModel(Scene& scene, const PreparedModelPtr& prepared, Handle parent);

}  // namespace platform::engine3d
