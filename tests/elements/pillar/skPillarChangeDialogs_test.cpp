// The pillar property dialogs built from the resource library: values shown
// and read back with the four bands, the face colour and manual-height rules,
// the colour buttons through the installed chooser, and the rectangle's sizes.
#include "elements/pillar/skPillarChangeDialogs.h"
#include "elements/pillar/skMultiPillarChangeDialog.h"

#include "elements/ResourceDialogTest.h"
#include "elements/shell/RectSizeFields.h"
#include "uikit/OwnerDrawButtons.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

using Dialog = skSinglePillarChangeDialog;

// Creates the pillar dialogs from their resources and works the controls as a user would. Values
// go into the dialog's members before Create(), which shows them, and UpdateData(true) reads the
// controls back and returns false when an entry is refused. Colour buttons ask a chooser installed
// for the whole program, so tests put in their own and TearDown removes it. Refusals also leave an
// entry in messages, which the tests compare with the returned result.
class PillarDialogTest : public elementtest::ResourceDialogTest
{
protected:
    void TearDown() override
    {
        // The chooser is shared by all colour buttons and would otherwise stay installed for the
        // next test.
        ColorIndexButtons::SetChooser(nullptr);
        elementtest::ResourceDialogTest::TearDown();
    }
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        // setText() does not raise textEdited, so to the dialog this is no edit by the user. A
        // test that needs one emits the signal itself.
        dialog.GetDlgItemAs<QLineEdit>(id)->setText(text);
    }
    static void Choose(CDialog& dialog, unsigned id, int index)
    {
        auto* combo = dialog.GetDlgItemAs<QComboBox>(id);
        combo->setCurrentIndex(index);
        // Qt raises activated only for a choice by the user, not for setCurrentIndex().
        emit combo->activated(index); // as the user's choice
    }
    static bool Enabled(CDialog& dialog, unsigned id) { return dialog.GetDlgItem(id)->isEnabled(); }
    // Asks whether the control itself was hidden. isVisible() would also be false whenever the
    // dialog is not on screen.
    static bool Shown(CDialog& dialog, unsigned id) { return !dialog.GetDlgItem(id)->isHidden(); }
};

TEST_F(PillarDialogTest, ShowsTakesAndReturnsItsValuesWithTheBands)
{
    Dialog dialog;
    dialog.m_lineColor = 0x102030;
    dialog.m_hatchStyle = 0;
    dialog.m_hatchColor = 0x405060;
    dialog.m_color3D = 4;
    dialog.m_heightMethod = 0;
    dialog.m_bottom = 0;
    dialog.m_top = 2600;
    // Only two bands are given; the other two keep their initial values, which the crown
    // moulding's colour relies on below.
    dialog.m_bands[skPillar::BandSkirting] = {60, 7};
    dialog.m_bands[skPillar::BandCapRail] = {900, 9};
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("柱のプロパティ"));
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::IDC_BAND_HEIGHT[skPillar::BandSkirting]), "60");
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::IDC_TOP), "2600");
    // The cast gives null if the resource's control was not replaced by the swatch class.
    auto* skirting = dynamic_cast<ColorSwatchButton*>(dialog.GetDlgItem(Dialog::IDC_BAND_COLOR[skPillar::BandSkirting]));
    ASSERT_NE(skirting, nullptr) << "the band colours are swatches";
    EXPECT_EQ(skirting->GetColorIndex(), 7);

    // No fill: no face colour; manual heights off in the automatic method.
    EXPECT_FALSE(Shown(dialog, Dialog::IDC_FACE_COLOR));
    EXPECT_FALSE(Shown(dialog, Dialog::IDC_FACE_LABEL));
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_TOP));
    EXPECT_FALSE(Enabled(dialog, Dialog::IDC_BOTTOM_UNIT));
    // Choosing a fill brings the face colour back at once, without UpdateData().
    Choose(dialog, Dialog::IDC_HATCH_STYLE, 1);
    EXPECT_TRUE(Shown(dialog, Dialog::IDC_FACE_COLOR));
    Choose(dialog, Dialog::IDC_HEIGHT_METHOD, 1);
    EXPECT_TRUE(Enabled(dialog, Dialog::IDC_TOP));
    // The labels and units follow their fields, so the whole group is switched together.
    EXPECT_TRUE(Enabled(dialog, Dialog::IDC_BOTTOM_LABEL));

    // The 3D colour and a band colour through the program's colour selection.
    ColorIndexButtons::SetChooser([](std::int32_t& index, QWidget*) {
        // Adding to the index shows that the button passes in its present colour: 4 becomes 14,
        // and the crown moulding's 0 becomes 10.
        index += 10;
        return true;
    });
    dialog.GetDlgItemAs<QAbstractButton>(Dialog::IDC_COLOR_3D)->click();
    dialog.GetDlgItemAs<QAbstractButton>(Dialog::IDC_BAND_COLOR[skPillar::BandCrown])->click();
    Type(dialog, Dialog::IDC_BOTTOM, "100");
    Type(dialog, Dialog::IDC_TOP, "2400.5");
    Type(dialog, Dialog::IDC_BAND_HEIGHT[skPillar::BandCrown], "45");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_hatchStyle, 1);
    EXPECT_EQ(dialog.m_heightMethod, 1);
    EXPECT_EQ(dialog.m_bottom, 100);
    EXPECT_EQ(dialog.m_top, 2400.5);
    EXPECT_EQ(dialog.m_color3D, 14);
    EXPECT_EQ(dialog.m_bands[skPillar::BandCrown], (skPillarBand{45, 10}));
    // Bands that were not touched have to survive the trip through the controls with both height
    // and colour.
    EXPECT_EQ(dialog.m_bands[skPillar::BandSkirting], (skPillarBand{60, 7}));
    EXPECT_EQ(dialog.m_bands[skPillar::BandCapRail], (skPillarBand{900, 9}));
    EXPECT_EQ(dialog.m_lineColor, 0x102030u);
    EXPECT_EQ(dialog.m_hatchColor, 0x405060u);

    // A cancelled choice keeps the entry.
    ColorIndexButtons::SetChooser([](std::int32_t& index, QWidget*) {
        // The index is changed even though the choice is cancelled, so the button must drop the 99
        // and not just trust the reference.
        index = 99;
        return false;
    });
    dialog.GetDlgItemAs<QAbstractButton>(Dialog::IDC_COLOR_3D)->click();
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_color3D, 14);

    Type(dialog, Dialog::IDC_BAND_HEIGHT[skPillar::BandWainscot], "abc");
    EXPECT_FALSE(dialog.UpdateData(true)) << "a band height that is no number";
    // The refusal is reported once, not once per field.
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(PillarDialogTest, RectangularPillarChecksItsSizes)
{
    skSinglePillarRectChangeDialog dialog;
    dialog.m_width = 1000;
    dialog.m_depth = 500;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetDlgItemText(RectSizeFields::IDC_WIDTH), "1000");
    EXPECT_EQ(dialog.GetDlgItemText(RectSizeFields::IDC_DEPTH), "500");
    struct Case
    {
        const char* width;
        const char* depth;
        bool accepted;
    };
    // The cases sit at the limits: 0 and 1000000.5 are refused, while 0.01 and 1000000 are still
    // accepted.
    for (const Case& c : {Case{"0", "500", false}, Case{"1000", "1000000.5", false}, Case{"0.01", "1000000", true}}) {
        // Messages add up over the passes, so they are cleared for the check to speak for this
        // case alone.
        messages.clear();
        Type(dialog, RectSizeFields::IDC_WIDTH, QString::fromLatin1(c.width));
        Type(dialog, RectSizeFields::IDC_DEPTH, QString::fromLatin1(c.depth));
        EXPECT_EQ(dialog.UpdateData(true), c.accepted) << c.width << " x " << c.depth;
        EXPECT_EQ(messages.isEmpty(), c.accepted) << c.width << " x " << c.depth;
    }
    // The accepted case comes last, so its values are the ones left in the members.
    EXPECT_EQ(dialog.m_width, 0.01);
    EXPECT_EQ(dialog.m_depth, 1000000);
}

