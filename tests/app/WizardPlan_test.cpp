// The rough floor the start wizard builds into a document: one floor and a wall along each edge,
// turned like the floor, in one undo step; inner sizes grow the floor by half the wall thickness.
#include "app/startmenu/WizardPlan.h"

#include "PointCompare.h"

#include "document/DocumentFixture.h"
#include "elements/floor/skFloor.h"
#include "elements/wall/skWall.h"

namespace {

// Checks the plan by running WizardPlan::ApplyWizardAnswers on the fixture's document and reading
// the result back from its object list. A test fills in StartWizardAnswers, applies it, and finds
// the created objects through floors() and walls(), which sort the list's live members by their
// dynamic type. ExpectWallsAlongTheFloor() then compares the two sets, so wall order and floor
// vertex order must agree.
class WizardPlanTest : public doctest::DocumentTest
{
protected:
    std::vector<skFloor*> floors()
    {
        std::vector<skFloor*> out;
        for (skPrimitive* object : list().GetAliveMembers())
            if (auto* floor = dynamic_cast<skFloor*>(object))
                out.push_back(floor);
        return out;
    }
    std::vector<skWall*> walls()
    {
        std::vector<skWall*> out;
        for (skPrimitive* object : list().GetAliveMembers())
            if (auto* wall = dynamic_cast<skWall*>(object))
                out.push_back(wall);
        return out;
    }
    // Every wall runs from one floor vertex to the next, in the floor's order.
    void ExpectWallsAlongTheFloor()
    {
        ASSERT_EQ(floors().size(), 1u);
        // The vector from floors() dies with this statement, but the floor stays in the document's
        // list, so the reference to its points holds.
        const std::vector<skPoint>& outline = floors()[0]->m_points;
        const std::vector<skWall*> w = walls();
        // Equal counts are required first, because the loop indexes the outline with the wall's
        // number.
        ASSERT_EQ(w.size(), outline.size());
        for (std::size_t i = 0; i < w.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(w[i]->m_points.size(), 2u);
            EXPECT_NEAR(w[i]->m_points[0].x, outline[i].x, 1e-6);
            EXPECT_NEAR(w[i]->m_points[0].y, outline[i].y, 1e-6);
            // The modulo closes the outline: with four walls, i = 3 gives (3 + 1) % 4 = 0, so the
            // last wall must end at the first vertex.
            EXPECT_NEAR(w[i]->m_points[1].x, outline[(i + 1) % w.size()].x, 1e-6);
            EXPECT_NEAR(w[i]->m_points[1].y, outline[(i + 1) % w.size()].y, 1e-6);
        }
    }
};

TEST_F(WizardPlanTest, RectangleBuildsAFloorAndFourWallsInOneStep)
{
    document->Defaults().m_WallSettings.leftThickness = 120; // ignored: wizard walls are 50 + 50
    document->Defaults().m_WallSettings.lineColor = RGB(1, 2, 3);
    // Cleared here so that the IsModified() check further down can only succeed through what
    // happens after this line.
    document->SetModifiedFlag(false);
    StartWizardAnswers answers;
    answers.sizes = {15000, 10000};
    WizardPlan::ApplyWizardAnswers(answers, *document);

    ExpectWallsAlongTheFloor();
    const skFloor* floor = floors()[0];
    EXPECT_EQ(floor->Points(), (std::vector<skPoint>{{0, 0}, {15000, 0}, {15000, 10000}, {0, 10000}}));
    EXPECT_EQ(floor->m_layer, WizardPlan::kWallLayer);
    EXPECT_FALSE(floor->m_name1.isEmpty()) << "the floor takes its numbered default name";
    EXPECT_EQ(floor->m_bounds.Width(), 15000);
    for (const skWall* wall : walls()) {
        EXPECT_EQ(wall->m_layer, WizardPlan::kWallLayer);
        EXPECT_EQ(wall->GetLineWidth(), 3);
        EXPECT_EQ(wall->m_thickLeft, 50);
        EXPECT_EQ(wall->m_thickRight, 50);
        EXPECT_EQ(wall->m_lineColor, RGB(1, 2, 3));
        EXPECT_EQ(wall->m_heightMethod, skWall::HeightAuto);
    }
    EXPECT_TRUE(document->IsModified());

    // A single Undo() has to empty the list, which fails if the floor and the walls were recorded
    // as separate steps.
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(list().GetAliveMembers().empty()) << "one undo step takes the whole plan back";
}

TEST_F(WizardPlanTest, TurnedShapesTurnFloorAndWallsAlike)
{
    StartWizardAnswers answers;
    answers.shape = StartWizardAnswers::LShape;
    answers.orientation = StartWizardAnswers::Left;
    answers.sizes = {8000, 7000, 8000, 6000};
    WizardPlan::ApplyWizardAnswers(answers, *document);
    ExpectWallsAlongTheFloor();
    // The corner (W1 + W2, 0) lies at (H, W1 + W2).
    EXPECT_EQ(floors()[0]->m_points[1], skPoint(14000, 15000));
}

TEST_F(WizardPlanTest, InnerSizesPutTheWallsOutsideTheRoom)
{
    document->Defaults().m_WallSettings.leftThickness = 60;
    document->Defaults().m_WallSettings.rightThickness = 40;
    StartWizardAnswers answers;
    answers.sizes = {6000, 4000};
    answers.inner = 1;
    WizardPlan::ApplyWizardAnswers(answers, *document);
    ExpectWallsAlongTheFloor();
    const skRect& bounds = floors()[0]->m_bounds;
    // The walls are 100 thick in total, so the floor grows by 50 on each side: 6000 + 2 * 50 =
    // 6100, and likewise 4000 becomes 4100.
    EXPECT_DOUBLE_EQ(bounds.Width(), 6100);
    EXPECT_DOUBLE_EQ(bounds.Height(), 4100);
}

TEST_F(WizardPlanTest, DegenerateSizesBuildWithoutFailing)
{
    StartWizardAnswers answers;
    answers.shape = StartWizardAnswers::TShape;
    // Zero and negative sizes collapse edges of the T, yet its eight corners must still give eight
    // walls. The count is checked here, not the positions.
    answers.sizes = {0, -5, 0, 0, 0, 0};
    WizardPlan::ApplyWizardAnswers(answers, *document);
    EXPECT_EQ(walls().size(), 8u);
}

} // namespace
