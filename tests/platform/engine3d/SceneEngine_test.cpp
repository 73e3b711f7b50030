// The engine's calls against their contract, on the recording engine (no OpenGL): handles
// and error results, the scene tree, user data, bounds, shapes, picking and the thread rule.
#include "platform/engine3d/RecordingEngine.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform::engine3d;

namespace {

// A box of the given size with its centre at `centre`, in its own group under `parent`.
Handle addBox(IEngine3D& e, Handle parent, Vec3f centre, Vec3f size)
{
    // The group gets no placement of its own, so `centre` is read in the parent's frame. The
    // checks below are EXPECT and not ASSERT because GoogleTest's ASSERT macros return without a
    // value and do not compile in a function that returns a handle.
    const Handle g = e.EngineCreateChildGroup(parent);
    const int s = e.EngineCreateShape(g, IEngine3D::Box);
    EXPECT_GT(s, 0);
    EXPECT_EQ(e.EnginePlaceShape(g, s, centre, {0, 0, 0}, size), kOk);
    return g;
}

// Runs the call on a new thread and joins it before reading `result`, so the two threads never
// touch it at once. The thread has ended by the time the answer comes back, so a binding made
// inside the call belongs to a thread that is gone.
int callOtherThread(const std::function<int()>& call)
{
    int result = 0;
    std::thread([&] { result = call(); }).join();
    return result;
}

}  // namespace

TEST(EngineScene, FailedCreationsGiveTheResultsCallersTest)
{
    RecordingEngine e;
    const Handle g = e.EngineCreateChildGroup(kTop);
    ASSERT_GT(g, 0);
    // 9999 stands for a handle that was not handed out; creation reports it through the same
    // return value that otherwise carries the new handle.
    EXPECT_EQ(e.EngineCreateChildGroup(9999), kNoGroup);
    EXPECT_EQ(e.EngineCreateShape(9999, IEngine3D::Box), kNoGroup);
    // The group is good and only the kind is unknown, so the code differs from the one for a
    // missing group in the line before.
    EXPECT_EQ(e.EngineCreateShape(g, 42), kFailedShape);
    const Handle o = e.EngineCreateObject();
    ASSERT_GT(o, 0);
    EXPECT_EQ(e.EngineAttachObject(o, 9999), kNoGroup);
    EXPECT_EQ(e.EngineAttachObject(o, g), kOk);
    // A node cannot go under itself or its own descendant.
    EXPECT_EQ(e.EngineAttachObject(g, o), kNoGroup);
    EXPECT_EQ(e.EngineGetParent(o), g);
    EXPECT_EQ(e.EngineGetParent(g), kNoGroup);  // top level
    EXPECT_EQ(e.EngineGetChildCount(g), 1);
    EXPECT_EQ(e.EngineGetChild(g, 0), o);
    EXPECT_EQ(e.EngineGetChild(g, 1), kNoGroup);
    EXPECT_EQ(e.EngineGetChild(g, -1), kNoGroup);
    EXPECT_EQ(e.EngineSetCurrentGroup(9999), kNoGroup);
    // The top level is not a created group, yet it is accepted as a handle here.
    EXPECT_EQ(e.EngineSetCurrentGroup(kTop), kOk);
}

