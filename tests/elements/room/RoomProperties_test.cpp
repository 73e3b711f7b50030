// The properties of selected floors and rooms as the Properties command runs
// them: the dialog answered, then one undo step in which the objects (and a
// room's walls) are replaced by copies carrying the confirmed values; Cancel
// changes nothing.
#include "RoomFixture.h"

#include "elements/floor/FloorProperties.h"
#include "elements/floor/skFloorChangeDialogs.h"
#include "elements/floor/skMultiFloorChangeDialog.h"
#include "elements/room/RoomProperties.h"
#include "elements/room/skRoomChangeDialogs.h"
#include "elements/selection/PropertyEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Plays the user for commands that open a modal dialog. A test queues an Answer first and then
// calls the command; the queued function runs while the dialog is open, and the checks after the
// call look at what the command left in the list.
class PropertiesTest : public roomtest::RoomTest
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so no dialog is built without
        // its resources.
        if (!source)
            GTEST_SKIP() << "libRes.so is not built in this tree";
    }
    // Answers the next modal dialog of class Dialog: fill, then OK (or Cancel).
    template <class Dialog>
    static void Answer(std::function<void(Dialog&)> fill, bool ok = true)
    {
        // The zero timer fires when an event loop next runs, which is the dialog's own modal loop.
        // Answer must therefore come before the command. By then Answer has returned, so the
        // lambda holds copies of fill and ok, not references.
        QTimer::singleShot(0, [fill, ok] {
            auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fill(*dialog);
            ok ? dialog->OnOK() : dialog->OnCancel();
        });
    }
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        dialog.GetDlgItemAs<QLineEdit>(id)->setText(text);
    }
    skFloor* addFloor(std::vector<skPoint> points)
    {
        // The this-> is needed: the new variable named floor already hides the member function in
        // its own initializer.
        skFloor* floor = this->floor(std::move(points)).release();
        // The floor is born in a step of its own, apart from the step of the command tested later.
        list().NextStep();
        floor->SetBornAtLast(list());
        list().AddTail(floor);
        return floor;
    }
};

} // namespace

TEST_F(PropertiesTest, ARoomsDialogChangesTheRoomAndItsWallsInOneUndoStep)
{
    skRoom* room = addRoom();
    room->SelectPrimary();
    ASSERT_EQ(walls().size(), 4u);
    // Kept for the check after Undo, because the walls then no longer carry the typed thickness.
    const double before = walls()[0]->m_thickLeft;
    const std::uint32_t step = list().GetCurrentStep();

    Answer<skSingleRoomChangeDialog>([](skSingleRoomChangeDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(skSingleRoomChangeDialog::IDC_THICKNESS_BOX), 1) << "the walls share it";
        Type(d, skSingleRoomChangeDialog::IDC_NAME1, QStringLiteral("応接室"));
        // The box takes the thickness of both sides together. It is split evenly, so 240 gives 120
        // left and 120 right.
        Type(d, skSingleRoomChangeDialog::IDC_WALL_THICKNESS, "240");
    });
    ASSERT_TRUE(EditRoomProperties({list(), nullptr}));
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
    const auto rooms = live<skRoom>();
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0]->m_name1, QStringLiteral("応接室"));
    // room still points at the object that was replaced. The copy must carry the same ID, since
    // walls name their room by it.
    EXPECT_EQ(rooms[0]->m_id.GetValue(), room->m_id.GetValue());
    ASSERT_EQ(walls().size(), 4u) << "the walls are replaced, not doubled";
    for (skWall* wall : walls()) {
        EXPECT_EQ(wall->m_thickLeft, 120.0);
        EXPECT_EQ(wall->m_thickRight, 120.0);
    }
    EXPECT_EQ(ceilings().size(), 1u);

    // One Undo has to bring back the name and the wall thicknesses together; a second step for the
    // walls would leave them at 120 here.
    ASSERT_TRUE(list().Undo());
    ASSERT_EQ(live<skRoom>().size(), 1u);
    EXPECT_EQ(live<skRoom>()[0]->m_name1, QStringLiteral("Hall"));
    ASSERT_EQ(walls().size(), 4u);
    for (skWall* wall : walls())
        EXPECT_EQ(wall->m_thickLeft, before);

    // Cancel: no step, nothing changed.
    live<skRoom>()[0]->SelectPrimary();
    // Read again, because the edit and the Undo came after the first reading.
    const std::uint32_t current = list().GetCurrentStep();
    Answer<skSingleRoomChangeDialog>(
        [](skSingleRoomChangeDialog& d) { Type(d, skSingleRoomChangeDialog::IDC_NAME1, QStringLiteral("X")); }, false);
    EXPECT_FALSE(EditRoomProperties({list(), nullptr}));
    EXPECT_EQ(list().GetCurrentStep(), current);
    EXPECT_EQ(live<skRoom>()[0]->m_name1, QStringLiteral("Hall"));
}

