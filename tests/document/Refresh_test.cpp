// The end of an edit: the plan is repaired and repainted where the selection
// is (or whole), and the 3D pass builds, shows, hides or releases objects.
#include "DocumentFixture.h"

#include "document/DocCommandIds.h"
#include "document/DocumentCommandMaps.h"
#include "core/dxf/DxfEntities.h"
#include "elements/polyline/skPolyline.h"
#include "elements/door/skDoor.h"
#include "elements/wall/skWall.h"
#include "parts/part/skPart.h"
#include "support/WallGrid.h"

#include <cmath>
#include <functional>

using namespace doctest;

namespace {

// Plays the document's host, its views and its 3D window at once and appends what it is asked to
// one shared list, so a test can compare the order of calls across all three roles and not only
// their number. Two switches steer it: window decides whether a 3D pass can run, and buildWorks
// whether a build yields a handle. Whole rebuilds are counted apart from the list.
class SceneHost : public RecordingHost, public IDocument3DWindow
{
public:
    bool Has3DWindow() const override { return window; }
    void InvalidateModelRect(const skRect& rect, bool feedback) override
    {
        // Only the x extent and the feedback flag are recorded, so "invalidate 500 600 1" says
        // nothing about the y range.
        calls.append(QStringLiteral("invalidate %1 %2 %3").arg(rect.x1).arg(rect.x2).arg(feedback));
    }
    void DrawSelectionMarks() override { calls.append(QStringLiteral("marks")); }
    void RedrawViews() override { calls.append(QStringLiteral("redraw")); }
    void Begin3DPass() override { calls.append(QStringLiteral("begin")); }
    void MakeObject3D(skPrimitive& object) override
    {
        // An object to be built has no handle yet, so it is recorded by its left edge. When
        // buildWorks is false the object keeps the handle value it had, which is how the document
        // can tell that the build must be tried again.
        calls.append(QStringLiteral("build %1").arg(object.m_bounds.x1));
        if (buildWorks)
            object.m_3DObject = nextHandle++;
    }
    void ApplyObjectState(skPrimitive& object) override { calls.append(QStringLiteral("show %1").arg(object.m_3DObject)); }
    void HideObject3D(skPrimitive& object, bool keep) override
    {
        calls.append(QStringLiteral("hide %1 %2").arg(object.m_3DObject).arg(keep));
    }
    void End3DPass() override { calls.append(QStringLiteral("end")); }
    bool RefreshAllObjects3D() override { return ++rebuilds > 0; }
    std::vector<LayerDefinition> GetLayerTable() const override
    {
        // Layer 9 is left out on purpose, and the row numbered -1 must not become reachable by
        // asking for layer -1.
        return {{2, QStringLiteral("柱・壁・床")}, {-1, QStringLiteral("unused row")}, {5, QStringLiteral("備品")}};
    }

    bool window = true;
    bool buildWorks = true;
    // The first object built gets 10 and the next 11, which are the numbers the expected "show"
    // and "hide" entries carry.
    std::int32_t nextHandle = 10;
    int rebuilds = 0;
    QStringList calls;
};

class RefreshTest : public DocumentTest
{
protected:
    RefreshTest()
    {
        // The base fixture has already been constructed here, so these calls put the recording
        // scene in place for everything the test body does.
        DocumentHost::Set(&scene);
        DocumentHost::SetViews(&scene);
        DocumentHost::SetWindow3D(&scene);
    }
    // This body runs before the member scene is destroyed, so the 3D window pointer is cleared
    // while the object it points to still exists.
    ~RefreshTest() override { DocumentHost::SetWindow3D(nullptr); }

    skPolyline* line(double x, int layer = 5)
    {
        // The line runs 100 to the right and 100 up, so line(500.0) has bounds from 500 to 600 in
        // x, as the expected repaint entries show.
        auto* object = new skPolyline(layer, 0, 2, 0, std::vector<skPoint>{{x, 0}, {x + 100, 100}});
        add(object);
        return object;
    }

    // A wall 2.4 m high on the centre line from a to b.
    skWall* wall(skPoint a, skPoint b)
    {
        skWall::Attrs attrs;
        attrs.heightMethod = skWall::HeightManual;
        attrs.top = 2400;
        auto* made = new skWall(attrs);
        made->m_points = {a, b};
        skRect r;
        // The bounds and the birth step are set before the wall is added, because the repair runs
        // as the wall joins and works on it at once.
        made->CalcBounds(r, nullptr);
        made->SetBounds(r);
        made->SetBornAtLast(list());
        add(made);
        return made;
    }

