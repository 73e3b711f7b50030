// The size dialogs of ellipses (template 1773) and circular pillars (454),
// built from the resource library: they show the preset size, read back what
// was typed, keep the input method off and refuse 0 and sizes above 1000000.
#include "elements/ellipse/skEllipseSizeDialogs.h"

#include "elements/ResourceDialogTest.h"

#include <QLineEdit>

namespace {

class SizeDialogTest : public elementtest::ResourceDialogTest
{
protected:
    // Puts the text straight into the control. The dialog's m_width and m_height change only when
    // UpdateData(true) reads it back.
    static void Type(skRectSizeDialog& dialog, unsigned id, const QString& text)
    {
        dialog.GetDlgItemAs<QLineEdit>(id)->setText(text);
    }

};

} // namespace

TEST_F(SizeDialogTest, BothDialogsShowAndReadTheSize)
{
    skEllipseRectDialog ellipse;
    skCircleRectDialog pillar;
    // The pairs spell out the base type because the addresses of two different dialog classes
    // could not share one list.
    for (auto [dialog, title] : {std::pair<skRectSizeDialog*, QString>{&ellipse, QStringLiteral("円入力")},
                                 std::pair<skRectSizeDialog*, QString>{&pillar, QStringLiteral("円柱入力")}}) {
        // The preset goes in before Create, which fills the fields from it.
        dialog->m_width = 1200;
        dialog->m_height = 600.5;
        ASSERT_TRUE(dialog->Create());
        EXPECT_EQ(dialog->windowTitle(), title);
        EXPECT_EQ(dialog->GetDlgItemText(skRectSizeDialog::IDC_WIDTH), "1200");
        EXPECT_EQ(dialog->GetDlgItemText(skRectSizeDialog::IDC_HEIGHT), "600.5");
        for (const unsigned id : {skRectSizeDialog::IDC_WIDTH, skRectSizeDialog::IDC_HEIGHT})
            EXPECT_FALSE(dialog->GetDlgItem(id)->testAttribute(Qt::WA_InputMethodEnabled)) << id;
        // The smallest and the largest accepted size, so both ends of the range are included.
        Type(*dialog, skRectSizeDialog::IDC_WIDTH, "0.01");
        Type(*dialog, skRectSizeDialog::IDC_HEIGHT, "1000000");
        EXPECT_TRUE(dialog->UpdateData(true));
        EXPECT_EQ(dialog->m_width, 0.01);
        EXPECT_EQ(dialog->m_height, 1000000);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SizeDialogTest, SizesOutsideTheRangeAreRefused)
{
    skEllipseRectDialog dialog;
    dialog.m_width = 100;
    dialog.m_height = 100;
    ASSERT_TRUE(dialog.Create());
    // One field is bad in each pair: 0 lies below the minimum of 0.01, and 1000001 is one above
    // the maximum.
    for (const auto& [width, height] : {std::pair{"0", "100"}, std::pair{"100", "1000001"}}) {
        // Cleared for each pair so that the count below belongs to this refusal alone.
        messages.clear();
        Type(dialog, skRectSizeDialog::IDC_WIDTH, width);
        Type(dialog, skRectSizeDialog::IDC_HEIGHT, height);
        EXPECT_FALSE(dialog.UpdateData(true)) << width << " x " << height;
        ASSERT_EQ(messages.size(), 1);
        // The message names the lower limit even when the height is too large.
        EXPECT_TRUE(messages[0].contains("0.01")) << messages[0].toStdString();
    }
}
