/*
 * Checks the part attribute table: which columns the chosen items give, which parts are listed and
 * how unset values appear. Each test places parts, picks items and one of three listing rules, and
 * compares the resulting cells or row count.
 */
#include "reports/TableTestSupport.h"
#include "reports/TallyFixture.h"
#include "reports/attributes/AttrTable.h"
#include "reports/attributes/AttrTableSettings.h"

using tabletest::Cells;
using tabletest::Grid;
using tabletest::Q;
using tabletest::Rect;

namespace {

// Marks a cell that has no value for the part, as distinct from a value whose text is empty.
const QString kNullField = QStringLiteral("<null>");
using S = AttrTableSettings;

class AttrTableTest : public tabletest::TallyTest
{
protected:
    // The items are indexes of switches to turn on, so their order in the list does not set the
    // order of the columns.
    std::unique_ptr<skTable> Build(std::initializer_list<int> items, int output)
    {
        AttrTableSettings attributes;
        for (const int item : items)
            attributes.items[std::size_t(item)] = 1;
        attributes.output = output;
        return BuildAttrTable(*document, settings, attributes, true);
    }
};

} // namespace

TEST_F(AttrTableTest, TheFloorTakesTwoColumnsAndTheListingRuleKeepsPartsByTheirSetItems)
{
    AddFloor(Rect(0, 0, 1000, 1000), "1F", "東");
    skPart* desk = AddPart("K社", "デスク", "D1", 0, 500, 500);
    AddPart("", "チェア", "C1", 0, 5000, 5000);
    // The desk stands on the floor and the chair at 5000, 5000 is off it, so the chair's two floor
    // cells are null.
    auto table = Build({S::Floor}, S::AllParts);
    ASSERT_TRUE(table);
    EXPECT_EQ(Cells(*table), (Grid{{Q("床名称1"), Q("床名称2")}, {Q("1F"), Q("東")}, {kNullField, kNullField}}));

    table = Build({S::Maker, S::ProductName}, S::EveryItemSet); // the chair has no maker
    ASSERT_TRUE(table);
    EXPECT_EQ(Cells(*table), (Grid{{Q("メーカー"), Q("品名")}, {Q("K社"), Q("デスク")}}));
    table = Build({S::Maker, S::ProductName}, S::AnyItemSet);
    ASSERT_TRUE(table);
    // The header and both parts: the chair has no maker but does have a product name, which is
    // enough here.
    EXPECT_EQ(table->Rows(), 3);

    desk->m_currentStorage = 1234.5;
    desk->m_leaseRate = 1.5;
    desk->m_depreciationMethod = 5; // a lease
    desk->m_acquisitionYear = 2024, desk->m_acquisitionMonth = 4, desk->m_acquisitionDay = 0;
    table = Build({S::CurrStorage, S::LeaseRate, S::LeaseAcquisition}, S::AnyItemSet);
    ASSERT_TRUE(table);
    // The date lacks its day and shows a dash. The chair has none of the three items set and gets
    // no row.
    EXPECT_EQ(Cells(*table), (Grid{{Q("現状収納量"), Q("契約年月日"), Q("リース料率")},
                                  {Q("1,234.50fm"), Q("-"), Q("1.500％")}}));
    EXPECT_EQ(table->GetCellAlign(1, 1), kCellAlignCenter);
}

TEST_F(AttrTableTest, DepreciationColumnsLookOnlyAtPartsWithASchedule)
{
    skPart* plain = AddPart("K社", "デスク", "D1", 0, 500, 500);
    skPart* scheduled = AddPart("K社", "チェア", "C1", 0, 500, 500);
    scheduled->m_depreciationMethod = 1;
    scheduled->m_residualPercent = 10;
    scheduled->m_acquisitionPrice = 120000;
    plain->m_acquisitionPrice = 5000;
    // Output 0: the plain part's items are not looked at, so none is unset.
    auto table = Build({S::OriginalCost, S::SalvageValue}, S::EveryItemSet);
    ASSERT_TRUE(table);
    EXPECT_EQ(Cells(*table), (Grid{{Q("取得価額"), Q("残存割合（％）")}, {kNullField, kNullField}, {Q("120,000円"), Q("10％")}}));
    table = Build({S::OriginalCost, S::SalvageValue}, S::AnyItemSet);
    ASSERT_TRUE(table);
    // Under this rule the plain part disappears although it has a price, because its price is not
    // looked at; the header and the scheduled part remain.
    EXPECT_EQ(table->Rows(), 2);
    scheduled->m_residualPercent = 0;
    table = Build({S::SalvageValue}, S::AllParts);
    // Row 2 is the scheduled part. A residual of 0 gives an empty text, not the null mark.
    EXPECT_EQ(Cells(*table)[2][0], Q(""));
}

TEST_F(AttrTableTest, NoColumnOrNoPartIsReported)
{
    // The document holds no parts, yet the first message is about the missing items: that check
    // comes before the search for parts.
    EXPECT_FALSE(Build({}, S::AllParts));
    EXPECT_FALSE(Build({S::Maker}, S::AllParts));
    EXPECT_EQ(boxes, (QStringList{Q("パーツ情報表に表示する情報が一つも選択されていません"),
                                  Q("条件に適合するパーツが入力されていません")}));
}
