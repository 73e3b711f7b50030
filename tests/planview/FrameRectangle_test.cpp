// The frame rectangle on the paper: by size or by margins about the paper's centre, four lines of
// the frame layer grouped and selected in one undo step, and the dialog that asks it (built from
// the resource library) with only the chosen way's edits taking input. The group takes a number
// no frame line of a template carries.
#include "PlanViewDoubles.h"

#include "PlanDialogTest.h"
#include "core/ModelServices.h"
#include "core/skGroup.h"
#include "elements/polyline/skPolyline.h"
#include "document/DocumentFixture.h"
#include "planview/commands/FrameCommands.h"
#include "planview/dialogs/skFrameDialogs.h"

#include <QAbstractButton>
#include <QRadioButton>

using namespace plantest;
using FrameCommands::FrameRectInput;

namespace {

class FrameRectangleTest : public doctest::DocumentTest
{
protected:
    FrameRectangleTest() : scope(viewHost, log), context{*document, modes, nullptr}
    {
        skPaper& paper = document->GetPaper();
        paper.m_width = 297;
        paper.m_height = 210;
        paper.m_marginLeft = paper.m_marginRight = paper.m_marginTop = paper.m_marginBottom = 10;
        paper.m_originX = -5000;
        paper.m_originY = 2000;
        document->State().m_dScale = 100;
    }

    RecordingViewHost viewHost;
    CallLog log;
    HostScope scope;
    PlanModes modes;
    DocCommandContext context;
};

} // namespace

TEST_F(FrameRectangleTest, TheRectangleLiesAboutThePaperCentreBySizeOrByMargins)
{
    const skPaper& paper = document->GetPaper();
    skPoint c;
    paper.GetPaperCenter(100, c);
    const FrameRectInput byMargins = FrameCommands::InitialFrameRect(paper, false);
    EXPECT_EQ(byMargins.width, 277);
    EXPECT_EQ(byMargins.height, 190);
    skRect r = FrameCommands::FrameRectangle(paper, 100, byMargins);
    EXPECT_DOUBLE_EQ(r.x2 - r.x1, 27700);
    EXPECT_DOUBLE_EQ(r.y2 - r.y1, 19000);
    EXPECT_DOUBLE_EQ((r.x1 + r.x2) / 2, c.x);
    EXPECT_DOUBLE_EQ((r.y1 + r.y2) / 2, c.y);

    // Uneven margins move the rectangle; a size centres it.
    r = FrameCommands::FrameRectangle(paper, 100, {false, 0, 0, 20, 5, 10, 15});
    EXPECT_DOUBLE_EQ(r.x1, c.x + (20 - 148.5) * 100);
    EXPECT_DOUBLE_EQ(r.x2, c.x + (148.5 - 10) * 100);
    EXPECT_DOUBLE_EQ(r.y2, c.y + (105 - 5) * 100);
    EXPECT_DOUBLE_EQ(r.y1, c.y + (15 - 105) * 100);
    r = FrameCommands::FrameRectangle(paper, 50, {true, 100, 60});
    paper.GetPaperCenter(50, c);
    EXPECT_DOUBLE_EQ(r.x1, c.x - 2500);
    EXPECT_DOUBLE_EQ(r.y2, c.y + 1500);
}

TEST_F(FrameRectangleTest, FourFrameLinesAreGroupedSelectedAndTakenBackByOneUndo)
{
    skPrimitiveList& list = *document->GetPrimitiveList();
    // A frame line from a template, in a group whose number the counter would give next.
    auto* old = new skPolyline(1, 0, 2, 0, std::vector<skPoint>{{0, 0}, {100, 0}});
    old->m_group = ModelState::GroupCounter();
    list.AddTail(old);
    FrameCommands::AddFrameRectangle(context, FrameCommands::InitialFrameRect(document->GetPaper(), false));
    std::vector<skPrimitive*> alive = list.GetAliveMembers();
    ASSERT_EQ(alive.size(), 6u);
    alive.erase(alive.begin());
    const skGroup* group = dynamic_cast<const skGroup*>(alive.back());
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsPrimary());
    EXPECT_EQ(group->GetMembers().size(), 4u);
    for (const skPrimitive* object : alive)
        EXPECT_EQ(object->m_layer, 1);
    EXPECT_TRUE(document->IsModified());
    document->OnEditUndo();
    EXPECT_EQ(list.GetAliveMembers().size(), 1u);
}

