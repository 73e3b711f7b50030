// Meshes and primitives by shape, mesh and primitive number, as the scene converter and the
// cabinet wizard walk them, with the mesh extension blocks and the release of the scene.
#include "platform/engine3d/MeshPrimitives.h"
#include "platform/engine3d/RecordingEngine.h"

#include <gtest/gtest.h>

#include <QImage>

#include <set>

using namespace platform::engine3d;

namespace {

// An object holding a named-material quad mesh (two triangles over four corners) placed
// 100 along x, and a line shape.
struct QuadObject {
    RecordingEngine engine;
    Handle object = kNoGroup;
    // As the object's first shape this number also stands for the whole set: the mesh calls take
    // it with mesh 0 for the quad and mesh 1 for the line.
    int quad = -1;
    int line = -1;
    Handle material = kNoGroup;

    // The quad is created before the line, and that order fixes their mesh numbers. Only the quad
    // is given a material, so the line shows what a mesh without one answers.
    QuadObject()
    {
        object = engine.EngineCreateChildGroup(kTop);
        engine.EngineSetObjectName(object, "机");
        quad = engine.EngineCreateShape(object, IEngine3D::FreeMesh);
        const Vec3f corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}};
        engine.EngineBeginMesh(object, quad);
        engine.EngineSetMeshVertices(object, quad, corners);
        // One face of four corners, given as indices into the vertices set just before. The engine
        // splits it, and it is read back as two triangles.
        const std::uint16_t face[] = {0, 1, 2, 3};
        engine.EngineAddMeshFace(object, quad, face);
        engine.EngineEndMesh(object, quad);
        material = engine.EngineCreateMaterial();
        engine.EngineSetMaterial(material, MaterialRecord::fromRgb(0x336699), "天板");
        engine.EngineSetShapeMaterial(object, quad, material);
        line = engine.EngineCreateShape(object, IEngine3D::Line);
        engine.EngineSetLinePoints(object, line, {0, 0, 0}, {0, 0, 50});
    }
};

}  // namespace

TEST(EngineMeshes, AnObjectsShapesAreItsMeshesWithNamesMaterialsAndPrimitives)
{
    QuadObject s;
    IEngine3D& e = s.engine;
    EXPECT_EQ(e.EngineGetObjectShape(s.object), s.quad);
    EXPECT_EQ(e.EngineGetMeshCount(s.quad), 2);
    std::string name;
    ASSERT_EQ(e.EngineGetShapeName(s.quad, name), kOk);
    EXPECT_EQ(name, "机");
    // A mesh goes by the name of the material it wears, whereas the shape goes by the name of its
    // object.
    ASSERT_EQ(e.EngineGetMeshName(s.quad, 0, name), kOk);
    EXPECT_EQ(name, "天板");
    EXPECT_EQ(e.EngineGetMeshName(s.quad, 1, name), kOk);
    EXPECT_EQ(name, "");  // the line wears the default material
    EXPECT_EQ(e.EngineGetMeshMaterial(s.quad, 0), s.material);
    EXPECT_EQ(e.EngineGetMeshMaterial(s.quad, 1), 0);
    EXPECT_EQ(e.EngineSelectMesh(s.quad, 1), kOk);
    // kNotFound means that the mesh exists but wears no texture. A mesh that does not exist gives
    // kNoGroup.
    EXPECT_EQ(e.EngineGetMeshTexture(s.quad, 0), kNotFound);

    ASSERT_EQ(e.EngineGetPrimitiveCount(s.quad, 0), 1);
    EXPECT_EQ(e.EngineGetPrimitiveType(s.quad, 0, 0), IEngine3D::PrimitiveIndexed);
    EXPECT_EQ(e.EngineGetPrimitiveType(s.quad, 1, 0), IEngine3D::PrimitiveLines);
    EXPECT_EQ(e.EngineGetPrimitiveTexture(s.quad, 0, 0), kNotFound);
    ASSERT_EQ(e.EngineGetPrimitiveName(s.quad, 0, 0, name), kOk);
    EXPECT_EQ(name, "天板");

    IEngine3D::PrimitiveCounts counts;
    ASSERT_EQ(e.EngineGetPrimitiveArrange(s.quad, 0, 0, counts), kOk);
    IEngine3D::PrimitiveArrays arrays;
    ASSERT_EQ(e.EngineGetPrimitiveArrays(s.quad, 0, 0, arrays), kOk);
    EXPECT_EQ(arrays.positions.size(), std::size_t(3 * counts.positions));
    EXPECT_EQ(arrays.normals.size(), std::size_t(3 * counts.normals));
    EXPECT_EQ(counts.normals, counts.positions);

    // Two triangles as [3, a, b, c] records whose corners span the quad.
    const int words = e.EngineGetPolygonWordCount(s.quad, 0, 0);
    std::vector<std::uint16_t> list;
    ASSERT_EQ(e.EngineGetPolygons(s.quad, 0, 0, list), 2);
    ASSERT_EQ(int(list.size()), words);
    ASSERT_EQ(words, 8);
    float area = 0;
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(list[std::size_t(4 * t)], 3);
        const auto at = [&](int k) {
            // Skips the leading 3 of the record and turns the corner's index into a place in the
            // flat array, where each position takes three floats.
            const std::size_t i = std::size_t(list[std::size_t(4 * t + 1 + k)]) * 3;
            return Vec3f{arrays.positions[i], arrays.positions[i + 1], arrays.positions[i + 2]};
        };
        const Vec3f a = at(0), b = at(1), c = at(2);
        // Half the cross product in x and y is the triangle's area, and the absolute value makes
        // the winding irrelevant. Each half of the 10 x 20 quad adds 100.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_FLOAT_EQ(area, 200.0f);

    // The line's one segment.
    ASSERT_EQ(e.EngineGetPolygons(s.quad, 1, 0, list), 1);
    EXPECT_EQ(list.size(), 3u);
    // A segment is written like a polygon, with its count first: [2, a, b], three words in all.
    EXPECT_EQ(list[0], 2);
}

