/*
 * Checks how parts are counted by place: finding the zones at a point, merging equal parts into
 * lines, sorting the lines and laying them out as a table. Most table tests share Layout(), whose
 * parts differ in what encloses them, so the same four parts give different rows in each tally.
 * The floor and zone tallies drop a part that lies nowhere, while the fixtures tally lists it with
 * blank names. The row functions are also tested alone on hand-made lines, and the tally settings
 * through Normalize and a round trip through the registry.
 */
#include "reports/TableTestSupport.h"
#include "reports/TallyFixture.h"
#include "reports/tallies/PartCountRows.h"
#include "reports/tallies/PartCountTableSettings.h"
#include "reports/tallies/PartCountTallies.h"
#include "reports/tallies/ZoneAtPoint.h"

using tabletest::Cells;
using tabletest::Grid;
using tabletest::Q;
using tabletest::Rect;

namespace {

const QString N = QStringLiteral("<null>");

class PartCountTalliesTest : public tabletest::TallyTest
{
protected:
    // Two floors side by side ("1F" 西 and 東), a zone over both with an area and a space in the
    // west, and parts: two desks in the west space, a chair in the east, a desk beyond every
    // floor and zone.
    void Layout()
    {
        AddFloor(Rect(0, 0, 1000, 1000), "1F", "西");
        AddFloor(Rect(1000, 0, 1000, 1000), "1F", "東");
        AddZone(Rect(0, 0, 2000, 1000), 0, "本社");
        AddZone(Rect(0, 0, 1000, 1000), 1, "営業");
        AddZone(Rect(0, 0, 500, 500), 2, "会議");
        AddPart("K社", "デスク", "D1", 50000, 250, 250);
        AddPart("K社", "デスク", "D1", 50000, 300, 300);
        // Inside the zone but in neither the area nor the space, so its names for those two levels
        // are blank.
        AddPart("A社", "チェア", "C1", 1234, 1500, 500);
        AddPart("K社", "デスク", "D1", 50000, 5000, 5000);
    }
};

} // namespace

TEST_F(PartCountTalliesTest, ZoneAtPointNamesEveryLevelMetAndAnswersTheDeepestAfterTheFirst)
{
    // The space comes first in the list, then its zone and area.
    AddZone(Rect(0, 0, 500, 500), 2, "会議");
    AddZone(Rect(0, 0, 2000, 1000), 0, "本社");
    skZone* area = AddZone(Rect(0, 0, 1000, 1000), 1, "営業");
    // Filled beforehand to show that a hit overwrites the name, and further down that a miss
    // leaves it as it was.
    QString zone = Q("前"), areaName, space;
    // All three outlines contain the point and all three names are filled. The zone returned is
    // the deepest of those after the first one met: the space heads the list and is passed over in
    // favour of the area.
    EXPECT_EQ(FindZoneAtPoint(list(), skPoint(100, 100), zone, areaName, space), area);
    EXPECT_EQ(zone, Q("本社"));
    EXPECT_EQ(areaName, Q("営業"));
    EXPECT_EQ(space, Q("会議"));
    QString untouched = Q("前");
    EXPECT_EQ(FindZoneAtPoint(list(), skPoint(9000, 9000), untouched, areaName, space), nullptr);
    EXPECT_EQ(untouched, Q("前"));
}

