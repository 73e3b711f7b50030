// The object tree and meshes: floor rules, triangulation, wall flags and directions, skipped
// objects and primitives, and the wall record's bounds.
#include "JobScenes.h"
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

using namespace converter_test;
using namespace platform::engine3d;

namespace {

// Converts a UTF-8 literal to ANSI bytes by way of QString. The tests hand addObject plain UTF-8
// names, but a node's name is expected in ANSI, so comparing with the raw literal would fail.
QByteArray sjis(const char* utf8)
{
    return platform::text::toAnsi(QString::fromUtf8(utf8));
}

// A missing attribute gives -999, which is no floor used here, so the comparison fails with a
// readable value instead of throwing. It reads value.i without looking at the attribute's type, so
// ask it only for integers.
std::int32_t intAttribute(const korvath::Node& node, const char* key)
{
    const auto it = node.attributes.find(key);
    return it == node.attributes.end() ? -999 : it->second.value.i;
}

// One scene from engine to node tree. The nodes belong to the scene and top is a bare pointer into
// it, so pointers taken from top stay good only as long as the TreeRun lives.
struct TreeRun {
    RecordingEngine engine;
    CQuilletApp app;
    korvath::Scene scene;
    korvath::Node* top = nullptr;

    // Counts the primitives first and walks the tree with the same converter. The count and the
    // highest floor are dropped, and the converter goes with the call, so tests that need either
    // build their own.
    void convert(Handle root)
    {
        Converter converter(app, engine);
        int highest = 0;
        converter.CountPrimitives(root, 0, highest);
        top = scene.AddNode(new korvath::Node("Model", "Model"));
        converter.AddObjectNode(scene, top, root, 0, C3DMatrix(), -1);
    }
};

}  // namespace

