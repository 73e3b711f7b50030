// Moving a floor's name label on the real plan view: a click on the label of the selected floor asks
// for the label mode, whose drags move the label (kept within the floor's bounds) one undo step each;
// Escape and a click beside the label give the plan back to the select mode.
#include "PlacingFixture.h"

#include "elements/floor/skFloor.h"
#include "planview/modes/skSelectStringMode.h"

using namespace plantest;

namespace {

class FloorLabelModeTest : public PlacingViewTest
{
protected:
    FloorLabelModeTest()
    {
        document->SetCurrentLayer(2, false);
        skPolygon outline(0, 0, 0, 0, 0, 0, 0, 2);
        outline.m_points = {{-4000, -3000}, {4000, -3000}, {4000, 3000}, {-4000, 3000}};
        skFloor::Values values;
        values.name1 = QStringLiteral("会議室");
        values.nameDisplay = 1;
        floor = new skFloor(outline, values);
        floor->m_layer = 2;
        skRect bounds;
        floor->CalcBounds(bounds, nullptr);
        floor->SetBounds(bounds);
        add(floor);
        modes.SetSelectMode();
    }
    skFloor* LiveFloor() const
    {
        const auto floors = LiveOf<skFloor>(*document->GetPrimitiveList());
        return floors.size() == 1 ? floors[0] : nullptr;
    }
    static skPoint Label(const skFloor& f)
    {
        skPoint p;
        f.GetNameLabelPos(p);
        return p;
    }
    void Drag(const skPoint& from, const skPoint& to)
    {
        QTest::mousePress(&view, Qt::LeftButton, {}, At(from.x, from.y));
        QTest::mouseMove(&view, At((from.x + to.x) / 2, (from.y + to.y) / 2));
        QTest::mouseMove(&view, At(to.x, to.y));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, At(to.x, to.y));
    }
    // The select mode's click on the label, and the command it posts.
    void StartLabelMode()
    {
        floor->SelectPrimary();
        Click(0, 0);
        ASSERT_EQ(viewHost.commands, std::vector<unsigned>{skSelectStringMode::kStartCommand});
        ASSERT_TRUE(selection.OnCommand(skSelectStringMode::kStartCommand));
        ASSERT_TRUE(dynamic_cast<skSelectStringMode*>(modes.Current()));
        ASSERT_EQ(floor->m_labelSelected, 1);
    }

    skFloor* floor = nullptr;
};

} // namespace

TEST_F(FloorLabelModeTest, TheLabelIsDraggedWithinTheFloorOneStepADrop)
{
    StartLabelMode();
    const std::uint32_t before = list().GetLastStep();
    Drag({0, 0}, {2000, 1000});
    skFloor* moved = LiveFloor();
    ASSERT_TRUE(moved);
    EXPECT_EQ(Label(*moved).x, 2000);
    EXPECT_EQ(Label(*moved).y, 1000);
    EXPECT_EQ(list().GetLastStep(), before + 1);
    EXPECT_TRUE(moved->IsPrimary());
    auto* mode = dynamic_cast<skSelectStringMode*>(modes.Current());
    ASSERT_TRUE(mode) << "the mode stays for the next drag";
    EXPECT_EQ(mode->GetFloor(), moved);

    // Far outside the floor: the label stops at its bounds.
    Drag({2000, 1000}, {9000, 1500});
    moved = LiveFloor();
    ASSERT_TRUE(moved);
    EXPECT_EQ(Label(*moved).x, 4000);
    EXPECT_EQ(Label(*moved).y, 1500);

    // A click on the label without moving leaves it where it is.
    Click(4000, 1500);
    EXPECT_EQ(Label(*LiveFloor()).x, 4000);
    EXPECT_TRUE(dynamic_cast<skSelectStringMode*>(modes.Current()));

    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(dynamic_cast<skSelectStringMode*>(modes.Current()));
    EXPECT_EQ(LiveFloor()->m_labelSelected, 0) << "the label is drawn as usual again";
    EXPECT_TRUE(LiveFloor()->IsPrimary());

    ASSERT_TRUE(list().Undo());
    EXPECT_EQ(Label(*LiveFloor()).x, 2000);
}

TEST_F(FloorLabelModeTest, AClickBesideTheLabelIsTheSelectModesClick)
{
    StartLabelMode();
    Click(-9000, 4000);
    EXPECT_FALSE(dynamic_cast<skSelectStringMode*>(modes.Current()));
    EXPECT_EQ(floor->m_labelSelected, 0);
    EXPECT_EQ(list().CountSelected(), 0) << "the select mode took the click on empty space";
}

TEST_F(FloorLabelModeTest, EndingTheModeAfterTheFloorIsGoneTouchesNothing)
{
    StartLabelMode();
    // The floor deleted and the history purged (a save): the mode holds an address that is gone.
    list().NextStep();
    list().DeleteSelected(nullptr, -1);
    list().PurgeHistory();
    ASSERT_TRUE(LiveOf<skFloor>(list()).empty());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(dynamic_cast<skSelectStringMode*>(modes.Current()));
}