TEST_F(PartCountTalliesTest, FloorTallyGroupsByTheChosenFloorNamesAndLeavesOutPartsOnNoFloor)
{
    Layout();
    // 床名称２, 品名, 数量, 金額, （空）; total on.
    auto table = BuildLocationTally(*document, settings, FieldSetLayout(0, {1, 3, 6, 7, 8}, true, false));
    ASSERT_TRUE(table);
    // Both desks in the west merge into one line of 2 × 50,000. The desk at (5000, 5000) is on no
    // floor, so the total is 101,234 and not 151,234.
    EXPECT_EQ(Cells(*table), (Grid{{Q("床名称２"), Q("品名"), Q("数量"), Q("金額"), Q("")},
                                  {Q("東"), Q("チェア"), Q("1"), Q("1,234"), N},
                                  {Q("西"), Q("デスク"), Q("2"), Q("100,000"), N},
                                  {N, Q("合計"), N, Q("101,234"), N}}));
    EXPECT_EQ(table->FooterRows(), 1);
    EXPECT_EQ(table->GetCellAlign(3, 3), kCellAlignLeft);
    EXPECT_EQ(table->GetCellAlign(2, 1), kCellAlignRight);
    // No line is drawn on either side of the boundary between columns 1 and 2 in the total row, so
    // 合計 and the blank cell beside it look like one.
    EXPECT_EQ(table->HasRightBorder(1, 3), 0);
    EXPECT_EQ(table->HasLeftBorder(2, 3), 0);

    // Without a location field the floors do not part the lines, but a part on no floor stays out.
    table = BuildLocationTally(*document, settings, FieldSetLayout(0, {2, 3, 4, 6}, true, false));
    ASSERT_TRUE(table);
    EXPECT_EQ(Cells(*table), (Grid{{Q("メーカー"), Q("品名"), Q("品番"), Q("数量")},
                                  {Q("A社"), Q("チェア"), Q("C1"), Q("1")},
                                  {Q("K社"), Q("デスク"), Q("D1"), Q("2")}}));
    // The total was asked for, but without the amount field there is nothing to add up, and the
    // row is left out.
    EXPECT_EQ(table->FooterRows(), 0);
}

TEST_F(PartCountTalliesTest, ZoneTallySortsByTheZoneLevelsInTheSetsOrder)
{
    Layout();
    // スペース名称, ゾーン名称, 品番, 数量 without total.
    auto table = BuildLocationTally(*document, settings, FieldSetLayout(1, {2, 0, 5, 7}, false, false));
    ASSERT_TRUE(table);
    // The space is the set's first field and therefore the first sort key, which puts the blank
    // name on top. The desk outside every zone is not counted, hence 2 and not 3.
    EXPECT_EQ(Cells(*table), (Grid{{Q("スペース名称"), Q("ゾーン名称"), Q("品番"), Q("数量")},
                                  {Q(""), Q("本社"), Q("C1"), Q("1")},
                                  {Q("会議"), Q("本社"), Q("D1"), Q("2")}}));
}

TEST_F(PartCountTalliesTest, FixturesTallyListsPartsOutsideEveryZoneAndTotalsOnlyWithTheAmounts)
{
    Layout();
    PartCountTableSettings tally;
    tally.Zone1 = tally.ProductName = tally.Count = tally.Sum = tally.Total = 1;
    // The last argument asks for a message when there is nothing to count.
    auto table = BuildPartCountTable(*document, settings, tally, false, true);
    ASSERT_TRUE(table);
    // The total under the amounts, "合計" two columns to its left; no column without a heading.
    EXPECT_EQ(Cells(*table), (Grid{{Q("エリア名称"), Q("品名"), Q("数量"), Q("金額")},
                                  {Q(""), Q("チェア"), Q("1"), Q("1,234")},
                                  {Q(""), Q("デスク"), Q("1"), Q("50,000")},
                                  {Q("営業"), Q("デスク"), Q("2"), Q("100,000")},
                                  {N, Q("合計"), N, Q("151,234")}}));
    EXPECT_EQ(table->FooterRows(), 1);

    tally.Sum = 0;
    table = BuildPartCountTable(*document, settings, tally, false, true);
    ASSERT_TRUE(table);
    // Heading and three lines. Total is still 1 in the settings, yet no total row appears without
    // the amounts.
    EXPECT_EQ(table->Rows(), 4);
    EXPECT_EQ(table->Columns(), 3);
    EXPECT_EQ(Cells(*table)[3], (std::vector<QString>{Q("営業"), Q("デスク"), Q("2")}));

    // A newly constructed object has these column flags off, so the table below shows only what is
    // switched on here.
    tally = PartCountTableSettings();
    tally.Floor = tally.Maker = tally.Price = 1;
    table = BuildPartCountTable(*document, settings, tally, false, true);
    ASSERT_TRUE(table);
    // The one floor flag gives both floor name columns. The two desks in the west still share a
    // line, though no count is shown.
    EXPECT_EQ(Cells(*table), (Grid{{Q("床名称１"), Q("床名称２"), Q("メーカー"), Q("単価")},
                                  {Q(""), Q(""), Q("K社"), Q("50,000")},
                                  {Q("1F"), Q("東"), Q("A社"), Q("1,234")},
                                  {Q("1F"), Q("西"), Q("K社"), Q("50,000")}}));
}

