// The dialogs of the selection transforms built from the resource library:
// the rotate dialog's angle list, the scale dialog's partners and limits,
// the layer lists and the mirror axis buttons.
#include "PlanDialogTest.h"

#include "planview/dialogs/CArcRadiusDialog.h"
#include "planview/dialogs/skExpandDialog.h"
#include "planview/dialogs/skOffsetDialogs.h"
#include "planview/dialogs/skRotateDialog.h"
#include "planview/dialogs/skSelectionChoiceDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

using TransformDialogTest = plantest::PlanDialogTest;

// Runs each dialog without a modal loop. Create() builds the controls from the members set
// beforehand, text and clicks then go to controls by their id, and UpdateData(true) carries the
// controls into the members, returning false when a value is refused. After a refusal the tests
// look at the return value or at the collected messages, after a success at the members. Controls
// that follow each other are checked straight after the input, before UpdateData runs. Type() and
// the message list come from the shared fixture.
TEST_F(TransformDialogTest, RotateDialogOffersMultiplesOf15AndTakesATypedAngle)
{
    skRotateCopyDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("回転方法の指定"));
    auto* combo = dialog.GetDlgItemAs<QComboBox>(skRotateDialog::IDC_ANGLE);
    ASSERT_NE(combo, nullptr);
    // From -180 to 180 in steps of 15 there are 360 / 15 + 1 = 25 entries, both ends included.
    ASSERT_EQ(combo->count(), 25);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("-180.0度"));
    EXPECT_EQ(combo->itemText(24), QStringLiteral("180.0度"));
    // 37.5 is no multiple of 15, so the value read back can come only from the edit text and not
    // from a list entry.
    combo->setEditText(QStringLiteral("37.5"));
    // Checks 1021 within the group 1010 to 1021 and clears the others; the exchange then reports
    // this button as centre choice 1.
    dialog.CheckRadioButton(1010, 1021, 1021);
    Type(dialog, skRotateCopyDialog::IDC_COUNT, "4");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_DOUBLE_EQ(dialog.m_values.degrees, 37.5);
    EXPECT_EQ(dialog.m_values.centreChoice, 1);
    EXPECT_EQ(dialog.m_values.count, 4);
    // Both counts lie outside the accepted range, 0 below it and 10000 above it, while the 4 above
    // passed.
    for (const char* count : {"0", "10000"}) {
        Type(dialog, skRotateCopyDialog::IDC_COUNT, count);
        EXPECT_FALSE(dialog.UpdateData(true)) << count;
    }
}

TEST_F(TransformDialogTest, ArcRadiusDialogTakesARadiusOrABulgeEachFollowingTheOther)
{
    // The argument is half the length of the side to be bent, so the side is 2000 long here. No
    // circle through both its ends has a radius under 1000, which makes this the lower limit for
    // the radius and the upper limit for the bulge.
    CArcRadiusDialog dialog(1000);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("円弧状に変形"));
    EXPECT_EQ(dialog.GetDlgItemText(CArcRadiusDialog::IDC_NOTE),
              QStringLiteral("半径には1000mm以上の値を設定してください。"));
    // The dialog opens on the smallest radius allowed, with the radius as the value to type and
    // the bulge edit switched off.
    EXPECT_EQ(dialog.GetDlgItemText(CArcRadiusDialog::IDC_RADIUS), QStringLiteral("1000"));
    EXPECT_FALSE(dialog.GetDlgItem(CArcRadiusDialog::IDC_BULGE)->isEnabled());
    // Sends key presses instead of calling setText, because a QLineEdit emits textEdited only for
    // a user's typing.
    auto typeInto = [&](unsigned id, const char* text) {
        auto* edit = dialog.GetDlgItemAs<QLineEdit>(id);
        // Without the selection the keys would be added to the old text: "3000" after "1000"
        // instead of in its place.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    };
    typeInto(CArcRadiusDialog::IDC_RADIUS, "3000");
    // The bulge is r - sqrt(r² - h²) with h the half side: 3000 - sqrt(9000000 - 1000000) = 3000 -
    // 2828.427 = 171.573.
    EXPECT_EQ(dialog.GetDlgItemText(CArcRadiusDialog::IDC_BULGE), QStringLiteral("171.573"));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_DOUBLE_EQ(dialog.GetRadius(), 3000);
    typeInto(CArcRadiusDialog::IDC_RADIUS, "999");
    // A radius that gives no arc empties its partner, so no bulge from an earlier radius stays on
    // show.
    EXPECT_TRUE(dialog.GetDlgItemText(CArcRadiusDialog::IDC_BULGE).isEmpty());
    EXPECT_FALSE(dialog.UpdateData(true)) << "a radius below half the side";

    // Changing the way swaps which edit takes input; the other one then only shows the derived
    // value.
    dialog.GetDlgItemAs<QAbstractButton>(CArcRadiusDialog::IDC_BY_BULGE)->click();
    EXPECT_TRUE(dialog.GetDlgItem(CArcRadiusDialog::IDC_BULGE)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CArcRadiusDialog::IDC_RADIUS)->isEnabled());
    typeInto(CArcRadiusDialog::IDC_BULGE, "500");
    // The other direction is r = (h² + b²) / (2b): (1000000 + 250000) / 1000 = 1250, shown with
    // three decimals.
    EXPECT_EQ(dialog.GetDlgItemText(CArcRadiusDialog::IDC_RADIUS), QStringLiteral("1250.000"));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_DOUBLE_EQ(dialog.GetRadius(), 1250);
    // A bulge equal to the half side is a half circle; 1000.5 goes just past that, so the radius
    // is emptied and the exchange fails.
    typeInto(CArcRadiusDialog::IDC_BULGE, "1000.5");
    EXPECT_TRUE(dialog.GetDlgItemText(CArcRadiusDialog::IDC_RADIUS).isEmpty());
    EXPECT_FALSE(dialog.UpdateData(true)) << "a bulge beyond half the side";
}

