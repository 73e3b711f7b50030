// The wall's 3D bodies, bands and cut openings as they reach the (recording) engine,
// and the face map that leads a picked shape back to its colour.
#include "WallFixture.h"

#include "elements/engine/ElementEngine.h"
#include "platform/engine3d/RecordingEngine.h"

#include <map>

namespace {

using namespace platform::engine3d;
using walltest::TestRoom;

// The application's material routine, recording which colour each shape got.
struct MaterialLog : IElementEngineHost
{
    // Keeps the last colour and size given to a shape. The size is length by height, as in 4000 by
    // 2400 for a body.
    void ApplyMaterial(ElementEngine&, double x, double y, Handle, int shape, int color, int, int, double) override
    {
        colors[shape] = color;
        extents[shape] = {x, y};
    }
    std::map<int, int> colors;
    std::map<int, std::pair<double, double>> extents;
};

// An engine that fails to make its n-th shape (counting from 0).
class FailingEngine : public RecordingEngine
{
public:
    // The base class makes and records the shape first, so the call log still shows the attempt;
    // just the returned number is replaced by kFailedShape.
    int EngineCreateShape(Handle group, int kind) override
    {
        const int shape = RecordingEngine::EngineCreateShape(group, kind);
        return made++ == failAt ? kFailedShape : shape;
    }
    // With -1 no shape fails, since made starts at 0 and counts up. A test that builds twice must
    // reset made to start counting again.
    int failAt = -1;
    int made = 0;
};

// The last nine arguments of EnginePlaceShape in plan units, with the rotation in degrees.
struct Placed
{
    std::array<double, 3> centre, rotation, size;
};
struct Cut
{
    double width, height, left, lower;
};

// A wall that records how Set3DData cuts its segments into pieces.
class PieceWall : public skWall
{
public:
    using skWall::skWall;
    // Notes the arguments and then builds as usual. Absent pointers are noted as -1, which cannot
    // be mistaken for a real fraction between 0 and 1.
    int MakeOneWall(int segment, std::int32_t group, skPrimitiveList* list, const skPoint& start, const skPoint& end,
                    double angle, const skHole* hole, const double* spanStart, const double* spanEnd,
                    const skPoint* ls, const skPoint* rs, const skPoint* le, const skPoint* re) override
    {
        pieces.push_back({segment, spanStart ? *spanStart : -1, spanEnd ? *spanEnd : -1, hole ? hole->start : -1});
        return skWall::MakeOneWall(segment, group, list, start, end, angle, hole, spanStart, spanEnd, ls, rs, le, re);
    }
    struct Piece
    {
        int segment;
        double spanStart, spanEnd, holeStart;
        // Exact comparison is fine here because the spans are the holes' own ends handed on
        // without arithmetic.
        bool operator==(const Piece&) const = default;
    };
    std::vector<Piece> pieces;
};

class Wall3DTest : public walltest::WallTest
{
protected:
    Wall3DTest() : scope(engine, &materials), group(engine.EngineCreateChildGroup(kTop)) {}

    // Read from the whole call log, by shape number. Shapes of earlier builds stay in it, so look
    // shapes up through shapeOf, which knows the latest build.
    std::map<int, Placed> placed() const
    {
        std::map<int, Placed> out;
        for (const EngineCall& c : engine.callsOf("EnginePlaceShape"))
            out[int(c.args[1])] = Placed{{c.args[2], c.args[3], c.args[4]}, {c.args[5], c.args[6], c.args[7]},
                                         {c.args[8], c.args[9], c.args[10]}};
        return out;
    }
    // A shape without an opening has no entry; test with count, as operator[] would add a cut of
    // zeros.
    std::map<int, Cut> cuts() const
    {
        std::map<int, Cut> out;
        for (const EngineCall& c : engine.callsOf("EngineCutBoxOpening"))
            out[int(c.args[1])] = {c.args[2], c.args[3], c.args[4], c.args[5]};
        return out;
    }
    // The shape that the face map gives face index `face` (the first, when several).
    static int shapeOf(const skWall& wall, int face)
    {
        // Face indices: 0 is the left body and 5 the right one. A left band i has index i + 1 and
        // a right band i has i + 2, so m_bands[2] is face 3 and m_bands[6] is face 8.
        for (const auto& [shape, index] : wall.m_faceMap)
            if (index == face)
                return shape;
        return -1;
    }
    std::vector<int> kindsMade() const
    {
        std::vector<int> kinds;
        for (const EngineCall& c : engine.callsOf("EngineCreateShape"))
            kinds.push_back(int(c.args[1]));
        return kinds;
    }
    Vec3f bound(int corner)
    {
        Vec3f p;
        engine.EngineGetBounds(group, corner, p);
        return p;
    }

