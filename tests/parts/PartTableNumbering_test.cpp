// Table numbers of parts whose label shows code 99: shared by a product and
// size, ordered by the numbers they had, kept in the list as a parts total
// that undo brings back, and found again by the whole ID once an edit has
// replaced a part.
#include "PartFixture.h"

#include "core/PartAttrChange.h"
#include "core/persist/CCompoundStorage.h"
#include "parts/totals/CPartsTotalData.h"
#include "parts/totals/PartTableNumbering.h"

namespace {

using parttest::PartTest;

class TableNumberingTest : public PartTest
{
protected:
    TableNumberingTest()
    {
        chair->Name1 = QStringLiteral("椅子");
        chair->Number1 = QStringLiteral("C-1");
        chair->PlanBox = skRect(0, 0, 500, 500);
        document.masters.push_back(chair.get());
    }

    // Places a part of the master into the list as the part mode does.
    skPart* Add(skPartMaster* master, bool numbered = true)
    {
        auto part = Place(0, 0, 0.0, master);
        if (numbered)
            part->m_attrDisp.m_display2 = skPart::kTableNumberCode;
        skPart* raw = part.release();
        raw->SetBornAtLast(list);
        list.AddTail(raw);
        PartTableNumbering::AssignPartTableNumber(list, *raw);
        return raw;
    }

    int Members() const { return int(list.GetAliveMembers().size()); }