    static skDoor* door(skPoint at)
    {
        skDoor::Size size;
        size.width = 800;
        size.depth = 100;
        size.height = 2000;
        // The door is not in the list yet. The caller adds it, and so decides whether it is listed
        // before or after its wall.
        return new skDoor(size, at);
    }

    SceneHost scene;
};

TEST_F(RefreshTest, TheThreeDPassBuildsShowsHidesAndReleases)
{
    line(0.0);
    // The layer is hidden, not the object. The object at 1000 is therefore still built, as handle
    // 11, and only then hidden.
    document->GetLayer(9)->m_visible = 0;
    line(1000.0, 9);
    list().NextStep();
    skPolyline* gone = line(2000.0);
    // A handle set by hand makes the deleted line look as if it had been built earlier. The pass
    // must reset it, and 77 must not turn up in any recorded call.
    gone->m_3DObject = 77;
    gone->MarkDeleted(list());

    int repairs = 0;
    // A null area adds 1 and a rectangle adds 100, so a total of 1 proves exactly one repair of
    // the whole drawing and none of a part of it.
    CCorbelDoc::AddModelRepair([&](skPrimitiveList&, skRect* area) { repairs += area ? 100 : 1; });
    EXPECT_TRUE(document->RefreshViewsAndReport());
    // Repairs are registered on the class and not on one document. This one also refers to a local
    // variable, so it has to be removed before the test returns.
    CCorbelDoc::ClearModelRepairs();
    EXPECT_EQ(repairs, 1) << "nothing selected: the whole drawing is repaired";
    EXPECT_EQ(scene.calls, (QStringList{"redraw", "begin", "build 0", "show 10", "build 1000", "hide 11 0", "end"}));
    EXPECT_EQ(gone->m_3DObject, skPrimitive::kNo3DObject);
}

TEST_F(RefreshTest, ASelectionRepaintsItsAreaOnlyAndAFailedBuildIsTriedAgain)
{
    skPolyline* selected = line(500.0);
    selected->Select();
    scene.buildWorks = false;
    EXPECT_TRUE(document->RefreshViewsAndReport());
    // With a selection the views get its rectangle and the marks instead of a full redraw. The
    // failed build is followed by neither "show" nor "hide", since there is no handle to apply a
    // state to, yet the refresh still reports true.
    EXPECT_EQ(scene.calls, (QStringList{"invalidate 500 600 1", "marks", "begin", "build 500", "end"}));

    scene.calls.clear();
    scene.buildWorks = true;
    scene.window = false;
    EXPECT_FALSE(document->RefreshViewsAndReport()) << "no 3D window";
    EXPECT_FALSE(document->Update3DObject(*selected));
    scene.window = true;
    // The earlier failure left no handle behind, so the same object can be built now, and the
    // lookup by its new handle leads back to it.
    EXPECT_TRUE(document->Update3DObject(*selected));
    EXPECT_EQ(document->FindPrimitiveBy3DObject(selected->m_3DObject), selected);
    EXPECT_EQ(document->FindPrimitiveBy3DObject(12345), nullptr);
}

TEST_F(RefreshTest, AnEditedAreaIsRepaintedWithTheSelection)
{
    // What a wall's linked edit asks for: its area, the selection's extent, then the marks.
    IWallDocument& walls = *document;
    walls.RedrawRectAndSelection(skRect(-50, -50, 50, 50));
    EXPECT_EQ(scene.calls, (QStringList{"invalidate -50 50 0", "marks"})) << "nothing selected";
    scene.calls.clear();
    line(500.0)->Select();
    walls.RedrawRectAndSelection(skRect(-50, -50, 50, 50));
    // The edited rectangle and the selection's bounds are invalidated separately, not as one
    // joined area, and both without the feedback flag that the refresh after an edit passes.
    EXPECT_EQ(scene.calls, (QStringList{"invalidate -50 50 0", "invalidate 500 600 0", "marks"}));
}

TEST_F(RefreshTest, TheRefreshCommandRebuildsTheOpenThreeDWindow)
{
    DocumentCommandMaps::MapRefreshCommands(*document);
    scene.window = false;
    // The command counts as handled even without a 3D window. Only the rebuild is skipped, so the
    // return value does not tell whether one took place.
    EXPECT_TRUE(document->OnCmdMsg(DocCmd::RefreshAll, nullptr));
    EXPECT_EQ(scene.rebuilds, 0) << "no 3D window";
    scene.window = true;
    EXPECT_TRUE(document->OnCmdMsg(DocCmd::RefreshAll, nullptr));
    EXPECT_EQ(scene.rebuilds, 1);
}

TEST_F(RefreshTest, PartsAreCountedLiveAndLayerNamesComeFromTheApplicationsTable)
{
    EXPECT_EQ(document->CountParts(), 0);
    const auto part = [&] {
        auto* made = new skPart();
        add(made);
        return made;
    };
    part();
    line(0.0);
    list().NextStep();
    part()->MarkDeleted(list());
    // Of three added objects one is a line and one a deleted part, which leaves a count of 1.
    EXPECT_EQ(document->CountParts(), 1) << "a deleted part is not counted";

    // The document's own layer record may carry another name: the table's one holds.
    document->GetLayer(2)->m_name = QStringLiteral("stored name");
    EXPECT_EQ(document->GetLayerName(2), QStringLiteral("柱・壁・床"));
    EXPECT_EQ(document->GetLayerName(5), QStringLiteral("備品"));
    EXPECT_TRUE(document->GetLayerName(9).isEmpty()) << "a layer the table does not define";
    EXPECT_TRUE(document->GetLayerName(-1).isEmpty()) << "a table row without a layer";
    // The DXF output names its layers by them.
    EXPECT_EQ(MakeDxfLayerName(2), QStringLiteral("柱-壁-床"));
    EXPECT_TRUE(MakeDxfLayerName(9).isEmpty());
}

TEST_F(RefreshTest, SelectionStateCountsKindsAndUndoSteps)
{
    line(0.0)->Select();
    line(100.0)->Select();
    line(200.0);
    // The state is held by reference and the later call updates it again, so the values of the
    // first call are checked before the next step begins.
    const CCorbelDoc::SelectionState& state = document->UpdateSelectionState();
    EXPECT_EQ(state.count, 2);
    EXPECT_NE(state.commonKind, 0u);
    // Objects added in the first step give nothing to undo. It takes a further step, opened below,
    // before undo becomes available.
    EXPECT_FALSE(state.canUndo);
    list().NextStep();
    EXPECT_TRUE(document->UpdateSelectionState().canUndo);
}

} // namespace

