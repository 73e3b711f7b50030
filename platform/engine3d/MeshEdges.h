// The edges a drawing of a mesh shows, found once when the mesh is built: its open borders,
// creases where faces meet at a sharp angle, and the outline of each flat face (never the
// diagonals that split a face into triangles). Edges across a smoothly shaded surface are
// kept apart: they show only where the surface turns away from the eye (the silhouette).
#pragma once

#include "platform/engine3d/EngineTypes.h"

#include <cstdint>
#include <vector>

namespace platform::engine3d {

// Faces of a smoothly shaded surface that meet at more than this many degrees away from flat
// still show their edge (a crease); a coarse sphere or cylinder shows its silhouette only.
inline constexpr float kCreaseDegrees = 60;

struct FeatureEdges {
    std::vector<std::uint32_t> fixed;  // pairs of vertex indices, always drawn
    // Per fixed edge the unit normals of the two faces that meet at it, as their triangles
    // wind (counter-clockwise); zero for a face that is not there (an open border) or where
    // more than two faces meet. An edge between two faces turned away from an eye outside a
    // closed surface is hidden.
    std::vector<Vec3f> fixedFaces;
    // Per smooth edge four vertex indices: the corner opposite the edge in one triangle, the
    // edge's two ends, the opposite corner in the other triangle (line-adjacency order).
    std::vector<std::uint32_t> silhouette;
    // The triangles close a surface: every edge joins two, which run along it in opposite
    // directions (they wind alike).
    bool closed = false;
};

// Vertices are matched by position, since flat-shaded meshes repeat them for every face; an
// edge is smooth where the shading normals agree on both sides at both its ends.
FeatureEdges featureEdges(const std::vector<Vec3f>& positions, const std::vector<Vec3f>& normals,
                          const std::vector<std::uint32_t>& triangles);

}  // namespace platform::engine3d
