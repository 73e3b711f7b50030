// The wall property dialogs built from the resource library and the wall
// handler of the Properties command: one wall's dialog and several walls'
// dialog filled from the primary wall, typed values checked, and on OK one
// undo step whose copies carry the values, the defaults remembered; Cancel
// and refused values change nothing.
#include "WallFixture.h"

#include "elements/PropertyDialogTest.h"
#include "elements/wall/WallProperties.h"
#include "elements/wall/skMultiWallChangeDialog.h"
#include "elements/wall/skWallChangeDialogs.h"
#include "platform/ui/Strings.h"

namespace {

using Single = skSingleWallChangeDialog;
using Multi = skMultiWallChangeDialog;
using platform::ui::LoadString;

// Answer queues what to do with the next dialog, so a test calls it before edit(), which runs the
// dialog and returns after it has closed.
class WallPropertiesTest : public walltest::WallTest, public elementtest::DialogAnswers
{
protected:
    // The dialogs are built from the resource library, so without it a test is skipped rather than
    // failed.
    void SetUp() override
    {
        resources.Load();
        if (!resources.source)
            GTEST_SKIP() << "libRes.so is not built in this tree";
    }
    // GoogleTest runs this even when SetUp has skipped the test, so Unload must cope with a Load
    // that found no library.
    void TearDown() override { resources.Unload(); }

    // Adds a wall in an undo step of its own. NextStep has to come before the add and
    // SetBornAtLast after it; that keeps the wall's birth apart from the edit's step, so one Undo
    // takes back the edit and leaves the wall in the list.
    skWall* addWall(std::vector<skPoint> points, double left = 50, double right = 50)
    {
        document.list.NextStep();
        skWall* w = add(wall(std::move(points), left, right));
        w->SetBornAtLast(document.list);
        return w;
    }
    // Runs the handler on the document's list and returns true when the values were applied, false
    // after Cancel or a refused value. canLock decides whether the dialog shows its lock box.
    bool edit(bool canLock = false) { return EditWallProperties({document.list, nullptr, &defaults, canLock}); }

    elementtest::ResourceDialogs resources;
    elementtest::RecordedDefaults defaults;
};

TEST_F(WallPropertiesTest, OneWallTakesTheDialogsValuesInOneUndoStep)
{
    // Uneven sides, so that a thickness split in half can be told from one that scales both sides:
    // 240 must give 120 and 120, not 72 and 168.
    skWall* original = addWall({{0, 0}, {4000, 0}}, 30, 70);
    original->m_bands[5] = {80, 6};
    original->Select();
    // The edit replaces the wall by a copy, so the pointer changes while the ID must stay; both
    // are compared below.
    const std::uint64_t id = original->m_id.GetValue();
    const std::uint32_t step = document.list.GetCurrentStep();

    Answer<Single>([](Single& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("壁のプロパティ"));
        EXPECT_EQ(d.GetDlgItemText(Single::IDC_THICKNESS), "100") << "both sides together";
        EXPECT_EQ(d.GetDlgItemText(Single::IDC_LENGTH), "4000");
        EXPECT_EQ(d.GetDlgItemText(Single::IDC_BAND_HEIGHT[5]), "80");
        EXPECT_TRUE(d.GetDlgItem(Single::IDC_LENGTH)->isEnabled());
        EXPECT_TRUE(d.GetDlgItem(Single::IDC_LOCKED)->isHidden()) << "objects cannot be locked here";
        EXPECT_TRUE(d.GetDlgItem(Single::IDC_TOP)->isEnabled()) << "manual heights";
        // Method 0 is automatic and greys the height fields with their labels; method 1 is manual
        // and opens them again.
        Choose(d, Single::IDC_HEIGHT_METHOD, 0);
        EXPECT_FALSE(d.GetDlgItem(Single::IDC_TOP)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(Single::IDC_BOTTOM_LABEL)->isEnabled());
        Choose(d, Single::IDC_HEIGHT_METHOD, 1);
        Type(d, Single::IDC_THICKNESS, "240");
        // Typed after the last choice of method, because going from automatic to manual fills the
        // top in anew and would overwrite an earlier entry.
        Type(d, Single::IDC_TOP, "2700");
        Type(d, Single::IDC_BAND_HEIGHT[0], "60");
    });
    ASSERT_TRUE(edit());
    EXPECT_EQ(document.list.GetCurrentStep(), step + 1);
    auto walls = liveOf<skWall>();
    ASSERT_EQ(walls.size(), 1u);
    skWall& changed = *walls[0];
    EXPECT_NE(&changed, original);
    EXPECT_EQ(changed.m_id.GetValue(), id);
    EXPECT_EQ(changed.m_thickLeft, 120.0);
    EXPECT_EQ(changed.m_thickRight, 120.0);
    EXPECT_EQ(changed.m_top, 2700.0);
    EXPECT_EQ(changed.m_bands[0].height, 60.0);
    EXPECT_EQ(changed.m_bands[5], (skWallBand{80, 6})) << "side B as it was";
    EXPECT_EQ(changed.m_points[1].x, 4000.0) << "the length was not touched";
    // The fixture gives the wall 0x808080 as lineColor and 0x102030 as edgeColor; the former is
    // remembered as the face colour and the latter as the line colour.
    EXPECT_EQ(defaults.faceColor, std::optional<std::int32_t>(0x808080));
    EXPECT_EQ(defaults.lineColor, std::optional<std::int32_t>(0x102030));