// The box lives in `child`, two levels down, so removing `root` has to reach both the nested node
// and its shape. `other` is a sibling that stays until the top level is deleted.
TEST(EngineScene, DeletingAGroupTakesItsSubtreeAndZeroEmptiesTheScene)
{
    RecordingEngine e;
    const Handle root = e.EngineCreateChildGroup(kTop);
    const Handle child = addBox(e, root, {0, 0, 0}, {1, 1, 1});
    const Handle other = e.EngineCreateChildGroup(kTop);
    ASSERT_EQ(e.EngineSetObjectName(child, "Ceiling"), kOk);
    std::string name;
    ASSERT_EQ(e.EngineGetObjectName(child, name), kOk);
    EXPECT_EQ(name, "Ceiling");

    EXPECT_EQ(e.EngineDeleteGroup(root), kOk);
    EXPECT_EQ(e.EngineGetObjectName(child, name), kNoGroup);
    // A second delete of the same handle is an error, not a silent success.
    EXPECT_EQ(e.EngineDeleteGroup(root), kNoGroup);
    // The scene's one shape belonged to `child`, so an empty shape table shows that shapes go with
    // their nodes.
    EXPECT_TRUE(e.scene().shapes.empty());

    EXPECT_EQ(e.EngineDeleteGroup(kTop), kOk);
    EXPECT_EQ(e.EngineGetObjectName(other, name), kNoGroup);
    // The top level itself survives its own deletion: it still answers a child count, now 0,
    // instead of an error.
    EXPECT_EQ(e.EngineGetChildCount(kTop), 0);
}

TEST(EngineScene, UserDataBlocksAreKeptPerNodeAndNumber)
{
    RecordingEngine e;
    const Handle g = e.EngineCreateChildGroup(kTop);
    const std::int32_t block331[3] = {1, 0, 0};
    ASSERT_EQ(e.EngineSetUserData(g, 331, block331, sizeof block331), kOk);
    // Sizes are in bytes: three 32-bit integers make 12.
    EXPECT_EQ(e.EngineGetUserDataSize(g, 331), 12);
    // A missing block number on a living node has its own code, apart from the one for an unknown
    // node further down.
    EXPECT_EQ(e.EngineGetUserDataSize(g, 330), kNoBlock);
    std::int32_t back[3] = {};
    ASSERT_EQ(e.EngineGetUserData(g, 331, back, sizeof back), kOk);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[1], 0);
    // A buffer smaller than the block is refused, not overrun.
    std::int32_t small[2] = {7, 7};
    EXPECT_EQ(e.EngineGetUserData(g, 331, small, sizeof small), kBadArgument);
    // The 8-byte buffer is left as it was, so a refused read does not copy the part that would
    // have fitted.
    EXPECT_EQ(small[0], 7);
    EXPECT_EQ(e.EngineGetUserData(g, 330, back, sizeof back), kNoBlock);
    EXPECT_EQ(e.EngineSetUserData(9999, 331, block331, 12), kNoGroup);
    EXPECT_EQ(e.EngineSetUserData(g, 331, block331, -1), kBadArgument);
}

TEST(EngineScene, BoundsFollowShapePlacementAndNodePlacement)
{
    RecordingEngine e;
    // Half of the size lies on each side of the centre: x is 1000 ± 1000, y is 0 ± 100 and z is
    // 500 ± 500, which gives the two corners expected below. Corner number 0 asks for the low one
    // and 1 for the high one.
    const Handle g = addBox(e, kTop, {1000, 0, 500}, {2000, 200, 1000});
    Vec3f lo, hi;
    ASSERT_EQ(e.EngineGetBounds(g, 0, lo), kOk);
    ASSERT_EQ(e.EngineGetBounds(g, 1, hi), kOk);
    EXPECT_EQ(lo, (Vec3f{0, -100, 0}));
    EXPECT_EQ(hi, (Vec3f{2000, 100, 1000}));

    // A quarter turn about z sends (x, y) to (-y, x). The box's y range of -100 to 100 becomes its
    // x range, its x range of 0 to 2000 becomes y, and the move lifts z from 0 to 300. The bounds
    // are then asked of the top level, so that they include the group's own placement, with a
    // tolerance for the rotation's rounding.
    ASSERT_EQ(e.EnginePlaceModel(g, {{0, 0, 300}, {0, 0, 90}, {1, 1, 1}}), kOk);
    ASSERT_EQ(e.EngineGetBounds(kTop, 0, lo), kOk);
    ASSERT_EQ(e.EngineGetBounds(kTop, 1, hi), kOk);
    EXPECT_NEAR(lo.x, -100, 1e-3);
    EXPECT_NEAR(hi.y, 2000, 1e-3);
    EXPECT_NEAR(lo.z, 300, 1e-3);

    const Handle empty = e.EngineCreateChildGroup(kTop);
    // A group without shapes has no bounds and gives an error, not a box of size zero that a
    // caller might merge with others.
    EXPECT_EQ(e.EngineGetBounds(empty, 0, lo), kNoGroup);
    EXPECT_EQ(e.EngineGetBounds(g, 4, lo), kNoGroup);
}

