// Small engine scenes for the conversion's tests: named objects holding quads and triangles,
// wall blocks on meshes, object identifiers.
#pragma once

#include "converter/job/Converter.h"
#include "platform/engine3d/RecordingEngine.h"

#include <cstring>
#include <vector>

namespace converter_test {

using platform::engine3d::Handle;
using platform::engine3d::IEngine3D;
using platform::engine3d::Vec3f;

inline Handle addObject(IEngine3D& engine, Handle parent, const char* name)
{
    const Handle h = engine.EngineCreateChildGroup(parent);
    engine.EngineSetObjectName(h, name);
    return h;
}

// A mesh of the given faces over the corners; the shape.
inline int addMesh(IEngine3D& engine, Handle object, const std::vector<Vec3f>& corners,
                   const std::vector<std::vector<std::uint16_t>>& faces)
{
    // The vertices and faces must go in between the begin and the end of the mesh. Each call makes
    // a new shape, so calling twice on one object gives it two.
    const int shape = engine.EngineCreateShape(object, IEngine3D::FreeMesh);
    engine.EngineBeginMesh(object, shape);
    engine.EngineSetMeshVertices(object, shape, corners);
    for (const auto& face : faces)
        engine.EngineAddMeshFace(object, shape, face);
    engine.EngineEndMesh(object, shape);
    return shape;
}

// One face with four corners, 1000 by 1000 and level at height z. It counts as one primitive and
// becomes two triangles.
inline int addQuad(IEngine3D& engine, Handle object, float z = 0)
{
    return addMesh(engine, object, {{0, 0, z}, {1000, 0, z}, {1000, 1000, z}, {0, 1000, z}}, {{0, 1, 2, 3}});
}

inline void setObjectId(IEngine3D& engine, Handle object, std::int32_t id)
{
    engine.EngineSetUserData(object, 302, &id, 4);
}

// Block 301 with a direction, a wall kind and a list of identifiers at list position 56.
inline std::vector<char> wallRecord(double x, double y, double z, std::int32_t kind,
                                    const std::vector<std::int32_t>& members, std::uint32_t count = ~0u)
{
    // 56 bytes of fixed part, 4 bytes of lead, then 8 for each member: two members make 76 bytes.
    std::vector<char> block(56 + 4 + 8 * members.size(), 0);
    const std::uint32_t position = 56;
    // The default ~0u writes the true number of members. Another count is written as given while
    // the block keeps its size, so a test can claim more entries than there are.
    const std::uint32_t listed = count == ~0u ? std::uint32_t(members.size()) : count;
    std::memcpy(&block[0], &position, 4);
    for (int i = 0; i < 3; ++i) {
        const double v = i == 0 ? x : i == 1 ? y : z;
        std::memcpy(&block[16 + 8 * std::size_t(i)], &v, 8);
    }
    std::memcpy(&block[44], &kind, 4);
    std::memcpy(&block[48], &listed, 4);
    // Each identifier starts 4 bytes into the list and then every 8 bytes, so two members stand at
    // 60 and 68. The bytes between stay 0.
    for (std::size_t i = 0; i < members.size(); ++i)
        std::memcpy(&block[56 + 4 + 8 * i], &members[i], 4);
    return block;
}

// 24 bytes with the kind at offset 8 and the rest zero.
inline std::vector<char> wallMark(std::int32_t kind)
{
    std::vector<char> block(24, 0);
    std::memcpy(&block[8], &kind, 4);
    return block;
}

inline void setBlock(IEngine3D& engine, int shape, int mesh, int number, const std::vector<char>& bytes)
{
    engine.EngineSetMeshBlock(shape, mesh, number, bytes.data(), int(bytes.size()));
}

// Every node of a subtree, depth first.
inline void collectNodes(const korvath::Node& node, std::vector<const korvath::Node*>& out)
{
    // A parent goes in before its children, and the tests' indexes rely on this order. The
    // pointers refer into the tree and do not keep it alive.
    out.push_back(&node);
    for (const auto& child : node.children)
        collectNodes(*child, out);
}

inline std::vector<const korvath::Node*> primitiveNodes(const korvath::Node& root)
{
    std::vector<const korvath::Node*> all, primitives;
    collectNodes(root, all);
    // Primitives are told from object nodes by the end of their id alone, so a change to that
    // ending in the converter would leave this list empty.
    for (const korvath::Node* n : all)
        if (n->id.ends_with("_primitive"))
            primitives.push_back(n);
    return primitives;
}

}  // namespace converter_test