TEST_F(PartCountTalliesTest, NothingToCountIsReportedOnlyWhenAsked)
{
    PartCountTableSettings tally;
    tally.Zone0 = tally.Count = 1;
    EXPECT_FALSE(BuildPartCountTable(*document, settings, tally, false, false));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(BuildPartCountTable(*document, settings, tally, false, true));
    EXPECT_EQ(boxes, QStringList{Q("パーツが入力されていません")});
}

TEST(PartCountLines, LinesSortByLocationsThenProductAndKeepTheirOrderWhenEqual)
{
    std::vector<PartCountRow> lines(4);
    lines[0].zoneName = QStringLiteral("B");
    lines[0].maker = QStringLiteral("x");
    lines[1].zoneName = QStringLiteral("A");
    lines[1].maker = QStringLiteral("y");
    lines[1].masterIndex = 1;
    lines[2].zoneName = QStringLiteral("A");
    lines[2].maker = QStringLiteral("y");
    lines[2].masterIndex = 2;
    lines[3].zoneName = QStringLiteral("A");
    lines[3].maker = QStringLiteral("a");
    // Up to three location keys come first, with -1 for an unused place. B therefore goes last
    // although its maker "x" sorts before "y". The two lines "Ay" are equal for the sort and keep
    // their order; their masterIndex of 1 and 2 only serves to tell them apart.
    SortPartCountLines(lines, {int(KeyZoneName), -1, -1});
    std::vector<QString> order;
    for (const PartCountRow& line : lines)
        order.push_back(line.zoneName + line.maker + QString::number(line.masterIndex));
    EXPECT_EQ(order, (std::vector<QString>{QStringLiteral("Aa-1"), QStringLiteral("Ay1"), QStringLiteral("Ay2"),
                                           QStringLiteral("Bx-1")}));
}

TEST(PartCountLines, FindPartCountRowComparesOnlyTheMaskedFields)
{
    std::vector<PartCountRow> rows(3);
    rows[0].maker = QStringLiteral("A");
    rows[0].unitPrice = 100.0;
    rows[1].maker = QStringLiteral("B");
    rows[1].unitPrice = 100.0;
    rows[1].zoneName = QStringLiteral("Z1");
    rows[2].maker = QStringLiteral("B");
    rows[2].unitPrice = 100.0000001;
    rows[2].zoneName = QStringLiteral("Z2");
    PartCountRow key;
    key.maker = QStringLiteral("B");
    key.unitPrice = 100.0000001;
    key.zoneName = QStringLiteral("Z2");
    struct Case
    {
        unsigned mask;
        int row;
    };
    // The first row that agrees in every masked field wins. For the maker alone that is row 1;
    // adding the price moves on to row 2, as 100.0 and 100.0000001 count as different. A field
    // left at its default in both key and rows, such as the area name or the master, agrees
    // everywhere and changes nothing.
    const Case cases[] = {
        {0, 0},                              // no field compared: the first row
        {KeyMaker, 1},                       {KeyMaker | KeyUnitPrice, 2} /* the price exactly */,
        {KeyMaker | KeyZoneName, 2},         {KeyUnitPrice | KeyAreaName, 2},
        {KeyMaster | KeyMaker, 1},           {0x20 | KeyMaker, 1} /* no group index field: ignored */,
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindPartCountRow(rows, c.mask, key), c.row) << std::hex << c.mask;
    key.maker = QStringLiteral("b");
    EXPECT_EQ(FindPartCountRow(rows, KeyMaker, key), -1) << "texts compare case-sensitively";
    // With a mask of 0 the first row matches, but an empty list has none, so the answer is -1.
    EXPECT_EQ(FindPartCountRow({}, 0, key), -1);

    // The tallies merge lines by the same rule.
    PartCountLines lines(KeyMaker | KeyZoneName);
    for (const PartCountRow& row : rows)
        lines.Add(row);
    for (const PartCountRow& row : rows)
        EXPECT_EQ(FindPartCountRow(lines.Lines(), KeyMaker | KeyZoneName, row),
                  FindPartCountRow(rows, KeyMaker | KeyZoneName, row));
}