TEST(EngineScene, IndexedArraysCheckTheirIndicesAndKeepVertexColours)
{
    RecordingEngine e;
    const Handle g = e.EngineCreateChildGroup(kTop);
    const int mesh = e.EngineCreateShape(g, IEngine3D::FreeMesh);
    // The arrays and faces below are accepted between this call and EngineEndArrays; the finished
    // mesh is read after the end.
    ASSERT_EQ(e.EngineBeginArrays(g, mesh), kOk);
    const float square[] = {0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0};
    const std::uint32_t colors[] = {0x00000038, 0x00000038, 0x60606000, 0x606060FF};
    ASSERT_EQ(e.EngineSetArray(g, mesh, IEngine3D::Positions, 4, square), kOk);
    ASSERT_EQ(e.EngineSetArray(g, mesh, IEngine3D::VertexColors, 4, colors), kOk);
    const std::uint16_t face[] = {0, 1, 2, 3};
    ASSERT_EQ(e.EngineAddPolygon(g, mesh, face), kOk);
    // Nine corners are too many for one face. All of the indices exist, so it is the count that is
    // refused.
    const std::uint16_t tooMany[9] = {0, 1, 2, 3, 0, 1, 2, 3, 0};
    EXPECT_EQ(e.EngineAddPolygon(g, mesh, tooMany), kBadArgument);
    ASSERT_EQ(e.EngineEndArrays(g, mesh), kOk);
    const MeshData& built = *e.scene().shapes.at(mesh).mesh;
    // The four-corner face is split into two triangles of three indices each. The refused
    // nine-corner face has left nothing behind.
    EXPECT_EQ(built.indices.size(), 6u);  // one quad, two triangles
    EXPECT_TRUE(built.translucentColors);
    EXPECT_EQ(built.colors.front(), 0x00000038u);

    // A face naming a vertex that does not exist fails the mesh instead of reading past it.
    ASSERT_EQ(e.EngineBeginMesh(g, mesh), kOk);
    // Three vertices allow indices 0 to 2, so the 7 in the face below points past the end.
    ASSERT_EQ(e.EngineSetMeshVertices(g, mesh, std::vector<Vec3f>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), kOk);
    const std::uint16_t bad[] = {0, 1, 7, 2};
    // The bad index is not noticed here: the face is taken, and the check comes when the mesh is
    // ended. A caller must therefore test the result of EngineEndMesh as well.
    ASSERT_EQ(e.EngineAddMeshFace(g, mesh, bad), kOk);
    EXPECT_EQ(e.EngineEndMesh(g, mesh), kBadArgument);
    // The mesh is looked up again because `built` was taken before the rebuild. The failed build
    // ends with no indices at all, not with the old quad.
    EXPECT_TRUE(e.scene().shapes.at(mesh).mesh->indices.empty());
    // Arrays outside begin and end, or on another kind of shape, are refused.
    EXPECT_EQ(e.EngineSetArray(g, mesh, IEngine3D::Positions, 4, square), kNoGroup);
    const int box = e.EngineCreateShape(g, IEngine3D::Box);
    EXPECT_EQ(e.EngineBeginArrays(g, box), kNoGroup);
}

