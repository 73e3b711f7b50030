// The room property dialog built from the resource library: the floor, wall
// and ceiling records it takes and hands back group by group, the boxes that
// grey their groups, the limits, and the dialog of several rooms, which keeps
// the names greyed.
#include "elements/room/skRoomChangeDialogs.h"

#include "elements/ResourceDialogTest.h"
#include "elements/shell/skCeilingAttr.h"
#include "elements/floor/skFloorAttr.h"
#include "elements/wall/skWallAttr.h"
#include "uikit/OwnerDrawButtons.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

using Dialog = skSingleRoomChangeDialog;

// Runs the dialog without a command or a list: records go in, controls are worked through the
// helpers, UpdateData reads them, and the Get calls write into records that the test prepared.
class RoomDialogTest : public elementtest::ResourceDialogTest
{
protected:
    static skFloorAttr FloorRecord()
    {
        skFloorAttr attr;
        attr.m_lineStyle = 1;
        attr.m_lineColor = 0x111111;
        attr.m_hatchStyle = 1;
        attr.m_hatchColor = 0x222222;
        attr.m_name1 = QStringLiteral("会議室");
        attr.m_name2 = QStringLiteral("A");
        attr.m_height = 20;
        attr.m_thickness = 150;
        attr.m_colorUpper = 4;
        attr.m_colorLower = 5;
        attr.m_nameDisplay = 1;
        attr.m_fontName = QStringLiteral("IPAGothic");
        attr.m_fontSize = 3;
        return attr;
    }
    static skWallAttr WallRecord()
    {
        skWallAttr attr;
        // The sides are uneven on purpose: the dialog shows their sum, 100, and a typed value
        // replaces both.
        attr.m_thickLeft = 30;
        attr.m_thickRight = 70;
        attr.m_colorLeft = 6;
        attr.m_colorRight = -1; // the outer sides differ
        attr.m_lineColor = 0x333333;
        attr.m_edgeColor = 0x444444;
        attr.m_heightMethod = 1;
        attr.m_bottom = 10;
        attr.m_top = 2500;
        attr.m_extra = 1;
        attr.m_bands[0] = {60, 9};
        attr.m_bands[5] = {40, 11}; // an outer band the dialog does not show
        // With this group flag cleared, the thickness box starts unticked and its field greyed.
        attr.SetFlag(skWallAttr::GroupThickness, 0);
        return attr;
    }
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        dialog.GetDlgItemAs<QLineEdit>(id)->setText(text);
    }
    // click() toggles a check box and runs its handler, as a mouse click would. Two calls in a row
    // therefore return to the first state, but with the enabling code run twice. Qt ignores
    // click() on a disabled button.
    static void Click(CDialog& dialog, unsigned id) { dialog.GetDlgItemAs<QAbstractButton>(id)->click(); }
    static void Choose(CDialog& dialog, unsigned id, int index)
    {
        auto* combo = dialog.GetDlgItemAs<QComboBox>(id);
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so the handler that enables or hides
        // other controls would not run.
        emit combo->activated(index);
    }
    static bool Enabled(CDialog& dialog, unsigned id) { return dialog.GetDlgItem(id)->isEnabled(); }
    // isHidden reports whether the control itself was hidden; isVisible would also depend on the
    // dialog being on screen.
    static bool Shown(CDialog& dialog, unsigned id) { return !dialog.GetDlgItem(id)->isHidden(); }
};

} // namespace

