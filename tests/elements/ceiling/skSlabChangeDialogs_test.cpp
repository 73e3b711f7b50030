// The ceiling and beam property dialogs built from the resource library: the
// values shown and read back, the height-control rule, and the thickness range.
#include "elements/shell/skSlabChangeDialogs.h"

#include "elements/ResourceDialogTest.h"
#include "elements/shell/RectSizeFields.h"
#include "elements/slope/skRectSample.h"
#include "uikit/OwnerDrawButtons.h"
#include "uikit/ColorPicker.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Works the controls of the ceiling and beam property dialogs and compares what they show and hand
// back with the dialog's members. A test sets the members first, calls Create so that the controls
// show them, changes some controls, and then calls UpdateData(true), which brings the values back
// or returns false when one is refused. Rules that react to the user, such as enabling a field,
// are checked between those two calls. Refusals are counted through the message list, so its size
// matters before each count.
class SlabDialogTest : public elementtest::ResourceDialogTest
{
protected:
    // QLineEdit::setText does not emit textEdited, so this only places the text. The tests see it
    // reach the members through a later UpdateData(true).
    static void Type(CDialog& dialog, unsigned id, const QString& text)
    {
        dialog.GetDlgItemAs<QLineEdit>(id)->setText(text);
    }
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is raised
    // by hand. The index is set first so that a handler reading the combo box finds the new
    // choice.
    static void ChooseMethod(CDialog& dialog, int index)
    {
        auto* combo = dialog.GetDlgItemAs<QComboBox>(skSlabChangeDialog::IDC_HEIGHT_METHOD);
        combo->setCurrentIndex(index);
        emit combo->activated(index); // as the user's choice
    }
    static bool Enabled(CDialog& dialog, unsigned id) { return dialog.GetDlgItem(id)->isEnabled(); }
};

TEST_F(SlabDialogTest, CeilingDialogShowsTakesAndReturnsItsValues)
{
    skSingleCeilingChangeDialog dialog;
    dialog.m_lineColor = 0x102030;
    dialog.m_hatchStyle = 1;
    dialog.m_hatchColor = 0x405060;
    dialog.m_heightMethod = 0;
    dialog.m_bottom = 2400;
    dialog.m_thickness = 100;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("天井のプロパティ"));
    auto* methods = dialog.GetDlgItemAs<QComboBox>(skSlabChangeDialog::IDC_HEIGHT_METHOD);
    ASSERT_EQ(methods->count(), 2);
    EXPECT_EQ(methods->itemText(0), QStringLiteral("自動(天井高から天井高＋厚みまで)"));
    EXPECT_EQ(dialog.GetDlgItemText(skSlabChangeDialog::IDC_THICKNESS), "100");
    EXPECT_FALSE(Enabled(dialog, skSlabChangeDialog::IDC_BOTTOM)) << "automatic: no bottom height";

    ChooseMethod(dialog, 1);
    EXPECT_TRUE(Enabled(dialog, skSlabChangeDialog::IDC_BOTTOM));
    EXPECT_TRUE(Enabled(dialog, skSlabChangeDialog::IDC_BOTTOM_LABEL));
    Type(dialog, skSlabChangeDialog::IDC_BOTTOM, "2450.5");
    // 1 is the smallest thickness accepted: it passes here, while 0.5 is refused at the end of the
    // test.
    Type(dialog, skSlabChangeDialog::IDC_THICKNESS, "1");
    // No activated signal is sent here, so the 6 read back below comes from the combo box itself
    // during UpdateData(true).
    dialog.GetDlgItemAs<QComboBox>(skSlabChangeDialog::IDC_HATCH_STYLE)->setCurrentIndex(6);
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_heightMethod, 1);
    // 2450.5 has an exact binary form, so comparing the doubles for equality is sound.
    EXPECT_EQ(dialog.m_bottom, 2450.5);
    EXPECT_EQ(dialog.m_thickness, 1);
    EXPECT_EQ(dialog.m_hatchStyle, 6);
    EXPECT_EQ(dialog.m_lineColor, 0x102030u);
    EXPECT_EQ(dialog.m_hatchColor, 0x405060u);
    // The list must still be empty here, or the count of one below would not belong to the refused
    // 0.5.
    EXPECT_TRUE(messages.isEmpty());

    Type(dialog, skSlabChangeDialog::IDC_THICKNESS, "0.5");
    EXPECT_FALSE(dialog.UpdateData(true)) << "a thickness below 1 is refused";
    EXPECT_EQ(messages.size(), 1);
}

// Every single ceiling and beam dialog previews its plan display under the プレビュー caption,
// and the preview follows the fill style as it is chosen.
TEST_F(SlabDialogTest, PlanDisplayIsPreviewedAndFollowsTheFillStyle)
{
    // ASSERT macros return from the enclosing function, so a fatal failure in this lambda ends the
    // check of one dialog and the others still run. The trace adds the dialog's name to a failure
    // message.
    const auto check = [](skSlabChangeDialog& dialog, const char* name) {
        SCOPED_TRACE(name);
        dialog.m_lineColor = 0x102030;
        dialog.m_hatchStyle = 1;
        dialog.m_hatchColor = 0x405060;
        dialog.m_thickness = 100;
        ASSERT_TRUE(dialog.Create());
        const skRectSample* preview = dialog.GetPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->parentWidget(), &dialog);
        EXPECT_EQ(preview->m_hatchStyle, 1);
        EXPECT_EQ(preview->m_lineColor, 0x102030u);
        EXPECT_EQ(preview->m_hatchColor, 0x405060u);
        auto* hatch = dialog.GetDlgItemAs<QComboBox>(skSlabChangeDialog::IDC_HATCH_STYLE);
        // The preview has to go from style 1 to 4 on the activated signal alone, as UpdateData is
        // not called in between.
        hatch->setCurrentIndex(4);
        emit hatch->activated(4);
        EXPECT_EQ(preview->m_hatchStyle, 4);
    };
    skSingleCeilingChangeDialog ceiling;
    check(ceiling, "ceiling");
    skSingleCeilingRectChangeDialog ceilingRect;
    check(ceilingRect, "rectangular ceiling");
    skSingleBeamChangeDialog beam;
    check(beam, "beam");
    skSingleBeamRectChangeDialog beamRect;
    check(beamRect, "rectangular beam");
}

