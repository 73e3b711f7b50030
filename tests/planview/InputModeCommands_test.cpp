/*
 * Checks how command ids and the host's numeric input types turn into running input modes. A
 * command goes to the maker registered for its kind, the maker builds a mode from the request, and
 * that mode then begins or refuses; tests swap makers to see the request or to force a refusal.
 * Makers and the measuring dialog are set through static calls and outlast a test, so whatever a
 * test replaces has to be put back. Other tests send real mouse clicks through the view and
 * measure selected objects.
 */
#include "RealViewFixture.h"

#include "elements/polygon/skPolygon.h"
#include "planview/modes/skInputWallMode.h"

#include <QTest>

#include <map>

using namespace plantest;

namespace {

class InputModeCommandsTest : public RealViewTest
{
protected:
    // A maker of the test's own (or none); the program's comes back after the test, for the suites
    // that run after this one in the same process.
    void UseMaker(InputModeKind kind, InputModeCommands::Maker maker)
    {
        // SetMaker hands back the maker it replaces. try_emplace keeps only the first one for a
        // kind, so after a second swap the program's maker is still the one kept, not the test's.
        InputModeCommands::Maker replaced = InputModeCommands::SetMaker(kind, std::move(maker));
        kept.try_emplace(kind, std::move(replaced));
    }
    // Runs even when an ASSERT has left the test early. The tests' makers capture the fixture or
    // locals, which no longer exist afterwards, so none may stay registered.
    ~InputModeCommandsTest() override
    {
        for (auto& [kind, maker] : kept)
            InputModeCommands::SetMaker(kind, std::move(maker));
    }

    std::map<InputModeKind, InputModeCommands::Maker> kept;
};

} // namespace

TEST_F(InputModeCommandsTest, WallCommandsStartTheWallModeOfTheirKind)
{
    struct Case
    {
        unsigned id;
        int kind;
        int cursor;
    };
    for (const Case& c : {Case{32778, 0, 350}, Case{40039, 1, -1}}) {
        ASSERT_TRUE(commands.OnCommand(c.id)) << c.id;
        auto* mode = dynamic_cast<skInputWallMode*>(modes.Current());
        ASSERT_NE(mode, nullptr) << c.id;
        EXPECT_EQ(mode->GetInputKind(), c.kind);
        EXPECT_EQ(mode->GetCursorId(), c.cursor);
    }
    commands.StartWallLineInput();
    EXPECT_EQ(dynamic_cast<skInputWallMode&>(*modes.Current()).GetInputKind(), 3);
    EXPECT_EQ(commands.StartInputMode(-1), 1);
    // Compared by exact class, since a dynamic_cast to skMode would succeed for a derived mode
    // too.
    EXPECT_EQ(modes.Current()->GetRuntimeClass(), RUNTIME_CLASS(skMode));
    EXPECT_EQ(commands.StartInputMode(9), 1);
    EXPECT_EQ(dynamic_cast<skInputWallMode&>(*modes.Current()).GetInputKind(), 1);
    // Types 11 to 14 answer 0 whatever their commands did; so does a type beyond the table.
    EXPECT_EQ(commands.StartInputMode(12), 0);
    EXPECT_EQ(commands.StartInputMode(21), 0);
}

TEST_F(InputModeCommandsTest, FullStartClearsTheSelectionAndRefreshesTheBars)
{
    auto* line = new skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{0, 0}, {1000, 0}});
    add(line);
    line->SelectPrimary();
    const int bars = viewHost.barRefreshes;
    ASSERT_TRUE(commands.OnCommand(32778));
    EXPECT_EQ(list().CountSelected(), 0);
    EXPECT_EQ(viewHost.barRefreshes, bars + 1);
}

TEST_F(InputModeCommandsTest, CommandsWithoutTheirModeDoNothing)
{
    EXPECT_FALSE(commands.OnCommand(12345));
    EXPECT_FALSE(InputModeCommands::IsInputModeCommand(12345));
    // An empty maker leaves the id known as an input mode command, but there is nothing to build,
    // so OnCommand answers false.
    UseMaker(InputModeKind::Floor, {});
    EXPECT_FALSE(commands.OnCommand(32901));
    EXPECT_TRUE(InputModeCommands::IsInputModeCommand(32901));
}

TEST_F(InputModeCommandsTest, AuxiliaryLineCommandsShowTheLinesEvenWhenTheModeRefuses)
{
    document->State().m_bShowAuxLines = 0;
    UseMaker(InputModeKind::Line, [this](CCorbelDoc&, const InputModeRequest& request) {
        auto mode = std::make_unique<FakeMode>(QStringLiteral("line%1").arg(request.inputKind), log);
        // A begin result of 0 is a refusal; the lines are shown and the command counts as handled
        // all the same.
        mode->beginResult = 0;
        return std::unique_ptr<skMode>(std::move(mode));
    });
    EXPECT_TRUE(commands.OnCommand(40036));
    EXPECT_EQ(document->State().m_bShowAuxLines, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("line1.Begin")));
}

