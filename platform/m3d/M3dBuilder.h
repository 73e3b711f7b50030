#pragma once
// Helpers that assemble models from boxes: the sample parts and the tests build with them.

#include "platform/m3d/M3dModel.h"

namespace platform::m3d {

// A colour record for an RGB colour (0xRRGGBB) with the usual factors: opaque, shininess 0.5.
ColorRecord colorRecordFromRgb(std::uint32_t rgb);

// Appends a material and returns its index.
int addMaterial(M3dModel& model, const QString& name, std::uint32_t rgb);

// Appends an axis-aligned box mesh (24 vertices with normals and texture coordinates,
// 12 triangles, outward facing) and returns its index.
int addBoxMesh(M3dModel& model, const Vec3f& min, const Vec3f& max, int material);

// Appends a node with the given meshes under parent, translated by offset; returns its index.
int addNode(M3dModel& model, const QString& name, int parent, const Vec3f& offset,
            std::vector<int> meshes = {});

// Appends a node holding one box; the usual way to build furniture.
int addBox(M3dModel& model, const QString& name, int parent, const Vec3f& min, const Vec3f& max,
           int material);

} // namespace platform::m3d
