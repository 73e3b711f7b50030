// The guide line handler of the Properties command: one line's dialog with its
// ends, a rectangular line's with its size, several lines' with only the
// ticked values; each confirmed dialog one undo step with the layer's defaults.
#include "elements/ShellPropertiesTest.h"

#include "elements/shell/RectSizeFields.h"
#include "elements/linepainter/LineStyleCombos.h"
#include "elements/polyline/LineProperties.h"
#include "elements/polyline/skPenChangeDialogs.h"
#include "elements/polyline/skPolyline.h"

namespace {

using shelltest::rectangle;

// Runs the Properties command on guide lines with scripted dialogs. Each test adds and selects
// lines, registers with Answer what to do when the expected dialog opens, and only then calls
// edit(), because the answer must be waiting when the dialog appears. Afterwards it looks at the
// live lines, the undo step and the recorded layer defaults. Which dialog opens depends on the
// selection: one line, one rectangular line, or several lines.
class LinePropertiesTest : public elementtest::ShellPropertiesTest
{
protected:
    // The line gets a known pen, style 1 and width 2, which the dialogs then show as their
    // starting values. The list takes ownership; the returned pointer is for looking at and
    // selecting the line.
    skPolyline* addLine(std::vector<skPoint> points, int layer = 3)
    {
        auto line = std::make_unique<skPolyline>();
        line->m_points = std::move(points);
        line->m_layer = layer;
        line->m_lineStyle = 1;
        line->m_lineWidth = 2;
        line->m_lineColor = 0x224466;
        return addTo(std::move(line));
    }
    bool edit() { return EditPolylineProperties({list(), nullptr, &defaults}); }
    template <class Combo>
    static Combo* combo(CDialog& d, unsigned id)
    {
        // Gives null when the control is missing or of another type, and the callers use the
        // result without a check, so a wrong id ends the test run.
        return dynamic_cast<Combo*>(d.GetDlgItem(id));
    }
};

TEST_F(LinePropertiesTest, OneLineTakesItsPenAndEnds)
{
    skPolyline* original = addLine({{0, 0}, {1000, 500}, {2000, 0}}, 9);
    original->Select();
    const std::uint32_t step = list().GetCurrentStep();
    Answer<skSinglePenChangeDialog>([](skSinglePenChangeDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(u"補助線のプロパティ"));
        // The item data packs the width above the low byte and the style in it: width 2 and style
        // 1 give 2 * 256 + 1 = 513.
        EXPECT_EQ(combo<CLineStyleCB>(d, d.IDC_LINE_STYLE)->currentData().toInt(), 2 << 8 | 1);
        combo<CLineStyleCB>(d, d.IDC_LINE_STYLE)->SetStyle(3, 5);
        combo<CLineEndCB>(d, d.IDC_START_STYLE)->SetEndStyle(4);
        Type(d, d.IDC_START_SIZE, "6.5");
    });
    ASSERT_TRUE(edit());
    // However many values change in the dialog, the list moves on by a single step.
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
    ASSERT_EQ(live<skPolyline>().size(), 1u);
    const skPolyline* copy = live<skPolyline>()[0];
    EXPECT_EQ(copy->m_lineStyle, 3);
    EXPECT_EQ(copy->m_lineWidth, 5);
    EXPECT_EQ(copy->m_lineStartStyle, 4);
    EXPECT_FLOAT_EQ(copy->m_lineStartSize, 6.5f);
    // Layer 9 differs from the helper's default of 3, so the number must have come from the edited
    // line.
    EXPECT_EQ(defaults.layer, 9) << "the LAN layer's pen";
    EXPECT_TRUE(defaults.lineWithEnds);
    list().Undo();
    // Pointers are compared: the edit put a changed copy in the list, and undo brings back the
    // original object itself.
    EXPECT_EQ(live<skPolyline>(), std::vector<skPolyline*>{original});
}