using FrameDialogTest = PlanDialogTest;

TEST_F(FrameDialogTest, OnlyTheChosenWaysEditsTakeInputAndLengthsKeepTheirRanges)
{
    skFrameRectDialog dialog;
    dialog.m_width = 277;
    dialog.m_height = 190;
    dialog.m_left = dialog.m_right = dialog.m_top = dialog.m_bottom = 10;
    dialog.m_sizeMode = 0;
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(dialog.GetDlgItem(skFrameRectDialog::IDC_WIDTH)->isEnabled());
    EXPECT_TRUE(dialog.GetDlgItem(skFrameRectDialog::IDC_TOP)->isEnabled());
    dialog.GetDlgItemAs<QAbstractButton>(skFrameRectDialog::IDC_BY_SIZE)->click();
    EXPECT_FALSE(dialog.GetDlgItemAs<QRadioButton>(skFrameRectDialog::IDC_BY_MARGINS)->isChecked());
    EXPECT_TRUE(dialog.GetDlgItem(skFrameRectDialog::IDC_WIDTH)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(skFrameRectDialog::IDC_TOP)->isEnabled());

    for (const auto& [id, text, accepted] : std::vector<std::tuple<unsigned, QString, bool>>{
             {skFrameRectDialog::IDC_WIDTH, "9", false},   {skFrameRectDialog::IDC_WIDTH, "2000", true},
             {skFrameRectDialog::IDC_HEIGHT, "2001", false}, {skFrameRectDialog::IDC_LEFT, "-1", false},
             {skFrameRectDialog::IDC_LEFT, "0", true}}) {
        Type(dialog, id, text);
        EXPECT_EQ(dialog.UpdateData(true), accepted) << text.toStdString();
        Type(dialog, id, QStringLiteral("100"));
    }
    Type(dialog, skFrameRectDialog::IDC_WIDTH, QStringLiteral("2000"));
    ASSERT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_sizeMode, 1);
    EXPECT_EQ(dialog.m_width, 2000);

    skFrameSaveDialog save;
    ASSERT_TRUE(save.Create());
    Type(save, skFrameSaveDialog::IDC_NAME, QString(31, u'x'));
    ASSERT_TRUE(save.UpdateData(true));
    EXPECT_EQ(save.m_name.size(), 30) << "at most 30 characters";
}

TEST_F(FrameRectangleTest, TheGroupedRectangleGoesIntoThePaperAndBackAtItsOwnScale)
{
    document->State().m_dScale = 50;
    skPrimitiveList& list = *document->GetPrimitiveList();
    FrameCommands::AddFrameRectangle(context, {true, 100, 60});
    skRect plan;
    ASSERT_GT(list.GetAllBounds(plan), 0);
    EXPECT_NEAR(plan.x2 - plan.x1, 5000, 1);

    // Taken into the paper at the layout scale (1:100): the paper's copies double, the plan stays.
    skPaper& paper = document->GetPaper();
    ASSERT_EQ(paper.SetScale(list, 50), 5);
    skRect taken;
    list.GetAllBounds(taken);
    EXPECT_NEAR(taken.x2 - taken.x1, 5000, 1) << "the plan's lines are not the paper's";
    skRect frame;
    ASSERT_GT(paper.Frame().GetAllBounds(frame), 0);
    EXPECT_NEAR(frame.x2 - frame.x1, 10000, 1);

    // Copied back into a plan at 1:50: the rectangle's size again, the paper's own left as they are.
    skPrimitiveList other;
    EXPECT_EQ(paper.CopyFrameInto(other, false, 50), 5);
    skRect copied;
    other.GetAllBounds(copied);
    EXPECT_NEAR(copied.x2 - copied.x1, 5000, 1);
    paper.Frame().GetAllBounds(frame);
    EXPECT_NEAR(frame.x2 - frame.x1, 10000, 1);
}
