// The ceiling and beam handlers of the Properties command: one ceiling's
// dialog taking every value in one undo step (both 3D colours from the one
// entry), several beams taking only the ticked values; Cancel changes nothing.
#include "elements/ShellPropertiesTest.h"

#include "elements/beam/skBeam.h"
#include "elements/ceiling/SlabProperties.h"
#include "elements/ceiling/skCeiling.h"
#include "elements/shell/skMultiSlabChangeDialogs.h"
#include "elements/shell/skSlabChangeDialogs.h"

namespace {

using shelltest::outline;

class SlabPropertiesTest : public elementtest::ShellPropertiesTest
{
protected:
    // `defaults` goes along with the list so that a test can read back what the handler reported
    // to it: how often it was called, the shape, a line colour.
    PropertyEditContext context() { return {list(), nullptr, &defaults}; }
};

// Runs the same dialog twice on one selected ceiling, first cancelled and then accepted, so the
// second run also shows that nothing stayed behind from the first.
TEST_F(SlabPropertiesTest, OneCeilingTakesEveryValue)
{
    // An L-shaped ceiling: the plain dialog.
    skCeiling* original = addTo(std::make_unique<skCeiling>(
        outline({{0, 0}, {4000, 0}, {4000, 2000}, {2000, 2000}, {2000, 4000}, {0, 4000}}),
        skCeiling::Values{QStringLiteral("c"), skCeiling::HeightManual, 2400, 100, 5, 6}));
    original->Select();
    // Taken before both runs: a cancelled dialog must leave this number as it is, an accepted one
    // must raise it by exactly one however many values changed.
    const std::uint32_t step = list().GetCurrentStep();

    Answer<skSingleCeilingChangeDialog>(
        [](skSingleCeilingChangeDialog& d) { Type(d, skSlabDialogValues::IDC_THICKNESS, "150"); }, false);
    EXPECT_FALSE(EditCeilingProperties(context()));
    EXPECT_TRUE(answered);
    EXPECT_EQ(list().GetCurrentStep(), step);
    EXPECT_EQ(defaults.calls, 0);

    // The entry must open with 100 again; the 150 typed into the cancelled dialog may not show up
    // here.
    Answer<skSingleCeilingChangeDialog>([](skSingleCeilingChangeDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(skSlabDialogValues::IDC_THICKNESS), "100");
        Type(d, skSlabDialogValues::IDC_THICKNESS, "150");
        Type(d, skSlabDialogValues::IDC_BOTTOM, "2300");
    });
    ASSERT_TRUE(EditCeilingProperties(context()));
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
    auto ceilings = live<skCeiling>();
    ASSERT_EQ(ceilings.size(), 1u);
    const skCeiling::Attr attr = ceilings[0]->GetAttr();
    EXPECT_EQ(attr.values.thickness, 150.0);
    EXPECT_EQ(attr.values.height, 2300.0);
    EXPECT_EQ(attr.values.colorUpper, 5);
    // The colour entry is not touched by the test. The ceiling starts with 5 above and 6 below,
    // and accepting writes the single entry to both faces, so the lower one turns from 6 to 5.
    EXPECT_EQ(attr.values.colorLower, 5) << "one entry for both faces";
    EXPECT_EQ(defaults.shape, IPropertyDefaults::Shape::Ceiling);
    ASSERT_TRUE(list().Undo());
    // Compares pointers: undo has to bring the original object itself back into the list, not an
    // equal copy.
    EXPECT_EQ(live<skCeiling>(), std::vector<skCeiling*>{original});
}

TEST_F(SlabPropertiesTest, SeveralBeamsTakeOnlyTheTickedValues)
{
    for (double x : {0.0, 1000.0})
        addTo(std::make_unique<skBeam>(outline({{x, 0}, {x + 300, 0}, {x + 300, 3000}, {x + 150, 3100}, {x, 3000}}),
                                       skBeam::Values{QStringLiteral("b"), skBeam::HeightManual, 2000, 300, 5, 5, 0}))
            ->Select();
    Answer<skMultiBeamChangeDialog>([](skMultiBeamChangeDialog& d) {
        Type(d, skSlabDialogValues::IDC_THICKNESS, "450");
        Type(d, skSlabDialogValues::IDC_BOTTOM, "1800");
        // Has to follow the typing. Both entries were edited, but only the box for the bottom is
        // cleared, so 1800 is dropped and 2000 stays while the thickness is taken.
        d.CheckDlgButton(skMultiBeamChangeDialog::IDC_CHANGE_BOTTOM, 0);
    });
    ASSERT_TRUE(EditBeamProperties(context()));
    auto beams = live<skBeam>();
    ASSERT_EQ(beams.size(), 2u);
    for (skBeam* beam : beams) {
        // The dialog's thickness entry ends up in `beamHeight`, which goes from 300 to 450 in both
        // beams.
        EXPECT_EQ(beam->GetAttr().values.beamHeight, 450.0);
        EXPECT_EQ(beam->GetAttr().values.bottomHeight, 2000.0) << "its box was cleared by hand";
    }
    EXPECT_FALSE(defaults.lineColor);
}

} // namespace