    // Undo must bring back the very object that was there before, with its 30 still in place, so
    // the edit may write to the copy but not to the original.
    ASSERT_TRUE(document.list.Undo());
    walls = liveOf<skWall>();
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0], original);
    EXPECT_EQ(original->m_thickLeft, 30.0);
}

// An automatic wall switched to the manual method keeps the height it stands at (the ceiling
// height) instead of the top it had stored; switching back and forth starts from it again.
TEST_F(WallPropertiesTest, AnAutomaticWallMadeManualKeepsItsHeight)
{
    skWall* original = addWall({{0, 0}, {4000, 0}});
    original->m_heightMethod = skWall::HeightAuto;
    // A stored top of 0 differs from the ceiling's 2600, so a 2600 in the dialog can come just
    // from the ceiling height and not from the wall.
    original->m_top = 0;
    original->Select();

    Answer<Single>([](Single& d) {
        Choose(d, Single::IDC_HEIGHT_METHOD, 1);
        EXPECT_EQ(d.GetDlgItemText(Single::IDC_BOTTOM), "0");
        EXPECT_EQ(d.GetDlgItemText(Single::IDC_TOP), "2600");
        Type(d, Single::IDC_TOP, "1200");
        // Manual is already chosen here, so nothing may be refilled; the refill belongs to the
        // change from automatic to manual.
        Choose(d, Single::IDC_HEIGHT_METHOD, 1);
        EXPECT_EQ(d.GetDlgItemText(Single::IDC_TOP), "1200") << "a second choice of manual keeps what was typed";
        Choose(d, Single::IDC_HEIGHT_METHOD, 0);
        Choose(d, Single::IDC_HEIGHT_METHOD, 1);
        EXPECT_EQ(d.GetDlgItemText(Single::IDC_TOP), "2600");
    });
    ASSERT_TRUE(edit());
    const auto walls = liveOf<skWall>();
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0]->m_heightMethod, skWall::HeightManual);
    EXPECT_EQ(walls[0]->m_bottom, 0.0);
    EXPECT_EQ(walls[0]->m_top, 2600.0);

    // Kept automatic, the stored heights stay as they were.
    walls[0]->m_heightMethod = skWall::HeightAuto;
    // Back to 0, so that a handler writing the ceiling height into an automatic wall would be
    // noticed.
    walls[0]->m_top = 0;
    walls[0]->Select();
    Answer<Single>([](Single&) {});
    ASSERT_TRUE(edit());
    EXPECT_EQ(liveOf<skWall>()[0]->m_top, 0.0);
}

