/*
 * Turns a table into the bytes of a plan copy and reads them back as drawing objects.
 * MakeTablePlanBytes writes the table, LoadFromBytes opens an archive on the bytes, and
 * SelectionTransfer fills a separate list, so the objects can be examined apart from the
 * document's own. Lengths grow tenfold on the way, and y runs downwards from 0 into negative
 * values. The first test also checks the start of the byte block directly.
 */
#include "document/DocumentFixture.h"
#include "document/SelectionTransfer.h"
#include "elements/polyline/skPolyline.h"
#include "elements/string/skString.h"
#include "reports/TableTestSupport.h"
#include "reports/table/TablePlanCopy.h"

#include <QtEndian>

#include <array>

#include <cstring>

namespace {

class TablePlanCopyTest : public doctest::DocumentTest
{
protected:
    // With the margin of 10 and font height of 40 from MakeTable, this cell becomes 2,000 × 500 in
    // the plan. Its right-aligned text is placed at 2,000 - 100 = 1,900, halfway down at -250, and
    // 400 high.
    std::unique_ptr<skTable> OneCell()
    {
        auto table = tabletest::MakeTable({{QStringLiteral("A")}});
        table->SetColumnWidth(0, 200);
        table->SetRowHeight(0, 50);
        table->AlignCellRight(0, 0);
        table->SetGridLines();
        return table;
    }
};

} // namespace

TEST_F(TablePlanCopyTest, TheCopyReadsBackAsOneGroupOfTextAndLines)
{
    auto table = OneCell();
    const std::int32_t counter = ModelState::GroupCounter();
    const QByteArray bytes = MakeTablePlanBytes(*table, *document);
    // One copy uses up one group number, however many objects it holds.
    EXPECT_EQ(ModelState::GroupCounter(), counter + 1);
    // Must stop the test on a short block, because the reads below go straight to fixed offsets.
    ASSERT_GE(bytes.size(), 52);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData()), 1);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + 12), 3);
    double size[2];
    // Copied rather than read through a cast pointer, as the byte array promises no alignment for
    // a double.
    std::memcpy(size, bytes.constData() + 16, sizeof size);
    EXPECT_EQ(size[0], 2000.0);
    EXPECT_EQ(size[1], 500.0);

    skPrimitiveList pasted;
    SelectionTransfer::ReadResult result;
    ASSERT_TRUE(LoadFromBytes(bytes, [&](CArchive& ar) {
        result = SelectionTransfer::ReadSelection(ar, *document, 0, nullptr, &pasted);
    }));
    ASSERT_TRUE(result.size);
    EXPECT_EQ(result.size->x, 2000.0);
    EXPECT_EQ(result.size->y, 500.0);
    const std::vector<skPrimitive*> objects = pasted.GetAliveMembers();
    ASSERT_EQ(objects.size(), 6u);
    std::vector<std::array<double, 4>> lines;
    for (skPrimitive* object : objects) {
        // The common group is what makes the paste behave as one object.
        EXPECT_EQ(object->m_group, objects.front()->m_group);
        if (auto* text = dynamic_cast<skString*>(object)) {
            EXPECT_EQ(text->m_text, QStringLiteral("A"));
            EXPECT_EQ(text->m_x, 1900.0);
            EXPECT_EQ(text->m_y, -250.0);
            EXPECT_EQ(text->m_alignment, 18);
            EXPECT_EQ(text->m_height, 400.0);
        } else if (auto* line = dynamic_cast<skPolyline*>(object)) {
            lines.push_back({line->GetPoint(0).x, line->GetPoint(0).y, line->GetPoint(1).x, line->GetPoint(1).y});
        }
    }
    const std::vector<std::array<double, 4>> expected{
        {0, 0, 2000, 0}, {0, -500, 2000, -500}, {0, 0, 0, -500}, {2000, 0, 2000, -500}};
    // The order counts here: top and bottom first, then left and right.
    EXPECT_EQ(lines, expected);
}

TEST_F(TablePlanCopyTest, LeftOutColumnsTakeNoRoomButKeepTheirLines)
{
    auto table = tabletest::MakeTable({{QStringLiteral("x"), QStringLiteral("y")}});
    table->SetColumnWidth(0, 100);
    table->SetColumnWidth(1, 100);
    table->SetRowHeight(0, 50);
    // Column 0 shrinks to no width in the plan while its cell keeps its borders. Column 1
    // therefore spans 0 to 1,000 and its text is centred at 500.
    table->SetColumnFlags(0, kColumnNotExported);
    table->SetCellBorders(0, 0);
    const QByteArray bytes = MakeTablePlanBytes(*table, *document);
    skPrimitiveList pasted;
    ASSERT_TRUE(LoadFromBytes(bytes, [&](CArchive& ar) { SelectionTransfer::ReadSelection(ar, *document, 0, nullptr, &pasted); }));
    int texts = 0, zeroLength = 0;
    for (skPrimitive* object : pasted.GetAliveMembers()) {
        if (auto* text = dynamic_cast<skString*>(object)) {
            ++texts;
            EXPECT_EQ(text->m_text, QStringLiteral("y"));
            // Only the top and bottom edges of the narrowed cell shrink to a point. Its left and
            // right edges still have the row's height and are not counted.
            EXPECT_EQ(text->m_x, 500.0) << "centred in the only column that takes room";
        } else if (auto* line = dynamic_cast<skPolyline*>(object); line && line->GetPoint(0).x == line->GetPoint(1).x
                                                                                && line->GetPoint(0).y == line->GetPoint(1).y) {
            ++zeroLength;
        }
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(zeroLength, 2) << "top and bottom of the column left out";
    double width = 0, height = 0;
    // The size still counts both columns, (100 + 100) × 10 = 2,000, although only 1,000 is drawn.
    table->GetPlanSize(width, height);
    EXPECT_EQ(width, 2000.0) << "the header's width counts every column";
}