TEST(EngineScene, RayPickingFindsTheNearestVisibleShape)
{
    RecordingEngine e;
    // The near box spans z 0 to 200 and the far one -1100 to -900. A ray going down from z 5000
    // meets their tops after 4800 and 5900.
    const Handle near = addBox(e, kTop, {0, 0, 100}, {200, 200, 200});
    const Handle far = addBox(e, kTop, {0, 0, -1000}, {200, 200, 200});
    RayHit hit;
    // The ray enters and leaves each box, yet the answer is 2 and not 4.
    ASSERT_EQ(e.EngineRayCast(kTop, {0, 0, 5000}, {0, 0, -1}, &hit), 2);  // one hit per shape
    EXPECT_EQ(hit.group, near);
    EXPECT_NEAR(hit.distance, 4800, 1e-2);
    RayHit second;
    // The hits of the last cast stay readable by index, nearest first, so index 1 is the far box
    // and index 2 is past the end.
    ASSERT_EQ(e.EngineGetRayHit(1, second), kOk);
    EXPECT_EQ(second.group, far);
    EXPECT_NEAR(second.distance, 5900, 1e-2);
    EXPECT_EQ(e.EngineGetRayHit(2, second), kNotFound);

    ASSERT_EQ(e.EngineShowGroup(near, false), kOk);
    ASSERT_EQ(e.EngineRayCast(kTop, {0, 0, 5000}, {0, 0, -1}, &hit), 1);
    EXPECT_EQ(hit.group, far);
    // `near` is still hidden, so making `far` transparent leaves nothing to hit: a transparent
    // group is passed over by the ray just as a hidden one is.
    ASSERT_EQ(e.EngineSetTransparency(far, kTransparent, -1), kOk);
    // A miss answers -1, and the hit's group and distance say none.
    EXPECT_EQ(e.EngineRayCast(kTop, {0, 0, 5000}, {0, 0, -1}, &hit), kNotFound);
    EXPECT_EQ(hit.group, kNoGroup);
    EXPECT_EQ(hit.distance, -1);
    // Only the group asked for is searched.
    ASSERT_EQ(e.EngineShowGroup(near, true), kOk);
    // `near` is visible again and lies on the ray, but it is outside the searched group, and `far`
    // is still transparent.
    EXPECT_EQ(e.EngineRayCast(far, {0, 0, 5000}, {0, 0, -1}, &hit), kNotFound);
}

TEST(EngineScene, ABoxOpeningLetsARayThrough)
{
    RecordingEngine e;
    // A wall 4000 long, 200 thick, 2400 high, with a door 1000 wide and 2000 high at 1000.
    const Handle g = e.EngineCreateChildGroup(kTop);
    const int wall = e.EngineCreateShape(g, IEngine3D::Box);
    ASSERT_EQ(e.EnginePlaceShape(g, wall, {2000, 0, 1200}, {0, 0, 0}, {4000, 200, 2400}), kOk);
    // The opening is given in fractions of the wall's face: 0.25 of 4000 is 1000, and 2000 / 2400
    // of the height is 2000. The wall runs from x 0 to 4000, so the hole covers x 1000 to 2000 and
    // z 0 to 2000.
    ASSERT_EQ(e.EngineCutBoxOpening(g, wall, {0.25f, 2000.0f / 2400, 0.25f, 0}), kOk);
    RayHit hit;
    EXPECT_EQ(e.EngineRayCast(kTop, {1500, -1000, 1000}, {0, 1, 0}, &hit), kNotFound);  // through the door
    EXPECT_GT(e.EngineRayCast(kTop, {500, -1000, 1000}, {0, 1, 0}, &hit), 0);   // beside it
    // The wall's front face is at y -100, and the ray starts at y -1000.
    EXPECT_NEAR(hit.distance, 900, 1e-2);
    // z 2200 is above the door's 2000 and below the wall's 2400, so the ray meets the strip over
    // the door.
    EXPECT_GT(e.EngineRayCast(kTop, {1500, -1000, 2200}, {0, 1, 0}, &hit), 0);  // above it
    EXPECT_EQ(e.EngineCutBoxOpening(g, 9999, {0.1f, 0.1f, 0, 0}), kNoGroup);
}