TEST_F(RefreshTest, ANewWallIsRepairedAsItJoinsAndABatchRefreshesOnceAtItsEnd)
{
    // Without a 3D window no pass entries are recorded, so the call list holds the view calls
    // alone and one "redraw" stands for one refresh.
    scene.window = false;
    int repairs = 0;
    CCorbelDoc::AddModelRepair([&](skPrimitiveList&, skRect*) { ++repairs; });
    skWall* first = wall({0, 0}, {2000, 0});
    EXPECT_EQ(repairs, 1);
    EXPECT_EQ(scene.calls, QStringList{"redraw"});
    EXPECT_FALSE(first->m_pieces.empty()) << "repaired as it joined";
    EXPECT_FALSE(first->m_children.empty()) << "with its edge lines";

    scene.calls.clear();
    {
        // While the batch is open, neither adding a wall nor an explicit RefreshViews repairs
        // anything. Finish then does the work once for all that was held back.
        CCorbelDoc::RefreshBatch batch(*document);
        skWall* second = wall({2000, 0}, {2000, 1000});
        document->RefreshViews();
        EXPECT_TRUE(second->m_pieces.empty()) << "waits for the batch's end";
        EXPECT_EQ(repairs, 1);
        batch.Finish();
        EXPECT_FALSE(second->m_pieces.empty());
        // The second wall starts at (2000, 0), where the first one ends, so the repair at the
        // batch's end must also set the joint on a wall that was there before.
        EXPECT_EQ(first->m_endJoint.flag, 1) << "the whole plan repaired once";
    }
    EXPECT_EQ(repairs, 2);
    EXPECT_EQ(scene.calls, QStringList{"redraw"});
    {
        // This batch goes out of scope without Finish. It must drop its pending refresh but still
        // close, or the RefreshViews below would be held back too.
        CCorbelDoc::RefreshBatch refused(*document);
        wall({5000, 0}, {6000, 0});
    }
    CCorbelDoc::ClearModelRepairs();
    EXPECT_EQ(repairs, 2) << "a batch left without its end refreshes nothing";
    document->RefreshViews();
    // The first entry comes from Finish and the second from the RefreshViews just above. The
    // abandoned batch added none.
    EXPECT_EQ(scene.calls, (QStringList{"redraw", "redraw"})) << "and the batches are closed";
}