    std::unique_ptr<skPartMaster> chair = parttest::MakeDesk();
};

TEST_F(TableNumberingTest, EqualProductsShareANumberInTheOrderOfTheirOldNumbers)
{
    skPart* chairA = Add(chair.get());
    skPart* chairB = Add(chair.get());
    skPart* deskA = Add(desk.get());
    EXPECT_EQ(chairA->m_tableNumber, QStringLiteral("1"));
    EXPECT_EQ(chairB->m_tableNumber, QStringLiteral("1"));
    EXPECT_EQ(deskA->m_tableNumber, QStringLiteral("2"));

    // The rows follow the old numbers, not the order of placement.
    chairA->m_tableNumber = chairB->m_tableNumber = QStringLiteral("5");
    PartTableNumbering::UpdatePartsNewTableNum(list, 1);
    EXPECT_EQ(deskA->m_tableNumber, QStringLiteral("1"));
    EXPECT_EQ(chairA->m_tableNumber, QStringLiteral("2"));

    // Another price keeps the row; another size makes one of its own.
    PartAttrChange price;
    price.price.Set(99);
    chairB->ApplyExtAttrChange(price);
    PartTableNumbering::UpdatePartsNewTableNum(list, 0);
    EXPECT_EQ(chairB->m_tableNumber, chairA->m_tableNumber);
    chairB->m_widthScale = 1.5;
    PartTableNumbering::UpdatePartsNewTableNum(list, 0);
    EXPECT_NE(chairB->m_tableNumber, chairA->m_tableNumber);
    EXPECT_EQ(chairB->m_tableNumber, QStringLiteral("3"));
}

TEST_F(TableNumberingTest, ARebuildWithTheSameRowsKeepsTheStoredTotal)
{
    Add(desk.get());
    Add(chair.get());
    CPartsTotalData* total = CPartsTotalData::FindPartsTotal(list);
    ASSERT_NE(total, nullptr);
    const int members = Members();
    const int events = document.tableEvents;
    PartTableNumbering::UpdatePartsNewTableNum(list, 1);
    EXPECT_EQ(CPartsTotalData::FindPartsTotal(list), total);
    EXPECT_EQ(Members(), members);
    EXPECT_EQ(document.tableEvents, events + 1);

    // A part that no longer shows the number loses it; the total changes with its rows.
    skPart* plain = static_cast<skPart*>(list.GetAliveMembers().front());
    plain->m_attrDisp.m_display2 = 0;
    PartTableNumbering::UpdatePartsNewTableNum(list, 0);
    EXPECT_TRUE(plain->m_tableNumber.isEmpty());
    EXPECT_NE(CPartsTotalData::FindPartsTotal(list), total);
}

TEST_F(TableNumberingTest, WithoutNumberedPartsOnlyTheOthersAreCleared)
{
    skPart* part = Add(desk.get(), false);
    part->m_tableNumber = QStringLiteral("4");
    const int members = Members();
    PartTableNumbering::UpdatePartsNewTableNum(list, 0);
    EXPECT_TRUE(part->m_tableNumber.isEmpty());
    EXPECT_EQ(Members(), members);
    EXPECT_EQ(CPartsTotalData::FindPartsTotal(list), nullptr);
}

TEST_F(TableNumberingTest, PartsAreFoundByTheirWholeIdAfterAReplacement)
{
    // IDs above 32 bits: a lookup by the low half alone finds nothing.
    document.ids.SetCounter(0x100000000ull * 3 + 10);
    skPart* first = Add(chair.get());
    skPart* second = Add(chair.get());
    ASSERT_GT(second->m_id.GetValue() >> 32, 0u);

    // An edit replaces the first part by a copy that takes over its ID; the
    // copy must be numbered through the stored total.
    list.NextStep();
    POSITION at = nullptr;
    list.ForEachAt([&](POSITION position, skPrimitive* object) {
        if (object == first)
            at = position;
    });
    auto* copy = static_cast<skPart*>(first->Clone());
    list.ReplaceAt(at, first, copy);
    copy->m_tableNumber.clear();
    second->m_tableNumber.clear();
    PartTableNumbering::RenumberPartTableNumbers(list);
    EXPECT_EQ(copy->m_tableNumber, QStringLiteral("1"));
    EXPECT_EQ(second->m_tableNumber, QStringLiteral("1"));

    // After the history is purged the rows hold the live parts again.
    list.PurgeHistory();
    CPartsTotalData* total = CPartsTotalData::FindPartsTotal(list);
    ASSERT_NE(total, nullptr);
    ASSERT_EQ(total->m_rows.size(), 1u);
    ASSERT_EQ(total->m_rows[0]->entries.size(), 2u);
    for (const auto& entry : total->m_rows[0]->entries)
        EXPECT_TRUE(entry.part == copy || entry.part == second);
}

TEST_F(TableNumberingTest, ResetReplacesEveryPartByAnUnnumberedCopy)
{
    EXPECT_EQ(PartTableNumbering::ResetPartTableNumbers(list), 0);
    Add(desk.get());
    Add(chair.get(), false);
    list.NextStep();
    EXPECT_EQ(PartTableNumbering::ResetPartTableNumbers(list), 99);
    for (skPrimitive* object : list.GetAliveMembers()) {
        if (auto* part = dynamic_cast<skPart*>(object)) {
            EXPECT_TRUE(part->m_tableNumber.isEmpty());
            EXPECT_NE(part->m_attrDisp.m_display2, 99);
            EXPECT_EQ(part->m_born, list.GetLastStep());
        }
    }
}

// The total has no form in the image (it is rebuilt after opening): a saved
// layout with numbered parts opens without a damaged entry.
TEST_F(TableNumberingTest, TheTotalIsLeftOutOfTheImageSoItOpensWithoutADamagedEntry)
{
    Add(chair.get());
    Add(desk.get());
    ASSERT_NE(CPartsTotalData::FindPartsTotal(list), nullptr);

    using platform::storage::MemoryBlock;
    auto block = MemoryBlock::allocate(0);
    {
        CCompoundStorage cs;
        ASSERT_TRUE(cs.CreateOnHGlobal(block));
        list.LoadSaveOle(cs, true, -1);
        const std::uint32_t size = cs.GetSize();
        cs.Close();
        block = MemoryBlock::fromBytes(block->bytes().left(size));
    }
    skPrimitiveList loaded;
    CCompoundStorage cs;
    ASSERT_TRUE(cs.OpenOnHGlobal(block));
    ASSERT_TRUE(loaded.LoadSaveOle(cs, false, -1));
    EXPECT_FALSE(loaded.HasSkippedEntries());
    EXPECT_EQ(loaded.GetAliveMembers().size(), 2u);
    EXPECT_EQ(CPartsTotalData::FindPartsTotal(loaded), nullptr);
}

} // namespace