TEST(EngineScene, AnExtrudedOutlineFillsItsOutline)
{
    RecordingEngine e;
    const Handle g = e.EngineCreateChildGroup(kTop);
    const int shape = e.EngineCreateShape(g, IEngine3D::ExtrudedOutline);
    // An L: the inner corner (0.5..1, 0.5..1) is empty.
    const std::vector<Point2f> outline{{0, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 1}};
    ASSERT_EQ(e.EngineSetOutline(g, shape, outline), kOk);
    // The outline's unit square is stretched over the placed size around the centre, so outline
    // point (0.5, 0.5) lands on (500, 500) and the solid fills z 0 to 100.
    ASSERT_EQ(e.EnginePlaceShape(g, shape, {500, 500, 50}, {0, 0, 0}, {1000, 1000, 100}), kOk);
    RayHit hit;
    EXPECT_GT(e.EngineRayCast(kTop, {250, 250, 1000}, {0, 0, -1}, &hit), 0);
    EXPECT_NEAR(hit.distance, 900, 1e-2);
    // This is outline point (0.75, 0.75), in the notch. It is inside the shape's bounding box, so
    // a test against the box alone would wrongly report a hit.
    EXPECT_EQ(e.EngineRayCast(kTop, {750, 750, 1000}, {0, 0, -1}, &hit), kNotFound);
}

TEST(EngineScene, DrawingBelongsToTheThreadThatBoundIt)
{
    RecordingEngine e;
    // Before any bind the answer is kNotBound; once some thread has bound, other threads get
    // kWrongThread instead.
    ASSERT_EQ(e.EngineRender(), kNotBound);
    ASSERT_EQ(e.EngineBindOffscreen(64, 64), kOk);
    EXPECT_EQ(e.EngineRender(), kOk);
    EXPECT_EQ(callOtherThread([&] { return e.EngineRender(); }), kWrongThread);
    EXPECT_EQ(callOtherThread([&] { return e.EngineSetViewport(10, 10); }), kWrongThread);
    QImage image;
    EXPECT_EQ(callOtherThread([&] { return e.EngineRenderImage(8, 8, image); }), kWrongThread);
    // The refused calls from the other threads have not added to the frame count.
    EXPECT_EQ(e.framesDrawn(), 1);
    // Scene calls are not drawing calls: any thread may make them.
    EXPECT_GT(callOtherThread([&] { return e.EngineCreateChildGroup(kTop); }), 0);

    // A worker that binds takes the drawing over; the first thread is refused until it binds again.
    EXPECT_EQ(callOtherThread([&] { return e.EngineBindOffscreen(32, 32) == kOk ? e.EngineRender() : -1; }), kOk);
    // The worker has already ended, but its binding still holds, so the engine does not fall back
    // to the first thread by itself.
    EXPECT_EQ(e.EngineRender(), kWrongThread);
    ASSERT_EQ(e.EngineBindOffscreen(64, 64), kOk);
    EXPECT_EQ(e.EngineRender(), kOk);
    // One frame from the first binding, one from the worker and one after binding again; the
    // refused render between them is not counted.
    EXPECT_EQ(e.framesDrawn(), 3);
}