namespace {

// What the repair derives for every live wall: joints, openings and pieces.
QStringList wallRepairs(const skPrimitiveList& list)
{
    QStringList rows;
    auto points = [](const std::vector<skPoint>& from) {
        QString text;
        // Three fixed decimals make two results equal as text when they differ only by rounding
        // noise from different orders of calculation.
        for (const skPoint& p : from)
            text += QStringLiteral(" %1,%2").arg(p.x, 0, 'f', 3).arg(p.y, 0, 'f', 3);
        return text;
    };
    for (skPrimitive* object : list.GetAliveMembers()) {
        const auto* wall = dynamic_cast<const skWall*>(object);
        if (!wall)
            continue;
        QString row = points(wall->m_points);
        // The neighbour point is written only for a joint whose flag is set, so a leftover point
        // in an unused joint cannot make two equal repairs look different.
        for (const skWallJoint* joint : {&wall->m_startJoint, &wall->m_endJoint})
            row += QStringLiteral(" joint %1%2").arg(joint->flag).arg(joint->flag ? points({joint->neighbour}) : QString());
        for (const skHole& hole : wall->m_holes)
            row += QStringLiteral(" hole %1 %2 %3").arg(hole.segment).arg(hole.start).arg(hole.end);
        for (const skWall::Piece& piece : wall->m_pieces)
            row += QStringLiteral(" piece") + points(piece.polygon->m_points);
        rows.append(row);
    }
    return rows;
}

} // namespace

