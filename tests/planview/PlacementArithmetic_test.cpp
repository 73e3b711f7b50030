// The arithmetic of placing fittings and parts: the door directions the
// pointer and the number keys choose, the directions offered beside the
// current one, the Tab turns and the status texts.
#include "planview/modes/DoorPlacement.h"
#include "planview/modes/PartPlacement.h"
#include "platform/resource/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace DoorPlacement;

// Type 4 splits the plane into four: choices 1 and 2 lie on the near side before and after the
// door, 3 and 4 on the far side after and before it. The far side adds 180 degrees, and choices 1
// and 3 are reversed. Type 2 looks only at the side, giving 1 or 3, and type 1 stays at choice 1
// even for a pointer on the far side.
TEST(DoorPlacement, PointerChoosesSideAndHand)
{
    struct Case
    {
        int type;
        skPoint pointer;
        int choice;
        double angle;
        bool reversed;
    };
    // A door at (1000, 0) in a wall along x (angle 0): y <= 0 is the near side.
    const Case cases[] = {
        {4, {900, -50}, 1, 0, true},    {4, {1100, -50}, 2, 0, false}, {4, {1100, 50}, 3, 180, true},
        {4, {900, 50}, 4, 180, false},  {4, {1100, 0}, 2, 0, false},   {2, {1100, -50}, 1, 0, true},
        {2, {900, 50}, 3, 180, true},   {1, {900, 50}, 1, 0, false},   {0, {900, 50}, 4, 180, false},
    };
    for (const Case& c : cases) {
        const Direction d = FromPointer(c.type, {1000, 0}, 0.0, c.pointer);
        EXPECT_EQ(d.choice, c.choice) << c.type << " " << c.pointer.x << "," << c.pointer.y;
        EXPECT_DOUBLE_EQ(d.angle, c.angle);
        EXPECT_EQ(d.reversed, c.reversed);
    }
    // A wall along y (90 degrees): "across" is -x.
    const Direction turned = FromPointer(4, {0, 0}, 90.0, {-50, 100});
    // Along the wall the pointer is at +100 and across it at -(-50) = 50, so it is on the far side
    // after the door: choice 3, with 90 + 180 = 270 degrees.
    EXPECT_EQ(turned.choice, 3);
    EXPECT_DOUBLE_EQ(turned.angle, 270.0);
}

// The key equals the choice for type 4. Type 2 has two keys for choices 1 and 3, and a key that
// picks nothing gives an empty answer, as does key 5 for type 4.
TEST(DoorPlacement, NumberKeysByType)
{
    EXPECT_EQ(ChoiceForKey(4, 3), 3);
    EXPECT_EQ(ChoiceForKey(2, 2), 3) << "type 2: key 2 is the side turned by 180 degrees";
    EXPECT_EQ(ChoiceForKey(2, 1), 1);
    EXPECT_FALSE(ChoiceForKey(2, 3));
    EXPECT_FALSE(ChoiceForKey(1, 1));
    EXPECT_FALSE(ChoiceForKey(3, 1)) << "other types follow the pointer only";
    EXPECT_FALSE(ChoiceForKey(4, 5));
}

TEST(DoorPlacement, OtherDirectionsOffered)
{
    const Direction current = FromChoice(1, 30.0);
    // The current choice is left out and the others come in ascending order.
    const std::vector<Direction> four = OtherDirections(4, current);
    ASSERT_EQ(four.size(), 3u);
    EXPECT_EQ(four[0].choice, 2);
    EXPECT_FALSE(four[0].reversed);
    EXPECT_EQ(four[1].choice, 3);
    // The wall's 30 degrees plus the far side's 180.
    EXPECT_DOUBLE_EQ(four[1].angle, 210.0);
    EXPECT_TRUE(four[1].reversed);
    EXPECT_EQ(four[2].choice, 4);
    EXPECT_FALSE(four[2].reversed);
    const std::vector<Direction> two = OtherDirections(2, current);
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].choice, 3);
    // Reverses ChoiceForKey: choice 3 of type 2 is marked 2, the very key that selects it.
    EXPECT_EQ(MarkerNumber(2, 3), 2);
    EXPECT_TRUE(OtherDirections(1, current).empty());
}

