// The wire handler of the Properties command: one wire's dialog (the rounding
// only for a cranked wire) taking the pen and routing with its path rebuilt,
// several wires taking only the ticked values; each one undo step.
#include "elements/ceiling/ShellFixture.h"

#include "elements/PropertyDialogTest.h"
#include "elements/linepainter/LineStyleCombos.h"
#include "elements/wire/IWireDocument.h"
#include "elements/wire/WireProperties.h"
#include "elements/wire/skWire.h"
#include "elements/wire/skWireChangeDialogs.h"

#include <QAbstractButton>

namespace {

// Supplies the number counter that new wires and copies of wires draw from.
class WireListDocument : public shelltest::ShellDocument, public IWireDocument
{
public:
    std::int32_t GetNextWireNumber() const override { return next; }
    void SetNextWireNumber(std::int32_t value) override { next = value; }
    std::int32_t next = 1;
};

class WirePropertiesTest : public ::testing::Test, public elementtest::DialogAnswers
{
protected:
    WirePropertiesTest()
    {
        // Wires take their number from the application's document, so it has to be in place before
        // addWire builds one.
        application.document = &document;
        ModelServices::SetApplication(&application);
    }
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, but TearDown still follows, so Unload
        // is also called after a failed load.
        resources.Load();
        if (!resources.source)
            GTEST_SKIP() << "libRes.so is not built in this tree";
    }
    void TearDown() override { resources.Unload(); }

    skWire* addWire(std::int32_t type, double y, std::uint32_t color)
    {
        auto wire = std::make_unique<skWire>(color, 2, 0, type, WireExitSide::Right, WireExitSide::Left, 9, 0,
                                             skPoint(0, y), skPoint(1000, y + 500), skRect(), skRect());
        wire->m_radius = 40;
        // Opening a step before the wire is marked as born gives each added wire a step of its
        // own, apart from the one the edit makes later.
        document.members.NextStep();
        wire->SetBornAtLast(document.members);
        document.members.AddTail(wire.get());
        return wire.release();
    }
    std::vector<skWire*> wires()
    {
        std::vector<skWire*> out;
        // An edit puts a changed copy in the place of the wire, so the pointer from addWire names
        // the replaced one afterwards. Results must be read from the alive members.
        for (skPrimitive* member : document.members.GetAliveMembers())
            if (auto* wire = dynamic_cast<skWire*>(member))
                out.push_back(wire);
        return out;
    }
    bool edit() { return EditWireProperties({document.members, nullptr, &defaults}); }
    static void Click(CDialog& d, unsigned id) { d.GetDlgItemAs<QAbstractButton>(id)->click(); }

    // The application points to the document and is declared after it, so it is destroyed first.
    modeltest::ModelFixture model;
    WireListDocument document;
    elementtest::ElementApplication application;
    elementtest::ResourceDialogs resources;
    elementtest::RecordedDefaults defaults;
};

TEST_F(WirePropertiesTest, OneWireTakesItsPenAndRouting)
{
    addWire(skWire::kRouted, 0, 0x00FF00)->Select();
    const std::uint32_t step = document.members.GetCurrentStep();
    // The answer must be registered before edit() runs, since the dialog opens inside that call
    // and the checks in the lambda run there.
    Answer<skSingleWireChangeDialog>([](skSingleWireChangeDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(d.IDC_ROUNDING), "40");
        EXPECT_TRUE(d.GetDlgItem(d.IDC_ROUNDING)->isEnabled());
        Click(d, d.IDC_STRAIGHT);
        EXPECT_FALSE(d.GetDlgItem(d.IDC_ROUNDING)->isEnabled()) << "a straight wire has no rounding";
        dynamic_cast<CLineStyleCB*>(d.GetDlgItem(d.IDC_LINE_STYLE))->SetStyle(1, 3);
    });
    ASSERT_TRUE(edit());
    // Pen and routing change together in a single step, so one undo takes both back.
    EXPECT_EQ(document.members.GetCurrentStep(), step + 1);
    ASSERT_EQ(wires().size(), 1u);
    const skWire* copy = wires()[0];
    EXPECT_EQ(copy->m_wireType, skWire::kFree);
    EXPECT_EQ(copy->m_lineStyle, 1);
    EXPECT_EQ(copy->m_lineWidth, 3);
    // The routed wire had four points, with corners at (500, 0) and (500, 500); turning it
    // straight drops those two.
    EXPECT_EQ(copy->m_points.size(), 2u) << "the straight path from the first to the last point";
    EXPECT_EQ(defaults.layer, 9);
    EXPECT_FALSE(defaults.lineWithEnds);
}

TEST_F(WirePropertiesTest, SeveralWiresTakeOnlyTheTickedValues)
{
    // The two wires differ in type and colour, so a value spread to both without its tick would
    // show in the pairs below.
    addWire(skWire::kRouted, 0, 0x00FF00)->Select();
    addWire(skWire::kFree, 2000, 0x0000FF)->Select();
    Answer<skMultiWireChangeDialog>([](skMultiWireChangeDialog& d) {
        // Nothing may start ticked, or confirming the dialog untouched would level out the wires'
        // differences.
        for (unsigned box : {d.IDC_CHANGE_LINE_STYLE, d.IDC_CHANGE_LINE_COLOR, d.IDC_CHANGE_ROUTING,
                             d.IDC_CHANGE_ROUNDING})
            EXPECT_EQ(d.IsDlgButtonChecked(box), 0u) << box;
        EXPECT_EQ(dynamic_cast<CLineStyleCB*>(d.GetDlgItem(d.IDC_LINE_STYLE))->count(), 50);
        // Typing a value ticks its box by itself; the other three stay clear, so rounding is all
        // that changes.
        Type(d, d.IDC_ROUNDING, "80");
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_ROUNDING), 1u);
    });
    ASSERT_TRUE(edit());
    std::vector<std::pair<std::int32_t, std::uint32_t>> kinds;
    for (const skWire* wire : wires()) {
        EXPECT_EQ(wire->m_radius, 80.0);
        kinds.push_back({wire->m_wireType, wire->m_lineColor});
    }
    // Sorting makes the comparison independent of the order in which the replaced wires stand in
    // the list. Type and colour are kept as pairs to show that they still belong to the same wire.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::pair<std::int32_t, std::uint32_t>>{{0, 0x0000FF}, {1, 0x00FF00}}));
}

} // namespace
