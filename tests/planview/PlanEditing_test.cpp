// Editing on the real plan view: walls drawn by clicks and typed keys, selected
// by a rubber band and deleted, and each commit undone.
#include "RealViewFixture.h"

#include "planview/modes/skSelectMode.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace plantest;

namespace {

class PlanEditingTest : public RealViewTest
{
protected:
    PlanEditingTest()
    {
        PlanModes::SetSelectModeFactory([] { return std::make_unique<skSelectMode>(); });
        document->State().m_bShowGrid = 0;
    }
};

} // namespace

TEST_F(PlanEditingTest, DrawSelectByBandAndDeleteEachOneUndoStep)
{
    ASSERT_TRUE(commands.OnCommand(40039)); // diagonal rectangle of walls
    QTest::mouseClick(&view, Qt::LeftButton, {}, At(0, 0));
    QTest::mouseClick(&view, Qt::LeftButton, {}, At(3000, 2000));
    ASSERT_EQ(Walls().size(), 4u);
    ASSERT_NE(dynamic_cast<skSelectMode*>(modes.Current()), nullptr) << "the walls are selected, the select mode follows";
    const std::uint32_t drawn = list().GetLastStep();

    // A band around the left wall only, pressed farther than the pick tolerance (10 pixels) from any wall.
    QTest::mouseClick(&view, Qt::LeftButton, {}, At(6000, 4000));
    EXPECT_EQ(list().CountSelected(), 0);
    QTest::mousePress(&view, Qt::LeftButton, {}, At(-2500, -2500));
    QTest::mouseMove(&view, At(500, 2500));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, At(500, 2500));
    EXPECT_EQ(list().CountSelected(), 3) << "the left wall and the two it meets";

    // The Delete key removes them in one step; undo brings them back.
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(Walls().size(), 1u);
    EXPECT_EQ(list().GetLastStep(), drawn + 1);
    ASSERT_TRUE(list().Undo());
    EXPECT_EQ(Walls().size(), 4u);
    ASSERT_TRUE(list().Undo());
    EXPECT_TRUE(Walls().empty());
}

TEST_F(PlanEditingTest, TypedLengthsDrawAClosedRunOfWalls)
{
    ASSERT_TRUE(commands.OnCommand(32778));
    QTest::mouseClick(&view, Qt::LeftButton, {}, At(0, 0));
    // The relative input answers through the view's position dialog; drive it with typed keys.
    auto typeOffset = [this](const QString& dx, const QString& dy) {
        QTimer::singleShot(0, [dx, dy] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto edits = dialog->findChildren<QLineEdit*>();
            ASSERT_GE(edits.size(), 2);
            edits[0]->setText(dx);
            edits[1]->setText(dy);
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QTest::keyClick(&view, Qt::Key_Plus, Qt::KeypadModifier);
    };
    typeOffset("4000", "0");
    typeOffset("0", "3000");
    typeOffset("-4000", "0");
    typeOffset("0", "-3000");
    const std::vector<skWall*> walls = Walls();
    ASSERT_EQ(walls.size(), 4u) << "the run closed on its first point";
    EXPECT_EQ(walls[3]->m_points.at(1).x, 0);
    EXPECT_EQ(walls[3]->m_points.at(1).y, 0);
    EXPECT_EQ(walls[1]->m_points.at(1).x, 4000);
    EXPECT_EQ(walls[1]->m_points.at(1).y, 3000);
}