    // The order of these members matters: scope takes the engine and the materials, and group is
    // made by the engine, so both must be constructed before them and destroyed after them.
    RecordingEngine engine;
    MaterialLog materials;
    ElementEngineScope scope;
    Handle group;
};

// Three statements, so it needs braces under an if or a loop, and v is evaluated three times.
#define EXPECT_VEC3(v, ex, ey, ez) \
    EXPECT_NEAR((v)[0], ex, 1e-3);  \
    EXPECT_NEAR((v)[1], ey, 1e-3);  \
    EXPECT_NEAR((v)[2], ez, 1e-3)

TEST_F(Wall3DTest, AStraightWallGivesTwoMeshesReachingItsCorners)
{
    auto w = wall({{0, 0}, {4000, 0}}, 60, 40);
    w->m_colorLeft = 7;
    w->m_colorRight = 8;
    // The outline makes the difference between meshes and boxes: a segment without openings
    // becomes meshes when it exists and placed boxes when it does not.
    w->BuildOutline();
    EXPECT_EQ(w->Set3DData(group, &document.list), 2);

    EXPECT_EQ(kindsMade(), (std::vector<int>{ElementEngine::FreeMesh, ElementEngine::FreeMesh}));
    EXPECT_TRUE(placed().empty()); // plan positions: meshes are not placed
    EXPECT_EQ(engine.callsOf("EngineAddPolygon").size(), 8u);
    ASSERT_EQ(w->m_faceMap.size(), 2u);
    const int left = shapeOf(*w, 0), right = shapeOf(*w, 5);
    EXPECT_EQ(materials.colors, (std::map<int, int>{{left, 7}, {right, 8}}));
    EXPECT_EQ(materials.extents[left], std::make_pair(4000.0, 2400.0));
    const Vec3f low = bound(0), high = bound(1);
    // Heading along positive x, the left side lies at positive y: the 60 on the left reaches y =
    // 60 and the 40 on the right y = -40.
    EXPECT_EQ(low, (Vec3f{0, -40, 0}));
    EXPECT_EQ(high, (Vec3f{4000, 60, 2400}));
}

// A closed wall's bodies meet at the corners of both its outline polygons.
TEST_F(Wall3DTest, AClosedWallsMeshesMeetAtItsMitredCorners)
{
    auto w = wall({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}, {0, 0}});
    // Needed before BuildOutline, so that the outline is built for a closed wall, with a mitre
    // where the last point meets the first.
    w->UpdateClosedState();
    w->BuildOutline();
    // Four segments with two bodies each.
    EXPECT_EQ(w->Set3DData(group, &document.list), 8);
    EXPECT_EQ(kindsMade(), std::vector<int>(8, ElementEngine::FreeMesh));
    EXPECT_EQ(bound(0), (Vec3f{-50, -50, 0}));
    EXPECT_EQ(bound(1), (Vec3f{4050, 3050, 2400}));
}

