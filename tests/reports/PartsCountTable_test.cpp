/*
 * Tallies the parts of a real document and compares the finished table cell by cell. AddPart fills
 * the document, MakePartsCountTable builds the table from it, and Cells turns that into rows of
 * texts in which "<null>" marks a cell without text. When nothing can be tallied the builder
 * returns null, and the reason is read from the messages gathered in boxes. The tests are skipped
 * where the resource library cannot be loaded.
 */
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"
#include "parts/part/skPart.h"
#include "reports/TableTestSupport.h"
#include "reports/lists/TableSettings.h"
#include "reports/tallies/PartsCountTable.h"

using tabletest::Cells;
using tabletest::Grid;

namespace {

QString CountText(const char* utf8) { return QString::fromUtf8(utf8); }

class PartsCountTableTest : public doctest::DocumentTest
{
protected:
    void SetUp() override
    {
        if (!m_resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
    }
    // Returns the part so that a test can go on to select it. With counted false the part is in
    // the document but must stay out of the tally.
    skPart* AddPart(const char* maker, const char* name, const char* number, double price, bool counted = true)
    {
        auto* part = new skPart();
        part->m_layer = document->GetCurrentLayer();
        part->SetMaker(CountText(maker));
        part->SetName1(CountText(name));
        part->SetProductNumber(CountText(number));
        part->SetPrice(price);
        part->SetCountedInTotal(counted ? 1 : 0);
        add(part);
        return part;
    }
    doctest::LibraryResourcesScope m_resources;
    TableSettings settings;
};

} // namespace

TEST_F(PartsCountTableTest, OneLinePerProductInTheOrderTheyFirstOccur)
{
    // The price is part of what makes a product: two desks at 50,000 merge into 100,000, while the
    // desk at 45,000 gets its own line after the chair. The uncounted wagon is left out, so the
    // total is 100,000 + 12,000 + 45,000 = 157,000.
    AddPart("K社", "デスク", "D1", 50000);
    AddPart("K社", "チェア", "C1", 12000);
    AddPart("K社", "デスク", "D1", 50000);
    AddPart("K社", "デスク", "D1", 45000);
    AddPart("K社", "ワゴン", "W1", 9000, false);
    const auto table = MakePartsCountTable(*document, settings, {});
    ASSERT_TRUE(table);
    EXPECT_EQ(Cells(*table), (Grid{{CountText("メーカー"), CountText("品名"), CountText("品番"), CountText("単価"), CountText("数量"), CountText("金額")},
                                  {CountText("K社"), CountText("デスク"), CountText("D1"), CountText("50,000"), CountText("2"), CountText("100,000")},
                                  {CountText("K社"), CountText("チェア"), CountText("C1"), CountText("12,000"), CountText("1"), CountText("12,000")},
                                  {CountText("K社"), CountText("デスク"), CountText("D1"), CountText("45,000"), CountText("1"), CountText("45,000")},
                                  {CountText("<null>"), CountText("<null>"), CountText("合計"), CountText("<null>"), CountText("<null>"), CountText("157,000")}}));
    EXPECT_EQ(table->HeaderRows(), 1);
    EXPECT_EQ(table->FooterRows(), 1);
    EXPECT_EQ(table->GetCellAlign(3, 1), kCellAlignRight);
    // Column comes before row, so row 4 is the total. The edge between columns 1 and 2 is open
    // there, seen from both of its cells.
    EXPECT_EQ(table->HasRightBorder(1, 4), 0);
    EXPECT_EQ(table->HasLeftBorder(2, 4), 0);
    EXPECT_EQ(table->HasRightBorder(4, 4), 1);
}

TEST_F(PartsCountTableTest, WithoutTheMakerColumnAndForTheSelectionOnly)
{
    AddPart("K社", "デスク", "D1", 1000);
    AddPart("K社", "チェア", "C1", 2000)->Select();
    const auto table = MakePartsCountTable(*document, settings, {true, false});
    ASSERT_TRUE(table);
    EXPECT_EQ(Cells(*table), (Grid{{CountText("品名"), CountText("品番"), CountText("単価"), CountText("数量"), CountText("金額")},
                                  {CountText("チェア"), CountText("C1"), CountText("2,000"), CountText("1"), CountText("2,000")},
                                  {CountText("<null>"), CountText("<null>"), CountText("合計"), CountText("<null>"), CountText("2,000")}}));
}

TEST_F(PartsCountTableTest, NoCountedPartSaysWhy)
{
    EXPECT_FALSE(MakePartsCountTable(*document, settings, {}));
    // A document holding only an uncounted part still gives no table, but the message differs from
    // that of an empty document.
    AddPart("K社", "ワゴン", "W1", 9000, false);
    EXPECT_FALSE(MakePartsCountTable(*document, settings, {}));
    EXPECT_EQ(boxes, (QStringList{CountText("パーツが入力されていません"), CountText("パーツが選択されていません")}));
}
