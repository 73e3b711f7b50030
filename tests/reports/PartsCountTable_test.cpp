#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"
#include "parts/part/skPart.h"
#include "reports/TableTestSupport.h"
#include "reports/lists/TableSettings.h"
#include "reports/tallies/PartsCountTable.h"

using tabletest::Cells;
using tabletest::Grid;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

class PartsCountTableTest : public doctest::DocumentTest
{
protected:
    void SetUp() override
    {
        if (!m_resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
    }
    skPart* AddPart(const char* maker, const char* name, const char* number, double price, bool counted = true)
    {
        auto* part = new skPart();
        part->m_layer = document->GetCurrentLayer();
        part->SetMaker(Q(maker));
        part->SetName1(Q(name));
        part->SetProductNumber(Q(number));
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
    AddPart("K社", "デスク", "D1", 50000);
    AddPart("K社", "チェア", "C1", 12000);
    AddPart("K社", "デスク", "D1", 50000);
    AddPart("K社", "デスク", "D1", 45000);
    AddPart("K社", "ワゴン", "W1", 9000, false);
    const auto table = MakePartsCountTable(*document, settings, {});
    ASSERT_TRUE(table);
    EXPECT_EQ(Cells(*table), (Grid{{Q("メーカー"), Q("品名"), Q("品番"), Q("単価"), Q("数量"), Q("金額")},
                                  {Q("K社"), Q("デスク"), Q("D1"), Q("50,000"), Q("2"), Q("100,000")},
                                  {Q("K社"), Q("チェア"), Q("C1"), Q("12,000"), Q("1"), Q("12,000")},
                                  {Q("K社"), Q("デスク"), Q("D1"), Q("45,000"), Q("1"), Q("45,000")},
                                  {Q("<null>"), Q("<null>"), Q("合計"), Q("<null>"), Q("<null>"), Q("157,000")}}));
    EXPECT_EQ(table->HeaderRows(), 1);
    EXPECT_EQ(table->FooterRows(), 1);
    EXPECT_EQ(table->GetCellAlign(3, 1), kCellAlignRight);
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
    EXPECT_EQ(Cells(*table), (Grid{{Q("品名"), Q("品番"), Q("単価"), Q("数量"), Q("金額")},
                                  {Q("チェア"), Q("C1"), Q("2,000"), Q("1"), Q("2,000")},
                                  {Q("<null>"), Q("<null>"), Q("合計"), Q("<null>"), Q("2,000")}}));
}

TEST_F(PartsCountTableTest, NoCountedPartSaysWhy)
{
    EXPECT_FALSE(MakePartsCountTable(*document, settings, {}));
    AddPart("K社", "ワゴン", "W1", 9000, false);
    EXPECT_FALSE(MakePartsCountTable(*document, settings, {}));
    EXPECT_EQ(boxes, (QStringList{Q("パーツが入力されていません"), Q("パーツが選択されていません")}));
}