TEST_F(Wall3DTest, WithoutAnOutlineEachSideIsAPlacedBox)
{
    auto w = wall({{0, 0}, {0, 3000}}, 60, 40);
    EXPECT_EQ(w->Set3DData(group, &document.list), 2);
    EXPECT_EQ(kindsMade(), (std::vector<int>{ElementEngine::Box, ElementEngine::Box}));
    auto boxes = placed();
    // Going north, the left face lies west.
    const Placed& left = boxes[shapeOf(*w, 0)];
    // Half the side's thickness away from the centre line: 60 / 2 = 30 to the west, and for the
    // right side 40 / 2 = 20 to the east. The height centre is 2400 / 2.
    EXPECT_VEC3(left.centre, -30, 1500, 1200);
    EXPECT_VEC3(left.rotation, 0, 0, 90);
    EXPECT_VEC3(left.size, 3000, 60, 2400);
    EXPECT_VEC3(boxes[shapeOf(*w, 5)].centre, 20, 1500, 1200);
    EXPECT_TRUE(cuts().empty());
}

TEST_F(Wall3DTest, AWindowIsCutOutOfBodiesAndTheBandsItReaches)
{
    auto w = wall({{0, 0}, {4000, 0}});
    w->m_bands[0] = {100, 11}; // Habaki, below the window
    w->m_bands[2] = {900, 12}; // Koshikabe, 100 to 1000, into the window from 720
    w->m_bands[4] = {100, 13};
    w->BuildOutline();
    // Segment, start and end along it, then bottom and top, as fractions: 1600 to 2400 along the
    // wall and 720 to 1680 in height.
    w->m_holes = {{0, 0.4, 0.6, 0.3, 0.7}};
    // The result counts bodies and leaves out bands: five shapes are made, but 2 is returned.
    EXPECT_EQ(w->Set3DData(group, &document.list), 2);

    // Boxes although the outline exists, because a piece with an opening is cut and the cut is
    // made in a box.
    EXPECT_EQ(kindsMade(), std::vector<int>(5, ElementEngine::Box));
    auto boxes = placed();
    auto cut = cuts();
    for (int face : {0, 5}) {
        const int body = shapeOf(*w, face);
        ASSERT_TRUE(cut.count(body)) << face;
        EXPECT_FLOAT_EQ(cut[body].width, 0.2f);
        EXPECT_FLOAT_EQ(cut[body].height, 0.4f);
        EXPECT_FLOAT_EQ(cut[body].left, 0.4f);
        EXPECT_FLOAT_EQ(cut[body].lower, 0.3f);
    }
    const int habaki = shapeOf(*w, 1), koshikabe = shapeOf(*w, 3);
    EXPECT_FALSE(cut.count(habaki));
    // A band is 4 thick and lies on the face, so its centre is at 50 + 2 = 52. It runs 4 past each
    // end of the wall, which makes 4000 + 8 = 4008.
    EXPECT_VEC3(boxes[habaki].centre, 2000, 52, 50);
    EXPECT_VEC3(boxes[habaki].size, 4008, 4, 100);
    ASSERT_TRUE(cut.count(koshikabe));
    // The opening is measured again within the band: (720 - 100) / 900. It rises above the band's
    // top at 1000, so the cut takes the rest of the height and 0.0001 more.
    EXPECT_NEAR(cut[koshikabe].lower, 620.0 / 900, 1e-6);
    EXPECT_NEAR(cut[koshikabe].height, 1 - 620.0 / 900 + 0.0001, 1e-6);
    EXPECT_FLOAT_EQ(cut[koshikabe].width, 0.2f);
    EXPECT_VEC3(boxes[shapeOf(*w, 6)].centre, 2000, -52, 50);
    EXPECT_EQ(materials.colors[koshikabe], 12);
    // The material gets the segment's length of 4000, not the band's longer 4008.
    EXPECT_EQ(materials.extents[koshikabe], std::make_pair(4000.0, 900.0));
    EXPECT_EQ(w->m_faceMap.size(), 5u);
}

