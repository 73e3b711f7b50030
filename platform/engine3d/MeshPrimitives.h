// A drawn mesh as the engine hands it out by primitive: triangles as indexed polygons, or
// the segments of a line shape, with corner indices of 16 bits. A mesh with more corners
// than 16 bits can count is cut into primitives of whole triangles (or segments), each
// with the corners it uses.
#pragma once

#include "platform/engine3d/MeshData.h"

#include <cstdint>
#include <vector>

namespace platform::engine3d {

inline constexpr int kMaxPrimitiveCorners = 65535;

struct MeshPrimitive {
    bool lines = false;
    std::vector<std::uint32_t> corners;  // the mesh's vertices the primitive uses, in order
    std::vector<std::uint16_t> elements;  // triangles (or segments) over `corners`
};

int meshPrimitiveCount(const MeshData& mesh);
// Primitive `index` (below meshPrimitiveCount) of the mesh.
MeshPrimitive meshPrimitive(const MeshData& mesh, int index);

}  // namespace platform::engine3d
