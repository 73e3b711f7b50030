// The zone handler of the Properties command: a rectangular zone's dialog with
// its size and line style, several zones taking only the ticked values, each
// one undo step with the defaults of the zone's level.
#include "elements/ShellPropertiesTest.h"

#include "elements/shell/RectSizeFields.h"
#include "elements/linepainter/LineStyleCombos.h"
#include "elements/zone/ZoneProperties.h"
#include "elements/zone/skMultiZoneChangeDialog.h"
#include "elements/zone/skSingleZoneChangeDialog.h"
#include "elements/zone/skZone.h"

namespace {

using shelltest::outline;
using shelltest::rectangle;

// Drives the zone properties command from selection to undo. A test adds zones to the list,
// selects them, queues with Answer a function that fills in the expected dialog, and then calls
// edit(), which runs the command on the fixture's list and defaults. The selection decides which
// dialog opens: one rectangle brings the dialog with size fields, two zones the one with tick
// boxes. Answer has to come before edit(), because the dialog is filled in while the command runs.
class ZonePropertiesTest : public elementtest::ShellPropertiesTest
{
protected:
    skZone* addZone(std::vector<skPoint> points, const QString& name)
    {
        auto zone = std::make_unique<skZone>(outline(points, 0x102030, 1), 1, name);
        return addTo(std::move(zone));
    }
    bool edit() { return EditZoneProperties({list(), nullptr, &defaults}); }
};

TEST_F(ZonePropertiesTest, ARectangularZoneTakesItsSizeAndLineStyle)
{
    skZone* original = addZone(rectangle(0, 0, 4000, 3000), QStringLiteral("営業"));
    original->Select();
    const std::uint32_t step = list().GetCurrentStep();
    Answer<skSingleZoneRectChangeDialog>([](skSingleZoneRectChangeDialog& d) {
        Type(d, RectSizeFields::IDC_WIDTH, "5000");
        dynamic_cast<CLineStyleCB*>(d.GetDlgItem(d.IDC_LINE_STYLE))->SetStyle(5, 0);
    });
    ASSERT_TRUE(edit());
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
    ASSERT_EQ(live<skZone>().size(), 1u);
    double width = 0, depth = 0;
    ASSERT_TRUE(live<skZone>()[0]->GetRectangleSize(&width, &depth));
    EXPECT_DOUBLE_EQ(width, 5000);
    EXPECT_EQ(live<skZone>()[0]->m_lineStyle, 5) << "no outline, not 255";
    EXPECT_EQ(defaults.zoneLevel, 1);
    EXPECT_TRUE(defaults.zoneLineStyle);
    // The comparison is by pointer: after the undo the live zone is the original object itself,
    // not a copy with equal values.
    list().Undo();
    EXPECT_EQ(live<skZone>(), std::vector<skZone*>{original});
}

TEST_F(ZonePropertiesTest, SeveralZonesTakeOnlyTheTickedValues)
{
    addZone({{0, 0}, {100, 0}, {50, 80}}, QStringLiteral("A"))->Select();
    addZone({{200, 0}, {300, 0}, {250, 80}}, QStringLiteral("B"))->Select();
    Answer<skMultiZoneChangeDialog>([](skMultiZoneChangeDialog& d) {
        Type(d, d.IDC_CAPACITY, "12");
        d.CheckDlgButton(1147, 1);
    });
    ASSERT_TRUE(edit());
    QStringList names;
    for (const skZone* zone : live<skZone>()) {
        names << zone->m_name;
        EXPECT_EQ(zone->m_capacity, 12);
    }
    // The names are sorted first, so the test does not depend on the order in which the list holds
    // the edited zones.
    names.sort();
    EXPECT_EQ(names, QStringList({"A", "B"}));
    // The line style was not ticked, so it must not become a default, unlike in the single-zone
    // test above.
    EXPECT_FALSE(defaults.zoneLineStyle);
}

} // namespace