TEST_F(TransformDialogTest, ArcVariantDialogTurnsTheRadiusOffForTheCircleAndBoundsTheVertices)
{
    CArcRadiusDialog_CSS dialog(1000);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("円弧状に変形"));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(CArcRadiusDialog_CSS::IDC_ARC));
    // The count the dialog starts with lies directly below 63, which is refused further down.
    EXPECT_EQ(dialog.GetDlgItemText(CArcRadiusDialog_CSS::IDC_VERTICES), QStringLiteral("62"));
    EXPECT_TRUE(dialog.GetDlgItem(CArcRadiusDialog::IDC_RADIUS)->isEnabled());

    dialog.GetDlgItemAs<QAbstractButton>(CArcRadiusDialog_CSS::IDC_CIRCLE)->click();
    // For a full circle neither the radius nor the bulge applies, so both edits go off together
    // with the two buttons that choose between them.
    for (const unsigned id : {CArcRadiusDialog::IDC_BY_RADIUS, CArcRadiusDialog::IDC_BY_BULGE,
                              CArcRadiusDialog::IDC_RADIUS, CArcRadiusDialog::IDC_BULGE})
        EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
    Type(dialog, CArcRadiusDialog_CSS::IDC_VERTICES, "15");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_circle, 1);
    EXPECT_EQ(dialog.m_vertices, 15);
    // One count from each side of the range: two points enclose no area, and 63 is one above the
    // starting count.
    for (const char* count : {"2", "63"}) {
        Type(dialog, CArcRadiusDialog_CSS::IDC_VERTICES, count);
        EXPECT_FALSE(dialog.UpdateData(true)) << count;
    }

    // Back to the arc: the radius way is on again.
    dialog.GetDlgItemAs<QAbstractButton>(CArcRadiusDialog_CSS::IDC_ARC)->click();
    EXPECT_TRUE(dialog.GetDlgItem(CArcRadiusDialog::IDC_BY_BULGE)->isEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(CArcRadiusDialog::IDC_RADIUS)->isEnabled());
    // Going back to the arc does not simply enable all four controls. The radius is still the
    // chosen way, so the bulge edit stays off.
    EXPECT_FALSE(dialog.GetDlgItem(CArcRadiusDialog::IDC_BULGE)->isEnabled());
}

