// The wall's state: constructors and the copy, attribute records (length,
// height method, flagged copies, equal groups, the multi-wall change), the
// owner room and its floor level, lock switches and the face map.
#include "WallFixture.h"

#include <gtest/gtest.h>

namespace {

using walltest::TestRoom;

class WallStateTest : public walltest::WallTest
{
};

TEST_F(WallStateTest, ConstructorsAndCopy)
{
    // None of the polyline's leading numbers nor its colour equals an expected pen value, so the
    // checks show that the wall takes just the points from it. Colour comes from attrs; style 0,
    // width 3 and thickness 50 are what a wall gets when attrs leaves them alone.
    skPolyline input(4, 2, 1, 0x123456, std::vector<skPoint>{{0, 0}, {100, 0}});
    skWall::Attrs attrs;
    attrs.lineColor = 0x111111;
    attrs.layer = 3;
    const skWall fromInput(input, attrs);
    EXPECT_EQ(fromInput.m_lineStyle, 0);
    EXPECT_EQ(fromInput.m_lineWidth, 3);
    EXPECT_EQ(fromInput.m_lineColor, 0x111111u);
    EXPECT_EQ(fromInput.Points(), input.Points());
    EXPECT_EQ(fromInput.m_thickLeft, 50);
    EXPECT_EQ(fromInput.GetKindMask(), 4u);
    EXPECT_EQ(fromInput.GetKindId(), 3u);

    auto original = wall({{0, 0}, {100, 0}});
    // These fields get non-zero or non-empty values, so that one the copy drops can be told from
    // one it carries over.
    original->m_ownerPID = 42;
    original->m_roomOffsets = {1, 2, 3, 4};
    original->m_faceMap = {{7, 0}, {8, 5}};
    original->m_holes.push_back({0, 0.1, 0.2, 0, 1});
    original->m_closed = 1;
    original->m_startJoint.flag = 1;
    const std::unique_ptr<skWall> copy(static_cast<skWall*>(original->Clone()));
    EXPECT_EQ(copy->m_ownerPID, 42u);
    EXPECT_EQ(copy->m_roomOffsets, original->m_roomOffsets);
    EXPECT_EQ(copy->m_faceMap, original->m_faceMap);
    // Holes, the closed flag and the joint flag start afresh in a copy, unlike the owner, offsets
    // and face map. Code that needs them in the copy has to set them again.
    EXPECT_TRUE(copy->m_holes.empty());
    EXPECT_EQ(copy->m_closed, 0);
    EXPECT_EQ(copy->m_startJoint.flag, 0);
}

TEST_F(WallStateTest, GetAttrReportsTheLengthOfTwoPointWallsOnly)
{
    skWallAttr attr;
    // The reported length is rounded to two decimals: 1234.5678 becomes 1234.57.
    wall({{0, 0}, {1234.5678, 0}})->GetAttr(attr);
    EXPECT_EQ(attr.m_lengthValid, 1);
    EXPECT_DOUBLE_EQ(attr.m_length, 1234.57);
    // The record still holds 1234.57 from the first wall, so this also proves that GetAttr clears
    // an old length instead of leaving it behind.
    wall({{0, 0}, {100, 0}, {100, 100}})->GetAttr(attr);
    EXPECT_EQ(attr.m_lengthValid, 0);
    EXPECT_EQ(attr.m_length, 0);
}

TEST_F(WallStateTest, SetAttrAppliesFlaggedGroups)
{
    auto w = wall({{0, 0}, {300, 400}});
    w->m_bottom = 100;
    w->m_top = 900;
    skWallAttr attr;
    // A new record comes with its groups flagged: thickness and band 2 below are applied without a
    // SetFlag call, and colours must be unflagged to stay out. Method 0 makes the heights an
    // exception, so 5 and 6 are ignored.
    attr.m_heightMethod = 0;
    attr.m_bottom = 5;
    attr.m_top = 6;
    attr.m_thickLeft = 70;
    attr.m_bands[2] = {300, 4};
    attr.SetFlag(skWallAttr::GroupColors, 0);
    attr.SetFlag(skWallAttr::GroupLength, 1);
    attr.m_lengthValid = 1;
    // The wall is 500 long (300, 400), so a length of 1000 scales it by 2 from its first point and
    // puts the second at (600, 800).
    attr.m_length = 1000;
    w->SetAttr(attr);
    EXPECT_EQ(w->m_heightMethod, 0);
    EXPECT_EQ(w->m_bottom, 100) << "method 0 changes the method only";
    EXPECT_EQ(w->m_top, 900);
    EXPECT_EQ(w->m_thickLeft, 70);
    EXPECT_EQ(w->m_lineColor, 0x808080u) << "colours not flagged";
    EXPECT_EQ(w->m_bands[2], (skWallBand{300, 4}));
    EXPECT_NEAR(w->m_points[1].x, 600, 1e-9);
    EXPECT_NEAR(w->m_points[1].y, 800, 1e-9);
    EXPECT_NEAR(w->m_bounds.x2, 600, 1e-9) << "bounds follow the length";

    attr = skWallAttr();
    // Without this the fresh record's own defaults would overwrite the wall along with the
    // reversal.
    attr.m_flags.fill(0);
    attr.SetFlag(skWallAttr::GroupReverse, 1);
    w->SetAttr(attr);
    EXPECT_NEAR(w->m_points[0].x, 600, 1e-9) << "reversed";
    EXPECT_EQ(w->m_points[1], skPoint(0, 0));
}

TEST_F(WallStateTest, ApplyAttrChangeUsesTheFinerFlags)
{
    auto w = wall({{0, 0}, {100, 0}});
    skWallAttrEx change;
    change.m_heightMethod = 1;
    change.m_bottom = 11;
    change.m_top = 22;
    change.m_lineColor = 0x0000FF;
    change.m_edgeColor = 0x00FF00;
    for (auto& band : change.m_bands)
        band = {50, 9};
    // The height and colour groups are flagged as a whole, yet a value in them is taken only if
    // its own m_set flag is on too: top and edge colour change, bottom and line colour stay.
    change.m_setTop = 1;
    change.m_setEdgeColor = 1;
    change.m_setRightBands = 1;
    // Bands need both flags. m_setRightBands admits those from 4 up and the cleared group flag
    // takes out 5, so 4, 6 and 7 get height 50.
    change.SetFlag(skWallAttr::BandGroup(5), 0);
    w->ApplyAttrChange(change);
    EXPECT_EQ(w->m_bottom, 0);
    EXPECT_EQ(w->m_top, 22);
    EXPECT_EQ(w->m_lineColor, 0x808080u);
    EXPECT_EQ(w->m_edgeColor, 0x00FF00u);
    for (int b = 0; b < kWallBandCount; ++b)
        EXPECT_EQ(w->m_bands[std::size_t(b)].height, b >= 4 && b != 5 ? 50 : 0) << b;
}

// Several walls made manual without new heights keep the heights they stood at, not a stored 0.
TEST_F(WallStateTest, AnAutomaticWallMadeManualKeepsItsHeightUnlessGivenOne)
{
    for (const bool giveTop : {false, true}) {
        auto w = wall({{0, 0}, {100, 0}});
        w->m_heightMethod = skWall::HeightAuto;
        w->m_top = 0;
        skWallAttrEx change;
        change.m_heightMethod = skWall::HeightManual;
        change.m_top = 1800;
        // With the flag at 0 the 1800 in the record must be ignored and the wall gets the
        // document's ceiling height; with 1 it gets 1800.
        change.m_setTop = giveTop ? 1 : 0;
        w->ApplyAttrChange(change);
        EXPECT_EQ(w->m_heightMethod, skWall::HeightManual);
        EXPECT_EQ(w->m_bottom, 0);
        EXPECT_EQ(w->m_top, giveTop ? 1800 : document.ceilingHeight) << giveTop;
    }
}

TEST_F(WallStateTest, CopyFlaggedAndMarkEqualGroups)
{
    skWallAttr source;
    source.m_bands[6] = {120, 3};
    source.m_bands[1] = {80, 2};
    // A cleared group keeps the destination's value, but the flags themselves are copied whatever
    // they say, so the destination ends up with the source's set.
    source.SetFlag(skWallAttr::GroupBand6, 0);
    skWallAttr destination;
    destination.m_bands[6] = {10, 1};
    skWallAttr::CopyFlagged(destination, source);
    EXPECT_EQ(destination.m_bands[6], (skWallBand{10, 1})) << "band 6 not copied";
    EXPECT_FALSE(destination.IsSet(skWallAttr::GroupBand6)) << "but its clear flag is";
    EXPECT_EQ(destination.m_bands[1], (skWallBand{80, 2}));
    // Source and destination may be the same record.
    skWallAttr::CopyFlagged(destination, destination);
    EXPECT_EQ(destination.m_bands[1], (skWallBand{80, 2}));

    skWallAttr a, b;
    // One differing member clears the flag of its whole group: the edge colour alone takes out
    // GroupColors. Groups that agree stay flagged.
    b.m_edgeColor = 5;
    b.m_extra = 1;
    a.MarkEqualGroups(b);
    EXPECT_FALSE(a.IsSet(skWallAttr::GroupColors));
    EXPECT_FALSE(a.IsSet(skWallAttr::GroupExtra));
    EXPECT_TRUE(a.IsSet(skWallAttr::GroupHeight));
    EXPECT_TRUE(a.IsSet(skWallAttr::GroupLength));
    EXPECT_TRUE(a.IsSet(skWallAttr::GroupBand7));
}

TEST_F(WallStateTest, OwnerRoomGivesTheAutomaticBottomAndTheLock)
{
    auto* room = add(std::make_unique<TestRoom>(150.0));
    auto* roomWall = add(wall({{0, 0}, {100, 0}}));
    auto* freeWall = add(wall({{0, 500}, {100, 500}}));
    // A wall names its room by id value, not by pointer, so an id without a live object behind it
    // simply makes the wall a free one.
    roomWall->m_ownerPID = room->m_id.GetValue();
    roomWall->m_heightMethod = skWall::HeightAuto;
    freeWall->m_ownerPID = 0xDEAD; // names no live object: a free wall
    freeWall->m_heightMethod = skWall::HeightAuto;
    document.ceilingHeight = 2500;

    double bottom = 0, top = 0;
    // The bottom is the room's floor level, 150, and the top the document's ceiling height. A free
    // wall returns false with a bottom of 0, and GetOwner gives the wall itself rather than null.
    EXPECT_TRUE(roomWall->GetAutoHeights(bottom, top));
    EXPECT_EQ(bottom, 150);
    EXPECT_EQ(top, 2500);
    EXPECT_FALSE(freeWall->GetAutoHeights(bottom, top));
    EXPECT_EQ(bottom, 0);
    EXPECT_EQ(roomWall->GetOwner(), room);
    EXPECT_EQ(freeWall->GetOwner(), freeWall);

    document.roomWallLock = true;
    EXPECT_FALSE(roomWall->IsEditable());
    EXPECT_TRUE(freeWall->IsEditable());
    document.roomWallLock = false;
    document.freeWallLock = true;
    EXPECT_TRUE(roomWall->IsEditable());
    EXPECT_FALSE(freeWall->IsEditable());
    // The room lock is off here, so the refusal comes from the missing document alone.
    model.CloseDocument();
    application.document = nullptr;
    EXPECT_FALSE(roomWall->IsEditable());
}

TEST_F(WallStateTest, FaceColoursThroughTheFaceMap)
{
    auto w = wall({{0, 0}, {100, 0}});
    // Pairs of face handle and colour slot. Slots 0 and 5 are the left and right side colours, 3
    // reaches band 2 and 9 reaches band 7; 12 matches no colour.
    w->m_faceMap = {{30, 0}, {31, 3}, {32, 5}, {33, 9}, {34, 12}};
    const std::pair<std::int32_t, std::int32_t*> faces[] = {
        {30, &w->m_colorLeft}, {31, &w->m_bands[2].color}, {32, &w->m_colorRight}, {33, &w->m_bands[7].color}};
    for (const auto& [handle, slot] : faces) {
        // The colour comes first and the handle second.
        w->SetFaceColor({17, handle});
        EXPECT_EQ(*slot, 17) << handle;
        EXPECT_EQ(w->GetFaceColor(handle), 17) << handle;
    }
    // Handle 99 is absent from the map and 34 leads to the unusable slot 12. Both writes must
    // leave the wall as in this snapshot, and both reads give -1.
    const skWall before(*w);
    w->SetFaceColor({44, 99});
    w->SetFaceColor({44, 34});
    EXPECT_EQ(w->GetFaceColor(99), -1);
    EXPECT_EQ(w->GetFaceColor(34), -1);
    EXPECT_EQ(w->m_bands, before.m_bands);
    EXPECT_EQ(w->m_colorLeft, before.m_colorLeft);
}

} // namespace