TEST_F(SlabDialogTest, BeamDialogFollowsTheHeightMethodAndTheMatchCheck)
{
    skSingleBeamChangeDialog dialog;
    EXPECT_EQ(dialog.m_followsCeiling, 1) << "starts set";
    dialog.m_thickness = 300;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("梁のプロパティ"));
    EXPECT_EQ(dialog.IsDlgButtonChecked(skSingleBeamChangeDialog::IDC_MATCH_CEILING), 1);
    // The 3D colour is locked only while both conditions hold: method 0 and the match box ticked.
    // Clearing the box or choosing method 1 is enough to free it.
    EXPECT_FALSE(Enabled(dialog, skSlabChangeDialog::IDC_COLOR_3D)) << "automatic and matching the ceiling";
    EXPECT_TRUE(Enabled(dialog, skSingleBeamChangeDialog::IDC_MATCH_CEILING));
    EXPECT_FALSE(Enabled(dialog, skSlabChangeDialog::IDC_BOTTOM));

    dialog.GetDlgItemAs<QAbstractButton>(skSingleBeamChangeDialog::IDC_MATCH_CEILING)->click();
    // The member follows the click at once, before any UpdateData(true).
    EXPECT_EQ(dialog.m_followsCeiling, 0);
    EXPECT_TRUE(Enabled(dialog, skSlabChangeDialog::IDC_COLOR_3D)) << "no longer matching the ceiling";

    ChooseMethod(dialog, 1);
    EXPECT_TRUE(Enabled(dialog, skSlabChangeDialog::IDC_BOTTOM));
    // With method 1 the match box is disabled, while the colour button stays enabled as it was
    // after the click.
    EXPECT_FALSE(Enabled(dialog, skSingleBeamChangeDialog::IDC_MATCH_CEILING));
    EXPECT_TRUE(Enabled(dialog, skSlabChangeDialog::IDC_COLOR_3D));
    Type(dialog, skSlabChangeDialog::IDC_BOTTOM, "-150");
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_bottom, -150) << "heights take any number";
    EXPECT_EQ(dialog.m_heightMethod, 1);
}

TEST_F(SlabDialogTest, RectangleVariantsCarryTheirSizesAndTheColourEntry)
{
    // Stands in for the colour selection: it writes 12 through the reference and returns true to
    // accept it. It is installed on the class, not on one dialog, so both dialogs below use it.
    ColorIndexButtons::SetChooser([](std::int32_t& index, QWidget*) {
        index = 12;
        return true;
    });
    skSingleCeilingRectChangeDialog ceiling;
    skSingleBeamRectChangeDialog beam;
    // The sizes are references because they are reached through the two derived classes, not
    // through the common base. Assigning through a const Case still works, since const does not
    // extend to what a reference member refers to.
    struct Case
    {
        skSlabChangeDialog& dialog;
        double& width;
        double& depth;
        const char* title;
    };
    for (const Case& c : {Case{ceiling, ceiling.m_width, ceiling.m_depth, "天井のプロパティ"},
                          Case{beam, beam.m_width, beam.m_depth, "梁のプロパティ"}}) {
        // Emptied for each dialog, otherwise the second one would start with the refusal of the
        // first and the count of one would fail.
        messages.clear();
        c.dialog.m_thickness = 100;
        c.dialog.m_heightMethod = 1; // the beam's colour button is live
        c.dialog.m_color3D = 3;
        c.width = 4000;
        c.depth = 2500.5;
        ASSERT_TRUE(c.dialog.Create());
        EXPECT_EQ(c.dialog.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(c.dialog.GetDlgItemText(RectSizeFields::IDC_WIDTH), "4000");
        EXPECT_EQ(c.dialog.GetDlgItemText(RectSizeFields::IDC_DEPTH), "2500.5");
        auto* swatch = dynamic_cast<ColorSwatchButton*>(c.dialog.GetDlgItem(skSlabChangeDialog::IDC_COLOR_3D));
        ASSERT_NE(swatch, nullptr) << c.title;
        EXPECT_EQ(swatch->GetColorIndex(), 3);
        // The click runs the chooser, which turns index 3 into 12; the member is compared after
        // the successful UpdateData(true).
        swatch->click();
        Type(c.dialog, RectSizeFields::IDC_DEPTH, "0");
        EXPECT_FALSE(c.dialog.UpdateData(true)) << c.title << ": a depth of 0 is refused";
        EXPECT_EQ(messages.size(), 1);
        // Together with the refused 0 this shows that the depth must be above zero, but may be as
        // small as 0.01.
        Type(c.dialog, RectSizeFields::IDC_DEPTH, "0.01");
        ASSERT_TRUE(c.dialog.UpdateData(true)) << c.title;
        EXPECT_EQ(c.depth, 0.01);
        EXPECT_EQ(c.width, 4000);
        EXPECT_EQ(c.dialog.m_color3D, 12) << c.title;
    }
    // Removes the chooser again so that it does not answer for dialogs in later tests.
    ColorIndexButtons::SetChooser(nullptr);
}

} // namespace