TEST_F(TransformDialogTest, ScaleDialogPartnersFollowAndRatiosAreLimited)
{
    skExpandDialog dialog;
    // A width with no height, as a horizontal line has, gives one axis with a usable ratio and one
    // where the ratio would be a division by zero.
    dialog.m_width = 1500;
    dialog.m_height = 0;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetDlgItemText(skExpandDialog::IDC_SIZE_X), QStringLiteral("1500"));
    Type(dialog, skExpandDialog::IDC_SIZE_X, "3000");
    // The test calls the handler itself; its id says which edit was left and therefore which value
    // is the source and which the partner. Here 3000 / 1500 gives the ratio 2.
    dialog.OnEditLeft(skExpandDialog::IDC_SIZE_X);
    EXPECT_DOUBLE_EQ(dialog.m_ratioX, 2);
    EXPECT_EQ(dialog.GetDlgItemText(skExpandDialog::IDC_RATIO_X), QStringLiteral("2"));
    Type(dialog, skExpandDialog::IDC_RATIO_X, "0.5");
    dialog.OnEditLeft(skExpandDialog::IDC_RATIO_X);
    // The way back multiplies the original width, not the size typed before: 1500 * 0.5 = 750.
    EXPECT_DOUBLE_EQ(dialog.m_sizeX, 750);
    // No height: a typed size cannot give a ratio and goes back to 0.
    Type(dialog, skExpandDialog::IDC_SIZE_Y, "400");
    dialog.OnEditLeft(skExpandDialog::IDC_SIZE_Y);
    EXPECT_DOUBLE_EQ(dialog.m_sizeY, 0);
    // 400 / 0 has no result, so the y ratio keeps its neutral 1 and the selection would not be
    // scaled in that direction.
    EXPECT_DOUBLE_EQ(dialog.m_ratioY, 1);
    // A zero ratio, one above the upper limit and a text that is no number are each refused.
    for (const char* ratio : {"0", "10001", "x"}) {
        // Cleared in each round so that the count below belongs to this ratio alone and shows that
        // one bad entry gives one message, not several.
        messages.clear();
        Type(dialog, skExpandDialog::IDC_RATIO_X, ratio);
        EXPECT_FALSE(dialog.UpdateData(true)) << ratio;
        EXPECT_EQ(messages.size(), 1);
    }
}

TEST_F(TransformDialogTest, LayerListsGoByTheTableOrder)
{
    // The layer numbers are neither sorted nor equal to their row, so a dialog that mixed up row
    // and number, or sorted the rows, would fail: row 1 is layer 2.
    const std::vector<LayerRow> rows{{5, "備品"}, {2, "床・壁"}, {13, "文字"}};
    skMoveLayerDialog move(rows);
    ASSERT_TRUE(move.Create());
    auto* list = move.GetDlgItemAs<QListWidget>(skMoveLayerDialog::IDC_LAYERS);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("床・壁"));
    ASSERT_TRUE(move.UpdateData(true));
    // An empty choice is no validation error. The exchange succeeds and reports -1, so a caller
    // has to test for it.
    EXPECT_EQ(move.m_layer, -1) << "nothing chosen";
    list->setCurrentRow(1);
    ASSERT_TRUE(move.UpdateData(true));
    EXPECT_EQ(move.m_layer, 2);

    skCopyLayerDialog copy(rows);
    ASSERT_TRUE(copy.Create());
    auto* many = copy.GetDlgItemAs<QListWidget>(skMoveLayerDialog::IDC_LAYERS);
    // The copy dialog reuses the list's control id but lets several rows be selected at once.
    many->item(0)->setSelected(true);
    many->item(2)->setSelected(true);
    ASSERT_TRUE(copy.UpdateData(true));
    // The flags are indexed by layer number, not by row. Rows 0 and 2 carry the layers 5 and 13,
    // and 14 entries are just enough to reach index 13.
    std::vector<std::int32_t> expected(14, 0);
    expected[5] = expected[13] = 1;
    EXPECT_EQ(copy.m_flags, expected);
}

TEST_F(TransformDialogTest, MirrorAxisButtonsEndWithTheirNumber)
{
    for (const unsigned id : {skReverseDialog::IDC_AUXILIARY_LINE, skReverseDialog::IDC_GRID_VERTICAL,
                              skReverseDialog::IDC_GRID_HORIZONTAL}) {
        // A dialog is finished by the first button clicked, so each button gets a new one.
        skReverseDialog dialog;
        ASSERT_TRUE(dialog.Create());
        auto* button = dialog.GetDlgItemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr);
        button->click();
        // The caller learns the axis from the dialog's result, which is the id of the clicked
        // button; no data exchange is needed.
        EXPECT_EQ(dialog.result(), int(id));
    }
}

TEST_F(TransformDialogTest, DirectionDialogTakesItsCaptionAndLimits)
{
    skIntervalCopyDialog dialog;
    // The caption is a member set before Create(), so one dialog class can serve each direction
    // with its own title.
    dialog.m_caption = QStringLiteral("間隔を指定して上にコピー");
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), dialog.m_caption);
    Type(dialog, skMoveDirDialog::IDC_DISTANCE, "1000001");
    EXPECT_FALSE(dialog.UpdateData(true));
    // The sign is kept: a negative distance is valid and is not turned into its absolute value.
    Type(dialog, skMoveDirDialog::IDC_DISTANCE, "-250");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_DOUBLE_EQ(dialog.m_distance, -250);
}

} // namespace
