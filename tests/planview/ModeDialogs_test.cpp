// The dialogs the modes open, built from the resource library.
#include "planview/modes/RasterDialogs.h"
#include "planview/modes/skMeasureDialog.h"
#include "planview/modes/skPositionDialog.h"

#include "elements/ResourceDialogTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Adds nothing to the base; it only gives these tests a suite name of their own.
class ModeDialogTest : public elementtest::ResourceDialogTest
{
};

} // namespace

TEST_F(ModeDialogTest, PositionDialogTakesItsCaptionAndRefusesFarPoints)
{
    skPositionDialog dialog;
    // Set before Create, because the edit fields are filled from the members when the dialog is
    // built.
    dialog.m_x = 12.5;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("座標値設定")) << "without a caption";
    EXPECT_EQ(dialog.GetDlgItemText(skPositionDialog::IDC_X), "12.5");
    // One past the limit of 1000000: UpdateData(true) fails and puts up one message. The limit
    // itself is accepted, as -1000000 shows below.
    dialog.GetDlgItemAs<QLineEdit>(skPositionDialog::IDC_Y)->setText("1000001");
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(messages.size(), 1);
    dialog.GetDlgItemAs<QLineEdit>(skPositionDialog::IDC_Y)->setText("-1000000");
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_y, -1000000);

    skPositionDialog relative;
    // The caption must also be in place before Create, which otherwise falls back to the default
    // title.
    relative.m_caption = QStringLiteral("相対座標値入力");
    ASSERT_TRUE(relative.Create());
    EXPECT_EQ(relative.windowTitle(), QStringLiteral("相対座標値入力"));
}

TEST_F(ModeDialogTest, TiltDialogCanLeaveTheSizeForLater)
{
    skRasterAdjust2Dialog dialog;
    dialog.m_length = 1414;
    // DoModal blocks, so the input is queued first and runs once the dialog's event loop turns.
    // Capturing by reference works because the dialog outlives that loop.
    QTimer::singleShot(0, [&] {
        dialog.GetDlgItemAs<QLineEdit>(skRasterAdjust2Dialog::IDC_LENGTH)->setText("2000");
        dialog.GetDlgItemAs<QPushButton>(skRasterAdjust2Dialog::kLater)->click();
    });
    EXPECT_EQ(dialog.DoModal(), skRasterAdjust2Dialog::kLater);
    // Leaving with kLater still carries the edited text into m_length, so the typed size isn't
    // lost.
    EXPECT_EQ(dialog.m_length, 2000);
}

TEST_F(ModeDialogTest, OneStepDialogShowsMetres)
{
    skRasterAdjustDialog dialog;
    // The member holds millimetres and the field shows metres: 2500 / 1000 = 2.5, and 0.005 typed
    // back means 5 mm.
    dialog.m_length = 2500;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetDlgItemText(skRasterAdjustDialog::IDC_LENGTH), "2.5");
    dialog.GetDlgItemAs<QLineEdit>(skRasterAdjustDialog::IDC_LENGTH)->setText("0.005");
    EXPECT_FALSE(dialog.UpdateData(true)) << "5 mm is below the 10 mm the correction takes";
}

TEST_F(ModeDialogTest, MeasureDialogShowsTheValueReadOnly)
{
    skMeasureDialog dialog;
    dialog.m_caption = QStringLiteral("距離測定結果");
    dialog.m_label = QStringLiteral("測定結果:");
    dialog.m_value = QStringLiteral("4.000 m");
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("距離測定結果"));
    EXPECT_EQ(dialog.GetDlgItemText(skMeasureDialog::IDC_VALUE), QStringLiteral("4.000 m"));
    EXPECT_TRUE(dialog.GetDlgItemAs<QLineEdit>(skMeasureDialog::IDC_VALUE)->isReadOnly());
    // Control 1 is the dialog's button for entering the value as text; its caption comes back with
    // the & that marks the shortcut key.
    EXPECT_EQ(dialog.GetDlgItemText(1), QStringLiteral("文字入力(&I)"));
}
