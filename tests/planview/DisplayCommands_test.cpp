// The View menu's display switches through the plan view's commands over the real document.
#include "PlanViewDoubles.h"

#include "document/DocCommandIds.h"
#include "document/DocumentFixture.h"
#include "elements/polyline/skPolyline.h"
#include "planview/CCorbelView.h"
#include "planview/commands/DisplayCommands.h"
#include "platform/ui/CmdUI.h"

using namespace plantest;
using DisplayCommands::Switch;

namespace {

class EditionHost : public doctest::RecordingHost
{
public:
    int GetEditionType() const override { return edition; }
    int edition = 0;
};

class CheckUI : public CCmdUI
{
public:
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    // Starts disabled, so a true here proves that an update step enabled the item.
    bool enabled = false;
    int checked = -1;
};

class DisplayCommandsTest : public doctest::DocumentTest
{
protected:
    DisplayCommandsTest() : scope(viewHost, log), view(document.get(), modes), context{*document, modes, &view}
    {
        // The edition is asked of the host, so the fixture's own host is swapped in before the
        // commands are mapped. The destructor puts the former one back, because editionHost ends
        // with the fixture.
        doctest::UseHost(editionHost);
        DisplayCommands::Map(context);
    }
    ~DisplayCommandsTest() override { doctest::UseHost(host); }

    CheckUI Update(unsigned id)
    {
        CheckUI ui;
        ui.m_nID = id;
        // The same call serves both purposes: with a UI object it runs the update step, with
        // nullptr it carries out the command.
        EXPECT_TRUE(view.OnCmdMsg(id, &ui));
        return ui;
    }

    EditionHost editionHost;
    RecordingViewHost viewHost;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    CCorbelView view;
    DocCommandContext context;
};

TEST_F(DisplayCommandsTest, EachSwitchTogglesItsFlagAndCheckMarkWithoutModifyingTheLayout)
{
    struct Case { unsigned id; Switch which; bool clearsSelection; };
    const Case cases[] = {
        {33232, Switch::AuxLines, false},    {33233, Switch::Texts, true},      {33255, Switch::Dimensions, true},
        {33256, Switch::Leaders, true},      {33234, Switch::MovableAreas, false}, {33235, Switch::WorkAreas, false},
        {33254, Switch::SolidAreas, false},  {33258, Switch::Tracks, true},     {33338, Switch::TableNumbers, false},
    };
    auto* line = new skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{0, 0}, {10, 10}});
    add(line);
    for (const Case& c : cases) {
        // Selected afresh for each switch, since an earlier one such as Texts may have cleared the
        // selection.
        line->Select();
        // The starting value is read, not assumed, so the test holds for either default; the flag
        // must become exactly 0 or 1.
        const std::int32_t before = DisplayCommands::Flag(*document, c.which);
        ASSERT_TRUE(view.OnCmdMsg(c.id, nullptr)) << c.id;
        EXPECT_EQ(DisplayCommands::Flag(*document, c.which), before ? 0 : 1) << c.id;
        EXPECT_EQ(Update(c.id).checked, before ? 0 : 1) << c.id;
        EXPECT_TRUE(Update(c.id).enabled) << c.id;
        EXPECT_EQ(line->IsSelected(), !c.clearsSelection) << c.id;
    }
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DisplayCommandsTest, TheRestrictedEditionLeavesTracksAndNumbersAsTheyAre)
{
    // Edition 2 is the restricted one. The command is still accepted, so the proof is that the
    // check mark is the same before and after while the item remains enabled.
    editionHost.edition = 2;
    for (unsigned id : {33258u, 33338u}) {
        const CheckUI before = Update(id);
        view.OnCmdMsg(id, nullptr);
        const CheckUI after = Update(id);
        EXPECT_EQ(after.checked, before.checked) << id;
        EXPECT_TRUE(after.enabled) << "the item stays enabled";
    }
    // The other switches still work.
    const std::int32_t aux = document->State().m_bShowAuxLines;
    view.OnCmdMsg(33232, nullptr);
    EXPECT_NE(document->State().m_bShowAuxLines, aux);
}

} // namespace
