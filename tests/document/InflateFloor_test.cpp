// Command 33333: the one selected floor widened by a typed distance, in one undo step.
#include "DocumentFixture.h"
#include "LibraryResourcesScope.h"
#include "support/Waits.h"

#include "document/CDlgInflateSizeInput.h"
#include "document/DocCommandIds.h"
#include "document/DocumentCommandMaps.h"
#include "elements/floor/skFloor.h"
#include "elements/polyline/skPolyline.h"
#include "platform/ui/CmdUI.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace doctest;

namespace {

// Stands in for a menu item or button while a command's state is asked, keeping the last state the
// handler set so that a test can read it back.
class EnableProbe : public CCmdUI
{
public:
    void Enable(bool on) override
    {
        enabled = on;
        // The override does not call the base, so it sets the base's flag for a changed state
        // itself.
        m_bEnableChanged = true;
    }
    // Starts true, so a handler that never calls Enable reads as enabled.
    bool enabled = true;
};

// Each test works on one selected floor and sends the command through OnCmdMsg: Enabled asks for
// its state, RunCommand carries it out.
class InflateFloorTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        if (!resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
        // The lambda reads selectMode at each call, so a test can switch the mode after the
        // commands are mapped.
        DocumentCommandMaps::MapFloorCommands(*document, [this] { return selectMode; });
    }

    skFloor* Floor()
    {
        auto* floor = new skFloor(skPolygon(std::vector<skPoint>{{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, 2, 0, 0, 0),
                                  skFloor::Values{});
        add(floor);
        floor->Select();
        return floor;
    }
    // Passing a CCmdUI makes OnCmdMsg ask for the state instead of running the command; it has to
    // be handled even where the answer is disabled.
    bool Enabled()
    {
        EnableProbe ui;
        ui.m_nID = DocCmd::WidenFloorsInside;
        EXPECT_TRUE(document->OnCmdMsg(DocCmd::WidenFloorsInside, &ui));
        return ui.enabled;
    }
    // Runs the command; the dialog, once shown, gets each typed text in turn and OK (a refused
    // value keeps it open for the next), then Cancel while it is still open. The distance it
    // offered first.
    QString RunCommand(const QStringList& typed)
    {
        QString offered;
        // The answer has to be in place before OnCmdMsg, which does not return until the modal
        // dialog is closed.
        testwait::ModalDialogAnswer answer([&](QWidget* widget) {
            auto* dialog = dynamic_cast<CDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            auto* edit = dialog->GetDlgItemAs<QLineEdit>(CDlgInflateSizeInput::IDC_DISTANCE);
            offered = edit->text();
            for (const QString& text : typed) {
                ASSERT_TRUE(dialog->isVisible()) << "the dialog closed before " << text.toStdString();
                edit->setText(text);
                dialog->GetDlgItemAs<QPushButton>(1)->click();
            }
            // An accepted value has closed the dialog already; after a refused one, or with no
            // texts at all, Cancel lets the waiting command return.
            if (dialog->isVisible())
                dialog->GetDlgItemAs<QPushButton>(2)->click();
        });
        EXPECT_TRUE(document->OnCmdMsg(DocCmd::WidenFloorsInside, nullptr));
        EXPECT_TRUE(answer.Answered());
        return offered;
    }
    static skRect Bounds(const skPrimitive& object)
    {
        skRect r;
        object.GetDrawRect(r);
        return r;
    }

    bool selectMode = true;
    LibraryResourcesScope resources;
};

TEST_F(InflateFloorTest, EnabledForOneSelectedFloorInTheSelectModeOnly)
{
    EXPECT_FALSE(Enabled()) << "nothing selected";
    skFloor* floor = Floor();
    EXPECT_TRUE(Enabled());
    selectMode = false;
    EXPECT_FALSE(Enabled());
    selectMode = true;
    auto* line = new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{0, 0}, {100, 0}});
    add(line);
    line->Select();
    EXPECT_FALSE(Enabled()) << "two objects";
    floor->Deselect();
    EXPECT_FALSE(Enabled()) << "a line alone";
}

TEST_F(InflateFloorTest, TheFloorGrowsOnEverySideInOneUndoStep)
{
    skFloor* floor = Floor();
    const std::uint64_t id = floor->m_id.GetValue();
    const std::uint32_t step = list().GetCurrentStep();
    // Two different sides, so that the expected offer of 50 can only be their mean, (60 + 40) / 2,
    // and not one side taken alone.
    document->Defaults().m_WallSettings.leftThickness = 60.0;
    document->Defaults().m_WallSettings.rightThickness = 40.0;
    // A value out of range is refused with a message and asked again.
    EXPECT_EQ(RunCommand({QStringLiteral("-5"), QStringLiteral("100")}), QStringLiteral("50"));
    EXPECT_FALSE(boxes.isEmpty()) << "the refusal says why";

    ASSERT_EQ(list().CountAlive(), 1);
    auto* widened = dynamic_cast<skFloor*>(list().GetAliveMembers().front());
    ASSERT_NE(widened, nullptr);
    EXPECT_NE(widened, floor);
    EXPECT_EQ(widened->m_id.GetValue(), id) << "the copy takes the floor's place";
    const skRect r = Bounds(*widened);
    // The accepted 100 moves each side outwards: 0 to 4000 becomes -100 to 4100, and 0 to 3000
    // becomes -100 to 3100.
    EXPECT_NEAR(r.x1, -100.0, 1e-6);
    EXPECT_NEAR(r.y1, -100.0, 1e-6);
    EXPECT_NEAR(r.x2, 4100.0, 1e-6);
    EXPECT_NEAR(r.y2, 3100.0, 1e-6);
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
    EXPECT_TRUE(document->IsModified());

    document->OnEditUndo();
    // Undo brings back the same object, not an equal one, and its bounds show that the widening
    // never touched it.
    ASSERT_EQ(list().GetAliveMembers(), std::vector<skPrimitive*>{floor});
    EXPECT_NEAR(Bounds(*floor).x1, 0.0, 1e-6);
}

TEST_F(InflateFloorTest, CancelChangesNothingAndLeavesNoEmptyStep)
{
    Floor();
    const std::uint32_t step = list().GetCurrentStep();
    // Adding the floor may have marked the document, so the flag is cleared to show only what the
    // command does.
    document->SetModifiedFlag(false);
    RunCommand({});
    EXPECT_EQ(list().GetCurrentStep(), step);
    EXPECT_EQ(list().CountAlive(), 1);
    EXPECT_FALSE(document->IsModified());
}

} // namespace