TEST_F(Wall3DTest, AFullHeightDoorOverASegmentRemovesItsBodiesAndBands)
{
    auto w = wall({{0, 0}, {4000, 0}, {4000, 3000}});
    w->m_bands[1] = {50, 1};
    w->m_holes = {{1, 0, 1, 0, 1}};
    EXPECT_EQ(w->Set3DData(group, &document.list), 2);
    EXPECT_EQ(w->m_faceMap.size(), 3u); // two bodies and the band, all on segment 0
    // The bands of segment 0 end at 4000 + 4. A body left on segment 1 would reach x = 4050.
    EXPECT_LE(bound(1).x, 4004.0f);
}

TEST_F(Wall3DTest, ADoorAcrossAPieceDropsTheBandsWithinItAndKeepsTheOthersWhole)
{
    auto w = wall({{0, 0}, {3000, 0}});
    w->m_top = 2600;
    w->m_bands[0] = {100, 1}; // Habaki 0..100: inside the door's 0..2000
    w->m_bands[1] = {50, 2};  // Mawaribuchi 2550..2600: above it
    // The door spans the whole length but stops at 2000 of 2600, so bodies remain above it and
    // must be cut, not dropped.
    w->m_holes = {{0, 0, 1, 0, 2000.0 / 2600}};
    EXPECT_EQ(w->Set3DData(group, &document.list), 2);
    EXPECT_EQ(shapeOf(*w, 1), -1);
    const int moulding = shapeOf(*w, 2);
    ASSERT_NE(moulding, -1);
    EXPECT_FALSE(cuts().count(moulding));
    EXPECT_VEC3(placed()[moulding].centre, 1500, 52, 2575);
    const Cut body = cuts()[shapeOf(*w, 0)];
    EXPECT_FLOAT_EQ(body.width, 1);
    EXPECT_FLOAT_EQ(body.left, 0);
}

TEST_F(Wall3DTest, OpeningsDivideTheirSegmentIntoPieces)
{
    struct Case
    {
        std::vector<skHole> holes;
        std::vector<PieceWall::Piece> pieces;
    };
    // A piece ends where its opening ends and the next one begins there. Full-height openings
    // leave no piece of their own. A segment with no opening or a single ordinary one is not
    // divided and gets no span, which shows as -1.
    const std::vector<Case> cases{
        // Two windows: one piece up to the first one's end, one from there to the end.
        {{{0, 0.2, 0.4, 0, 0.8}, {0, 0.6, 0.8, 0, 0.8}}, {{0, 0, 0.4, 0.2}, {0, 0.4, 1, 0.6}, {1, -1, -1, -1}}},
        // A full-height door from the start leaves nothing before its end.
        {{{0, 0, 0.3, 0, 1}, {0, 0.6, 0.8, 0, 0.8}}, {{0, 0.3, 1, 0.6}, {1, -1, -1, -1}}},
        // A full-height door to the end, after a window.
        {{{0, 0.1, 0.2, 0.5, 0.8}, {0, 0.2, 1, 0, 1}}, {{0, 0, 0.2, 0.1}, {1, -1, -1, -1}}},
        // Openings on the second segment only.
        {{{1, 0.1, 0.2, 0, 0.5}}, {{0, -1, -1, -1}, {1, -1, -1, 0.1}}},
    };
    for (const Case& c : cases) {
        skWall::Attrs attrs;
        attrs.heightMethod = skWall::HeightManual;
        attrs.top = 2400;
        // Made directly, since wall() of the fixture returns a plain skWall that records no
        // pieces.
        PieceWall w(attrs);
        w.m_points = {{0, 0}, {5000, 0}, {5000, 5000}};
        w.m_holes = c.holes;
        w.Set3DData(group, &document.list);
        EXPECT_EQ(w.pieces, c.pieces) << c.holes.size() << " " << c.holes[0].start;
    }
}

