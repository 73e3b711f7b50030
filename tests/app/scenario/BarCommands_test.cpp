// The running program's tool bars follow their commands' update rules by themselves, as the menus
// do when they open: on a fresh layout undo and redo are off and every button that nothing
// carries out is greyed; after an edit undo comes on, after the undo redo.
#include "ScenarioProgram.h"

#include "app/mainframe/CMainFrame.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "uikit/bars/CBarButton.h"
#include "palettes/skToolBar.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

namespace {

constexpr unsigned kUndoCommand = 57643;
constexpr unsigned kRedoCommand = 57644;

// The bars are brought up to date when the event loop would wait, as between a user's inputs.
void LetTheProgramIdle()
{
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
}

bool IsGreyed(const skToolBar& bar, unsigned id)
{
    for (int i = 0; i < bar.GetItemCount(); ++i)
        if (bar.GetItem(i) && bar.GetItem(i)->GetCommandId() == int(id))
            return (bar.GetItemFlags(i) & CBarButton::FlagDisabled) != 0;
    ADD_FAILURE() << "no button " << id;
    return false;
}

TEST(BarCommands, ToolBarButtonsFollowTheirUpdateRulesWithoutBeingAsked)
{
    scenario::Profile profile;
    scenario::Program program(profile, {}, false);
    ASSERT_TRUE(program.Started());
    ASSERT_NE(program.Document(), nullptr);
    CMainFrame& frame = *program.Frame();
    const skToolBar& bar = *frame.GetToolBar();
    LetTheProgramIdle();
    EXPECT_TRUE(IsGreyed(bar, kUndoCommand)) << "nothing to undo on a fresh layout";
    EXPECT_TRUE(IsGreyed(bar, kRedoCommand));
    for (int i = 0; i < bar.GetItemCount(); ++i) {
        const CBarButton* item = bar.GetItem(i);
        if (!item || item->GetCommandId() <= 0 || item->GetKind() == CBarButton::KindSeparator)
            continue;
        const unsigned id = unsigned(item->GetCommandId());
        if (!frame.GetRoute().hasHandler(id))
            EXPECT_TRUE(IsGreyed(bar, id)) << "button " << id << " runs nothing";
    }

    const int before = program.Document()->GetPrimitiveList()->CountAlive();
    ASSERT_TRUE(program.PickThumbnail(PaletteId::Part, QStringLiteral(u"デスク"), QStringLiteral(".")));
    const skPoint at{2000, 2000};
    program.MoveTo(at);
    program.Click(at);
    program.Key(Qt::Key_Escape);
    ASSERT_EQ(program.Document()->GetPrimitiveList()->CountAlive(), before + 1) << "the desk was not placed";
    LetTheProgramIdle();
    EXPECT_FALSE(IsGreyed(bar, kUndoCommand)) << "the placed desk can be undone";
    EXPECT_TRUE(IsGreyed(bar, kRedoCommand));

    program.Command(kUndoCommand);
    LetTheProgramIdle();
    EXPECT_TRUE(IsGreyed(bar, kUndoCommand));
    EXPECT_FALSE(IsGreyed(bar, kRedoCommand)) << "the undone desk can be redone";
}

} // namespace