TEST_F(PropertiesTest, WallsMadeManualInARoomsDialogShowTheHeightsTheyStandAt)
{
    skRoom* room = addRoom();
    ASSERT_FALSE(walls().empty());
    for (skWall* wall : walls()) {
        wall->m_heightMethod = skWall::HeightAuto;
        // With 0 stored, a dialog that showed m_top instead of the height worked out for the wall
        // would fail the check below.
        wall->m_top = 0;  // what an automatic wall often keeps stored
    }
    double bottom = 0;
    double top = 0;
    // Gives the heights in effect under the automatic method; they are the values the dialog is
    // expected to show.
    walls()[0]->GetVerticalRange(bottom, top);
    ASSERT_GT(top, 0.0);
    room->SelectPrimary();

    using Dialog = skSingleRoomChangeDialog;
    Answer<Dialog>([bottom, top](Dialog& d) {
        auto* method = d.GetDlgItemAs<QComboBox>(Dialog::IDC_WALL_METHOD);
        method->setCurrentIndex(1);
        // Qt emits activated for a choice by the user, not for setCurrentIndex, so the test sends
        // it itself to run the dialog's handler.
        emit method->activated(1);
        EXPECT_EQ(d.GetDlgItemText(Dialog::IDC_WALL_BOTTOM), QString::number(bottom));
        EXPECT_EQ(d.GetDlgItemText(Dialog::IDC_WALL_TOP), QString::number(top)) << "not the stored 0";
    }, false);
    EXPECT_FALSE(EditRoomProperties({list(), nullptr}));
}

TEST_F(PropertiesTest, ARoomsWallGroupLeavesTheOuterSidesBandsAlone)
{
    skRoom* room = addRoom();
    room->SelectPrimary();
    ASSERT_EQ(walls().size(), 4u);
    // The outer side carries a skirting on every wall, in two different colours.
    int n = 0;
    // The colours alternate 6, 5, 6, 5, so the walls share no single value for this band that
    // could be written back to them.
    for (skWall* wall : walls())
        wall->m_bands[4] = {90, n++ % 2 ? 5 : 6};

    Answer<skSingleRoomChangeDialog>(
        [](skSingleRoomChangeDialog& d) { Type(d, skSingleRoomChangeDialog::IDC_WALL_THICKNESS, "180"); });
    ASSERT_TRUE(EditRoomProperties({list(), nullptr}));
    // Counting starts again, so the check relies on walls() giving the replaced walls in the order
    // of the originals.
    n = 0;
    for (skWall* wall : walls()) {
        EXPECT_EQ(wall->m_thickLeft, 90.0);
        EXPECT_EQ(wall->m_bands[4], (skWallBand{90, n++ % 2 ? 5 : 6}));
    }
}

TEST_F(PropertiesTest, FloorsTakeTheirDialogsValues)
{
    // One rectangular floor: the rectangle dialog, its size applied to the copy.
    skFloor* rect = addFloor({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    rect->SelectPrimary();
    Answer<skSingleFloorRectChangeDialog>([](skSingleFloorRectChangeDialog& d) {
        // These are read from the outline before anything is typed: 4000 along x and 3000 along y.
        EXPECT_EQ(d.m_width, 4000.0);
        EXPECT_EQ(d.m_depth, 3000.0);
        Type(d, RectSizeFields::IDC_WIDTH, "5000");
        Type(d, skFloorDialogValues::IDC_HEIGHT, "40");
    });
    ASSERT_TRUE(EditFloorProperties({list(), nullptr}));
    auto floors = live<skFloor>();
    ASSERT_EQ(floors.size(), 1u);
    double width = 0, depth = 0;
    // This also fails if the resized outline is no longer a rectangle. The depth was not typed, so
    // it must still be 3000.
    ASSERT_TRUE(floors[0]->GetRectangleSize(&width, &depth));
    EXPECT_EQ(width, 5000.0);
    EXPECT_EQ(depth, 3000.0);
    EXPECT_EQ(floors[0]->m_height, 40.0);

    // Two floors: the multi dialog; only the ticked height reaches both.
    addFloor({{0, 5000}, {3000, 5000}, {1500, 7000}})->Select();
    // Select adds the triangle to the selection. The multi dialog appears only if the copy made by
    // the first edit is still selected as well.
    Answer<skMultiFloorChangeDialog>([](skMultiFloorChangeDialog& d) {
        d.CheckDlgButton(skMultiFloorChangeDialog::IDC_CHANGE_HEIGHT, 1);
        Type(d, skFloorDialogValues::IDC_HEIGHT, "-15");
        // Typed without ticking the box for names, so the text must reach neither floor.
        Type(d, skFloorDialogValues::IDC_NAME1, QStringLiteral("無視"));
    });
    ASSERT_TRUE(EditFloorProperties({list(), nullptr}));
    floors = live<skFloor>();
    ASSERT_EQ(floors.size(), 2u);
    for (skFloor* floor : floors) {
        EXPECT_EQ(floor->m_height, -15.0);
        EXPECT_EQ(floor->m_name1, QStringLiteral("Hall")) << "the name box was not ticked";
    }
}