TEST(FloorRules, NamesPutObjectsOnFloorsByProduct)
{
    struct Case {
        int product;
        const char* name;
        int handedDown;
        int floor;
    };
    // For product 0 a number in the name beats the floor handed down: "▼2階インテリア" under 7 gives 2.
    // Without a number a ceiling adds one (2 gives 3) and a desk keeps its 2. Product 2 goes by
    // the English names instead, so "2階外壁" under 4 stays 4 while "Ceiling" under 0 gives 3.
    // Product -1 gives 0 even for a numbered name.
    const Case cases[] = {
        {0, "4階外壁", 0, 4},        {1, "▼4階インテリア東", 0, 4}, {4, "4階屋根", 0, 5},
        {0, "3階屋根裏", 0, 4},      {0, "▼2階インテリア", 7, 2},   {0, "1階屋根", 0, 2},
        {0, "地下外壁", 3, 0},       {0, "基礎", 0, 1},             {0, "敷地", 0, 1},
        {0, "天井", 2, 3},           {0, "机", 2, 2},               {0, "階外壁", 1, 1},
        {2, "Ceiling", 0, 3},        {3, "Floor", 0, 1},            {2, "Door", 0, 2},
        {2, "2階外壁", 4, 4},        {-1, "2階外壁", 0, 0},          {5, "Ceiling", 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloorOfName(sjis(c.name), c.product, c.handedDown), c.floor) << c.product << " " << c.name;
}

TEST(Triangulation, FirstTrianglesInOrderThenTheQuadsSecondOnes)
{
    // The type decides how words is read. Type 0 holds only corner counts, with the vertices
    // numbered on from 0; type 1 holds records of a count followed by that many vertex indexes.
    struct Case {
        const char* what;
        int type;
        std::vector<std::uint16_t> words;
        int polygons;
        std::vector<std::array<std::uint32_t, 3>> triangles;
    };
    // Counts 3, 4, 3 start their polygons at vertices 0, 3 and 7. The first pass gives one
    // triangle each, and the quad's second one, {3, 5, 6}, comes after them all. In the last case
    // the second record announces four indexes where two are left, so it adds nothing although two
    // polygons were asked for.
    const Case cases[] = {
        {"three quads by counts", 0, {4, 4, 4}, 3,
         {{0, 1, 2}, {4, 5, 6}, {8, 9, 10}, {0, 2, 3}, {4, 6, 7}, {8, 10, 11}}},
        {"triangle, quad, triangle by counts", 0, {3, 4, 3}, 3, {{0, 1, 2}, {3, 4, 5}, {7, 8, 9}, {3, 5, 6}}},
        {"indexed records", 1, {3, 5, 6, 7, 4, 0, 1, 2, 3}, 2, {{5, 6, 7}, {0, 1, 2}, {0, 2, 3}}},
        {"a pentagon gives its first triangle", 1, {5, 0, 1, 2, 3, 4}, 1, {{0, 1, 2}}},
        {"a record past the list's end stops", 1, {3, 0, 1, 2, 4, 0, 1}, 2, {{0, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto triangles = TriangulatePrimitive(c.type, c.words, c.polygons);
        // The loop indexes the expected list by the result's positions, so a differing size has to
        // end the test here.
        ASSERT_EQ(triangles.size(), c.triangles.size());
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            EXPECT_EQ(triangles[i].vertex0(), c.triangles[i][0]) << i;
            EXPECT_EQ(triangles[i].vertex1(), c.triangles[i][1]) << i;
            EXPECT_EQ(triangles[i].vertex2(), c.triangles[i][2]) << i;
        }
    }
}

TEST(ObjectTree, FloorsAreHandedDownAndTheCeilingAddsOne)
{
    TreeRun run;
    run.app.productIndex = 0;
    const Handle root = addObject(run.engine, kTop, "root");
    const Handle interior = addObject(run.engine, root, "▼2階インテリア");
    addQuad(run.engine, interior);
    const Handle ceiling = addObject(run.engine, interior, "天井");
    addQuad(run.engine, ceiling);
    // The name says nothing about a floor, so the lamp shows what its parent hands down: 3, the
    // ceiling's raised floor, and not the interior's 2.
    const Handle lamp = addObject(run.engine, ceiling, "照明");
    addQuad(run.engine, lamp);
    run.convert(root);
    const auto primitives = primitiveNodes(*run.top);
    ASSERT_EQ(primitives.size(), 3u);
    EXPECT_EQ(intAttribute(*primitives[0], kFloorNo), 2);
    EXPECT_EQ(intAttribute(*primitives[1], kFloorNo), 3);
    EXPECT_EQ(intAttribute(*primitives[2], kFloorNo), 3);
    // Ids number the primitives across the scene; names are the meshes'.
    EXPECT_EQ(primitives[2]->id, "2_primitive");
    EXPECT_EQ(run.scene.geometries.size(), 3u);
    // The quad is one face with four corners, hence two triangles.
    EXPECT_EQ(run.scene.geometries[0]->m_triangles.size(), 2u);
    EXPECT_EQ(run.top->children[0]->id, "Part_" + std::to_string(root));
    // The steps down are the root's node, the interior's node and the interior's primitive, which
    // comes before the ceiling.
    EXPECT_EQ(run.top->children[0]->children[0]->children[0]->name, sjis("▼2階インテリア").toStdString());

    TreeRun unknown;
    // With no product both the 2 in the root's name and the ceiling's extra floor are ignored, so
    // the nested mesh ends on 0.
    unknown.app.productIndex = -1;
    const Handle r = addObject(unknown.engine, kTop, "2階外壁");
    addQuad(unknown.engine, addObject(unknown.engine, r, "天井"));
    unknown.convert(r);
    for (const korvath::Node* p : primitiveNodes(*unknown.top))
        EXPECT_EQ(intAttribute(*p, kFloorNo), 0);
}

TEST(ObjectTree, WallFlagsAndDirectionsComeFromTheBlocksAndTheListedGroups)
{
    TreeRun run;
    const Handle root = addObject(run.engine, kTop, "root");
    // A wall whose record lists object 77 with a mark of kind 20: direction unchanged.
    const Handle wall = addObject(run.engine, root, "wall");
    const int wallShape = addQuad(run.engine, wall);
    // The record's own kind is 5; the 20 comes from the mark set on the same mesh in block 300.
    // Identifier 88 is given to no object here, so a listed identifier may go unmatched.
    setBlock(run.engine, wallShape, 0, 301, wallRecord(0, 1, 0, 5, {77, 88}));
    setBlock(run.engine, wallShape, 0, 300, wallMark(20));
    // A wall of kind 21 without mark: direction reversed; it lists 99 (a member only).
    const Handle reversed = addObject(run.engine, root, "reversed");
    const int reversedShape = addQuad(run.engine, reversed);
    setBlock(run.engine, reversedShape, 0, 301, wallRecord(1, 0, 0, 21, {}));
    const Handle plain = addObject(run.engine, root, "plain wall");
    // This record of kind 3 is the one that lists 99. It has no direction to pass on, which is why
    // object 99 ends with a flag alone.
    setBlock(run.engine, addQuad(run.engine, plain), 0, 301, wallRecord(0, 0, 1, 3, {99}));
    // Objects 77 and 99 without blocks of their own, and an object without any.
    const Handle listed = addObject(run.engine, root, "listed");
    // The record finds its object by this identifier, not by name or handle.
    setObjectId(run.engine, listed, 77);
    addQuad(run.engine, listed);
    const Handle member = addObject(run.engine, root, "member");
    setObjectId(run.engine, member, 99);
    addQuad(run.engine, member);
    addQuad(run.engine, addObject(run.engine, root, "table"));
    run.convert(root);

    const auto p = primitiveNodes(*run.top);
    ASSERT_EQ(p.size(), 6u);
    // Gives the direction as whole numbers, enough for the axis directions used here. X stands for
    // all three: if it is there, a missing Y or Z makes at() throw.
    const auto direction = [](const korvath::Node* n) {
        const auto x = n->attributes.find("WALL_DIRECTION_X");
        if (x == n->attributes.end())
            return std::string("none");
        return std::to_string(int(x->second.value.f)) + "," +
               std::to_string(int(n->attributes.at("WALL_DIRECTION_Y").value.f)) + "," +
               std::to_string(int(n->attributes.at("WALL_DIRECTION_Z").value.f));
    };
    // Only the attribute's presence counts, not its value.
    const auto flagged = [](const korvath::Node* n) { return n->attributes.count(kWallFlag) == 1; };
    EXPECT_TRUE(flagged(p[0]));
    EXPECT_EQ(direction(p[0]), "0,1,0");
    EXPECT_TRUE(flagged(p[1]));
    EXPECT_EQ(direction(p[1]), "-1,0,0");
    EXPECT_TRUE(flagged(p[2]));  // a record of another kind: a flag, no direction
    EXPECT_EQ(direction(p[2]), "none");
    EXPECT_TRUE(flagged(p[3]));  // listed with a kind-20 mark: that record's direction
    EXPECT_EQ(direction(p[3]), "0,1,0");
    EXPECT_TRUE(flagged(p[4]));  // a listed member: a flag only
    EXPECT_EQ(direction(p[4]), "none");
    EXPECT_FALSE(flagged(p[5]));
    EXPECT_EQ(direction(p[5]), "none");
}

TEST(ObjectTree, WallRecordsOutsideTheirBlockOrTooShortAreNotRead)
{
    RecordingEngine engine;
    const Handle object = addObject(engine, kTop, "w");
    const int shape = addQuad(engine, object);
    WallRecord record;
    // A count that would wrap a 32-bit bound back into the block.
    setBlock(engine, shape, 0, 301, wallRecord(0, 1, 0, 20, {5}, 0x20000000u));
    // 0x20000000 entries of 8 bytes make 0x100000000, which is 0 in 32 bits. The record's fixed
    // part is still read, and only the list is taken as empty.
    ASSERT_TRUE(ReadWallRecord(engine, shape, 0, record));
    EXPECT_EQ(record.listCount, 0u);
    EXPECT_TRUE(record.members.empty());
    setBlock(engine, shape, 0, 301, wallRecord(0, 1, 0, 20, {5, 6}));
    // The same record is filled again, so the members also show that a new read replaces the old
    // result.
    ASSERT_TRUE(ReadWallRecord(engine, shape, 0, record));
    EXPECT_EQ(record.members, (std::vector<std::int32_t>{5, 6}));
    // One byte short of the 56 that come before the list in wallRecord, so the whole record is
    // refused.
    setBlock(engine, shape, 0, 301, std::vector<char>(55, 0));
    EXPECT_FALSE(ReadWallRecord(engine, shape, 0, record));
    std::int32_t kind = 0;
    // One byte short of the 24 that wallMark makes. The second call asks for mesh 1, which has no
    // block at all.
    setBlock(engine, shape, 0, 300, std::vector<char>(23, 0));
    EXPECT_FALSE(ReadWallMark(engine, shape, 0, kind));
    EXPECT_FALSE(ReadWallMark(engine, shape, 1, kind));
}

TEST(ObjectTree, LinesAndUnknownObjectsMakeNothing)
{
    TreeRun run;
    const Handle root = addObject(run.engine, kTop, "root");
    const Handle withLine = addObject(run.engine, root, "line holder");
    const int line = run.engine.EngineCreateShape(withLine, IEngine3D::Line);
    run.engine.EngineSetLinePoints(withLine, line, {0, 0, 0}, {0, 0, 100});

    // Built here and not through convert(), because the sink must be set before the walk and the
    // same converter is later asked about an unknown handle.
    Converter converter(run.app, run.engine);
    int highest = 0;
    EXPECT_EQ(converter.CountPrimitives(root, 0, highest), 0);
    double progress = 0;
    converter.SetProgressStep(1);
    // The local starts at 0, so the check further down holds when the sink is not called, or is
    // called with 0 only.
    converter.SetProgressSink([&progress](int p) { progress = p; });
    run.top = run.scene.AddNode(new korvath::Node("Model", "Model"));
    converter.AddObjectNode(run.scene, run.top, root, 0, C3DMatrix(), -1);
    EXPECT_TRUE(primitiveNodes(*run.top).empty());
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(run.top->children.size(), 1u);  // the root and the line's holder, no geometry

    // An object the engine does not know: no node at all.
    korvath::Node* other = run.scene.AddNode(new korvath::Node("Other", "Other"));
    converter.AddObjectNode(run.scene, other, 9999, 0, C3DMatrix(), -1);
    EXPECT_TRUE(other->children.empty());
    EXPECT_EQ(converter.CountPrimitives(9999, 0, highest), 0);
}

TEST(ObjectTree, PlacementsBecomeTransposedNodeMatricesAndAStopEndsTheWalk)
{
    TreeRun run;
    const Handle root = addObject(run.engine, kTop, "root");
    const Handle desk = addObject(run.engine, root, "desk");
    addQuad(run.engine, desk);
    // Position, angles in degrees and scale.
    run.engine.EnginePlaceModel(desk, {{100, 200, 0}, {0, 0, 90}, {1, 1, 1}});
    run.convert(root);
    const korvath::Node& node = *run.top->children[0]->children[0];
    // The position stands in the last column, which is where the transposing shows.
    EXPECT_FLOAT_EQ(node.GetMatrix().Get(0, 3), 100);
    EXPECT_FLOAT_EQ(node.GetMatrix().Get(1, 3), 200);
    // A quarter turn about z: x goes to y.
    EXPECT_NEAR(node.GetMatrix().Get(1, 0), 1, 1e-6);
    // Row 0, column 1 is minus the sine of 90 degrees. Without the transposing, this -1 and the 1
    // above would change places.
    EXPECT_NEAR(node.GetMatrix().Get(0, 1), -1, 1e-6);

    StopFlag stop;
    stop.Set();
    Converter stopped(run.app, run.engine);
    stopped.SetStop(&stop);
    // A fresh scene, since the first walk has already put nodes under run.top.
    korvath::Scene scene;
    korvath::Node* top = scene.AddNode(new korvath::Node("Model", "Model"));
    stopped.AddObjectNode(scene, top, root, 0, C3DMatrix(), -1);
    // The flag was set before the walk began, so not even the root gets a node.
    EXPECT_TRUE(top->children.empty());
}
