// A placed part in a DXF file: its master's symbol carried through the placement, the master's
// texts left out on the text-hiding layer, and its label written turned with the part or, when
// asked, upright within the part's turned box.
#include "PartFixture.h"

#include "core/dxf/DxfEntities.h"

#include <algorithm>

namespace {

// Each test exports a placed part into a fresh file and reads the entities back through these two
// helpers, so the checks rest on what was written and not on the part's own state.
class skPartExportTest : public parttest::PartTest
{
protected:
    // The pointers are borrowed from the file's entities, in file order, and must not be used
    // after the file is gone.
    std::vector<const CDxfText*> texts(const CDxfFile& file)
    {
        std::vector<const CDxfText*> out;
        for (const auto& entity : file.GetEntities())
            if (const auto* text = dynamic_cast<const CDxfText*>(entity.get()))
                out.push_back(text);
        return out;
    }
    // Only the first polyline is read, as copied positions. A file without one gives an empty
    // vector, which the callers' size checks catch.
    std::vector<DxfVector> outline(const CDxfFile& file)
    {
        for (const auto& entity : file.GetEntities())
            if (const auto* polyline = dynamic_cast<const CDxfPolyline*>(entity.get())) {
                std::vector<DxfVector> points;
                for (const auto& vertex : polyline->m_vertices)
                    points.push_back(vertex->m_position);
                return points;
            }
        return {};
    }
};

} // namespace

TEST_F(skPartExportTest, TheSymbolFollowsThePlacementAndTheExportScale)
{
    std::unique_ptr<skPart> part = Place(1000, 2000, 90.0);
    CDxfFile file;
    // The matrix applies after the placement. The corner (1200, 0) turns by 90 degrees to (1000,
    // 3200) on the plan and is written as (1, 3.2).
    part->ExportDxf(file, skMatrix2D(0.001, 0, 0, 0.001, 0, 0));
    const std::vector<DxfVector> points = outline(file);
    // This has to stop the test on failure, since the loop below indexes four points.
    ASSERT_EQ(points.size(), 4u);
    skPoint expected[4] = {{0, 0}, {1200, 0}, {1200, 600}, {0, 600}};
    for (std::size_t i = 0; i < 4; ++i) {
        part->PlacementTransform().TransformPointInPlace(expected[i]);
        EXPECT_NEAR(points[i].x, expected[i].x / 1000, 1e-9);
        EXPECT_NEAR(points[i].y, expected[i].y / 1000, 1e-9);
    }
    const std::vector<const CDxfText*> written = texts(file);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]->m_text, QStringLiteral("DESK"));
    EXPECT_NEAR(written[0]->m_rotation, 90.0, 1e-9);
    EXPECT_EQ(written[0]->GetLayer(), file.GetEntities().front()->GetLayer()) << "the symbol takes the part's layer";
}

TEST_F(skPartExportTest, MasterTextsStayOutOnTheTextHidingLayerUnlessTheyAreShown)
{
    for (const bool shown : {false, true}) {
        application.dispPartsString = shown;
        std::unique_ptr<skPart> part = Place(0, 0);
        part->m_layer = skPart::kTextHidingLayer;
        CDxfFile file;
        part->ExportDxf(file, skMatrix2D());
        // The outline is expected in both passes: the layer hides the texts and leaves the shapes.
        EXPECT_EQ(outline(file).size(), 4u);
        EXPECT_EQ(texts(file).size(), shown ? 1u : 0u) << "shown " << shown;
    }
}

TEST_F(skPartExportTest, LabelsAreWrittenOnlyWhenSwitchedOnAndAloneForAMasterWithoutSymbols)
{
    // Declared before the part, so it outlives the part that is placed with its address.
    skPartMaster bare;
    bare.PlanBox = skRect(0, 0, 1200, 600);
    std::unique_ptr<skPart> part = Place(0, 0, 0.0, &bare);
    CDxfFile none;
    part->ExportDxf(none, skMatrix2D());
    EXPECT_TRUE(none.GetEntities().empty());

    part->m_attrDisp.m_display1 = 1;
    part->m_attrDisp.m_display2 = 1;
    part->m_dispText1 = QStringLiteral("受付机");
    part->m_dispText2 = QStringLiteral("２列目");
    part->m_attrDisp.m_display2Mode = skAttrDisp::NextLine;
    CDxfFile labelled;
    part->ExportDxf(labelled, skMatrix2D());
    std::vector<QString> lines;
    for (const CDxfText* text : texts(labelled))
        lines.push_back(text->m_text);
    // Comparing whole vectors also checks the order, first line before second.
    EXPECT_EQ(lines, (std::vector<QString>{QStringLiteral("受付机"), QStringLiteral("２列目")}));
    // Counts entities of every kind, because texts() would pass over a stray shape.
    EXPECT_EQ(labelled.GetEntities().size(), 2u);

    // Without a document the part writes nothing at all.
    ModelServices::Reset();
    // The label is still switched on here, so an empty file can only come from the reset services.
    CDxfFile closed;
    part->ExportDxf(closed, skMatrix2D());
    EXPECT_TRUE(closed.GetEntities().empty());
}

TEST_F(skPartExportTest, UnturnedLabelsOfATurnedPartStayUprightInsideItsTurnedBox)
{
    application.noTurn = true;
    std::unique_ptr<skPart> part = Place(5000, 5000, 30.0);
    part->m_attrDisp.m_display1 = 1;
    part->m_dispText1 = QStringLiteral("A");
    part->m_attrDisp.m_position = skAttrDisp::UpperLeft;
    CDxfFile file;
    part->ExportDxf(file, skMatrix2D());
    const auto written = texts(file);
    // Searched by its text, because the desk's symbol can write a text of its own into the same
    // file.
    const auto label = std::find_if(written.begin(), written.end(),
                                    [](const CDxfText* t) { return t->m_text == QStringLiteral("A"); });
    ASSERT_NE(label, written.end());
    EXPECT_NEAR((*label)->m_rotation, 0.0, 1e-9);
    // The first four of the nine anchors are the corners. Turned by 30 degrees about (5000, 5000)
    // they span about 4700 to 6039 in x and 5000 to 6120 in y.
    const std::array<skPoint, 9> box = part->MapAnchors(skRect(0, 0, 1200, 600));
    double left = box[0].x, right = box[0].x, bottom = box[0].y, top = box[0].y;
    for (int i = 0; i < 4; ++i) {
        left = std::min(left, box[std::size_t(i)].x);
        right = std::max(right, box[std::size_t(i)].x);
        bottom = std::min(bottom, box[std::size_t(i)].y);
        top = std::max(top, box[std::size_t(i)].y);
    }
    const DxfVector at = (*label)->m_insertion;
    // Only the insertion point is tested, against the upright extent of the turned corners, which
    // is larger than the turned box itself.
    EXPECT_GT(at.x, left);
    EXPECT_LT(at.x, right);
    EXPECT_GT(at.y, bottom);
    EXPECT_LT(at.y, top);
}
