// The edges a line drawing of a mesh shows: outlines of flat faces and creases always, never
// the diagonals inside a face, and smooth surfaces only along their silhouette.
#include "platform/engine3d/MeshEdges.h"
#include "platform/engine3d/ShapeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::engine3d;

namespace {

float length(const MeshData& mesh, std::uint32_t a, std::uint32_t b)
{
    const Vec3f p = mesh.positions[a], q = mesh.positions[b];
    return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z);
}

// Total length of the edges always shown, and whether each runs along an axis.
float fixedLength(const MeshData& mesh, bool& axisAligned)
{
    float total = 0;
    axisAligned = true;
    const auto& e = mesh.edges.fixed;
    for (std::size_t i = 0; i + 1 < e.size(); i += 2) {
        const Vec3f p = mesh.positions[e[i]], q = mesh.positions[e[i + 1]];
        axisAligned = axisAligned && int(p.x != q.x) + int(p.y != q.y) + int(p.z != q.z) == 1;
        total += length(mesh, e[i], e[i + 1]);
    }
    return total;
}

}  // namespace

TEST(MeshEdges, ABoxShowsItsTwelveEdgesAndAnOpeningItsOutlineWithoutDiagonals)
{
    bool axisAligned = false;
    const MeshData box = buildBox({});
    EXPECT_EQ(box.edges.fixed.size(), 24u);
    EXPECT_NEAR(fixedLength(box, axisAligned), 12, 1e-4);
    EXPECT_TRUE(axisAligned);
    EXPECT_TRUE(box.edges.silhouette.empty());
    // Each edge knows its two faces, turned outward by the box's winding: the edge's middle
    // lies on the outer side of both, away from the box's centre.
    ASSERT_EQ(box.edges.fixedFaces.size(), box.edges.fixed.size());
    ASSERT_NE(box.outsideWinding, 0);
    const Vec3f centre{(box.bounds.min.x + box.bounds.max.x) / 2, (box.bounds.min.y + box.bounds.max.y) / 2,
                       (box.bounds.min.z + box.bounds.max.z) / 2};
    for (std::size_t i = 0; i < box.edges.fixed.size(); i += 2) {
        const Vec3f p = box.positions[box.edges.fixed[i]], q = box.positions[box.edges.fixed[i + 1]];
        const Vec3f a = box.edges.fixedFaces[i], b = box.edges.fixedFaces[i + 1];
        const auto out = [&](const Vec3f& n) {
            return float(box.outsideWinding) * (n.x * ((p.x + q.x) / 2 - centre.x) + n.y * ((p.y + q.y) / 2 - centre.y) +
                                                n.z * ((p.z + q.z) / 2 - centre.z));
        };
        EXPECT_GT(out(a), 0.1f) << i;
        EXPECT_GT(out(b), 0.1f) << i;
        EXPECT_NEAR(a.x * b.x + a.y * b.y + a.z * b.z, 0, 1e-5) << i;
    }

    // The front and back faces are split into cells around the opening: the cells' shared
    // sides and diagonals are not edges. What is left: the box's twelve edges, the opening's
    // outline on both faces and its four reveal edges through the thickness.
    const MeshData window = buildBox({{0.3f, 0.6f, 0.2f, 0.1f}});
    EXPECT_NEAR(fixedLength(window, axisAligned), 12 + 2 * (2 * 0.3f + 2 * 0.6f) + 4 * 1, 1e-4);
    EXPECT_TRUE(axisAligned);
}

TEST(MeshEdges, FlatFacesShowTheirOutlineHoweverTheirTrianglesWind)
{
    // A square split along its diagonal, its triangles sharing corners or each with its own,
    // and wound alike or not.
    const std::vector<Vec3f> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const struct {
        std::vector<Vec3f> positions;
        std::vector<std::uint32_t> triangles;
    } cases[] = {
        {square, {0, 1, 2, 0, 2, 3}},
        {square, {0, 1, 2, 0, 3, 2}},
        {{square[0], square[1], square[2], square[0], square[2], square[3]}, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        const FeatureEdges edges =
            featureEdges(c.positions, std::vector<Vec3f>(c.positions.size(), Vec3f{0, 0, 1}), c.triangles);
        EXPECT_EQ(edges.fixed.size(), 8u);  // the four sides
        // Each a border of one face in the plane z = 0: its normal and none for the other side.
        ASSERT_EQ(edges.fixedFaces.size(), 8u);
        for (std::size_t i = 0; i < 8; i += 2) {
            EXPECT_NEAR(std::abs(edges.fixedFaces[i].z), 1, 1e-6);
            EXPECT_EQ(edges.fixedFaces[i + 1], (Vec3f{}));
        }
        EXPECT_TRUE(edges.silhouette.empty());
    }
}

TEST(MeshEdges, SmoothSurfacesShowOnlyTheirSilhouetteAndFacetedOnesTheirFaces)
{
    // The sphere's normals run smoothly over its facets (45 degrees apart), so its edges wait
    // for the silhouette; its poles' triangles without area give none.
    const MeshData sphere = buildSphere(8);
    EXPECT_TRUE(sphere.edges.fixed.empty());
    EXPECT_EQ(sphere.edges.silhouette.size() % 4, 0u);
    EXPECT_FALSE(sphere.edges.silhouette.empty());
    // The cone's sides are flat faces: eight slant edges and the base's eight, not the
    // diagonals of its base.
    const MeshData cone = buildCone(8);
    EXPECT_EQ(cone.edges.fixed.size(), 2 * 16u);
    EXPECT_TRUE(cone.edges.silhouette.empty());
    // A box whose corners share one averaged normal is smooth by its normals but folds by
    // 90 degrees: a crease.
    MeshData shared;
    shared.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    shared.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                      1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    shared.finish();
    EXPECT_EQ(shared.edges.fixed.size(), 24u);
    EXPECT_TRUE(shared.edges.silhouette.empty());
}
