/*
 * Builds area cost tables from small hand-made plans and compares their cells with the expected
 * texts. A test places zones and parts, switches columns on in the settings and calls Build, which
 * passes the document and the settings to the table builder. Zone levels 0, 1 and 2 appear as the
 * zone, area and space columns, and cutting one level against another decides the rows. The last
 * test covers the settings alone, saved and loaded through the registry.
 */
#include "document/CCorbelDocState.h"
#include "reports/TableTestSupport.h"
#include "reports/TallyFixture.h"
#include "reports/areacost/AreaCostLocations.h"
#include "reports/areacost/AreaCostTable.h"
#include "reports/areacost/AreaCostTableSettings.h"

#include <algorithm>

using tabletest::Cells;
using tabletest::Grid;
using tabletest::Q;
using tabletest::Rect;

namespace {

// Runs up the left side first, which is clockwise with y pointing up and gives a negative signed
// area. The cutting must not depend on the direction in which an outline was drawn.
skPolygon Clockwise(double x, double y, double w, double h)
{
    return skPolygon({skPoint(x, y), skPoint(x, y + h), skPoint(x + w, y + h), skPoint(x + w, y)}, 1, 0, 0, 0);
}

class AreaCostTableTest : public tabletest::TallyTest
{
protected:
    skZone* Zone(const skPolygon& outline, int level, const char* name, int capacity)
    {
        skZone* zone = AddZone(outline, level, name);
        zone->m_capacity = capacity;
        return zone;
    }
    std::unique_ptr<skTable> Build(bool singleFile = true)
    {
        return BuildAreaCostTable(*document, settings, areaCost, singleFile);
    }
    // Not loaded from the registry in these tests, so the columns in a table are those the test
    // itself switches on.
    AreaCostTableSettings areaCost;
};

} // namespace

TEST_F(AreaCostTableTest, ZonesCutAgainstAreasGiveTheInsidePiecesAndTheRemainder)
{
    // Z (10 m × 10 m, 10 seats, drawn clockwise) holds A (4 m × 4 m, 4 seats); B crosses Z's
    // right border; C lies outside every zone.
    Zone(Clockwise(0, 0, 10000, 10000), 0, "Z", 10);
    Zone(Rect(1000, 1000, 4000, 4000), 1, "A", 4);
    Zone(Rect(8000, 0, 4000, 2000), 1, "B", 3);
    Zone(Rect(20000, 0, 1000, 1000), 1, "C", 1);
    areaCost.ZoneSum0 = areaCost.ZoneSum1 = 1;
    areaCost.CapacitySeats = areaCost.Area = areaCost.AreaPerMan = 1;
    const auto table = Build();
    ASSERT_TRUE(table);
    // Z's 100 m² split into A with 16, the 2 m × 2 m of B that lies inside with 4, and a remainder
    // of 80. B's piece shows 0 seats instead of 3 and the remainder 0 instead of Z's 10, so
    // neither has an area per person. C gets no row.
    EXPECT_EQ(Cells(*table), (Grid{{Q("ゾーン名称"), Q("エリア名称"), Q("収容人数"), Q("床面積"), Q("一人あたり床面積")},
                                  {Q("Z"), Q("A"), Q("4人"), Q("16.000㎡"), Q("4.000㎡")},
                                  {Q("Z"), Q("B"), Q("0人"), Q("4.000㎡"), Q("-")},
                                  {Q("Z"), Q(""), Q("0人"), Q("80.000㎡"), Q("-")}}));
    // The column index comes first: (4, 2) is the dash in B's row, centred, and (3, 1) is A's
    // floor area, aligned right.
    EXPECT_EQ(table->GetCellAlign(4, 2), kCellAlignCenter);
    EXPECT_EQ(table->GetCellAlign(3, 1), kCellAlignRight);
    EXPECT_EQ(table->HeaderRows(), 1);
    EXPECT_EQ(table->FooterRows(), 0);
}

TEST_F(AreaCostTableTest, EqualNamesGatherIntoOneRowAndPartsCountOncePerLocation)
{
    Zone(Rect(0, 0, 2000, 1000), 0, "A", 2);
    Zone(Rect(5000, 0, 1000, 1000), 0, "A", 3);
    Zone(Rect(1000, 0, 2000, 1000), 0, "B", 0);
    skPart* part = AddPart("K社", "ロッカー", "L1", 0, 1500, 500); // in A and in B
    part->m_acquisitionPrice = 1000000;
    part->m_leaseRate = 2.5;
    part = AddPart("K社", "ロッカー", "L1", 0, 500, 500);
    part->m_acquisitionPrice = 1000001;
    part->m_leaseRate = 2.5;
    areaCost.ZoneSum0 = areaCost.GatherSameName = 1;
    areaCost.CapacitySeats = areaCost.Area = areaCost.LeaseMonthly = areaCost.OriginalCost = 1;
    const auto table = Build();
    ASSERT_TRUE(table);
    // The two zones named A add up to 2 + 3 seats and 2 + 1 m². Their parts' lease is 2.5 % of
    // 2,000,001 yen, or 50,000.025, which is raised to the next hundred, 50,100; B's exact 25,000
    // stays as it is. The shared part counts in full in both rows.
    EXPECT_EQ(Cells(*table),
              (Grid{{Q("ゾーン名称"), Q("収容人数"), Q("床面積"), Q("月額リース料"), Q("取得価額")},
                    {Q("A"), Q("5人"), Q("3.000㎡"), Q("50,100円"), Q("2,000,001円")},
                    {Q("B"), Q("0人"), Q("2.000㎡"), Q("25,000円"), Q("1,000,000円")}}));
}

