// The pillar handler of the Properties command: one rectangular pillar's
// dialog with its size, several pillars' dialog with only the ticked groups
// applied, each a single undo step with the pillar defaults written.
#include "elements/ShellPropertiesTest.h"

#include "elements/shell/RectSizeFields.h"
#include "elements/pillar/PillarProperties.h"
#include "elements/pillar/skMultiPillarChangeDialog.h"
#include "elements/pillar/skPillarChangeDialogs.h"

#include <algorithm>

namespace {

using shelltest::outline;
using shelltest::rectangle;

// Runs the pillar handler on selected pillars and compares the element list and the recorded
// defaults afterwards. Answer has to be installed before edit(), because the dialog comes up
// inside that call; its function works the controls, and a final false cancels instead of
// confirming. A confirmed edit puts new pillar objects in place of the selected ones, so tests
// fetch the current ones with live() and use an old pointer again only after Undo().
class PillarPropertiesTest : public elementtest::ShellPropertiesTest
{
protected:
    // Adds a manual pillar of 600 by 400 standing from 0 to 2400. The list takes ownership, and
    // the returned pointer is only for looking at it.
    skPillar* addPillar(double x)
    {
        auto pillar = std::make_unique<skPillar>(outline(rectangle(x, 0, x + 600, 400)),
                                                 skPillar::Values{skPillar::HeightManual, 0, 2400, 7});
        // Each pair is a band's height and colour, and BandWainscot is the third, {900, 13}.
        pillar->m_bands = {{{100, 11}, {50, 12}, {900, 13}, {30, 14}}};
        return addTo(std::move(pillar));
    }
    bool edit() { return EditPillarProperties({list(), nullptr, &defaults}); }
};

TEST_F(PillarPropertiesTest, OneRectangularPillarTakesItsValuesAndSize)
{
    skPillar* original = addPillar(0);
    original->Select();
    const std::uint32_t step = list().GetCurrentStep();
    Answer<skSinglePillarRectChangeDialog>([](skSinglePillarRectChangeDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(RectSizeFields::IDC_WIDTH), "600");
        EXPECT_EQ(d.GetDlgItemText(skPillarDialogValues::IDC_TOP), "2400");
        Type(d, RectSizeFields::IDC_WIDTH, "800");
        Type(d, skPillarDialogValues::IDC_TOP, "2700");
    });
    ASSERT_TRUE(edit());
    // Two values were changed in the dialog, yet both go into a single step.
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
    const auto pillars = live<skPillar>();
    ASSERT_EQ(pillars.size(), 1u);
    // The edited pillar is another object; the original stays behind for Undo().
    EXPECT_NE(pillars[0], original);
    EXPECT_EQ(pillars[0]->m_top, 2700.0);
    double width = 0, depth = 0;
    ASSERT_TRUE(pillars[0]->GetRectangleSize(&width, &depth));
    EXPECT_EQ(width, 800.0);
    // Only the width was typed, so the depth must come through unchanged.
    EXPECT_EQ(depth, 400.0);
    EXPECT_EQ(defaults.shape, IPropertyDefaults::Shape::Pillar);
    // The line colour was not touched in the dialog, but the dialog for one pillar still writes it
    // as a default.
    EXPECT_EQ(defaults.lineColor, std::optional<std::int32_t>(0x102030));
    EXPECT_EQ(defaults.hatchStyle, std::optional<std::uint8_t>(1));

    ASSERT_TRUE(list().Undo());
    // Undo brings back the very same object, not a copy with equal values.
    EXPECT_EQ(live<skPillar>(), std::vector<skPillar*>{original});
    EXPECT_EQ(original->m_top, 2400.0);

    // Cancel: no step, no default.
    original->Select();
    // The confirmed edit above already wrote defaults, so the record is emptied before calls is
    // compared with 0.
    defaults = {};
    Answer<skSinglePillarRectChangeDialog>(
        [](skSinglePillarRectChangeDialog& d) { Type(d, skPillarDialogValues::IDC_TOP, "1"); }, false);
    EXPECT_FALSE(edit());
    // Shows that the dialog really came up; edit() returning false would not prove that alone.
    EXPECT_TRUE(answered);
    // Undo has already gone back to the starting step, and Cancel must leave it there.
    EXPECT_EQ(list().GetCurrentStep(), step);
    EXPECT_EQ(defaults.calls, 0);
}