TEST_F(Wall3DTest, ASecondPiecesOpeningIsMeasuredWithinThePiece)
{
    auto w = wall({{0, 0}, {5000, 0}});
    // The first piece runs from 0 to 2000 with its opening from 1000, so left is 0.5. The second
    // runs from 2000 to 5000 with its opening from 3000 to 4000, so left and width are both 1000 /
    // 3000.
    w->m_holes = {{0, 0.2, 0.4, 0, 0.8}, {0, 0.6, 0.8, 0, 0.8}};
    EXPECT_EQ(w->Set3DData(group, &document.list), 4);
    std::vector<std::pair<double, Cut>> pieces; // length and cut of each left body
    for (const auto& [shape, face] : w->m_faceMap)
        if (face == 0)
            pieces.push_back({placed()[shape].size[0], cuts()[shape]});
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].first, 2000, 1e-3);
    EXPECT_NEAR(pieces[0].second.left, 0.5, 1e-6);
    EXPECT_NEAR(pieces[1].first, 3000, 1e-3);
    EXPECT_NEAR(pieces[1].second.left, 1.0 / 3, 1e-6);
    EXPECT_NEAR(pieces[1].second.width, 1.0 / 3, 1e-6);
}

// At a mitred corner a piece with an opening runs on to the corner, and its
// opening keeps its place on the plan.
TEST_F(Wall3DTest, APieceReachesTheMitredCornerAndItsOpeningStaysPut)
{
    auto w = wall({{0, 0}, {4000, 0}, {4000, 3000}});
    w->BuildOutline();
    w->m_holes = {{0, 0.25, 0.5, 0.3, 0.7}};
    EXPECT_EQ(w->Set3DData(group, &document.list), 4);
    // This is the left body, on the inner side of the turn, where its own outline corner is at x =
    // 3950; its box still runs to the outer corner.
    const int body = shapeOf(*w, 0);
    const double length = placed()[body].size[0];
    EXPECT_NEAR(length, 4049, 1e-3); // the outer corner at 4050, less 1
    EXPECT_NEAR(placed()[body].centre[0], 4049.0 / 2, 1e-3);
    // Multiplied by the box's length to get back to plan units. The opening must stay at 1000 to
    // 2000, so its fractions are taken of 4049 and are no longer 0.25.
    EXPECT_NEAR(cuts()[body].left * length, 1000, 1e-2);
    EXPECT_NEAR(cuts()[body].width * length, 1000, 1e-2);
    // The second segment has no opening: its bodies are meshes.
    EXPECT_EQ(engine.callsOf("EngineBeginArrays").size(), 2u);
}

TEST_F(Wall3DTest, AnAutomaticWallStandsOnItsRoomsFloor)
{
    // The room has to be in the list, because the wall knows its owner by ID and the floor level
    // is looked up there.
    auto* room = add(std::make_unique<TestRoom>(150.0));
    auto w = wall({{0, 0}, {4000, 0}});
    w->m_heightMethod = skWall::HeightAuto;
    w->m_ownerPID = room->m_id.GetValue();
    w->m_bands[0] = {100, 1};
    w->m_holes = {{0, 0.4, 0.6, 0.3, 0.7}};
    EXPECT_EQ(w->Set3DData(group, &document.list), 2);
    EXPECT_EQ(bound(0).z, 150);
    // The top is the document's ceiling height, not the stored 2400. The body is therefore 2600 -
    // 150 = 2450 high, and the band's centre is at 150 + 50 = 200.
    EXPECT_EQ(bound(1).z, 2600);
    EXPECT_VEC3(placed()[shapeOf(*w, 0)].size, 4000, 50, 2450);
    EXPECT_VEC3(placed()[shapeOf(*w, 1)].centre, 2000, 52, 200);
}

