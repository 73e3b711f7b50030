// The property dialogs of several ceilings and beams: every change box opens
// unticked, changing a value ticks its box, untouched values keep their boxes
// clear, every value is validated whether ticked or not, and the beam's
// height-control rule.
#include "elements/shell/skMultiSlabChangeDialogs.h"

#include "elements/ResourceDialogTest.h"
#include "uikit/ColorPicker.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

using Dialog = skMultiSlabChangeDialog;

// Lets a test deliver a control's notification as the dialog receives it.
template <typename Base>
class Probe : public Base
{
public:
    using Base::OnNotify;
};

class MultiSlabDialogTest : public elementtest::ResourceDialogTest
{
protected:
    void TearDown() override
    {
        ColorIndexButtons::SetChooser(nullptr);
        elementtest::ResourceDialogTest::TearDown();
    }
    // Types into an edit as the user does (the edit's change notification follows).
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        auto* edit = dialog.GetDlgItemAs<QLineEdit>(id);
        edit->setText(text);
        emit edit->textEdited(text);
    }
    static void Choose(CDialog& dialog, unsigned id, int index)
    {
        auto* combo = dialog.GetDlgItemAs<QComboBox>(id);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static bool Enabled(CDialog& dialog, unsigned id) { return dialog.GetDlgItem(id)->isEnabled(); }
    static constexpr unsigned kBoxes[] = {Dialog::IDC_CHANGE_LINE_COLOR,      Dialog::IDC_CHANGE_HATCH_STYLE,
                                          Dialog::IDC_CHANGE_FACE_COLOR,      Dialog::IDC_CHANGE_COLOR_3D,
                                          Dialog::IDC_CHANGE_HEIGHT_METHOD,   Dialog::IDC_CHANGE_BOTTOM,
                                          Dialog::IDC_CHANGE_THICKNESS};
};

TEST_F(MultiSlabDialogTest, ChangedValuesTickTheirBoxesAndOnlyThose)
{
    Probe<skMultiCeilingChangeDialog> dialog;
    dialog.m_thickness = 150;
    dialog.m_bottom = 2400;
    dialog.m_hatchStyle = 0;
    dialog.m_hatchColor = 0x111111;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("天井のプロパティ"));
    for (unsigned box : kBoxes)
        EXPECT_EQ(dialog.IsDlgButtonChecked(box), 0) << box;
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_BOTTOM)) << "automatic: no bottom height";
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_CHANGE_BOTTOM));

    Type(dialog, Dialog::IDC_THICKNESS, "200");
    Choose(dialog, Dialog::IDC_HEIGHT_METHOD, 1);
    EXPECT_TRUE(Enabled(dialog, Dialog::IDC_BOTTOM));
    // A face colour picked on an unfilled ceiling fills it without ticking the fill's box.
    dynamic_cast<CColorPicker*>(dialog.GetDlgItem(Dialog::IDC_FACE_COLOR))->SetColor(0x0000FF);
    dialog.OnNotify(Dialog::IDC_FACE_COLOR, platform::ui::Notify::ColorChosen);
    // A 3D colour chosen in the program's colour selection.
    ColorIndexButtons::SetChooser([](std::int32_t& index, QWidget*) {
        index = 6;
        return true;
    });
    dialog.template GetDlgItemAs<QAbstractButton>(Dialog::IDC_COLOR_3D)->click();
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_changeThickness, 1);
    EXPECT_EQ(dialog.m_thickness, 200);
    EXPECT_EQ(dialog.m_changeHeightMethod, 1);
    EXPECT_EQ(dialog.m_heightMethod, 1);
    EXPECT_EQ(dialog.m_changeHatchColor, 1);
    EXPECT_EQ(dialog.m_hatchColor, 0x0000FFu);
    EXPECT_EQ(dialog.m_hatchStyle, 1);
    EXPECT_EQ(dialog.m_changeHatchStyle, 0) << "the fill follows the face colour without its own box";
    EXPECT_EQ(dialog.m_changeColor3D, 1);
    EXPECT_EQ(dialog.m_color3D, 6);
    EXPECT_EQ(dialog.m_changeLineColor + dialog.m_changeBottom, 0) << "untouched values stay unticked";

    // A box unticked by hand stays so, but its value must still be valid.
    dialog.CheckDlgButton(Dialog::IDC_CHANGE_THICKNESS, 0);
    dialog.GetDlgItemAs<QLineEdit>(Dialog::IDC_THICKNESS)->setText("0");
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(MultiSlabDialogTest, BeamsFollowTheHeightMethodAndTheMatchCheck)
{
    skMultiBeamChangeDialog dialog;
    dialog.m_thickness = 300;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("梁のプロパティ"));
    EXPECT_EQ(dialog.IsDlgButtonChecked(skMultiBeamChangeDialog::IDC_MATCH_CEILING), 1);
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_COLOR_3D)) << "automatic and matching the ceiling";
    Choose(dialog, Dialog::IDC_HEIGHT_METHOD, 1);
    EXPECT_TRUE(Enabled(dialog, Dialog::IDC_COLOR_3D));
    EXPECT_TRUE(Enabled(dialog, Dialog::IDC_BOTTOM));
    EXPECT_FALSE(Enabled(dialog, skMultiBeamChangeDialog::IDC_MATCH_CEILING));
    EXPECT_EQ(dialog.IsDlgButtonChecked(Dialog::IDC_CHANGE_HEIGHT_METHOD), 1);

    Choose(dialog, Dialog::IDC_HEIGHT_METHOD, 0);
    dialog.GetDlgItemAs<QAbstractButton>(skMultiBeamChangeDialog::IDC_MATCH_CEILING)->click();
    EXPECT_TRUE(Enabled(dialog, Dialog::IDC_COLOR_3D)) << "no longer matching the ceiling";
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_followsCeiling, 0);
    EXPECT_EQ(dialog.m_heightMethod, 0);
}

} // namespace