TEST_F(RoomDialogTest, TakesAndHandsBackTheRoomsRecordsGroupByGroup)
{
    Dialog dialog;
    // The records go in before Create, and the controls are expected to show them as soon as it
    // returns.
    dialog.SetFloorAttr(FloorRecord());
    dialog.SetWallAttr(WallRecord());
    dialog.m_ceilingMethod = 1;
    dialog.m_ceilingBottom = 2400;
    dialog.m_ceilingThickness = 90;
    dialog.m_ceilingColor = 8;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("部屋のプロパティ"));
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::IDC_NAME1), QStringLiteral("会議室"));
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::IDC_WALL_THICKNESS), "100") << "both sides together";
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::IDC_CEILING_BOTTOM), "2400");
    EXPECT_EQ(dynamic_cast<ColorSwatchButton*>(dialog.GetDlgItem(Dialog::IDC_OUTSIDE_COLOR))->GetColorIndex(), -1);
    // Follows from m_extra = 1 in the wall record, which stands for walls placed outside the
    // outline.
    EXPECT_EQ(dialog.IsDlgButtonChecked(Dialog::IDC_PLACEMENT_OUTSIDE), 1);
    for (unsigned box : {Dialog::IDC_PLAN_BOX, Dialog::IDC_NAMES_BOX, Dialog::IDC_FLOOR_BOX, Dialog::IDC_CEILING_BOX,
                         Dialog::IDC_WALLS_BOX, Dialog::IDC_COLORS_BOX, Dialog::IDC_HEIGHT_BOX})
        EXPECT_EQ(dialog.IsDlgButtonChecked(box), 1) << box;
    EXPECT_EQ(dialog.IsDlgButtonChecked(Dialog::IDC_THICKNESS_BOX), 0) << "the record does not mean the thickness";
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_WALL_THICKNESS));

    Type(dialog, Dialog::IDC_NAME1, QStringLiteral("応接室"));
    Type(dialog, Dialog::IDC_FLOOR_HEIGHT, "-30");
    // Ticking the box enables the field and marks the thickness as meant, which the group flag
    // checked below confirms.
    Click(dialog, Dialog::IDC_THICKNESS_BOX);
    Type(dialog, Dialog::IDC_WALL_THICKNESS, "120");
    Type(dialog, Dialog::IDC_BAND_HEIGHT[0], "80");
    Click(dialog, Dialog::IDC_PLAN_BOX); // unticked: the plan display stays as it is
    Click(dialog, Dialog::IDC_CEILING_BOX); // unticked: the ceiling record is not written
    // Moves the typed texts and ticks into the dialog's values; the Get calls below hand out those
    // values, so they must come after it.
    ASSERT_TRUE(dialog.UpdateData(true));

    skFloorAttr floor = FloorRecord();
    // Differs from the record's 5, so a lower colour written by GetFloorAttr would show.
    floor.m_colorLower = 55;
    dialog.GetFloorAttr(floor);
    EXPECT_EQ(floor.m_name1, QStringLiteral("応接室"));
    EXPECT_EQ(floor.m_height, -30.0);
    // The flags are added up: 4 means that the name, font, height and upper colour are all marked
    // as confirmed.
    EXPECT_EQ(floor.m_name1Valid + floor.m_fontValid + floor.m_heightValid + floor.m_colorUpperValid, 4);
    EXPECT_EQ(floor.m_colorLower, 55) << "the lower colour is left alone";
    // The plan box was unticked, so none of the six plan display values may be marked; the sum has
    // to be 0.
    EXPECT_EQ(floor.m_lineColorValid + floor.m_hatchStyleValid + floor.m_hatchColorValid + floor.m_lineStyleValid +
                  floor.m_lineWidthValid + floor.m_hatchWidthValid,
              0);

    skCeilingAttr ceiling;
    dialog.GetCeilingAttr(ceiling);
    // Still equal to a fresh record, although the dialog was given a method, bottom, thickness and
    // colour for the ceiling.
    EXPECT_EQ(ceiling, skCeilingAttr{});

    skWallAttr wall = WallRecord();
    // Differs from the {40, 11} given to SetWallAttr. A dialog that returned its own stored record
    // whole would overwrite these numbers.
    wall.m_bands[5] = {45, 12};
    dialog.GetWallAttr(wall);
    // The typed 120 is halved for each side; the former 30 to 70 proportion is not kept.
    EXPECT_EQ(wall.m_thickLeft, 60.0);
    EXPECT_EQ(wall.m_thickRight, 60.0);
    EXPECT_TRUE(wall.IsSet(skWallAttr::GroupThickness));
    // The height comes from the edited field, while the colour 9, which was not touched, comes
    // from the record.
    EXPECT_EQ(wall.m_bands[0], (skWallBand{80, 9}));
    EXPECT_EQ(wall.m_bands[5], (skWallBand{45, 12})) << "outer bands stay";
    EXPECT_EQ(wall.m_colorRight, -1) << "an unpicked mixed colour goes back as it was";
    EXPECT_EQ(wall.m_extra, 1);
    EXPECT_EQ(wall.m_lineColor, 0x333333);
    EXPECT_EQ(wall.m_edgeColor, 0x444444);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RoomDialogTest, CeilingValuesGoToBothColoursWhenTheBoxIsTicked)
{
    Dialog dialog;
    dialog.m_ceilingColor = 8;
    dialog.m_ceilingThickness = 90;
    // UpdateData checks the thickness ranges, so the wall gets a valid thickness although this
    // test is about the ceiling.
    dialog.m_wallThickness = 100;
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_CEILING_BOTTOM)) << "automatic height";
    // The first click unticks the box and the second ticks it again. Ticking enables the group,
    // but the bottom has to follow the height method as well.
    Click(dialog, Dialog::IDC_CEILING_BOX);
    Click(dialog, Dialog::IDC_CEILING_BOX);
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_CEILING_BOTTOM)) << "the box keeps an automatic height greyed";
    Choose(dialog, Dialog::IDC_CEILING_METHOD, 1);
    EXPECT_TRUE(Enabled(dialog, Dialog::IDC_CEILING_BOTTOM));
    Type(dialog, Dialog::IDC_CEILING_BOTTOM, "2300");
    ASSERT_TRUE(dialog.UpdateData(true));
    skCeilingAttr ceiling;
    dialog.GetCeilingAttr(ceiling);
    EXPECT_EQ(ceiling.m_heightMethod, 1);
    EXPECT_EQ(ceiling.m_height, 2300.0);
    EXPECT_EQ(ceiling.m_thickness, 90.0);
    // The dialog holds one ceiling colour; the 8 is written to the upper and the lower side.
    EXPECT_EQ(ceiling.m_colorUpper, 8);
    EXPECT_EQ(ceiling.m_colorLower, 8);
}