TEST_F(PillarDialogTest, SeveralPillarsTickOnlyWhatChanged)
{
    using Multi = skMultiPillarChangeDialog;
    Multi dialog;
    // -1 is kept apart from 0, because 0 is a real choice meaning no fill.
    EXPECT_EQ(dialog.m_hatchStyle, -1) << "no fill chosen yet";
    dialog.m_bands[skPillar::BandWainscot] = {900, 2};
    ASSERT_TRUE(dialog.Create());
    // Filling the controls from the members must not count as a change, so all eight boxes start
    // clear, even with a band already set.
    const unsigned boxes[] = {Multi::IDC_CHANGE_LINE_COLOR, Multi::IDC_CHANGE_HEIGHT_METHOD, Multi::IDC_CHANGE_BOTTOM,
                              Multi::IDC_CHANGE_TOP,        Multi::IDC_CHANGE_COLOR_3D,      Multi::IDC_CHANGE_HATCH_STYLE,
                              Multi::IDC_CHANGE_FACE_COLOR, Multi::IDC_CHANGE_BANDS};
    for (unsigned box : boxes)
        EXPECT_EQ(dialog.IsDlgButtonChecked(box), 0) << box;

    auto* top = dialog.GetDlgItemAs<QLineEdit>(Multi::IDC_TOP);
    top->setText("2700");
    // Makes the text count as typed by the user, which setText() alone does not.
    emit top->textEdited(top->text());
    ColorIndexButtons::SetChooser([](std::int32_t& index, QWidget*) {
        index = 5;
        return true;
    });
    dialog.GetDlgItemAs<QAbstractButton>(Multi::IDC_BAND_COLOR[skPillar::BandCrown])->click();
    Choose(dialog, Multi::IDC_HATCH_STYLE, 0);
    EXPECT_FALSE(Shown(dialog, Multi::IDC_FACE_COLOR)) << "no fill: no face colour";
    // The box goes away together with its colour, so it cannot be ticked for a value that is not
    // shown.
    EXPECT_FALSE(Shown(dialog, Multi::IDC_CHANGE_FACE_COLOR));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_changeTop, 1);
    EXPECT_EQ(dialog.m_top, 2700);
    EXPECT_EQ(dialog.m_changeBands, 1) << "a band colour ticks the bands' one box";
    EXPECT_EQ(dialog.m_bands[skPillar::BandCrown].color, 5);
    // The single box covers all bands, so the untouched ones have to carry their shown values
    // along.
    EXPECT_EQ(dialog.m_bands[skPillar::BandWainscot], (skPillarBand{900, 2}));
    EXPECT_EQ(dialog.m_changeHatchStyle, 1);
    EXPECT_EQ(dialog.m_hatchStyle, 0);
    // The flags are 0 or 1, so a sum of 0 means that none of the four was set.
    EXPECT_EQ(dialog.m_changeColor3D + dialog.m_changeBottom + dialog.m_changeLineColor + dialog.m_changeHeightMethod, 0);
}

} // namespace
