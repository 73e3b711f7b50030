// The picture property dialogs built from the resource library: whole
// millimetres of at least 1 for each size, and the several-picture boxes.
#include "elements/image/skImageChangeDialogs.h"

#include "elements/ResourceDialogTest.h"

#include <QLineEdit>

namespace {

// Each test creates a dialog from the resources, types into its line edits and calls
// UpdateData(true), which either takes the values over or refuses them with a message.
class ImageDialogTest : public elementtest::ResourceDialogTest
{
};

TEST_F(ImageDialogTest, SizesAreWholeMillimetresOfAtLeastOne)
{
    struct Case
    {
        unsigned control;
        const char* text;
        bool accepted;
    };
    using D = skSingleImageChangeDlg;
    const Case cases[] = {{D::IDC_WIDTH, "0", false},  {D::IDC_WIDTH, "-5", false}, {D::IDC_HEIGHT, "1", true},
                          {D::IDC_HEIGHT, "2.5", false}, {D::IDC_WIDTH, "4200", true}};
    for (const Case& c : cases) {
        // A new dialog for each case keeps the other size valid, so the typed text alone decides.
        D dialog;
        dialog.m_width = 300;
        dialog.m_height = 200;
        ASSERT_TRUE(dialog.Create());
        // Cleared after Create, so that only messages from UpdateData are counted.
        messages.clear();
        dialog.GetDlgItemAs<QLineEdit>(c.control)->setText(c.text);
        EXPECT_EQ(dialog.UpdateData(true), c.accepted) << c.control << " " << c.text;
        EXPECT_EQ(messages.size(), c.accepted ? 0 : 1) << c.control << " " << c.text;
    }
}

TEST_F(ImageDialogTest, SeveralPicturesTickTheSizeTyped)
{
    skMultiImageChangeDlg dialog;
    dialog.m_width = 300;
    dialog.m_height = 200;
    ASSERT_TRUE(dialog.Create());
    auto* height = dialog.GetDlgItemAs<QLineEdit>(skMultiImageChangeDlg::IDC_HEIGHT);
    height->setText("250");
    // Qt does not emit textEdited for setText, so the signal is sent by hand as typing would. It
    // ticks the height, and the width stays unticked.
    emit height->textEdited("250");
    ASSERT_TRUE(dialog.UpdateData(true));
    const skImageChange change = dialog.Change(dialog.m_changeWidth != 0, dialog.m_changeHeight != 0);
    EXPECT_EQ(change.applyWidth, 0);
    EXPECT_EQ(change.applyHeight, 1);
    EXPECT_EQ(change.height, 250);
}

} // namespace
