/*
 * Builds the floor list and the zone list from outlines placed in a document and compares the
 * cells with areas worked out by hand. Floors and zones go in through the fixture's helpers, the
 * table makers read them from the document's list, and Cells or Text reads the result. Rows are
 * merged, nested or sorted on the way, so the tests place their elements in another order than the
 * one they expect. The fixture loads the resource library first, as the zone levels' names and the
 * messages come from it.
 */
#include "document/DocumentFixture.h"
#include "document/LibraryResourcesScope.h"
#include "elements/floor/skFloor.h"
#include "elements/zone/skZone.h"
#include "reports/TableTestSupport.h"
#include "reports/lists/FloorListTable.h"
#include "reports/lists/TableNumbers.h"
#include "reports/lists/TableSettings.h"
#include "reports/lists/ZoneListTable.h"

using tabletest::Cells;
using tabletest::Grid;

namespace {

QString ListText(const char* utf8) { return QString::fromUtf8(utf8); }

// Sides are in millimetres: 2000 by 3000 is listed as 6.000㎡. Reversing the corners keeps the
// shape but turns the sign of an area computed from them, which is what the clockwise cases are
// about.
skPolygon ListRect(double x, double y, double w, double h, bool clockwise = false)
{
    std::vector<skPoint> points{skPoint(x, y), skPoint(x + w, y), skPoint(x + w, y + h), skPoint(x, y + h)};
    if (clockwise)
        std::reverse(points.begin(), points.end());
    return skPolygon(points, 1, 0, 0, 0);
}

class ListTablesTest : public doctest::DocumentTest
{
protected:
    // The zone levels' names and the messages come from the resource library.
    void SetUp() override
    {
        if (!m_resources.Load())
            GTEST_SKIP() << "libRes.so is not built in this tree";
        // setCurrentResources hands back the library that was current before. It is kept until
        // TearDown puts it back, so that later tests in the same process do not run with this one.
        m_previous = platform::resource::setCurrentResources(
            platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    }
    void TearDown() override { platform::resource::setCurrentResources(std::move(m_previous)); }
    doctest::LibraryResourcesScope m_resources;
    std::unique_ptr<platform::resource::ResourceLibrary> m_previous;
    skFloor* AddFloor(const skPolygon& outline, const char* name1, const char* name2, int seats = 0)
    {
        skFloor::Values values;
        values.name1 = ListText(name1);
        values.name2 = ListText(name2);
        auto* floor = new skFloor(outline, values);
        floor->m_seats = seats;
        add(floor);
        return floor;
    }
    // The level is one of skZone's LevelZone, LevelArea and LevelSpace. Which zones enclose it is
    // not passed in; that follows from the outlines.
    skZone* AddZone(const skPolygon& outline, int level, const char* name)
    {
        auto* zone = new skZone(outline, level, ListText(name));
        add(zone);
        return zone;
    }
    TableSettings settings;
};

} // namespace

TEST(TableNumbers, RoundingAndFormats)
{
    struct Case
    {
        double value;
        const char* area;
    };
    // Values behave as if rounded to four decimals first and then to three. So 1.23449 becomes
    // 1.2345 and then 1.235, although rounding once would give 1.234, while 1.23438 becomes 1.2344
    // and then 1.234. Halves go away from zero, as -1.2345 shows.
    const Case cases[] = {{1.2345, "1.235㎡"}, {1.2344, "1.234㎡"}, {1.2349, "1.235㎡"}, {-1.2345, "-1.235㎡"},
                          {0.0, "0.000㎡"},    {1.23449, "1.235㎡"}, {1.23438, "1.234㎡"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatArea(c.value), ListText(c.area)) << c.value;
    // The second argument only chooses the unit, 0 for fm and 1 for L; the number is not
    // converted.
    EXPECT_EQ(FormatStorage(2.5, 0), ListText("2.500fm"));
    EXPECT_EQ(FormatStorage(2.5, 1), ListText("2.500L"));
}

TEST_F(ListTablesTest, FloorsWithEqualNamesShareARowAndClockwiseAreasArePositive)
{
    settings.capacityColumn = true;
    settings.partsLayerName = ListText("パーツ");
    AddFloor(ListRect(0, 0, 2000, 3000), "1F", "東", 12);
    // Shares the row of the floor above: 6 and 1 make 7.000㎡, where a negative clockwise area
    // would leave 5. The seats are not added up; the row keeps the 12 of the first floor and
    // ignores the 99.
    AddFloor(ListRect(5000, 0, 1000, 1000, true), "1F", "東", 99);
    AddFloor(ListRect(0, 5000, 1000, 2000), "1F", "", 4);
    const auto table = MakeFloorListTable(list(), settings);
    ASSERT_TRUE(table);
    // The floor without a second name comes first although it was placed last, as rows are sorted
    // by name. The total adds up the rows and not the floors: 7 + 2 = 9㎡ and 12 + 4 = 16 seats.
    EXPECT_EQ(Cells(*table),
              (Grid{{ListText("床名称１"), ListText("床名称２"), ListText("床面積"), ListText("パーツ実体面積"), ListText("可動面積"), ListText("作業面積"), ListText("収納量"), ListText("収容人数")},
                    {ListText("1F"), ListText(""), ListText("2.000㎡"), ListText("0.000㎡"), ListText("0.000㎡"), ListText("0.000㎡"), ListText("0.000fm"), ListText("4")},
                    {ListText("1F"), ListText("東"), ListText("7.000㎡"), ListText("0.000㎡"), ListText("0.000㎡"), ListText("0.000㎡"), ListText("0.000fm"), ListText("12")},
                    {ListText("<null>"), ListText("合計"), ListText("9.000㎡"), ListText("0.000㎡"), ListText("0.000㎡"), ListText("0.000㎡"), ListText("0.000fm"), ListText("16")}}));
    EXPECT_EQ(table->HeaderRows(), 1);
    EXPECT_EQ(table->FooterRows(), 1);
    EXPECT_EQ(table->GetCellFlags(0, 0), 0xF02);
    // Cells are addressed by column and then row, so this is the area in the first data row. Names
    // are aligned left, figures right.
    EXPECT_EQ(table->GetCellAlign(2, 1), kCellAlignRight);
    EXPECT_EQ(table->GetCellAlign(0, 1), kCellAlignLeft);
    EXPECT_EQ(table->GetRowHeight(1), table->GetStandardRowHeight());
    EXPECT_GT(table->GetColumnWidth(0), 0);
}

TEST_F(ListTablesTest, OnlySelectedFloorsTakePartWhenSomeAreSelected)
{
    AddFloor(ListRect(0, 0, 1000, 1000), "A", "");
    AddFloor(ListRect(2000, 0, 1000, 1000), "B", "")->Select();
    const auto table = MakeFloorListTable(list(), settings);
    ASSERT_TRUE(table);
    // Heading, floor B and total; A is left out as soon as another floor is selected.
    EXPECT_EQ(table->Rows(), 3);
    EXPECT_EQ(table->Text(0, 1), ListText("B"));
}

TEST_F(ListTablesTest, EmptyListsSayWhatIsMissing)
{
    EXPECT_FALSE(MakeFloorListTable(list(), settings));
    EXPECT_FALSE(MakeZoneListTable(list(), settings));
    // A table maker returns null when it has nothing to list, and each of the two calls left its
    // own message.
    EXPECT_EQ(boxes, (QStringList{ListText("床を配置してください"), ListText("ゾーンを配置してください")}));
}

TEST_F(ListTablesTest, ZonesAreListedOnceUnderTheirEnclosingZones)
{
    // Nesting by outline: 会議室 lies in 営業, which lies in 本社. 受付 lies in 本社 but in no area, so its
    // area name stays blank. 倉庫 lies outside every zone.
    AddZone(ListRect(0, 0, 10000, 10000), skZone::LevelZone, "本社");
    AddZone(ListRect(20000, 0, 1000, 1000, true), skZone::LevelSpace, "倉庫");
    AddZone(ListRect(1000, 1000, 4000, 4000), skZone::LevelArea, "営業");
    AddZone(ListRect(1500, 1500, 1000, 1000), skZone::LevelSpace, "会議室");
    AddZone(ListRect(8000, 8000, 1000, 1000), skZone::LevelSpace, "受付");
    AddZone(ListRect(30000, 0, 1000, 2000), skZone::LevelZone, "支社");
    const auto table = MakeZoneListTable(list(), settings);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Columns(), 18);
    Grid names;
    for (int r = 0; r < table->Rows(); ++r)
        names.push_back({table->Text(0, r), table->Text(1, r), table->Text(2, r)});
    // Within a zone the blank names sort first, so each zone or area precedes what it contains.
    // The space without a zone goes the other way: it comes after all the zones, just before the
    // total.
    EXPECT_EQ(names, (Grid{{ListText("ゾーン名称"), ListText("エリア名称"), ListText("スペース名称")},
                           {ListText("支社"), ListText(""), ListText("")},
                           {ListText("本社"), ListText(""), ListText("")},
                           {ListText("本社"), ListText(""), ListText("受付")},
                           {ListText("本社"), ListText("営業"), ListText("")},
                           {ListText("本社"), ListText("営業"), ListText("会議室")},
                           {ListText(""), ListText(""), ListText("倉庫")},
                           {ListText(""), ListText(""), ListText("合計")}}));
    EXPECT_EQ(table->Text(3, 2), ListText("100.000㎡"));
    EXPECT_FALSE(table->HasText(4, 2)) << "other levels' cells stay empty";
    EXPECT_EQ(table->Text(5, 6), ListText("1.000㎡")) << "a clockwise space lists a positive area";
    // Columns 3, 4 and 5 hold the areas of the three levels, and each is totalled by itself. The
    // zones give 100 + 2 = 102, the one area 4 m by 4 m gives 16, and the three spaces give 1
    // each. A nested outline is therefore not added to its zone's total again.
    EXPECT_EQ(table->Text(3, 7), ListText("102.000㎡"));
    EXPECT_EQ(table->Text(4, 7), ListText("16.000㎡"));
    EXPECT_EQ(table->Text(5, 7), ListText("3.000㎡"));
    EXPECT_EQ(table->Text(15, 0), ListText("ゾーン収納量"));
    EXPECT_EQ(table->Text(17, 7), ListText("0.000fm"));
}