TEST_F(RefreshTest, ATransformOfManyWallsRepairsOnceWithTheWholeRepairsResult)
{
    scene.window = false;
    struct Case
    {
        const char* name;
        std::function<void(skPrimitiveList&)> transform;
    };
    const Case cases[] = {
        {"move by values", [](skPrimitiveList& l) { l.MoveSelected(0, 1250, -400); }},
        {"copy by values",
         [](skPrimitiveList& l) {
             // The first argument is 1 here and 0 for the plain moves: the originals stay and
             // copies are placed 1500 to the right.
             l.MoveSelected(1, 1500, 0);
             l.SelectMarked();
         }},
        {"drag", [](skPrimitiveList& l) { int affects3D = 0; l.DragMoveSelected(affects3D, 0, {0, 0}, {3000, 0}); }},
        {"rotate", [](skPrimitiveList& l) { l.RotateSelected(0, 3.14159265358979 / 2, {4500, 4500}); }},
        {"mirror", [](skPrimitiveList& l) { l.MirrorSelectedVertically(0, 1000); }},
        {"scale", [](skPrimitiveList& l) { l.ScaleSelected(1.5, 0.5, {0, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->OnNewDocument();
        list().NextStep();
        // A grid of rooms with a door, and one wall that stays where the grid leaves it.
        wallgrid::ForEachWall(24, 3000, [&](skPoint a, skPoint b, bool, int) { wall(a, b)->Select(); });
        skDoor* inWall = door({1500, 0});
        add(inWall);
        inWall->Select();
        // This wall is not selected and ends at the origin, on the edge of the grid. Moving the
        // grid changes what it meets there, so the repair has to reach beyond the transformed
        // walls.
        wall({-2000, 0}, {0, 0});
        // The new plan is repaired before the counter is registered, so only the gesture, its undo
        // and its redo are counted.
        document->RefreshViews();

        int repairs = 0;
        CCorbelDoc::AddModelRepair([&](skPrimitiveList&, skRect*) { ++repairs; });
        // The transform gets a step of its own, so that one undo takes back the gesture and not
        // the making of the walls.
        list().NextStep();
        c.transform(list());
        document->RefreshViews();
        EXPECT_EQ(repairs, 1) << "once for the gesture";
        const QStringList transformed = wallRepairs(list());
        document->OnEditUndo();
        const QStringList undone = wallRepairs(list());
        document->OnEditRedo();
        EXPECT_EQ(repairs, 3) << "once for the undo, once for the redo";
        EXPECT_EQ(wallRepairs(list()), transformed);
        CCorbelDoc::ClearModelRepairs();

        // With nothing selected and no area given, the next call repairs the whole plan. If the
        // repair after the gesture had missed a wall, the rows would now differ.
        list().DeselectAll(nullptr);
        document->RepairModel(nullptr);
        EXPECT_EQ(wallRepairs(list()), transformed) << "the same as a whole repair";
        // The list is undone directly, without the document's command, so the repair has to be
        // asked for by hand before the rows are compared with those of OnEditUndo.
        list().Undo();
        document->RepairModel(nullptr);
        EXPECT_EQ(wallRepairs(list()), undone);
    }
}

// The doors of transformed walls are moved in one pass when the transform
// ends: a door left out of the selection follows its wall, and a door
// transformed with its wall (listed before or after it) moves once, keeping
// its ID and its selection.
TEST_F(RefreshTest, ADoorInATransformedWallMovesOnce)
{
    scene.window = false;
    struct Case
    {
        const char* name;
        bool doorFirst;
        bool doorSelected;
        std::function<void(skPrimitiveList&)> transform;
        skPoint position;
        double angle;
    };
    // The expected positions expose a door moved twice. From x = 1500 a move by 1000 gives 2500,
    // while a second one would give 3500. A quarter turn about the origin takes (1500, 0) to (0,
    // 1500) at 90 degrees, while a second would give (-1500, 0) at 180.
    const Case cases[] = {
        {"door left out follows its wall", false, false, [](skPrimitiveList& l) { l.MoveSelected(0, 1000, 0); }, {2500, 0}, 0},
        {"door moved with its wall, after it", false, true, [](skPrimitiveList& l) { l.MoveSelected(0, 1000, 0); }, {2500, 0}, 0},
        {"door moved with its wall, before it", true, true, [](skPrimitiveList& l) { l.MoveSelected(0, 1000, 0); }, {2500, 0}, 0},
        {"door dragged with its wall",
         true,
         true,
         [](skPrimitiveList& l) {
             int affects3D = 0;
             l.DragMoveSelected(affects3D, 0, {0, 0}, {500, 0});
         },
         {2000, 0},
         0},
        {"door turned with its wall", true, true, [](skPrimitiveList& l) { l.RotateSelected(0, 3.14159265358979 / 2, {0, 0}); }, {0, 1500}, 90},
        {"door left out turns with its wall", false, false, [](skPrimitiveList& l) { l.RotateSelected(0, 3.14159265358979 / 2, {0, 0}); }, {0, 1500}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document->OnNewDocument();
        list().NextStep();
        skDoor* inWall = door({1500, 0});
        if (c.doorFirst)
            add(inWall);
        skWall* moved = wall({0, 0}, {3000, 0});
        if (!c.doorFirst)
            add(inWall);
        document->RefreshViews();
        // The link is what lets a door outside the selection follow its wall, so without it the
        // rest of the case would prove nothing.
        ASSERT_TRUE(inWall->HasLinkID(moved->m_id.GetValue())) << "the repair links the door to its wall";
        const std::uint64_t doorId = inWall->m_id.GetValue();
        moved->Select();
        if (c.doorSelected)
            inWall->Select();

        list().NextStep();
        c.transform(list());
        document->RefreshViews();
        // The doors are collected afresh from the live members, because a transform may put
        // another object in the place of inWall. Exactly one may be alive, so a leftover original
        // fails here.
        std::vector<skDoor*> doors;
        for (skPrimitive* object : list().GetAliveMembers())
            if (auto* found = dynamic_cast<skDoor*>(object))
                doors.push_back(found);
        ASSERT_EQ(doors.size(), 1u);
        EXPECT_NEAR(doors[0]->GetDoorPosition().x, c.position.x, 1e-6);
        EXPECT_NEAR(doors[0]->GetDoorPosition().y, c.position.y, 1e-6);
        // Adding 360 before the remainder brings a negative angle into range: -270 becomes 90.
        EXPECT_NEAR(std::fmod(doors[0]->GetDoorAngle() + 360.0, 360.0), c.angle, 1e-6);
        if (c.doorSelected) {
            EXPECT_EQ(doors[0]->m_id.GetValue(), doorId);
            EXPECT_TRUE(doors[0]->IsSelected());
        }

        document->OnEditUndo();
        // The original pointers are checked, so the undo must revive these very objects and not
        // leave equal copies in their place.
        EXPECT_TRUE(list().IsLive(inWall) && list().IsLive(moved)) << "one undo puts the door and the wall back";
    }
}
