// The rectangle size dialog built from the resource library (angle, width,
// depth; sizes refused outside 0.01 to 1000000) and the line and fill preview.
#include "elements/slope/skRectSample.h"
#include "elements/slope/skRectangleDialog.h"

#include "elements/ResourceDialogTest.h"

#include <QImage>
#include <QLineEdit>

namespace {

// Drives the rectangle dialog through its real controls and checks the preview by its painted
// pixels. Values travel from the members into the edit fields on creation and back again when
// UpdateData(true) succeeds. The preview test needs no resource library and so does without this
// fixture.
class RectangleDialogTest : public elementtest::ResourceDialogTest
{
};

} // namespace

TEST_F(RectangleDialogTest, ShowsAndReadsTheAngleAndSizes)
{
    skRectangleDialog dialog;
    dialog.m_angle = 30;
    dialog.m_width = 3000;
    dialog.m_height = 2000;
    // The members are set before this call, because creating the dialog is what fills the fields
    // from them.
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("長方形入力"));
    EXPECT_EQ(dialog.GetDlgItemText(skRectangleDialog::IDC_ANGLE), "30");
    EXPECT_EQ(dialog.GetDlgItemText(skRectangleDialog::IDC_WIDTH), "3000");
    EXPECT_FALSE(dialog.GetDlgItem(skRectangleDialog::IDC_ANGLE)->testAttribute(Qt::WA_InputMethodEnabled));
    dialog.GetDlgItemAs<QLineEdit>(skRectangleDialog::IDC_ANGLE)->setText("-45.5");
    dialog.GetDlgItemAs<QLineEdit>(skRectangleDialog::IDC_HEIGHT)->setText("1500");
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_angle, -45.5);
    EXPECT_EQ(dialog.m_height, 1500);
    EXPECT_TRUE(messages.isEmpty());

    // Zero lies below the smallest size allowed, so reading back fails. The message list was empty
    // just before, so the single message belongs to this refusal.
    dialog.GetDlgItemAs<QLineEdit>(skRectangleDialog::IDC_WIDTH)->setText("0");
    EXPECT_FALSE(dialog.UpdateData(true));
    ASSERT_EQ(messages.size(), 1);
}

TEST(RectSampleTest, KeepsWhatIsNotGivenAndPaintsTheSample)
{
    skRectSample sample;
    sample.resize(60, 40);
    sample.SetSample(1, 1, 3, 0x0000FF, 0x00FF00);
    // A value of -1 keeps the style or width of the first call, while both colours are replaced.
    sample.SetSample(-1, -1, -1, 0x000000, 0xFF0000);
    EXPECT_EQ(sample.m_lineStyle, 1);
    EXPECT_EQ(sample.m_hatchStyle, 1);
    EXPECT_EQ(sample.m_lineWidth, 3);
    EXPECT_EQ(sample.m_hatchColor, 0xFF0000u) << "colours are always taken";
    const QImage image = sample.grab().toImage();
    // The middle of the 60 by 40 widget lies inside the sample. The colour 0xFF0000 has its high
    // byte in blue, hence pure blue here.
    EXPECT_EQ(image.pixelColor(30, 20), QColor(0, 0, 255)) << "solid fill in the hatch colour (0x00BBGGRR)";
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::white)) << "white between the frame and the sample";
    EXPECT_EQ(image.pixelColor(1, 10), QColor(Qt::black)) << "inner frame line";
}