TEST(EngineMeshes, UnknownShapesMeshesAndPrimitivesAreRefused)
{
    QuadObject s;
    IEngine3D& e = s.engine;
    std::string name;
    IEngine3D::PrimitiveCounts counts;
    std::vector<std::uint16_t> list;
    // An unknown shape, a mesh past the last, a negative mesh and a primitive past the only one.
    // Each call must check all three numbers before it looks anything up.
    for (auto [shape, mesh, primitive] : {std::tuple{9999, 0, 0}, {s.quad, 2, 0}, {s.quad, -1, 0}, {s.quad, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << shape << "/" << mesh << "/" << primitive);
        EXPECT_EQ(e.EngineGetPrimitiveType(shape, mesh, primitive), kNoGroup);
        EXPECT_EQ(e.EngineGetPrimitiveArrange(shape, mesh, primitive, counts), kNoGroup);
        EXPECT_EQ(e.EngineGetPolygons(shape, mesh, primitive, list), kNoGroup);
        EXPECT_EQ(e.EngineGetPrimitiveTexture(shape, mesh, primitive), kNoGroup);
    }
    EXPECT_EQ(e.EngineGetMeshCount(9999), kNoGroup);
    EXPECT_EQ(e.EngineGetShapeName(9999, name), kNoGroup);
    EXPECT_EQ(e.EngineGetMeshMaterial(s.quad, 5), kNoGroup);
    EXPECT_EQ(e.EngineGetMeshTexture(s.quad, 5), kNoGroup);
    EXPECT_EQ(e.EngineGetPrimitiveCount(s.quad, 5), kNoGroup);
    EXPECT_EQ(e.EngineSelectMesh(s.quad, 5), kNoGroup);
}

TEST(EngineMeshes, PrimitiveCornersStandInTheObjectsFrameWithTheShapesPlacement)
{
    RecordingEngine e;
    const Handle g = e.EngineCreateChildGroup(kTop);
    const int box = e.EngineCreateShape(g, IEngine3D::Box);
    e.EnginePlaceShape(g, box, {1000, 0, 0}, {0, 0, 0}, {10, 10, 10});
    IEngine3D::PrimitiveArrays arrays;
    ASSERT_EQ(e.EngineGetPrimitiveArrays(box, 0, 0, arrays), kOk);
    ASSERT_FALSE(arrays.positions.empty());
    // Only the x of each position is looked at. The box is 10 wide about 1000, so its corners lie
    // at 995 and 1005; left in the shape's own frame they would be close to 0.
    for (std::size_t i = 0; i < arrays.positions.size(); i += 3)
        EXPECT_NEAR(arrays.positions[i], 1000, 5.01) << i;
}

TEST(EngineMeshes, ATexturedObjectsMeshTellsItsTexture)
{
    QuadObject s;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const int texture = s.engine.EngineCreateTextureFromImage(picture);
    const Handle material = s.engine.EngineCreateMaterial();
    // The texture goes to the object as a whole, together with a material. It reaches only the
    // shapes that have no material of their own.
    ASSERT_EQ(s.engine.EngineSetObjectTexture(s.object, material, texture), kOk);
    EXPECT_EQ(s.engine.EngineGetMeshTexture(s.quad, 1), texture);  // the line wears the object's
    EXPECT_EQ(s.engine.EngineGetMeshTexture(s.quad, 0), kNotFound);  // the quad its own material
}

TEST(EngineMeshes, MeshBlocksKeepTheirBytesAndTellTheirLength)
{
    QuadObject s;
    IEngine3D& e = s.engine;
    // A null buffer of size 0 only asks for the length, and a block that was never set answers
    // kNoBlock.
    EXPECT_EQ(e.EngineGetMeshBlock(s.quad, 0, 301, nullptr, 0), kNoBlock);
    const char bytes[] = "0123456789";
    // The array has eleven bytes with its closing zero. Passing 10 keeps the zero out of the
    // block, so the length read back is that of the text.
    ASSERT_EQ(e.EngineSetMeshBlock(s.quad, 0, 301, bytes, 10), kOk);
    EXPECT_EQ(e.EngineGetMeshBlock(s.quad, 0, 301, nullptr, 0), 10);
    // Filled beforehand so that the fourth byte shows whether anything was written past the three
    // allowed. The call still returns the full length of 10, by which a caller learns that its
    // buffer was too small.
    char part[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(e.EngineGetMeshBlock(s.quad, 0, 301, part, 3), 10);  // only what fits is copied
    EXPECT_EQ(std::string(part, 4), "012x");
    EXPECT_EQ(e.EngineGetMeshBlock(s.quad, 1, 301, nullptr, 0), kNoBlock);  // blocks are per mesh
    // A null pointer is refused when a length comes with it, even though the mesh exists. The next
    // call has good bytes but no such mesh.
    EXPECT_EQ(e.EngineSetMeshBlock(s.quad, 0, 300, nullptr, 4), kBadArgument);
    EXPECT_EQ(e.EngineSetMeshBlock(s.quad, 7, 300, bytes, 4), kNoGroup);
}

TEST(EngineMeshes, ReleasingTheSceneLeavesTheEngineStartedAndEmpty)
{
    QuadObject s;
    EXPECT_EQ(s.engine.EngineSetStartOption(0), kOk);
    EXPECT_EQ(s.engine.EngineReleaseScene(), kOk);
    EXPECT_EQ(s.engine.EngineGetMeshCount(s.quad), kNoGroup);
    // kTop outlives the release and answers 0 children, while the number of a shape that was in
    // the scene is no longer known.
    EXPECT_EQ(s.engine.EngineGetChildCount(kTop), 0);
    // The log of calls is not part of the scene and still holds the release itself.
    EXPECT_EQ(s.engine.callsOf("EngineReleaseScene").size(), 1u);
    EXPECT_GE(s.engine.EngineCreateChildGroup(kTop), 1);
}

TEST(EngineMeshes, AMeshBeyondSixteenBitCornersIsCutIntoWholeTriangles)
{
    MeshData mesh;
    // A 16-bit index reaches 65536 corners at most, so 90000 unshared ones need at least two
    // primitives.
    const std::uint32_t triangles = 30000;  // 90000 corners, none shared
    for (std::uint32_t t = 0; t < triangles; ++t)
        for (std::uint32_t k = 0; k < 3; ++k) {
            mesh.positions.push_back({float(t), float(k), 0});
            mesh.indices.push_back(3 * t + k);
        }
    const int count = meshPrimitiveCount(mesh);
    ASSERT_GT(count, 1);
    // The mesh corners reached so far, while elements below counts the indices already passed and
    // so gives each primitive its starting place in mesh.indices.
    std::set<std::uint32_t> seen;
    std::size_t elements = 0;
    for (int p = 0; p < count; ++p) {
        const MeshPrimitive prim = meshPrimitive(mesh, p);
        EXPECT_LE(prim.corners.size(), std::size_t(kMaxPrimitiveCorners));
        // A cut may fall only between triangles, never inside one.
        EXPECT_EQ(prim.elements.size() % 3, 0u);
        for (std::size_t i = 0; i < prim.elements.size(); ++i) {
            // Two steps: the element is a number within the primitive, small enough for 16 bits,
            // and corners turns it back into the mesh's own number, which may be as high as 89999.
            const std::uint32_t corner = prim.corners[prim.elements[i]];
            EXPECT_EQ(corner, mesh.indices[elements + i]);  // in the mesh's order
            seen.insert(corner);
        }
        elements += prim.elements.size();
    }
    // With every index matched in order, equal totals show that nothing was dropped at the end or
    // drawn twice.
    EXPECT_EQ(elements, mesh.indices.size());
    EXPECT_EQ(seen.size(), mesh.positions.size());
}

TEST(EngineMeshes, AMeshTakenOutOfItsObjectMovesTheLaterOnesDown)
{
    QuadObject s;
    IEngine3D& e = s.engine;
    // The refused calls must leave the set as it was, since the deletion after them still counts
    // on the quad being mesh 0 and the line mesh 1.
    EXPECT_EQ(e.EngineDeleteMesh(s.quad, 2), kNoGroup);
    EXPECT_EQ(e.EngineDeleteMesh(s.quad, -1), kNoGroup);
    EXPECT_EQ(e.EngineDeleteMesh(12345, 0), kNoGroup);
    ASSERT_EQ(e.EngineDeleteMesh(s.quad, 0), kOk);
    // The line is the object's first shape now and stands for its set.
    EXPECT_EQ(e.EngineGetObjectShape(s.object), s.line);
    // The set is now asked for by the line's number, and the line has moved from mesh 1 to mesh 0.
    // A caller that keeps the first shape's number must fetch it again after deleting mesh 0.
    EXPECT_EQ(e.EngineGetMeshCount(s.line), 1);
    EXPECT_EQ(e.EngineGetPrimitiveType(s.line, 0, 0), IEngine3D::PrimitiveLines);
    ASSERT_EQ(e.EngineDeleteMesh(s.line, 0), kOk);
    // With its last mesh gone the object answers like one that never had a shape.
    EXPECT_EQ(e.EngineGetObjectShape(s.object), kNoGroup);
}
