// Snap modes, grid switches, part locks, grouping and the drawing order through the document's
// commands.
#include "document/DocCommandIds.h"
#include "document/DocumentCommandMaps.h"
#include "document/DocumentFixture.h"

#include "core/skGroup.h"
#include "elements/polyline/skPolyline.h"
#include "parts/part/skPart.h"

namespace {

// Sends the arrange commands through OnCmdMsg to a live document and checks the snap mode, grid
// state, groups, part locks and list order they leave behind. The fixture puts its own recording
// host in place of the base one, maps the commands onto the base fixture's document, and reads the
// object list back either as pointers or as starting x values. Grouping and ordering act on the
// selection, so their tests prepare it first, and later commands in a test build on what earlier
// ones left selected. The undo checks depend on the commands having run in exactly that order.
class SnapHost : public doctest::RecordingHost
{
public:
    bool IsWallPickOff() const override { return wallPickOff; }
    void SelectSnapComboEntry(int index) override { comboEntries.push_back(index); }
    bool wallPickOff = false;
    std::vector<int> comboEntries;
};

class ArrangeCommandsTest : public doctest::DocumentTest
{
protected:
    ArrangeCommandsTest()
    {
        // The base constructor has already installed its own host and built the document; this
        // replaces the host for the commands that follow.
        doctest::UseHost(snapHost);
        DocumentCommandMaps::MapArrangeCommands(*document);
    }
    // Runs before snapHost is destroyed and before the base destroys the document, so the document
    // never ends with a dead host installed.
    ~ArrangeCommandsTest() override { doctest::UseHost(host); }

    // A failed ASSERT here leaves only Run, not the test that called it, so later checks still
    // execute.
    void Run(unsigned id) { ASSERT_TRUE(document->OnCmdMsg(id, nullptr)) << id; }
    skPolyline* Line(double x, bool selected = true)
    {
        // The line spans x to x + 100, so two of them overlap only when their starts are close: 0
        // and 50 do, 0 and 1000 do not.
        auto* line = new skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{x, 0}, {x + 100, 100}});
        add(line);
        if (selected)
            line->Select();
        return line;
    }
    // The live drawing objects in list order.
    std::vector<skPrimitive*> Live() { return list().GetAliveMembers(); }
    skGroup* LiveGroup()
    {
        for (skPrimitive* o : Live())
            if (auto* g = dynamic_cast<skGroup*>(o))
                return g;
        return nullptr;
    }
    // The live objects as their starting x, in list order (groups as -1).
    std::vector<double> Order()
    {
        std::vector<double> xs;
        for (skPrimitive* o : Live()) {
            skRect r;
            o->GetDrawRect(r);
            xs.push_back(dynamic_cast<skGroup*>(o) ? -1 : r.x1);
        }
        return xs;
    }

    SnapHost snapHost;
};

TEST_F(ArrangeCommandsTest, SnapModesAndTheirComboEntries)
{
    struct Case { unsigned id; bool wallPickOff; int mode; int entry; };
    // Rows run in order on one document: the refused row expects mode 0 because the row before it
    // chose SnapAuto. With wall picking off the combo box is shorter, so mode 6 sits at entry 2
    // instead of 6.
    const Case cases[] = {
        {DocCmd::SnapGrid, false, 1, 1},        {DocCmd::SnapWallCoreLines, false, 5, 5},
        {DocCmd::SnapNone, false, 6, 6},        {DocCmd::SnapAuto, true, 0, 0},
        {DocCmd::SnapWallFaceEnds, true, 0, -1}, // refused: mode and box unchanged
        {DocCmd::SnapNone, true, 6, 2},
    };
    for (const Case& c : cases) {
        snapHost.wallPickOff = c.wallPickOff;
        snapHost.comboEntries.clear();
        Run(c.id);
        EXPECT_EQ(document->Defaults().m_nSnapMode, c.mode) << c.id;
        // An entry of -1 stands for an empty record: a refused command must not touch the combo
        // box at all.
        EXPECT_EQ(snapHost.comboEntries, c.entry < 0 ? std::vector<int>{} : std::vector<int>{c.entry}) << c.id;
    }
    EXPECT_FALSE(document->IsModified()) << "switching snap modes is no change of the layout";
    EXPECT_EQ(CCorbelDoc::SnapComboIndex(3, true), 3) << "a mode not in the list: one past it";
}

TEST_F(ArrangeCommandsTest, GridDisplayAndOriginMarkTheLayoutModified)
{
    const int shown = document->State().m_bShowGrid;
    Run(DocCmd::ToggleGrid);
    EXPECT_NE(document->State().m_bShowGrid, shown);
    EXPECT_TRUE(document->IsModified());
    // Cleared so that the last check proves the origin reset itself marks the layout, not the grid
    // toggle before it.
    document->SetModifiedFlag(false);
    document->State().m_dGridOriginX = 120;
    document->State().m_dGridOriginY = -40;
    Run(DocCmd::GridOriginReset);
    EXPECT_EQ(document->State().m_dGridOriginX, 0.0);
    EXPECT_EQ(document->State().m_dGridOriginY, 0.0);
    EXPECT_TRUE(document->IsModified());
}