TEST(PartCountTableSettings, NormalizeKeepsTheFloorAndTheZoneLevelsApart)
{
    struct Case
    {
        std::array<int, 4> in, out; // Floor, Zone0, Zone1, Zone2
    };
    // A zone level beats the floor when both are on; with nothing on, Zone0 is switched on; the
    // floor alone is left as it is.
    const Case cases[] = {{{1, 0, 1, 0}, {0, 0, 1, 0}}, {{0, 0, 0, 0}, {0, 1, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}};
    for (const Case& c : cases) {
        PartCountTableSettings settings;
        settings.Floor = c.in[0], settings.Zone0 = c.in[1], settings.Zone1 = c.in[2], settings.Zone2 = c.in[3];
        settings.Normalize();
        EXPECT_EQ((std::array<int, 4>{settings.Floor, settings.Zone0, settings.Zone1, settings.Zone2}), c.out);
    }
}

TEST(PartCountTableSettings, RegistryDefaultsRoundTripAndMissingEntries)
{
    tabletest::RegistryScope registry;
    ASSERT_TRUE(platform::registry::createUserSection(u"Others")); // the application key exists
    PartCountTableSettings settings;
    LoadPartCountTableSettings(settings);
    // Nothing has been stored for this table yet, so these are the values Load falls back on: zone
    // name, maker, product name, product number and count.
    EXPECT_EQ((std::array<int, 11>{settings.Floor, settings.Zone0, settings.Zone1, settings.Zone2, settings.Maker,
                                   settings.ProductName, settings.ProductNumber, settings.Price, settings.Count,
                                   settings.Sum, settings.Total}),
              (std::array<int, 11>{0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0}));
    EXPECT_TRUE(settings.MultiFiles.isEmpty());

    settings.Floor = 1;
    settings.Total = 1;
    settings.OfficeName = 1;
    // 310 characters, longer than the 260 of the classic Windows path limit, to show that long
    // entries are not cut.
    const QString longPath = QStringLiteral("/data/") + QString(300, u'a') + QStringLiteral(".q3d");
    settings.MultiFiles = {QStringLiteral("/data/a.q3d"), longPath, QStringLiteral("/data/c.q3d")};
    SavePartCountTableSettings(settings);
    PartCountTableSettings loaded;
    LoadPartCountTableSettings(loaded);
    // Zone0 is on as well, and the floor still comes back as 1: the flags return as they were
    // stored.
    EXPECT_EQ(loaded.Floor, 1);
    EXPECT_EQ(loaded.Total, 1);
    EXPECT_EQ(loaded.OfficeName, 1);
    EXPECT_EQ(loaded.MultiFiles, settings.MultiFiles);

    const auto key = platform::registry::createUserSection(u"PartCountTable");
    ASSERT_TRUE(key);
    // Entries are numbered from 0, so this removes the second one. It reads as an empty string and
    // keeps its place, which leaves c.q3d third.
    key->deleteValue(u"MultiFile1");
    LoadPartCountTableSettings(loaded);
    EXPECT_EQ(loaded.MultiFiles, (QStringList{QStringLiteral("/data/a.q3d"), QString(), QStringLiteral("/data/c.q3d")}));
    // A count far beyond the entries held reads no more than the key can hold.
    key->setDword(u"MultiFileMax", 0x7FFFFFFF);
    LoadPartCountTableSettings(loaded);
    // The stored count is limited by the number of values in the key, so a damaged count cannot
    // make the loader try two billion entries.
    EXPECT_LE(loaded.MultiFiles.size(), key->valueNames().size());
}