TEST_F(Wall3DTest, PickedFacesChangeTheirColourThroughTheFaceMap)
{
    auto w = wall({{0, 0}, {4000, 0}});
    w->m_bands[6] = {300, 4}; // right Koshikabe
    w->m_faceMap[999] = 0;    // a face of an earlier build is forgotten
    w->Set3DData(group, &document.list);
    EXPECT_EQ(w->GetFaceColor(999), -1);
    // The colour comes first, then the picked shape, which the face map turns into the body or
    // band to change.
    w->SetFaceColor({21, shapeOf(*w, 8)});
    EXPECT_EQ(w->m_bands[6].color, 21);
    w->SetFaceColor({22, shapeOf(*w, 5)});
    EXPECT_EQ(w->m_colorRight, 22);
}

TEST_F(Wall3DTest, ShapesTheEngineCannotMakeAreLeftOut)
{
    FailingEngine failing;
    ElementEngineScope inner(failing);
    // The group has to come from the failing engine too; the fixture's group belongs to the other
    // one.
    const Handle g = failing.EngineCreateChildGroup(kTop);
    auto w = wall({{0, 0}, {4000, 0}});
    w->m_bands[0] = {100, 1};
    w->m_bands[1] = {50, 2};

    // Shapes are made in the order left body, its bands, then the right side, so number 1 is the
    // first left band.
    failing.failAt = 1; // the left Habaki fails; the rest is built
    EXPECT_EQ(w->Set3DData(g, &document.list), 2);
    EXPECT_EQ(w->m_faceMap.size(), 3u);
    EXPECT_EQ(shapeOf(*w, 1), -1);
    EXPECT_NE(shapeOf(*w, 2), -1);
    // A failed shape must not become a key, or a pick that carries the failure value would colour
    // a face.
    EXPECT_EQ(w->m_faceMap.count(kFailedShape), 0u);
    const std::int32_t before = w->m_bands[0].color;
    w->SetFaceColor({30, kFailedShape});
    w->SetFaceColor({30, kNoGroup});
    EXPECT_EQ(w->m_bands[0].color, before);

    failing.made = 0;
    failing.failAt = 0; // the left body fails: the piece gives nothing
    // The bands of the piece are dropped with it, and the entries of the build before are cleared.
    EXPECT_EQ(w->Set3DData(g, &document.list), 0);
    EXPECT_TRUE(w->m_faceMap.empty());
}

TEST_F(Wall3DTest, NothingIsBuiltWithoutEngineOrDocument)
{
    auto w = wall({{0, 0}, {4000, 0}});
    {
        ElementEngineScope none(engine);
        ElementEngine::SetCurrent(nullptr);
        // An old entry, to show that the map is emptied even when there is no engine to build
        // with.
        w->m_faceMap[5] = 0;
        EXPECT_EQ(w->Set3DData(group, &document.list), 0);
        EXPECT_TRUE(w->m_faceMap.empty());
    }
    ModelServices::SetApplication(nullptr);
    EXPECT_EQ(w->Set3DData(group, &document.list), 0);
    EXPECT_TRUE(engine.callsOf("EngineCreateShape").empty());
}

TEST_F(Wall3DTest, TheNthOpeningOfASegment)
{
    auto w = wall({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}});
    w->m_holes = {{0, 0.1, 0.2, 0, 1}, {1, 0.1, 0.2, 0, 1}, {1, 0.5, 0.6, 0, 1}, {3, 0.3, 0.4, 0, 1}};
    // Segment, n counted from 0 within that segment, the segment of the hole found, and its start.
    // Segment 1 has two openings, so n = 2 finds none, which is told by a segment of -1.
    const std::vector<std::tuple<int, int, int, double>> cases{
        {1, 0, 1, 0.1}, {1, 1, 1, 0.5}, {1, 2, -1, 0}, {2, 0, -1, 0}, {3, 0, 3, 0.3}, {0, 0, 0, 0.1}};
    for (const auto& [segment, n, found, start] : cases) {
        const skHole hole = skWall::GetNthHoleOnSegment(*w, segment, n);
        EXPECT_EQ(hole.segment, found) << segment << " " << n;
        if (found >= 0)
            EXPECT_EQ(hole.start, start);
    }
}

} // namespace