TEST_F(ArrangeCommandsTest, GroupingAGroupAndALineMakesOneNewGroupAndUndoRestoresThem)
{
    Line(0);
    Line(200);
    Run(DocCmd::Group);
    skGroup* first = LiveGroup();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsPrimary());
    EXPECT_EQ(first->GetMembers().size(), 2u);
    for (skPrimitive* member : first->GetMembers())
        EXPECT_FALSE(member->IsSelected());

    // Leaves exactly the first group and the new line selected, as Line selects what it adds.
    list().DeselectAll(nullptr);
    first->Select();
    Line(400);
    // Read while the group is still live, to show below that no live object keeps the old number.
    const std::int32_t oldNumber = first->m_group;
    Run(DocCmd::Group);
    skGroup* second = LiveGroup();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(list().IsLive(first)) << "the old group object is deleted";
    // Two members of the old group plus the new line: the groups are merged flat, not nested.
    EXPECT_EQ(second->GetMembers().size(), 3u);
    for (skPrimitive* o : Live())
        EXPECT_NE(o->m_group, oldNumber);

    // Nothing is selected by hand here; Ungroup works on what the Group command left.
    Run(DocCmd::Ungroup);
    EXPECT_EQ(LiveGroup(), nullptr);
    const auto live = Live();
    ASSERT_EQ(live.size(), 3u);
    for (skPrimitive* o : live) {
        EXPECT_EQ(o->m_group, 0);
        EXPECT_TRUE(o->IsSelected());
    }

    // The first undo takes back Ungroup, the second takes back the second Group. Comparing
    // pointers shows that the same group objects return, not copies.
    document->OnEditUndo();
    EXPECT_EQ(LiveGroup(), second);
    document->OnEditUndo();
    EXPECT_EQ(LiveGroup(), first);
    EXPECT_EQ(first->GetMembers().size(), 2u);
}

TEST_F(ArrangeCommandsTest, LockedPartsAskBeforeGroupingAndLoseTheirLock)
{
    auto* part = new skPart();
    part->m_layer = document->GetCurrentLayer();
    add(part);
    part->Select();
    Line(0);
    Run(DocCmd::LockParts);
    EXPECT_TRUE(part->IsLocked());
    EXPECT_TRUE(part->IsPositionLocked());

    boxes.clear();
    previousBoxes = platform::ui::setMessageBoxHandler([this](const platform::ui::MessageBoxRequest& r) {
        boxes.append(r.text);
        return int(platform::ui::IDNO);
    });
    // Kept to show that answering No uses up no group number.
    const int groupCounter = ModelState::GroupCounter();
    Run(DocCmd::Group);
    ASSERT_EQ(boxes.size(), 1) << "the question about the locks";
    EXPECT_EQ(LiveGroup(), nullptr);
    EXPECT_TRUE(part->IsLocked());
    EXPECT_EQ(ModelState::GroupCounter(), groupCounter);

    platform::ui::setMessageBoxHandler([](const platform::ui::MessageBoxRequest&) { return int(platform::ui::IDYES); });
    Run(DocCmd::Group);
    ASSERT_NE(LiveGroup(), nullptr);
    for (skPrimitive* member : LiveGroup()->GetMembers()) {
        EXPECT_FALSE(member->IsLocked());
        EXPECT_FALSE(member->IsPositionLocked());
    }
}

TEST_F(ArrangeCommandsTest, DrawingOrderKeepsTheRelativeOrderOfTheMovedObjects)
{
    Line(0, false);
    Line(100);
    Line(200, false);
    Line(300);
    Line(400);
    Run(DocCmd::SendToBack);
    // From 0, 100, 200, 300, 400 the selected 100, 300 and 400 go to the head of the list, which
    // is the back of the drawing, and keep their order among themselves.
    EXPECT_EQ(Order(), (std::vector<double>{100, 300, 400, 0, 200}));
    Run(DocCmd::BringToFront);
    EXPECT_EQ(Order(), (std::vector<double>{0, 200, 100, 300, 400}));

}

TEST_F(ArrangeCommandsTest, OneStepMovesPassTheFirstOverlappingNeighbour)
{
    skPolyline* a = Line(0);
    Line(1000, false);
    Line(50, false); // overlaps a
    // The list is 0, 1000, 50. The line at 1000 does not overlap the moved one and is passed over;
    // the line at 50 does, so the moved line lands just after it.
    Run(DocCmd::BringForward);
    EXPECT_EQ(Order(), (std::vector<double>{1000, 50, 0}));
    Run(DocCmd::SendBackward);
    EXPECT_EQ(Order(), (std::vector<double>{1000, 0, 50}));
    EXPECT_FALSE(list().IsLive(a)) << "a moved object is a copy taking over its place in the step";

    // Nothing later overlaps the far line: no move, but the step is begun.
    list().DeselectAll(nullptr);
    // The head of the list is now the line at 1000, the only one selected for the next command.
    Live().front()->Select();
    const auto step = list().GetCurrentStep();
    Run(DocCmd::BringForward);
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
    EXPECT_EQ(Order(), (std::vector<double>{1000, 0, 50}));
}

} // namespace