TEST(EngineScene, MaterialsLightsAndOptions)
{
    RecordingEngine e;
    const Handle m = e.EngineCreateMaterial();
    // Red sits in the lowest byte of the colour number, so 0x0000FF gives a diffuse colour of (1,
    // 0, 0).
    MaterialRecord record = MaterialRecord::fromRgb(0x0000FF);  // red
    ASSERT_EQ(e.EngineSetMaterial(m, record, "半透明"), kOk);
    MaterialRecord back;
    std::string name;
    ASSERT_EQ(e.EngineGetMaterial(m, back, name), kOk);
    EXPECT_EQ(back, record);
    EXPECT_EQ(name, "半透明");
    EXPECT_EQ(back.diffuse(), (Vec3f{1, 0, 0}));
    EXPECT_EQ(e.EngineFirstMaterial(), m);
    // -1 ends the walk over the materials, as it does for the lights below.
    EXPECT_EQ(e.EngineNextMaterial(m), -1);

    const Handle g = e.EngineCreateChildGroup(kTop);
    // The material's handle is passed as the look, and the node stores it; deleting the material
    // has to clear it there.
    EXPECT_EQ(e.EngineSetTransparency(g, m, -1), kOk);
    EXPECT_EQ(e.EngineSetTransparency(g, 9999, -1), kNoGroup);
    ASSERT_EQ(e.EngineDeleteMaterial(m), kOk);
    EXPECT_EQ(e.scene().nodes.at(g).transparency, 0);  // a deleted material is worn no more

    // The engine starts with one light; lights enumerate in creation order.
    EXPECT_EQ(e.EngineLightCount(), 1);
    const int first = e.EngineFirstLight();
    const int second = e.EngineCreateLight();
    EXPECT_EQ(e.EngineNextLight(first), second);
    EXPECT_EQ(e.EngineNextLight(second), -1);
    LightRecord spot;
    spot.kind = LightRecord::Spot;
    spot.values[16] = 30;
    ASSERT_EQ(e.EngineSetLight(second, spot, "副光源1"), kOk);
    LightRecord readBack;
    ASSERT_EQ(e.EngineGetLight(second, readBack, name), kOk);
    EXPECT_EQ(readBack, spot);
    EXPECT_EQ(name, "副光源1");
    ASSERT_EQ(e.EngineSwitchLight(second, false), kOk);
    EXPECT_EQ(e.EngineIsLightOn(second), 0);
    // Unknown lights answer -1, so a caller that treats the result as a plain boolean would take a
    // missing light for one that is on.
    EXPECT_EQ(e.EngineIsLightOn(77), -1);
    ASSERT_EQ(e.EngineDeleteLight(first), kOk);
    EXPECT_EQ(e.EngineFirstLight(), second);

    // An option that was not set before reads as 0, not as an error.
    EXPECT_EQ(e.EngineGetOption(0x10000), 0);
    ASSERT_EQ(e.EngineSetOption(0x10000, 1), kOk);
    EXPECT_EQ(e.EngineGetOption(0x10000), 1);
    EXPECT_EQ(e.EngineSetShadingMode(2), kBadArgument);
    // The refused mode has left the starting mode, 1, in force.
    EXPECT_EQ(e.EngineGetShadingMode(), 1);
}

TEST(EngineScene, TheRecorderKeepsEveryCallWithItsArguments)
{
    RecordingEngine e;
    const Handle g = e.EngineCreateChildGroup(kTop);
    const int s = e.EngineCreateShape(g, IEngine3D::Box);
    e.EnginePlaceShape(g, s, {1, 2, 3}, {0, 0, 90}, {4, 5, 6});
    const auto places = e.callsOf("EnginePlaceShape");
    ASSERT_EQ(places.size(), 1u);
    // Arguments are recorded flat as doubles in call order: group, shape, then three numbers each
    // for centre, rotation and size, eleven in all.
    EXPECT_EQ(places[0].args, (std::vector<double>{double(g), double(s), 1, 2, 3, 0, 0, 90, 4, 5, 6}));
    // Two creations and one placement; asking with callsOf is not itself recorded.
    ASSERT_EQ(e.calls().size(), 3u);
    EXPECT_EQ(e.calls()[0].role, "EngineCreateChildGroup");
    e.clearCalls();
    EXPECT_TRUE(e.calls().empty());
}

