// The lines of a model: the edges where its surface folds (kind 2), as a wire drawing of it.
#pragma once

#include "platform/engine3d/Scene.h"

#include <utility>
#include <vector>

namespace platform::engine3d {

using Segment = std::pair<Vec3f, Vec3f>;

inline constexpr int kFoldLines = 2;

// Edges of the subtree's meshes, in the frame of `node`, that border one face only or join
// faces meeting at more than 30 degrees.
std::vector<Segment> foldLines(const Scene& scene, Handle node);

}  // namespace platform::engine3d