TEST_F(InputModeCommandsTest, PillarSizeButtonIsReleasedWhenItsModeRefuses)
{
    int released = 0;
    commands.SetPaletteRelease([&] { ++released; });
    UseMaker(InputModeKind::Pillar, [this](CCorbelDoc&, const InputModeRequest& request) {
        auto mode = std::make_unique<FakeMode>(QStringLiteral("pillar%1").arg(request.inputKind), log);
        // Only kind 4 refuses. Command 40042 asks for it and releases the button once; 40041 and
        // 33252 leave the count at 0.
        mode->beginResult = request.inputKind == 4 ? 0 : 1;
        return std::unique_ptr<skMode>(std::move(mode));
    });
    commands.OnCommand(40041);
    EXPECT_EQ(released, 0);
    // The pillar menu item starts the same diagonal-rectangle input.
    log.clear();
    EXPECT_TRUE(commands.OnCommand(33252));
    EXPECT_TRUE(log.contains(QStringLiteral("pillar1.Begin")));
    EXPECT_EQ(released, 0);
    commands.OnCommand(40042);
    EXPECT_EQ(released, 1);
}

TEST_F(InputModeCommandsTest, ZoneTypesOfTheHostMapToZoneAndInputKinds)
{
    std::vector<std::pair<int, int>> started;
    UseMaker(InputModeKind::Zone, [&](CCorbelDoc&, const InputModeRequest& request) {
        started.emplace_back(request.zoneKind, request.inputKind);
        return std::unique_ptr<skMode>(std::make_unique<skMode>());
    });
    for (int type = 15; type <= 21; ++type)
        commands.StartInputMode(type);
    // Each zone kind takes two types, one for each input kind: 18 is 3 past 15, giving zone 3 / 2
    // = 1 and input 3 % 2 = 1. Type 21 starts nothing, so seven calls leave six pairs.
    EXPECT_EQ(started, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
}

TEST_F(InputModeCommandsTest, ClicksOnTheViewDrawExactWallsAndUndoRemovesThem)
{
    ASSERT_TRUE(commands.OnCommand(32778));
    // 100 mm a pixel, the client centre (100, 50) at the origin; the grid lattice is 500 mm.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(130, 50));
    // Plan y grows upwards: the pixel is x 3100 and y (50 - 29) * 100 = 2100, and the 500 lattice
    // pulls it to 3000, 2000.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(131, 29));
    // The right button ends the run without adding a vertex, which leaves two walls for three left
    // clicks; both go with the single undo below.
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(131, 29));
    const std::vector<skWall*> walls = Walls();
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0]->m_points.at(0).x, 0);
    EXPECT_EQ(walls[0]->m_points.at(1).x, 3000);
    EXPECT_EQ(walls[1]->m_points.at(1).x, 3000) << "snapped to the grid lattice";
    EXPECT_EQ(walls[1]->m_points.at(1).y, 2000);
    EXPECT_EQ(list().GetPrimarySelected(), walls[0]);
    EXPECT_EQ(log.back(), QStringLiteral("select.Begin")) << "the select mode follows";

    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(Walls().empty());
}

TEST_F(InputModeCommandsTest, MeasuringASelectionShowsItsSumAndTheCommandsToggle)
{
    std::vector<std::pair<QString, QString>> shown;
    InputModeCommands::SetMeasureResultDialog([&](const QString& caption, const QString& value) {
        shown.emplace_back(caption, value);
        return false;
    });
    UseMaker(InputModeKind::MeasureDistance, [this](CCorbelDoc&, const InputModeRequest&) {
        return std::unique_ptr<skMode>(std::make_unique<FakeMode>("distance", log));
    });
    // 1500 along x here and 2500 along y in the next line (100 to 2600) add up to 4000 mm, shown
    // as 4.000 m.
    auto* a = new skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{0, 0}, {1500, 0}});
    auto* b = new skPolyline(document->GetCurrentLayer(), 0, 0, 0, {{0, 100}, {0, 2600}});
    auto* square = new skPolygon(0, 0, 0, 0, 0, 0, 0, document->GetCurrentLayer());
    // 2000 by 1000 mm is 2 square metres. The corners run clockwise, so a signed area would be
    // negative; the result shown is positive.
    square->m_points = {{0, 0}, {2000, 0}, {2000, -1000}, {0, -1000}};
    for (skPrimitive* o : std::vector<skPrimitive*>{a, b, square})
        add(o);
    a->Select();
    b->Select();
    EXPECT_TRUE(commands.OnCommand(32790));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, QStringLiteral("4.000 m"));
    EXPECT_EQ(InputModeCommands::LastMeasureKind(), 6);

    a->Deselect();
    b->Deselect();
    square->Select();
    EXPECT_TRUE(commands.OnCommand(32858));
    ASSERT_EQ(shown.size(), 2u);
    if (resources.Loaded())
        EXPECT_EQ(shown[1], std::make_pair(QStringLiteral("面積測定結果"), QStringLiteral("2.000 ㎡")));

    // A polygon does not count as a distance: the distance mode starts, and the command again leaves it.
    EXPECT_TRUE(commands.OnCommand(32790));
    EXPECT_EQ(log.back(), QStringLiteral("distance.Begin"));
    EXPECT_TRUE(commands.OnCommand(32790));
    EXPECT_EQ(log.back(), QStringLiteral("select.Begin"));
    // The dialog callback captures the local list by reference, so it is taken out before the test
    // returns.
    InputModeCommands::SetMeasureResultDialog({});
}
