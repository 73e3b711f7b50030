// The placement height dialog built from the resource library: it shows the
// preset height, reads a typed one back and refuses what is not a number.
#include "parts/part/skPartHeightDialog.h"

#include "elements/ResourceDialogTest.h"

#include <QLineEdit>

namespace {

class PartHeightDialogTest : public elementtest::ResourceDialogTest
{
};

TEST_F(PartHeightDialogTest, ShowsAndReadsTheHeight)
{
    skPartHeightDialog dialog;
    dialog.m_height = 700;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("パーツ配置高さ"));
    EXPECT_EQ(dialog.GetDlgItemText(skPartHeightDialog::IDC_HEIGHT), "700");
    EXPECT_FALSE(dialog.GetDlgItem(skPartHeightDialog::IDC_HEIGHT)->testAttribute(Qt::WA_InputMethodEnabled));
    dialog.GetDlgItemAs<QLineEdit>(skPartHeightDialog::IDC_HEIGHT)->setText("-12.5");
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_height, -12.5);
    EXPECT_TRUE(messages.isEmpty());

    dialog.GetDlgItemAs<QLineEdit>(skPartHeightDialog::IDC_HEIGHT)->setText("高い");
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(dialog.m_height, -12.5);
}

} // namespace