TEST_F(WallPropertiesTest, CancelAndRefusedValuesChangeNothing)
{
    skWall* original = addWall({{0, 0}, {4000, 0}});
    original->Select();
    const std::uint32_t step = document.list.GetCurrentStep();
    // Compares the object's address as well as its thickness: a copy with equal values, a new undo
    // step or a call to the defaults would each count as a change.
    auto unchanged = [&] {
        EXPECT_EQ(document.list.GetCurrentStep(), step);
        ASSERT_EQ(liveOf<skWall>().size(), 1u);
        EXPECT_EQ(liveOf<skWall>()[0], original);
        EXPECT_EQ(original->m_thickLeft, 50.0);
        EXPECT_EQ(defaults.calls, 0);
    };

    // The typed 300 is a valid thickness, so Cancel (the false argument) is the one thing that
    // keeps it out.
    Answer<Single>([](Single& d) { Type(d, Single::IDC_THICKNESS, "300"); }, false);
    EXPECT_FALSE(edit());
    EXPECT_TRUE(answered);
    unchanged();

    const QString number = LoadString(platform::ui::IDS_PARSE_REAL);
    struct Case
    {
        unsigned control;
        const char* text;
        bool range; // the range message, else the number message
    };
    // The two range cases lie on either side of the allowed thickness, 0 below it and 1000000.5
    // just above 1000000. The others are not numbers: an empty text, plain letters, and "1O0" with
    // a letter O in the middle, which must not be read as 1.
    for (const Case& c : {Case{Single::IDC_THICKNESS, "0", true}, Case{Single::IDC_THICKNESS, "1000000.5", true},
                          Case{Single::IDC_THICKNESS, "abc", false}, Case{Single::IDC_LENGTH, "", false},
                          Case{Single::IDC_BOTTOM, "1O0", false}, Case{Single::IDC_BAND_HEIGHT[6], "x", false}}) {
        // Emptied for each case, since exactly one message is expected per refusal.
        resources.messages.clear();
        Answer<Single>([&c](Single& d) { Type(d, c.control, QString::fromLatin1(c.text)); });
        EXPECT_FALSE(edit()) << c.text;
        EXPECT_TRUE(answered) << c.text;
        EXPECT_TRUE(refused) << c.text;
        ASSERT_EQ(resources.messages.size(), 1) << c.text;
        if (c.range)
            EXPECT_TRUE(resources.messages[0].contains("1000000")) << resources.messages[0].toStdString();
        else
            EXPECT_EQ(resources.messages[0], number) << c.text;
        unchanged();
    }
}

TEST_F(WallPropertiesTest, LengthSidesAndLockOfOneWall)
{
    // A new length moves the second point; swapped sides reverse the wall; the lock box locks it.
    skWall* straight = addWall({{0, 0}, {4000, 0}});
    straight->Select();
    Answer<Single>([](Single& d) {
        EXPECT_FALSE(d.GetDlgItem(Single::IDC_LOCKED)->isHidden());
        // The order of the two changes shows in the result. Reversing gives (4000,0) to (0,0), and
        // 2500 from there ends at x = 1500; setting the length first would give (2500,0) to (0,0)
        // instead.
        Type(d, Single::IDC_LENGTH, "2500");
        d.CheckDlgButton(Single::IDC_SWAP_SIDES, 1);
        d.CheckDlgButton(Single::IDC_LOCKED, 1);
    });
    ASSERT_TRUE(edit(true));
    skWall& changed = *liveOf<skWall>()[0];
    ASSERT_EQ(changed.m_points.size(), 2u);
    EXPECT_EQ(changed.m_points[0], (skPoint{4000, 0})) << "reversed, then the length from the new first point";
    EXPECT_EQ(changed.m_points[1], (skPoint{1500, 0}));
    EXPECT_EQ(changed.IsLocked(), 1);
    // The one lock box sets the position lock along with the object lock.
    EXPECT_EQ(changed.IsPositionLocked(), 1);

    // A wall of three points: no length to type, none applied.
    changed.Deselect();
    skWall* bent = addWall({{0, 5000}, {3000, 5000}, {3000, 8000}});
    bent->Select();
    Answer<Single>([](Single& d) {
        EXPECT_FALSE(d.GetDlgItem(Single::IDC_LENGTH)->isEnabled());
        EXPECT_FALSE(d.GetDlgItem(Single::IDC_LENGTH_LABEL)->isEnabled());
    });
    ASSERT_TRUE(edit());
    auto walls = liveOf<skWall>();
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[1]->Points(), (std::vector<skPoint>{{0, 5000}, {3000, 5000}, {3000, 8000}}));
}