TEST_F(RoomDialogTest, BoxesGreyTheirGroupsAndTheWallBoxGreysItAll)
{
    Dialog dialog;
    skWallAttr walls;
    // The colours box starts unticked while the other wall groups keep their default flags, so the
    // two states can be compared in one dialog.
    walls.SetFlag(skWallAttr::GroupColors, 0);
    dialog.SetWallAttr(walls);
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(Shown(dialog, Dialog::IDC_FACE_COLOR)) << "no fill";
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_INSIDE_COLOR)) << "the colours box is not ticked";
    EXPECT_TRUE(Enabled(dialog, Dialog::IDC_BAND_HEIGHT[2]));

    // Unticks the walls box. The controls checked next are of different kinds, sub-box, fields,
    // lists and placement button, and all must be greyed.
    Click(dialog, Dialog::IDC_WALLS_BOX);
    for (unsigned id : {Dialog::IDC_COLORS_BOX, Dialog::IDC_WALL_THICKNESS, Dialog::IDC_WALL_METHOD,
                        Dialog::IDC_BAND_HEIGHT[2], Dialog::IDC_BAND_COLOR[3], Dialog::IDC_PLACEMENT_CENTRE})
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    // Ticking it again enables every wall control, even those of unticked sub-boxes.
    Click(dialog, Dialog::IDC_WALLS_BOX);
    EXPECT_TRUE(Enabled(dialog, Dialog::IDC_INSIDE_COLOR));
    // The colours box is still unticked here, though its controls are enabled. The first click
    // ticks it and the second unticks it, and that greys the group again.
    Click(dialog, Dialog::IDC_COLORS_BOX);
    Click(dialog, Dialog::IDC_COLORS_BOX);
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_INSIDE_COLOR)) << "until the sub-box is clicked";

    Click(dialog, Dialog::IDC_FLOOR_BOX);
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_FLOOR_HEIGHT));
    Click(dialog, Dialog::IDC_NAMES_BOX);
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_NAME_DISPLAY));

    // "表示しない" hides the font button; a name shown brings it back.
    Choose(dialog, Dialog::IDC_NAME_DISPLAY, 0);
    EXPECT_FALSE(Shown(dialog, Dialog::IDC_FONT_BUTTON));
    Choose(dialog, Dialog::IDC_NAME_DISPLAY, 2);
    EXPECT_TRUE(Shown(dialog, Dialog::IDC_FONT_BUTTON));
    Choose(dialog, Dialog::IDC_HATCH_STYLE, 4);
    EXPECT_TRUE(Shown(dialog, Dialog::IDC_FACE_COLOR));
}

TEST_F(RoomDialogTest, ThicknessesOutsideTheirRangeKeepTheDialogOpen)
{
    // A new dialog for each field keeps a refused value in one from affecting the check of the
    // next.
    for (unsigned id : {Dialog::IDC_FLOOR_THICKNESS, Dialog::IDC_CEILING_THICKNESS, Dialog::IDC_WALL_THICKNESS}) {
        Dialog dialog;
        dialog.m_wallThickness = 100;
        ASSERT_TRUE(dialog.Create());
        // The message list belongs to the fixture and outlives the dialog, so it is emptied to
        // count this round's message alone.
        messages.clear();
        Type(dialog, id, "0");
        EXPECT_FALSE(dialog.UpdateData(true)) << id;
        EXPECT_EQ(messages.size(), 1) << id;
        // The same dialog is used on after the refusal: 0 is outside the range, 1 is inside it,
        // and correcting the field is enough.
        Type(dialog, id, "1");
        EXPECT_TRUE(dialog.UpdateData(true)) << id;
    }
}

TEST_F(RoomDialogTest, SeveralRoomsKeepTheNameDisplayGreyed)
{
    // This dialog uses the same control IDs as the single room's, so the Dialog alias still serves
    // for them.
    skMultiRoomChangeDialog dialog;
    dialog.SetFloorAttr(FloorRecord());
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_NAME_DISPLAY));
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_NAME1_LABEL));
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_NAMES_GROUP));
    // Unticks and ticks the box. Ticking normally enables the group again, which must not happen
    // for several rooms.
    Click(dialog, Dialog::IDC_NAMES_BOX);
    Click(dialog, Dialog::IDC_NAMES_BOX);
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_NAME_DISPLAY)) << "the names box does not bring it back";
    EXPECT_TRUE(Enabled(dialog, Dialog::IDC_FLOOR_HEIGHT));
}