// An automatic pillar switched to the manual method keeps the height it stands at.
TEST_F(PillarPropertiesTest, AnAutomaticPillarMadeManualKeepsItsHeight)
{
    skPillar* original = addPillar(0);
    original->m_heightMethod = skPillar::HeightAuto;
    // An automatic pillar does not stand at its stored top. The dialog has to offer the real
    // height, 2600, once the method becomes manual.
    original->m_top = 0;
    original->Select();
    Answer<skSinglePillarRectChangeDialog>([](skSinglePillarRectChangeDialog& d) {
        Choose(d, skPillarDialogValues::IDC_HEIGHT_METHOD, 1);
        EXPECT_EQ(d.GetDlgItemText(skPillarDialogValues::IDC_TOP), "2600");
    });
    ASSERT_TRUE(edit());
    const auto pillars = live<skPillar>();
    ASSERT_EQ(pillars.size(), 1u);
    EXPECT_EQ(pillars[0]->m_heightMethod, skPillar::HeightManual);
    EXPECT_EQ(pillars[0]->m_top, 2600.0);

    // Several pillars made manual without a new top keep theirs too, not a stored 0.
    pillars[0]->m_heightMethod = skPillar::HeightAuto;
    // Puts the edited pillar back to automatic with a stored top of 0, next to a second one that
    // is already manual at 2400.
    pillars[0]->m_top = 0;
    pillars[0]->Select();
    addPillar(1000)->Select();
    Answer<skMultiPillarChangeDialog>([](skMultiPillarChangeDialog& d) {
        Choose(d, skPillarDialogValues::IDC_HEIGHT_METHOD, 1);
        EXPECT_EQ(d.IsDlgButtonChecked(skMultiPillarChangeDialog::IDC_CHANGE_HEIGHT_METHOD), 1);
        // The top's box stays clear, so no common top is applied and each pillar's own height has
        // to be worked out separately.
        EXPECT_EQ(d.IsDlgButtonChecked(skMultiPillarChangeDialog::IDC_CHANGE_TOP), 0);
    });
    ASSERT_TRUE(edit());
    std::vector<double> tops;
    for (skPillar* pillar : live<skPillar>()) {
        EXPECT_EQ(pillar->m_heightMethod, skPillar::HeightManual);
        tops.push_back(pillar->m_top);
    }
    // Sorted so that the comparison does not depend on the order in which live() lists the
    // pillars.
    std::sort(tops.begin(), tops.end());
    EXPECT_EQ(tops, (std::vector<double>{2400.0, 2600.0})) << "the manual one keeps its own top";
}

TEST_F(PillarPropertiesTest, SeveralPillarsTakeOnlyTheTickedGroups)
{
    addPillar(0)->Select();
    addPillar(1000)->Select();
    Answer<skMultiPillarChangeDialog>([](skMultiPillarChangeDialog& d) {
        // Typing one band's height ticks the single box that stands for all four bands.
        Type(d, skPillarDialogValues::IDC_BAND_HEIGHT[skPillar::BandWainscot], "1000");
        EXPECT_EQ(d.IsDlgButtonChecked(skMultiPillarChangeDialog::IDC_CHANGE_BANDS), 1);
        Type(d, skPillarDialogValues::IDC_TOP, "3000");
        // The typed 3000 ticked this box; clearing it afterwards must keep the value out of both
        // pillars.
        d.CheckDlgButton(skMultiPillarChangeDialog::IDC_CHANGE_TOP, 0);
    });
    ASSERT_TRUE(edit());
    const auto pillars = live<skPillar>();
    ASSERT_EQ(pillars.size(), 2u);
    for (skPillar* pillar : pillars) {
        // The height changes while colour 13 stays, although the bands are applied as one group.
        EXPECT_EQ(pillar->m_bands[skPillar::BandWainscot], (skPillarBand{1000, 13}));
        EXPECT_EQ(pillar->m_top, 2400.0) << "its box was cleared by hand";
    }
    EXPECT_FALSE(defaults.lineColor) << "no colour box ticked";
}

} // namespace