TEST_F(LinePropertiesTest, EndSizesOutsideTheirRangeAreRefused)
{
    addLine({{0, 0}, {1000, 0}})->Select();
    // One size too large, one negative and one that is not a number.
    for (const char* size : {"100.5", "-1", "x"}) {
        // Cleared in each round so that the count of one message belongs to this size alone.
        resources.messages.clear();
        Answer<skSinglePenChangeDialog>([&](skSinglePenChangeDialog& d) { Type(d, d.IDC_END_SIZE, size); });
        EXPECT_FALSE(edit()) << size;
        EXPECT_TRUE(refused) << size;
        EXPECT_EQ(resources.messages.size(), 1) << size;
    }
    // A refused dialog must not reach the defaults, and this covers all three rounds.
    EXPECT_EQ(defaults.calls, 0);
}

TEST_F(LinePropertiesTest, ARectangularLineTakesItsSize)
{
    std::vector<skPoint> box = rectangle(0, 0, 1000, 500);
    // A polyline does not close itself, so the box has to end on its first corner.
    box.push_back(box.front());
    addLine(box)->Select();
    Answer<skSinglePenRectChangeDialog>([](skSinglePenRectChangeDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(RectSizeFields::IDC_WIDTH), "1000");
        EXPECT_EQ(d.GetDlgItemText(RectSizeFields::IDC_DEPTH), "500");
        // Only the depth is typed; the width must stay at 1000.
        Type(d, RectSizeFields::IDC_DEPTH, "800");
    });
    ASSERT_TRUE(edit());
    double width = 0, depth = 0;
    ASSERT_TRUE(live<skPolyline>()[0]->GetRectangleSize(&width, &depth));
    EXPECT_DOUBLE_EQ(width, 1000);
    EXPECT_DOUBLE_EQ(depth, 800);
    // A rectangular line passes on its pen without ends, while the single line in the first test
    // passes them on.
    EXPECT_FALSE(defaults.lineWithEnds);
}

TEST_F(LinePropertiesTest, SeveralLinesTakeOnlyTheTickedValues)
{
    addLine({{0, 0}, {1000, 0}})->Select();
    skPolyline* second = addLine({{0, 100}, {1000, 100}});
    // The colours differ so that the end of the test can tell whether the unticked colour was left
    // alone on both lines.
    second->m_lineColor = 0x999999;
    second->Select();
    Answer<skMultiPenChangeDialog>([](skMultiPenChangeDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral(u"補助線のプロパティ"));
        auto* styles = combo<CLineStyleCB>(d, d.IDC_LINE_STYLE);
        EXPECT_EQ(styles->count(), 50) << "no empty line for several lines";
        for (unsigned box : {d.IDC_CHANGE_LINE_STYLE, d.IDC_CHANGE_LINE_COLOR, d.IDC_CHANGE_START_STYLE,
                             d.IDC_CHANGE_START_SIZE, d.IDC_CHANGE_END_STYLE, d.IDC_CHANGE_END_SIZE})
            EXPECT_EQ(d.IsDlgButtonChecked(box), 0u) << box;
        // Typing into a field ticks its box by itself; the test never ticks one directly.
        Type(d, d.IDC_END_SIZE, "9");
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_END_SIZE), 1u);
        styles->SetStyle(4, 0);
        // Qt sends activated only when a user picks an item, not when code sets one, so it is
        // emitted here to stand for the user's choice and tick the box.
        emit styles->activated(styles->currentIndex());
        EXPECT_EQ(d.IsDlgButtonChecked(d.IDC_CHANGE_LINE_STYLE), 1u);
    });
    ASSERT_TRUE(edit());
    std::vector<std::uint32_t> colours;
    for (const skPolyline* line : live<skPolyline>()) {
        EXPECT_EQ(line->m_lineStyle, 4);
        EXPECT_FLOAT_EQ(line->m_lineEndSize, 9.0f);
        colours.push_back(line->m_lineColor);
    }
    // Sorted so that the check does not depend on the order in which the edited lines come back.
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<std::uint32_t>{0x224466, 0x999999}));
    // The colour was never ticked, so the layer's defaults must not take it up either.
    EXPECT_FALSE(defaults.line->pen.setLineColor);
}

} // namespace