TEST_F(AreaCostTableTest, RentAndRatesFollowTheirRoundingRules)
{
    // 33.0579 m² at 10,000 yen a tsubo is 10 tsubo.
    Zone(Rect(0, 0, 5749.6, 5749.6), 0, "Z", 0);
    // The rent per tsubo is kept as text in this file property and appears in its column as typed,
    // so the amount has to be read out of the string.
    document->State().m_strFileProperty[17] = QStringLiteral("10000円");
    areaCost.ZoneSum0 = 1;
    areaCost.Area = areaCost.RentPerArea = areaCost.Rent = areaCost.RentPerMan = areaCost.StorageOccupied =
        areaCost.FurnitureOccupied = 1;
    const auto table = Build();
    ASSERT_TRUE(table);
    // With no seats and no parts the last three cells hold two dashes and a rate of 0.0 %.
    EXPECT_EQ(Cells(*table)[1], (std::vector<QString>{Q("Z"), Q("33.058㎡"), Q("10000円／坪"), Q("100,000円"), Q("-"),
                                                      Q("-"), Q("0.0％")}));
    // This price has no digits to read, so the rent becomes 0 yen and the table is still built.
    document->State().m_strFileProperty[17] = QStringLiteral("坪一万円");
    EXPECT_EQ(Cells(*Build())[1][3], Q("0円"));
}

TEST_F(AreaCostTableTest, MissingLocationsAreReportedOnlyForASingleFile)
{
    struct Case
    {
        std::array<int, 4> switches; // FloorSum, ZoneSum0..2
        const char* message;
    };
    // A single level 0 zone leaves floors, areas and spaces all missing. In the second case the
    // zone switch is therefore satisfied, and the message names the areas.
    Zone(Rect(0, 0, 1000, 1000), 0, "Z", 0);
    const Case cases[] = {{{1, 0, 0, 0}, "床を配置してください"},
                          {{0, 1, 1, 0}, "エリアを配置してください"},
                          {{0, 0, 0, 1}, "スペースを配置してください"}};
    for (const Case& c : cases) {
        areaCost.FloorSum = c.switches[0];
        areaCost.ZoneSum0 = c.switches[1];
        areaCost.ZoneSum1 = c.switches[2];
        areaCost.ZoneSum2 = c.switches[3];
        // Emptied for each case, and the silent build runs first, so an empty list afterwards
        // shows that it reported nothing.
        boxes.clear();
        EXPECT_FALSE(Build(false));
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_FALSE(Build(true));
        EXPECT_EQ(boxes, QStringList{Q(c.message)});
    }
}

TEST_F(AreaCostTableTest, SpacesCutAgainstZonesDirectlyWhenAreasAreOff)
{
    // The space lies at level 2 with no level 1 between: it takes 1 m² of the zone's 4, and the
    // remainder row keeps 3.
    Zone(Rect(0, 0, 2000, 2000), 0, "Z", 0);
    Zone(Rect(0, 0, 1000, 1000), 2, "S", 2);
    areaCost.ZoneSum0 = areaCost.ZoneSum2 = 1;
    areaCost.Area = 1;
    const auto table = Build();
    ASSERT_TRUE(table);
    EXPECT_EQ(Cells(*table), (Grid{{Q("ゾーン名称"), Q("スペース名称"), Q("床面積")},
                                  {Q("Z"), Q("S"), Q("1.000㎡")},
                                  {Q("Z"), Q(""), Q("3.000㎡")}}));
}

TEST(AreaCostTableSettings, DefaultsRoundTripAndColumnCount)
{
    tabletest::RegistryScope registry;
    ASSERT_TRUE(platform::registry::createUserSection(u"Others"));
    AreaCostTableSettings settings;
    settings.Load();
    EXPECT_EQ(settings.ZoneSum0, 1);
    EXPECT_EQ(settings.Area, 1);
    EXPECT_EQ(settings.FloorSum + settings.Rent + settings.BookValue, 0);
    EXPECT_EQ(settings.CountColumns(), 2);
    settings.FloorSum = 1;
    settings.FO_MoveArea = 1; // adds no column
    settings.BookValue = 1;
    settings.MultiFiles = {QStringLiteral("/a.q3d"), QStringLiteral("/b.q3d")};
    // The two default columns plus the floor and the book value make 4; the list of files adds
    // none either.
    EXPECT_EQ(settings.CountColumns(), 4);
    settings.Save();
    AreaCostTableSettings loaded;
    loaded.Load();
    EXPECT_EQ(loaded.FloorSum, 1);
    EXPECT_EQ(loaded.BookValue, 1);
    EXPECT_EQ(loaded.MultiFiles, settings.MultiFiles);
    // Saving and loading keep the floor and zone switches on together; Normalize settles the
    // conflict in favour of the zone.
    loaded.Normalize();
    EXPECT_EQ(loaded.FloorSum, 0); // ZoneSum0 stayed on
}
