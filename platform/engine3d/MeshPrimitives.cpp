/*
 * Cuts a mesh's index list into pieces whose corner numbers fit 16 bits. The count and the
 * extraction choose the same index list, test the same vertex limit and use the same piece size,
 * so a change to one must be made to the other.
 */
#include "platform/engine3d/MeshPrimitives.h"

#include <algorithm>
#include <unordered_map>

namespace platform::engine3d {

namespace {

// Refers to the mesh's own index list, so it must not outlive the mesh.
struct PrimitiveSource {
    const std::vector<std::uint32_t>& indices;
    int arity;
};

PrimitiveSource primitiveSource(const MeshData& mesh)
{
    // Triangles win: the lines of a mesh that has both are not handed out.
    if (!mesh.indices.empty())
        return {mesh.indices, 3};
    return {mesh.lines, 2};
}

// Whole elements per primitive when the mesh must be cut: each may use all its own corners.
std::size_t elementsPerPrimitive(int arity)
{
    // That is 21845 triangles or 32767 segments.
    return std::size_t(kMaxPrimitiveCorners / arity);
}

}  // namespace

int meshPrimitiveCount(const MeshData& mesh)
{
    const PrimitiveSource source = primitiveSource(mesh);
    const std::size_t elements = source.indices.size() / std::size_t(source.arity);
    if (elements == 0)
        return 0;
    if (mesh.positions.size() <= std::size_t(kMaxPrimitiveCorners))
        return 1;
    const std::size_t per = elementsPerPrimitive(source.arity);
    // Rounds up, so 50000 triangles make 3 primitives, the last one partly filled.
    return int((elements + per - 1) / per);
}

MeshPrimitive meshPrimitive(const MeshData& mesh, int index)
{
    const PrimitiveSource source = primitiveSource(mesh);
    MeshPrimitive out;
    out.lines = source.arity == 2;
    // Leaves out trailing indices that do not make a whole triangle or segment.
    const std::size_t whole = source.indices.size() / std::size_t(source.arity) * std::size_t(source.arity);
    if (mesh.positions.size() <= std::size_t(kMaxPrimitiveCorners)) {
        out.corners.resize(mesh.positions.size());
        for (std::size_t i = 0; i < out.corners.size(); ++i)
            out.corners[i] = std::uint32_t(i);
        out.elements.assign(source.indices.begin(), source.indices.begin() + std::ptrdiff_t(whole));
        return out;
    }
    const std::size_t per = elementsPerPrimitive(source.arity) * std::size_t(source.arity);
    const std::size_t begin = std::size_t(index) * per;
    const std::size_t end = std::min(whole, begin + per);
    // Maps a mesh vertex to its number in this primitive, given in order of first use. A piece has
    // at most 65535 indices, so the numbers stay within 16 bits even if no corner is shared.
    std::unordered_map<std::uint32_t, std::uint16_t> local;
    for (std::size_t i = begin; i < end; ++i) {
        const std::uint32_t corner = source.indices[i];
        auto [it, added] = local.try_emplace(corner, std::uint16_t(out.corners.size()));
        if (added)
            out.corners.push_back(corner);
        out.elements.push_back(it->second);
    }
    return out;
}

}  // namespace platform::engine3d