TEST_F(WallPropertiesTest, SeveralWallsTakeOnlyTheTickedGroups)
{
    skWall* first = addWall({{0, 0}, {4000, 0}}, 30, 70);
    skWall* second = addWall({{0, 3000}, {4000, 3000}}, 100, 100);
    first->m_bands[1] = {40, 3};
    second->m_bands[1] = {45, 4};
    // The primary wall is chosen last, and the thicknesses tell which wall filled the dialog: 30 +
    // 70 = 100 for the first, 100 + 100 = 200 for the second.
    second->Select();
    first->SelectPrimary();

    Answer<Multi>([](Multi& d) {
        EXPECT_EQ(d.GetDlgItemText(Multi::IDC_THICKNESS), "100") << "filled from the primary wall";
        for (unsigned box : {Multi::IDC_CHANGE_SIDE[0], Multi::IDC_CHANGE_SIDE[1], Multi::IDC_CHANGE_FACE_COLOR,
                             Multi::IDC_CHANGE_LINE_COLOR, Multi::IDC_CHANGE_THICKNESS,
                             Multi::IDC_CHANGE_HEIGHT_METHOD, Multi::IDC_CHANGE_BOTTOM, Multi::IDC_CHANGE_TOP})
            EXPECT_EQ(d.IsDlgButtonChecked(box), 0) << box;
        // Typing in a field ticks the box of its group. Bands 0 to 3 belong to side A and 4 to 7
        // to side B, so index 4 must tick side B alone.
        Type(d, Multi::IDC_BAND_HEIGHT[4], "75"); // side B skirting
        EXPECT_EQ(d.IsDlgButtonChecked(Multi::IDC_CHANGE_SIDE[1]), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(Multi::IDC_CHANGE_SIDE[0]), 0);
        Type(d, Multi::IDC_TOP, "3000");
        EXPECT_EQ(d.IsDlgButtonChecked(Multi::IDC_CHANGE_TOP), 1);
        // The box decides, not the text: the 3000 stays in the field but must not reach the walls,
        // whose top remains 2400.
        d.CheckDlgButton(Multi::IDC_CHANGE_TOP, 0); // cleared by hand: kept out
        Type(d, Multi::IDC_BAND_HEIGHT[1], "99");   // side A, its box left unticked by hand
        d.CheckDlgButton(Multi::IDC_CHANGE_SIDE[0], 0);
    });
    ASSERT_TRUE(edit());
    auto walls = liveOf<skWall>();
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0]->m_bands[4], (skWallBand{75, 0}));
    EXPECT_EQ(walls[1]->m_bands[4], (skWallBand{75, 0}));
    EXPECT_EQ(walls[0]->m_bands[1], (skWallBand{40, 3})) << "side A as it was";
    EXPECT_EQ(walls[1]->m_bands[1], (skWallBand{45, 4}));
    EXPECT_EQ(walls[0]->m_top, 2400.0);
    EXPECT_EQ(walls[1]->m_thickLeft, 100.0);
    EXPECT_EQ(walls[0]->m_thickRight, 70.0);
    // Two walls changed, yet the defaults are told once for the whole edit.
    EXPECT_EQ(defaults.calls, 1);
    EXPECT_FALSE(defaults.faceColor) << "the colour boxes were not ticked";
    EXPECT_FALSE(defaults.lineColor);

    // The thickness: each wall half the value on each side; a thickness below 1 is refused.
    for (skWall* wall : walls)
        wall->Select();
    Answer<Multi>([](Multi& d) { Type(d, Multi::IDC_THICKNESS, "0"); });
    EXPECT_FALSE(edit());
    EXPECT_TRUE(refused);
    Answer<Multi>([](Multi& d) { Type(d, Multi::IDC_THICKNESS, "150"); });
    ASSERT_TRUE(edit());
    for (skWall* wall : liveOf<skWall>()) {
        EXPECT_EQ(wall->m_thickLeft, 75.0);
        EXPECT_EQ(wall->m_thickRight, 75.0);
    }
    // Two undos for the two accepted edits; the refused one in between made no step, so this leads
    // back to the original objects.
    ASSERT_TRUE(document.list.Undo());
    ASSERT_TRUE(document.list.Undo());
    EXPECT_EQ(liveOf<skWall>()[0], first);
    EXPECT_EQ(liveOf<skWall>()[1], second);
}

} // namespace