TEST(EngineScene, ALineShapeSpansItsTwoPointsAndIsNeverHit)
{
    RecordingEngine e;
    const Handle g = e.EngineCreateChildGroup(kTop);
    const int line = e.EngineCreateShape(g, IEngine3D::Line);
    ASSERT_GT(line, 0);
    Vec3f corner;
    EXPECT_EQ(e.EngineGetBounds(g, 0, corner), kNoGroup);  // no points yet: nothing to bound
    // Points in metres, placed at a thousand times their size: the marker's way of giving them.
    ASSERT_EQ(e.EngineSetLinePoints(g, line, {-1, 2, 3}, {1, -2, -0.5f}), kOk);
    ASSERT_EQ(e.EnginePlaceShape(g, line, {0, 0, 0}, {0, 0, 0}, {1000, 1000, 1000}), kOk);
    ASSERT_EQ(e.EngineGetBounds(g, 0, corner), kOk);
    // The low corner is found axis by axis: x comes from the first point, y and z from the second.
    // The points need not be given in any order.
    EXPECT_EQ(corner, (Vec3f{-1000, -2000, -500}));
    ASSERT_EQ(e.EngineGetBounds(g, 1, corner), kOk);
    EXPECT_EQ(corner, (Vec3f{1000, 2000, 3000}));
    RayHit hit;
    // The line's midpoint is (0, 0, 1250), so this ray runs straight through it and still finds
    // nothing.
    EXPECT_EQ(e.EngineRayCast(kTop, {0, 0, 5000}, {0, 0, -1}, &hit), kNotFound);

    const int box = e.EngineCreateShape(g, IEngine3D::Box);
    EXPECT_EQ(e.EngineSetLinePoints(g, box, {0, 0, 0}, {1, 1, 1}), kNoGroup);
    EXPECT_EQ(e.EngineSetLinePoints(g, 9999, {0, 0, 0}, {1, 1, 1}), kNoGroup);
    EXPECT_EQ(e.EngineBeginArrays(g, line), kNoGroup);
}

TEST(EngineScene, TransparencyTakesTheGroupTheMaterialOrCodeAndASwitch)
{
    RecordingEngine e;
    const Handle g = e.EngineCreateChildGroup(kTop);
    const Handle m = e.EngineCreateMaterial();
    // Reads the node afresh at each use, so it shows the state after the latest call.
    const auto look = [&] { return e.scene().nodes.at(g).transparency; };
    // `look` is what group `g` must wear after the step, whichever group the step names.
    struct Step {
        Handle group, materialOrCode;
        int on;
        int result;
        Handle look;
    };
    // The rows run in order on one engine and build on each other. The refused fourth row, for
    // example, expects kTransparent because the third row set it. The last two name an unknown
    // group and check that `g` is untouched.
    const Step steps[] = {
        {g, m, -1, kOk, m},                        // translucent
        {g, m, 0, kOk, 0},                         // back to its own look
        {g, kTransparent, -1, kOk, kTransparent},  // transparent
        {g, 9999, -1, kNoGroup, kTransparent},     // an unknown material changes nothing
        {g, 0, -1, kNoGroup, kTransparent},        // nor does no material
        {g, 9999, 0, kOk, 0},                      // switching off takes any second value
        {g, kTransparent, 1, kOk, kTransparent},   // any switch value but 0 is on
        {9999, m, -1, kNoGroup, kTransparent},
        {9999, m, 0, kNoGroup, kTransparent},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(e.EngineSetTransparency(s.group, s.materialOrCode, s.on), s.result)
            << s.group << " " << s.materialOrCode << " " << s.on;
        EXPECT_EQ(look(), s.look) << s.group << " " << s.materialOrCode << " " << s.on;
    }
    const std::vector<EngineCall> calls = e.callsOf("EngineSetTransparency");
    // Refused calls are recorded too, so the count matches the rows.
    ASSERT_EQ(calls.size(), std::size(steps));
    // The third row's code kTransparent is recorded as its number, -6.
    EXPECT_EQ(calls[2].args, (std::vector<double>{double(g), -6, -1}));

    // Hiding keeps the look; showing gives the group its own look back.
    ASSERT_EQ(e.EngineShowGroup(g, false), kOk);
    EXPECT_EQ(look(), kTransparent);
    ASSERT_EQ(e.EngineShowGroup(g, true), kOk);
    // A caller that wants the group transparent after showing it again has to set that anew.
    EXPECT_EQ(look(), 0);
}
