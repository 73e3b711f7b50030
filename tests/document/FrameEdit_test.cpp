// The frame edited on layer 1: its objects come into the plan when the layer becomes current and
// go back into the paper when it stops being current, kept when they were changed.
#include "DocumentFixture.h"

#include "elements/polyline/skPolyline.h"

using namespace doctest;

namespace {

class FrameEditTest : public DocumentTest
{
protected:
    static skPolyline* frameLine(double y)
    {
        auto* line = new skPolyline(1, 0, 2, 0, std::vector<skPoint>{{0, y}, {1000, y}});
        skRect bounds;
        line->CalcBounds(bounds, nullptr);
        line->SetBounds(bounds);
        return line;
    }
    int planFrameObjects()
    {
        int count = 0;
        for (skPrimitive* object : list().GetAliveMembers())
            count += object->m_layer == 1 ? 1 : 0;
        return count;
    }
};

TEST_F(FrameEditTest, TheFrameMovesIntoThePlanOnLayerOneAndBackKeptWhenChanged)
{
    skPaper& paper = document->GetPaper();
    paper.Frame().AddTail(frameLine(0));
    paper.Frame().AddTail(frameLine(500));
    document->SetCurrentLayer(1, false);
    EXPECT_TRUE(host.frameEditing);
    EXPECT_EQ(planFrameObjects(), 2);
    EXPECT_EQ(paper.Frame().CountAlive(), 0);
    // Undo never takes the frame out of the plan.
    document->OnEditUndo();
    EXPECT_EQ(planFrameObjects(), 2);

    document->SetModifiedFlag(true);
    document->SetCurrentLayer(5, false);
    EXPECT_FALSE(host.frameEditing);
    EXPECT_EQ(planFrameObjects(), 0);
    EXPECT_EQ(paper.Frame().CountAlive(), 2);
    EXPECT_EQ(paper.m_frameLoaded, 1);
}

TEST_F(FrameEditTest, AnUntouchedFrameIsTheTemplateAgain)
{
    document->GetPaper().Frame().AddTail(frameLine(0));
    document->SetCurrentLayer(1, false);
    document->SetCurrentLayer(5, false);
    // This host has no templates: the untouched frame is not kept.
    EXPECT_EQ(document->GetPaper().m_frameLoaded, 0);
    EXPECT_EQ(document->GetPaper().Frame().CountAlive(), 0);
    EXPECT_EQ(planFrameObjects(), 0);
}

} // namespace

TEST_F(FrameEditTest, FrameEditingShowsThePaperFittedToTheDrawingWhenTheFrameIsEmpty)
{
    auto* desk = new skPolyline(5, 0, 2, 0, std::vector<skPoint>{{-2000, 1000}, {6000, 4000}});
    skRect bounds;
    desk->CalcBounds(bounds, nullptr);
    desk->SetBounds(bounds);
    list().AddTail(desk);
    // An empty frame: the drawing area is fitted to what is drawn, then the paper is shown.
    document->SetCurrentLayer(1, false);
    ASSERT_EQ(host.fittedAreas.size(), 1u);
    EXPECT_DOUBLE_EQ(host.fittedAreas[0].x1, bounds.x1);
    EXPECT_DOUBLE_EQ(host.fittedAreas[0].y1, bounds.y1);
    EXPECT_DOUBLE_EQ(host.fittedAreas[0].x2, bounds.x2);
    EXPECT_DOUBLE_EQ(host.fittedAreas[0].y2, bounds.y2);
    EXPECT_EQ(host.paperZooms, 1);
    // Leaving shows the paper again.
    document->SetCurrentLayer(5, false);
    EXPECT_EQ(host.paperZooms, 2);

    // A frame of its own keeps the drawing area where it is.
    document->GetPaper().Frame().AddTail(frameLine(0));
    document->GetPaper().m_frameLoaded = 1;
    document->SetCurrentLayer(1, false);
    EXPECT_EQ(host.fittedAreas.size(), 1u);
    EXPECT_EQ(host.paperZooms, 3);
}
