// Command 33333: the one selected floor widened by a typed distance, in one undo step.
#include "DocumentFixture.h"
#include "LibraryResourcesScope.h"

#include "document/CDlgInflateSizeInput.h"
#include "document/DocCommandIds.h"
#include "document/DocumentCommandMaps.h"
#include "elements/floor/skFloor.h"
#include "elements/polyline/skPolyline.h"
#include "platform/ui/CmdUI.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace doctest;

namespace {

class EnableProbe : public CCmdUI
{
public:
    void Enable(bool on) override
    {
        enabled = on;
        m_bEnableChanged = true;
    }
    bool enabled = true;
};

class InflateFloorTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        if (!resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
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
    bool Enabled()
    {
        EnableProbe ui;
        ui.m_nID = DocCmd::WidenFloorsInside;
        EXPECT_TRUE(document->OnCmdMsg(DocCmd::WidenFloorsInside, &ui));
        return ui.enabled;
    }
    // Runs the command; the dialog, once shown, gets each typed text in turn and OK, then Cancel.
    QString RunCommand(const QStringList& typed)
    {
        QString offered;
        QTimer::singleShot(0, &answers, [&] { Answer(typed, 0, offered); });
        EXPECT_TRUE(document->OnCmdMsg(DocCmd::WidenFloorsInside, nullptr));
        return offered;
    }
    // The answering timers end with the test even when no dialog ever came.
    QObject answers;
    void Answer(const QStringList& typed, qsizetype next, QString& offered)
    {
        auto* dialog = dynamic_cast<CDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, &answers, [&, typed, next] { Answer(typed, next, offered); });
            return;
        }
        auto* edit = dialog->GetDlgItemAs<QLineEdit>(CDlgInflateSizeInput::IDC_DISTANCE);
        if (next == 0)
            offered = edit->text();
        if (next == typed.size()) {
            dialog->GetDlgItemAs<QPushButton>(2)->click();
            return;
        }
        edit->setText(typed[next]);
        dialog->GetDlgItemAs<QPushButton>(1)->click();
        // A refused value keeps the dialog open for the next answer.
        QTimer::singleShot(10, &answers, [&, typed, next] { Answer(typed, next + 1, offered); });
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
    EXPECT_NEAR(r.x1, -100.0, 1e-6);
    EXPECT_NEAR(r.y1, -100.0, 1e-6);
    EXPECT_NEAR(r.x2, 4100.0, 1e-6);
    EXPECT_NEAR(r.y2, 3100.0, 1e-6);
    EXPECT_EQ(list().GetCurrentStep(), step + 1);
    EXPECT_TRUE(document->IsModified());

    document->OnEditUndo();
    ASSERT_EQ(list().GetAliveMembers(), std::vector<skPrimitive*>{floor});
    EXPECT_NEAR(Bounds(*floor).x1, 0.0, 1e-6);
}

TEST_F(InflateFloorTest, CancelChangesNothingAndLeavesNoEmptyStep)
{
    Floor();
    const std::uint32_t step = list().GetCurrentStep();
    document->SetModifiedFlag(false);
    RunCommand({});
    EXPECT_EQ(list().GetCurrentStep(), step);
    EXPECT_EQ(list().CountAlive(), 1);
    EXPECT_FALSE(document->IsModified());
}

} // namespace