TEST(PartPlacement, TabTurns)
{
    struct Case
    {
        double from;
        bool shift;
        double to;
    };
    // Tab adds 90 degrees and Shift+Tab subtracts 90, with the result brought into the range above
    // -180 up to 180: 170 + 90 = 260 becomes -100, and -90 - 90 = -180 becomes 180. Odd angles
    // keep their offset (45 to 135), but a tiny deviation such as 90.0004 is rounded away, so
    // repeated turns don't carry it along.
    const Case cases[] = {{0, false, 90},    {90, false, 180},  {180, false, -90}, {-90, false, 0},
                          {-180, false, -90}, {45, false, 135}, {135, true, 45},   {90, true, 0},
                          {0, true, -90},     {180, true, 90},  {-90, true, 180},  {-180, true, 90},
                          {170, false, -100}, {-170, true, 100}, {90.0004, false, 180}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(PartPlacement::TabTurn(c.from, c.shift), c.to) << c.from << (c.shift ? " shift" : "");
}

TEST(PartPlacement, StatusTexts)
{
    PartPlacement::Description desk;
    desk.maker = QStringLiteral("コルバス");
    desk.names[0] = QStringLiteral("デスク");
    desk.numbers[0] = QStringLiteral("D-1200");
    desk.price = 45000;
    desk.width = 1200;
    desk.height = 720;
    // Two blanks separate the size from what stands before it, also when the price is left out
    // below.
    EXPECT_EQ(PartPlacement::PartStatusText(desk), QStringLiteral("コルバス デスク D-1200 45000円  W1200×H720"));
    // Zero means not given: the width disappears together with its × sign, and the price together
    // with its unit.
    desk.width = 0;
    desk.price = 0;
    EXPECT_EQ(PartPlacement::PartStatusText(desk), QStringLiteral("コルバス デスク D-1200  H720"));

    PartPlacement::Description door;
    door.maker = QStringLiteral("M");
    // names[0] stays empty here; empty pieces add no blank to the text.
    door.names[1] = QStringLiteral("片開き");
    door.width = 800;
    EXPECT_EQ(PartPlacement::FittingStatusText(door), QStringLiteral("M 片開き W800"));

    EXPECT_EQ(PartPlacement::PriceFromText(QStringLiteral("1,234,000")), 1234000);
    EXPECT_EQ(PartPlacement::PriceFromText(QStringLiteral("")), 0);
    // A number too large for the int result gives 0 and isn't clamped to the maximum. The same
    // goes for infinities and nan, which can't be converted to int.
    EXPECT_EQ(PartPlacement::PriceFromText(QStringLiteral("1e30")), 0);
    for (const char* wild : {"nan", "inf", "-inf", "-1e300"})
        EXPECT_EQ(PartPlacement::PriceFromText(QString::fromLatin1(wild)), 0) << wild;
    // The fraction is cut off before the value counts as too large, so this still yields the
    // greatest int.
    EXPECT_EQ(PartPlacement::PriceFromText(QStringLiteral("2147483647.9")), 2147483647);
}

// The guide names the catalogue folders of the part's path: no empty pieces for a shallow path,
// and the favourites and search results by their captions.
TEST(PartPlacement, CatalogueFolders)
{
    // The captions for favourites and search results are read from the current resources, so the
    // library is installed first and the earlier one kept for the end.
    auto previous = platform::resource::setCurrentResources(platform::resource::ResourceLibrary::load(TESSARO_BIN_DIR));
    const struct
    {
        const char* path;
        const char* text;
    } cases[] = {
        {"parts\\デスク\\平机\\奥行700\\Desk1200x700.m3d", " (デスク/平机/奥行700)"},
        {"parts/デスク/平机/奥行700/Desk1200x700.m3d", " (デスク/平机/奥行700)"},
        {"parts\\デスク\\平机\\奥行700\\深い\\Desk.m3d", " (デスク/平机/奥行700)"},
        {"parts\\パネル\\布張り\\Panel.m3d", " (パネル/布張り)"},
        {"parts\\FAVORITE\\Desk1200x700.m3d", " (お気に入り)"},
        {"fit\\SEARCH\\Door.M3D", " (検索結果)"},
        {"parts\\MYFAVORITE\\Desk.m3d", " (MYFAVORITE)"},
        {"parts\\\\デスク\\Desk.m3d", " (デスク)"},
        {"parts\\Desk.m3d", ""},
        {"Desk.m3d", ""},
        {"", ""},
    };
    // The first folder and the file name are dropped and at most three folders remain, so 深い is
    // missing from the third row. A doubled separator adds no empty piece, and MYFAVORITE shows
    // that the special names must match as a whole.
    for (const auto& c : cases)
        EXPECT_EQ(PartPlacement::CatalogueFoldersText(QString::fromUtf8(c.path)), QString::fromUtf8(c.text)) << c.path;
    // The checks above are EXPECTs, which don't leave the test on failure, so this restore is
    // still reached.
    platform::resource::setCurrentResources(std::move(previous));
}

} // namespace
