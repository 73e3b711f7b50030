// The layer bar's commands on the plan view over the real document: showing and hiding the layer
// at a bar position, and making it current.
#include "PlanViewDoubles.h"

#include "core/skLayer.h"
#include "document/DocumentFixture.h"
#include "elements/polyline/skPolyline.h"
#include "planview/CCorbelView.h"
#include "planview/commands/LayerBarCommands.h"

using namespace plantest;

namespace {

// Bar positions 0..2 stand for layers 0, 2 and 5; position 3 has no layer.
class LayerTableHost : public doctest::RecordingHost
{
public:
    std::vector<LayerDefinition> GetLayerTable() const override
    {
        // A row's index is its bar position and its first value the layer number, so position 1
        // gives layer 2 and the two can't be mixed up unnoticed.
        return {{0, "下絵"}, {2, "床・壁"}, {5, "備品"}, {-1, "なし"}};
    }
    void RefreshBars(bool) override { ++barRefreshes; }
    int barRefreshes = 0;
};

class FrameLayerHost : public RecordingViewHost
{
public:
    void ShowLayerInFrame(int layer, int tab) override { shown.emplace_back(layer, tab); }
    std::vector<std::pair<int, int>> shown;
};

class LayerBarCommandsTest : public doctest::DocumentTest
{
protected:
    // Members are built in declaration order, not in the order written here: viewHost and log
    // exist before scope borrows them, and modes before view does. Keep that order when adding
    // members.
    LayerBarCommandsTest() : scope(viewHost, log), view(document.get(), modes), context{*document, modes, &view}
    {
        doctest::UseHost(tableHost);
        LayerBarCommands::Map(context);
        // With layer 5 current, bar position 2 is the current layer, and layer 2 at position 1 is
        // free to be hidden.
        document->SetCurrentLayer(5, true);
    }
    // The base fixture's host goes back in before tableHost is destroyed, so the base teardown
    // doesn't run against a dead host.
    ~LayerBarCommandsTest() override { doctest::UseHost(host); }

    // ASSERT_TRUE needs a void function and leaves only this helper on failure; the calling test
    // goes on.
    void Run(unsigned id) { ASSERT_TRUE(view.OnCmdMsg(id, nullptr)) << id; }
    skPolyline* AddSelectedLine(int layer)
    {
        skPrimitiveList& list = *document->GetPrimitiveList();
        auto* line = new skPolyline(layer, 0, 0, 0, {{0, 0}, {100, 0}});
        list.AddTail(line);
        line->Select();
        return line;
    }

    LayerTableHost tableHost;
    FrameLayerHost viewHost;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    CCorbelView view;
    DocCommandContext context;
};

// Two number blocks are decoded: 33046 to 33056 show or hide positions 0 to 10, while selecting
// uses 33213 for position 0 and 33220 to 33229 for positions 1 to 10. For example, 33055 - 33046 =
// 9 and 33228 - 33219 = 9.
TEST_F(LayerBarCommandsTest, EveryCommandNumberNamesItsBarPosition)
{
    struct Row
    {
        unsigned id;
        int position;
        bool select;
    };
    const Row rows[] = {{33046, 0, false}, {33055, 9, false}, {33056, 10, false}, {33213, 0, true},
                        {33220, 1, true},  {33228, 9, true},  {33229, 10, true},  {33214, -1, false},
                        {33219, -1, false}, {33045, -1, false}, {33230, -1, false}};
    for (const Row& row : rows) {
        // Starting from the opposite value proves that PositionOf writes the flag itself, also for
        // numbers that give -1.
        bool select = !row.select;
        EXPECT_EQ(LayerBarCommands::PositionOf(row.id, select), row.position) << row.id;
        EXPECT_EQ(select, row.select) << row.id;
    }
    EXPECT_FALSE(view.HasCommandHandler(33214)) << "33214..33219 are not the bar's";
}

TEST_F(LayerBarCommandsTest, CtrlDigitTogglesTheLayerAtThePositionButNeverTheCurrentOne)
{
    // The line lies on layer 5, so its deselection below shows that toggling layer 2 clears the
    // whole selection.
    skPolyline* line = AddSelectedLine(5);
    skLayer& floorLayer = *document->GetLayer(2);
    ASSERT_TRUE(floorLayer.IsDisplayed());
    // Cleared after the setup, so the later IsModified check covers just the two toggles.
    document->SetModifiedFlag(false);

    Run(33047); // position 1: layer 2
    EXPECT_FALSE(floorLayer.IsDisplayed());
    EXPECT_FALSE(line->IsSelected()) << "the selection is cleared";
    EXPECT_GT(tableHost.barRefreshes, 0) << "the layer tab shows the new state";
    Run(33047);
    EXPECT_TRUE(floorLayer.IsDisplayed());
    EXPECT_FALSE(document->IsModified());

    const int refreshes = tableHost.barRefreshes;
    // Run still expects these commands to be handled; they count as processed although they change
    // nothing.
    Run(33048); // position 2: the current layer 5
    Run(33049); // position 3: no layer
    Run(33056); // position 10: beyond the table
    EXPECT_TRUE(document->GetLayer(5)->IsDisplayed());
    EXPECT_EQ(tableHost.barRefreshes, refreshes) << "nothing happens";
}

TEST_F(LayerBarCommandsTest, AltDigitEndsTheModeAndMakesTheLayerCurrent)
{
    skPolyline* line = AddSelectedLine(5);
    Run(33220); // position 1: layer 2
    EXPECT_EQ(document->GetCurrentLayer(), 2);
    EXPECT_FALSE(line->IsSelected());
    ASSERT_TRUE(modes.Current());
    EXPECT_TRUE(log.contains("select.Begin")) << log.join(", ").toStdString();
    ASSERT_EQ(viewHost.shown.size(), 1u);
    // The pair is the layer number and its bar position: layer 2 on tab 1.
    EXPECT_EQ(viewHost.shown[0], std::make_pair(2, 1));

    // A position without a layer still installs the select mode and changes nothing else.
    log.clear();
    Run(33222); // position 3
    EXPECT_TRUE(log.contains("select.Begin"));
    EXPECT_EQ(document->GetCurrentLayer(), 2);
    EXPECT_EQ(viewHost.shown.size(), 1u);
}

} // namespace
