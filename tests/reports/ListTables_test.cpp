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

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

skPolygon Rect(double x, double y, double w, double h, bool clockwise = false)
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
        m_previous = platform::resource::setCurrentResources(
            platform::resource::ResourceLibrary::load(QStringLiteral(TESSARO_BIN_DIR)));
    }
    void TearDown() override { platform::resource::setCurrentResources(std::move(m_previous)); }
    doctest::LibraryResourcesScope m_resources;
    std::unique_ptr<platform::resource::ResourceLibrary> m_previous;
    skFloor* AddFloor(const skPolygon& outline, const char* name1, const char* name2, int seats = 0)
    {
        skFloor::Values values;
        values.name1 = Q(name1);
        values.name2 = Q(name2);
        auto* floor = new skFloor(outline, values);
        floor->m_seats = seats;
        add(floor);
        return floor;
    }
    skZone* AddZone(const skPolygon& outline, int level, const char* name)
    {
        auto* zone = new skZone(outline, level, Q(name));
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
    const Case cases[] = {{1.2345, "1.235㎡"}, {1.2344, "1.234㎡"}, {1.2349, "1.235㎡"}, {-1.2345, "-1.235㎡"},
                          {0.0, "0.000㎡"},    {1.23449, "1.235㎡"}, {1.23438, "1.234㎡"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatArea(c.value), Q(c.area)) << c.value;
    EXPECT_EQ(FormatStorage(2.5, 0), Q("2.500fm"));
    EXPECT_EQ(FormatStorage(2.5, 1), Q("2.500L"));
}

TEST_F(ListTablesTest, FloorsWithEqualNamesShareARowAndClockwiseAreasArePositive)
{
    settings.capacityColumn = true;
    settings.partsLayerName = Q("パーツ");
    AddFloor(Rect(0, 0, 2000, 3000), "1F", "東", 12);
    AddFloor(Rect(5000, 0, 1000, 1000, true), "1F", "東", 99);
    AddFloor(Rect(0, 5000, 1000, 2000), "1F", "", 4);
    const auto table = MakeFloorListTable(list(), settings);
    ASSERT_TRUE(table);
    EXPECT_EQ(Cells(*table),
              (Grid{{Q("床名称１"), Q("床名称２"), Q("床面積"), Q("パーツ実体面積"), Q("可動面積"), Q("作業面積"), Q("収納量"), Q("収容人数")},
                    {Q("1F"), Q(""), Q("2.000㎡"), Q("0.000㎡"), Q("0.000㎡"), Q("0.000㎡"), Q("0.000fm"), Q("4")},
                    {Q("1F"), Q("東"), Q("7.000㎡"), Q("0.000㎡"), Q("0.000㎡"), Q("0.000㎡"), Q("0.000fm"), Q("12")},
                    {Q("<null>"), Q("合計"), Q("9.000㎡"), Q("0.000㎡"), Q("0.000㎡"), Q("0.000㎡"), Q("0.000fm"), Q("16")}}));
    EXPECT_EQ(table->HeaderRows(), 1);
    EXPECT_EQ(table->FooterRows(), 1);
    EXPECT_EQ(table->GetCellFlags(0, 0), 0xF02);
    EXPECT_EQ(table->GetCellAlign(2, 1), kCellAlignRight);
    EXPECT_EQ(table->GetCellAlign(0, 1), kCellAlignLeft);
    EXPECT_EQ(table->GetRowHeight(1), table->GetStandardRowHeight());
    EXPECT_GT(table->GetColumnWidth(0), 0);
}

TEST_F(ListTablesTest, OnlySelectedFloorsTakePartWhenSomeAreSelected)
{
    AddFloor(Rect(0, 0, 1000, 1000), "A", "");
    AddFloor(Rect(2000, 0, 1000, 1000), "B", "")->Select();
    const auto table = MakeFloorListTable(list(), settings);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Rows(), 3);
    EXPECT_EQ(table->Text(0, 1), Q("B"));
}

TEST_F(ListTablesTest, EmptyListsSayWhatIsMissing)
{
    EXPECT_FALSE(MakeFloorListTable(list(), settings));
    EXPECT_FALSE(MakeZoneListTable(list(), settings));
    EXPECT_EQ(boxes, (QStringList{Q("床を配置してください"), Q("ゾーンを配置してください")}));
}

TEST_F(ListTablesTest, ZonesAreListedOnceUnderTheirEnclosingZones)
{
    AddZone(Rect(0, 0, 10000, 10000), skZone::LevelZone, "本社");
    AddZone(Rect(20000, 0, 1000, 1000, true), skZone::LevelSpace, "倉庫");
    AddZone(Rect(1000, 1000, 4000, 4000), skZone::LevelArea, "営業");
    AddZone(Rect(1500, 1500, 1000, 1000), skZone::LevelSpace, "会議室");
    AddZone(Rect(8000, 8000, 1000, 1000), skZone::LevelSpace, "受付");
    AddZone(Rect(30000, 0, 1000, 2000), skZone::LevelZone, "支社");
    const auto table = MakeZoneListTable(list(), settings);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Columns(), 18);
    Grid names;
    for (int r = 0; r < table->Rows(); ++r)
        names.push_back({table->Text(0, r), table->Text(1, r), table->Text(2, r)});
    EXPECT_EQ(names, (Grid{{Q("ゾーン名称"), Q("エリア名称"), Q("スペース名称")},
                           {Q("支社"), Q(""), Q("")},
                           {Q("本社"), Q(""), Q("")},
                           {Q("本社"), Q(""), Q("受付")},
                           {Q("本社"), Q("営業"), Q("")},
                           {Q("本社"), Q("営業"), Q("会議室")},
                           {Q(""), Q(""), Q("倉庫")},
                           {Q(""), Q(""), Q("合計")}}));
    EXPECT_EQ(table->Text(3, 2), Q("100.000㎡"));
    EXPECT_FALSE(table->HasText(4, 2)) << "other levels' cells stay empty";
    EXPECT_EQ(table->Text(5, 6), Q("1.000㎡")) << "a clockwise space lists a positive area";
    EXPECT_EQ(table->Text(3, 7), Q("102.000㎡"));
    EXPECT_EQ(table->Text(4, 7), Q("16.000㎡"));
    EXPECT_EQ(table->Text(5, 7), Q("3.000㎡"));
    EXPECT_EQ(table->Text(15, 0), Q("ゾーン収納量"));
    EXPECT_EQ(table->Text(17, 7), Q("0.000fm"));
}
