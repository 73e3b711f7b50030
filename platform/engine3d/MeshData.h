// Triangle geometry as the renderer draws it. Mesh data is immutable once built and held
// through shared pointers, so every instance of a model shares one copy (and one set of
// GPU buffers).
#pragma once

#include "platform/engine3d/EngineTypes.h"
#include "platform/engine3d/MeshEdges.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::engine3d {

struct Bounds {
    Vec3f min{1e30f, 1e30f, 1e30f};
    Vec3f max{-1e30f, -1e30f, -1e30f};
    bool empty() const { return min.x > max.x; }
    void add(const Vec3f& p);
    void add(const Bounds& b);
};

struct MeshData {
    std::vector<Vec3f> positions;
    std::vector<Vec3f> normals;            // one per position
    std::vector<float> texCoords;          // two per position, or empty
    std::vector<std::uint32_t> colors;     // RGBA per position (red in the highest byte), or empty
    std::vector<std::uint32_t> indices;    // triangles
    std::vector<std::uint32_t> lines;      // segments drawn as lines: pairs of indices
    Bounds bounds;
    bool translucentColors = false;        // some vertex colour has alpha below 255
    FeatureEdges edges;                    // what a drawing of the mesh as lines shows
    // For a closed surface, how its triangles wind seen from outside: +1 counter-clockwise,
    // -1 clockwise (the sides facing away can then be passed over); 0 for an open one.
    int outsideWinding = 0;

    // Fills bounds, the translucency flag and the edges; computes smooth normals when none
    // were given.
    void finish();

private:
    void smoothNormals();
};

using MeshPtr = std::shared_ptr<const MeshData>;

// Appends a polygon (indices into `corners`) as a triangle fan with its own flat-shaded
// vertices; `colors` may be empty.
void appendPolygon(MeshData& mesh, const std::vector<Vec3f>& corners,
                   const std::vector<std::uint32_t>& colors, const std::vector<std::uint16_t>& polygon);

}  // namespace platform::engine3d
