// Edits in the plan reach the open 3D window: a desk moved and deleted by the arrow and Delete
// keys pressed in the plan view, both undone, each time checked in the engine's scene of the
// running program.
#include "ScenarioProgram.h"

#include "app/mainframe/CMainFrame.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "parts/part/skPart.h"
#include "planview/CCorbelView.h"
#include "view3d/View3DWindow.h"
#include "view3d/skViewChild.h"
#include "view3d/skViewFrame.h"
#include "support/WindowWait.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using platform::engine3d::Handle;
using platform::engine3d::IEngine3D;
using platform::engine3d::kNoGroup;
using platform::engine3d::Vec3f;

constexpr unsigned ID_3D_WINDOW = 32897;
constexpr unsigned ID_EDIT_UNDO = 57643;
// The arrow keys move the selection by this many millimetres (the setting's default).
constexpr double kArrowStep = 100.0;

// Collects the parts anew at each call. An edit or an undo may put another object in the list, so
// the test asks again after each one and keeps no part pointer across them.
std::vector<skPart*> LiveParts(const CCorbelDoc& document)
{
    std::vector<skPart*> parts;
    for (skPrimitive* object : document.GetPrimitiveList()->GetAliveMembers())
        if (auto* part = dynamic_cast<skPart*>(object))
            parts.push_back(part);
    return parts;
}

// What the engine shows of the layout's one desk: how many objects hang under the scene's root,
// and where the desk's own group stands.
struct DeskInScene
{
    int rootChildren = 0;
    // Stays at this value when the desk has no object in the engine, which the test checks before
    // it trusts the bounds.
    Handle group = kNoGroup;
    bool shown = false;
    Vec3f low{}, high{};
};

// Takes a snapshot by value, so a state read before an edit can be compared with one read after
// it.
DeskInScene Look(IEngine3D& engine, Handle root, const skPart* desk)
{
    DeskInScene seen;
    // Counted before the early return, so the number is valid even without a desk.
    seen.rootChildren = engine.EngineGetChildCount(root);
    if (!desk || desk->m_3DObject == skPrimitive::kNo3DObject)
        return seen;
    seen.group = desk->m_3DObject;
    seen.shown = engine.EngineIsShown(seen.group);
    // Index 0 gives the low corner of the bounds and index 1 the high one.
    engine.EngineGetBounds(seen.group, 0, seen.low);
    engine.EngineGetBounds(seen.group, 1, seen.high);
    return seen;
}

// a equals b moved by dx along x, within the tolerance.
bool IsNear(const Vec3f& a, const Vec3f& b, double tolerance, double dx = 0.0)
{
    // With b.x at 1500, a.x at 1600 and dx at 100 the difference is 0 and passes; a desk that
    // stayed at 1500 gives 100 and fails a tolerance of 0.5.
    return std::abs(a.x - b.x - dx) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance;
}

class Edit3DWindow : public ::testing::Test
{
protected:
    scenario::Profile profile;
};

// Runs as one chain: each block starts from the state the block before it left, and all compare
// with the snapshot taken right after the window opened. The blocks can't be reordered or run
// alone.
TEST_F(Edit3DWindow, MoveDeleteAndUndoChangeTheOpenScene)
{
    scenario::Program program(profile, {}, true);
    ASSERT_TRUE(program.Started());
    CCorbelDoc& document = *program.Document();

    ASSERT_TRUE(program.PickThumbnail(PaletteId::Part, QStringLiteral(u"デスク"), QStringLiteral(".")));
    const skPoint at{2000, 2000};
    program.MoveTo(at);
    program.Click(at);
    // Ends the placing, so that the later click at the same point selects the desk and does not
    // put down a second one.
    program.Key(Qt::Key_Escape);
    ASSERT_EQ(LiveParts(document).size(), 1u) << "the desk was not placed";

    program.Command(ID_3D_WINDOW);
    View3DWindow* window = program.Window3D();
    ASSERT_TRUE(window && window->IsWindow()) << "the 3D window did not open";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Frame(), kWindowWaitMs));
    // The view, the engine and the root group all come from the open window, so they are used
    // while it is open.
    skViewChild& view = *window->Frame()->View();
    IEngine3D& engine = view.Engine();
    const Handle root = view.RootGroup();
    // The scene is in plan millimetres; its bounds come back as floats.
    const double tolerance = 0.5;

    // The reference for every later check: the number of objects under the root and the desk's two
    // corners before any edit.
    const DeskInScene placed = Look(engine, root, LiveParts(document).front());
    ASSERT_NE(placed.group, kNoGroup) << "the open window has no desk";
    ASSERT_TRUE(placed.shown);

    program.Click(at);
    ASSERT_EQ(document.GetPrimitiveList()->CountSelected(), 1) << "the click did not select the desk";
    // The user goes back to the plan's window to type.
    program.Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(program.Frame(), kWindowWaitMs));

    {
        SCOPED_TRACE("moved by the Right key");
        // Read before the key is pressed, since the part that is live afterwards may be a
        // different object.
        const double x = LiveParts(document).front()->m_position.x;
        program.Key(Qt::Key_Right);
        const std::vector<skPart*> parts = LiveParts(document);
        ASSERT_EQ(parts.size(), 1u);
        ASSERT_NEAR(parts.front()->m_position.x, x + kArrowStep, 1e-6) << "the key did not move the desk";
        const DeskInScene moved = Look(engine, root, parts.front());
        ASSERT_NE(moved.group, kNoGroup) << "the moved desk has no 3D object";
        EXPECT_TRUE(moved.shown);
        // An equal count shows that the edit took out as many objects as it put in; one more would
        // be the old desk left standing.
        EXPECT_EQ(moved.rootChildren, placed.rootChildren) << "the desk's old object stayed beside the new one";
        // Both corners must shift by the same step, which also rules out a desk that was stretched
        // or turned.
        EXPECT_TRUE(IsNear(moved.low, placed.low, tolerance, kArrowStep) &&
                    IsNear(moved.high, placed.high, tolerance, kArrowStep))
            << "the desk did not move in the scene: x " << placed.low.x << ".." << placed.high.x << " -> "
            << moved.low.x << ".." << moved.high.x;
    }
    {
        SCOPED_TRACE("the move undone");
        program.Command(ID_EDIT_UNDO);
        const DeskInScene back = Look(engine, root, LiveParts(document).front());
        ASSERT_NE(back.group, kNoGroup) << "the desk came back without a 3D object";
        EXPECT_TRUE(back.shown);
        EXPECT_EQ(back.rootChildren, placed.rootChildren);
        EXPECT_TRUE(IsNear(back.low, placed.low, tolerance) && IsNear(back.high, placed.high, tolerance))
            << "the desk is not back where it was in the scene";
    }
    {
        SCOPED_TRACE("deleted by the Delete key");
        // The undo put the desk back at the point where it was placed, so the same click hits it.
        // The selection is made again and checked, because the Delete key works on it.
        program.Click(at);
        ASSERT_EQ(document.GetPrimitiveList()->CountSelected(), 1);
        // Kept from before the delete, because afterwards no live part is left to ask for its
        // group.
        const Handle before = LiveParts(document).front()->m_3DObject;
        program.Key(Qt::Key_Delete);
        ASSERT_TRUE(LiveParts(document).empty()) << "the delete left the desk";
        // Exactly one object fewer: the desk's group is gone and the rest of the scene stays.
        EXPECT_EQ(engine.EngineGetChildCount(root), placed.rootChildren - 1) << "the deleted desk stays in the scene";
        // For a group the engine no longer has, the child count comes back as kNoGroup. This
        // catches a group that was unhooked from the root but never destroyed.
        EXPECT_EQ(engine.EngineGetChildCount(before), kNoGroup) << "the deleted desk's group is still in the engine";
    }
    {
        SCOPED_TRACE("the delete undone");
        program.Command(ID_EDIT_UNDO);
        ASSERT_EQ(LiveParts(document).size(), 1u);
        // The group need not have the handle it had before the delete, so the test compares
        // visibility, count and bounds and leaves the handle itself out.
        const DeskInScene back = Look(engine, root, LiveParts(document).front());
        ASSERT_NE(back.group, kNoGroup) << "the desk came back without a 3D object";
        EXPECT_TRUE(back.shown);
        EXPECT_EQ(back.rootChildren, placed.rootChildren);
        // The move was undone before the delete, so the desk has to return to its first place,
        // with no step added.
        EXPECT_TRUE(IsNear(back.low, placed.low, tolerance) && IsNear(back.high, placed.high, tolerance));
    }
    // The command that opened the window is sent again after the last use of the engine and the
    // view.
    program.Command(ID_3D_WINDOW);
}

} // namespace
