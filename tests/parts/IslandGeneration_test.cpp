// Island patterns as parts: the parts of a placed pattern of columns x rows cells by their place
// codes, the registration dialog's 3 x 3 example, and a pattern made from what the registration
// dialog returns (boundary centred, edge extensions, parts relative to the boundary's centre).
#include "PartFixture.h"
#include "PartMasters.h"

#include "parts/island/LayoutRegistration.h"
#include "parts/island/PlaceCode.h"
#include "parts/island/skLayoutMaster.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using namespace parttest;

namespace {

// An inner desk at the cell's centre, a side table repeated down the left column and a panel
// once at the top right; cells of 1200 x 800.
std::unique_ptr<skLayoutMaster> DeskPattern()
{
    auto m = std::make_unique<skLayoutMaster>();
    m->m_spanX = 1200;
    m->m_spanY = 800;
    // The count has to be set first: it sizes the parallel arrays that the loop below fills by
    // index.
    m->SetPartCount(3);
    // Positions are relative to the cell's centre and may lie outside the cell: its left edge is
    // at -600, so the side table at -900 stands 300 beyond it.
    const std::pair<const char*, skPoint> parts[] = {{"机", {0, 0}}, {"サイド", {-900, 0}}, {"パネル", {900, 600}}};
    const std::int32_t places[] = {skLayoutMaster::EveryCell, skLayoutMaster::LeftColumn, skLayoutMaster::TopRight};
    for (size_t i = 0; i < 3; ++i) {
        m->m_partMasters[i] = MakeDesk();
        m->m_partMasters[i]->Name1 = QString::fromUtf8(parts[i].first);
        m->m_partPositions[i] = parts[i].second;
        m->m_partScaleX[i] = m->m_partScaleY[i] = m->m_partScaleZ[i] = 1;
        m->m_partPlaces[i] = places[i];
    }
    return m;
}

// Positions of the generated parts by their master's name.
std::multimap<QString, std::pair<double, double>> Positions(const skPrimitiveList& list)
{
    // A multimap keeps entries with the same name in the order they were added, so comparing two
    // of these also compares the order in which parts were generated.
    std::multimap<QString, std::pair<double, double>> found;
    // Objects that are not parts are passed over. Coordinates are rounded to a millionth so that
    // the sine and cosine of a turned pattern do not spoil exact comparisons.
    for (skPrimitive* object : list.GetAliveMembers())
        if (auto* part = dynamic_cast<skPart*>(object))
            found.emplace(part->m_pMaster->Name1,
                          std::pair{std::round(part->m_position.x * 1e6) / 1e6, std::round(part->m_position.y * 1e6) / 1e6});
    return found;
}

class IslandGenerationTest : public PartTest
{
};

} // namespace

TEST_F(IslandGenerationTest, EachPlaceCodeRepeatsOverItsCellsOfThePlacedPattern)
{
    const auto pattern = DeskPattern();
    // Starts a new step, which the parts generated next must carry as the step they were born in.
    list.NextStep();
    // The anchor is the centre of the top left cell; columns run towards larger x and rows towards
    // smaller y. The panel belongs to the third column of the top row: x is 1000 + 2 * 1200 + 900
    // = 4300 and y is 2000 + 600 = 2600.
    pattern->GenerateParts(list, 3, 2, 5, 7, nullptr, skPoint(1000, 2000), 0.0);
    const std::multimap<QString, std::pair<double, double>> expected{
        {QStringLiteral("机"), {1000, 2000}},   {QStringLiteral("机"), {1000, 1200}},
        {QStringLiteral("机"), {2200, 2000}},   {QStringLiteral("机"), {2200, 1200}},
        {QStringLiteral("机"), {3400, 2000}},   {QStringLiteral("机"), {3400, 1200}},
        {QStringLiteral("サイド"), {100, 2000}}, {QStringLiteral("サイド"), {100, 1200}},
        {QStringLiteral("パネル"), {4300, 2600}}};
    // Order counts among equal names: the desks must come column by column, each column from the
    // top row down.
    EXPECT_EQ(Positions(list), expected);
    for (skPrimitive* object : list.GetAliveMembers()) {
        EXPECT_EQ(object->m_group, 7);
        EXPECT_EQ(object->m_layer, 5);
        EXPECT_EQ(object->GetBorn(), list.GetLastStep());
    }
    // The first part repeats over all 3 x 2 cells and takes indices 0 to 5, so index 6 is the
    // first side table.
    const auto* side = dynamic_cast<skPart*>(list.GetAliveMembers()[6]);
    ASSERT_TRUE(side);
    EXPECT_EQ(GetPlaceCode(*side), skLayoutMaster::LeftColumn);

    // Turned a quarter: the next column lies up the y axis from the anchor.
    skPrimitiveList turned;
    // Cutting the count to one leaves just the desk, so the list holds one part for each of the
    // two cells.
    pattern->SetPartCount(1);
    pattern->GenerateParts(turned, 2, 1, 5, 0, nullptr, skPoint(10, 20), M_PI / 2);
    const auto positions = Positions(turned);
    ASSERT_EQ(positions.size(), 2u);
    // The column offset (1200, 0) becomes (0, 1200) after the quarter turn, which puts the second
    // desk at y = 20 + 1200. The exact comparison works because Positions rounds.
    EXPECT_EQ(std::next(positions.begin())->second, (std::pair<double, double>{10, 1220}));
}

TEST_F(IslandGenerationTest, GeneratedPartsShareTheDocumentsEqualMasters)
{
    const auto pattern = DeskPattern();
    skPartMasterArray masters;
    auto other = MakeDesk();
    other->Name1 = QStringLiteral("別の机"); // equal to none of the pattern's masters
    // This unrelated master takes index 0, so the pattern's own masters are found from index 1 on.
    masters.Add(other.release());
    pattern->GenerateParts(list, 2, 2, 5, 1, &masters, skPoint(), 0.0);
    pattern->GenerateParts(list, 1, 1, 5, 2, &masters, skPoint(), 0.0);
    // The first call adds the pattern's three masters to the one already there; the second finds
    // equal ones and adds none.
    EXPECT_EQ(masters.GetSize(), 4);
    for (skPrimitive* object : list.GetAliveMembers()) {
        auto* part = dynamic_cast<skPart*>(object);
        ASSERT_TRUE(part);
        ASSERT_GE(part->m_masterIndex, 1);
        EXPECT_EQ(part->m_pMaster, masters.GetAt(part->m_masterIndex));
        // Subtracting 1 undoes the place taken by the unrelated master. It holds because the
        // pattern's masters differ from each other and are added in part order.
        EXPECT_EQ(part->m_pMaster->Name1, pattern->m_partMasters[size_t(part->m_masterIndex - 1)]->Name1);
    }
    // Valid indices are 0 to 2; one past the end and a negative one both give null.
    EXPECT_EQ(pattern->BuildPart(3), nullptr);
    EXPECT_EQ(pattern->BuildPart(-1), nullptr);
}

TEST_F(IslandGenerationTest, RepeatExampleIsThePatternOfThreeByThreeCells)
{
    const auto pattern = DeskPattern();
    skPrimitiveList preview, example;
    for (qsizetype i = 0; i < pattern->GetPartCount(); ++i) {
        skPart* part = pattern->BuildPart(i);
        // BuildRepeatPreview receives only a list and the cell's size, so each part has to carry
        // its own place code.
        SetPlaceCode(*part, pattern->m_partPlaces[size_t(i)]);
        preview.AddTail(part);
    }
    BuildRepeatPreview(example, preview, 1200, 800);
    const auto positions = Positions(example);
    EXPECT_EQ(positions.count(QStringLiteral("机")), 9u);
    EXPECT_EQ(positions.count(QStringLiteral("サイド")), 3u);
    // The first cell stays at the origin, so the panel in the third column lies at 900 + 2 * 1200
    // = 3300 and keeps its y of 600 in the top row.
    EXPECT_EQ(positions.find(QStringLiteral("パネル"))->second, (std::pair<double, double>{3300, 600}));
    for (skPrimitive* object : example.GetAliveMembers())
        EXPECT_EQ(object->m_layer, 0);
}

namespace {

// Stands in for the registration dialog: DoModal returns 1 at once, and the master then reads the
// values and preview parts that the test put in beforehand.
class FakeDialog : public ILayoutRegistrationDialog
{
public:
    skAttrLayoutValues& Values() override { return values; }
    void AddPreviewPart(const skPart&, int) override {}
    void LinkPartMasters() override {}
    int DoModal() override { return 1; }
    skPrimitiveList& GetPreviewList() override { return preview; }

    skAttrLayoutValues values;
    skPrimitiveList preview;
};

} // namespace

TEST_F(IslandGenerationTest, RegisteredPatternIsCentredOnItsBoundaryWithTheEdgePartsReach)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath("thumb.bmp");
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture, "BMP"));

    FakeDialog dialog;
    auto add = [&](double x, double y, int place, skPartMaster* master) {
        std::unique_ptr<skPart> part = Place(x, y, 0.0, desk.get());
        // Replaces the master that Place was given, which lets the last call below make a part
        // with none.
        part->m_pMaster = master;
        SetPlaceCode(*part, place);
        dialog.preview.AddTail(part.release());
    };
    add(0, 0, skLayoutMaster::EveryCell, desk.get());      // 0..1200 x 0..600
    add(0, 700, skLayoutMaster::TopRow, desk.get());       // reaches 700 above the boundary's top
    add(-1500, 0, skLayoutMaster::LeftColumn, desk.get()); // reaches 1500 left of it
    add(5000, 5000, skLayoutMaster::EveryCell, nullptr);   // no master: left out
    dialog.values.name = QStringLiteral("島");
    dialog.values.spanX = 1200;
    dialog.values.spanY = 600;
    // The first pair is the vertical range and the second the horizontal one: 600 high and 1200
    // wide. Its centre is x = 600, y = 300.
    dialog.values.boundary = {0, 600, 0, 1200};
    dialog.values.thumbnailPath = picture;
    dialog.values.autoThumbnail = 0;

    skLayoutMaster master;
    master.ApplyRegistrationDialog(dialog);
    EXPECT_EQ(master.m_name, QStringLiteral("島"));
    EXPECT_EQ(master.m_boundary, (std::array<double, 4>{-300, 300, -600, 600}));
    // The extension is only what sticks out past the boundary: the desk placed at y = 700 reaches
    // 1300, which is 700 above the top at 600. It ends level with the right edge at 1200, hence no
    // extension there.
    EXPECT_EQ(master.m_extTop, 700);
    EXPECT_EQ(master.m_extLeft, 1500);
    EXPECT_EQ(master.m_extRight, 0);
    EXPECT_EQ(master.m_extBottom, 0);
    EXPECT_EQ(master.m_autoThumbnail, 0);
    ASSERT_EQ(master.GetPartCount(), 3);
    EXPECT_EQ(master.m_partPositions.size(), 3u);
    // Registered at (0, 700) and taken relative to the boundary's centre (600, 300), the second
    // part moves to (-600, 400).
    EXPECT_EQ(master.m_partPositions[1].x, -600);
    EXPECT_EQ(master.m_partPositions[1].y, 400);
    // The plain numbers pin the stored values of EveryCell, TopRow and LeftColumn, in the order
    // the parts were added.
    EXPECT_EQ(master.m_partPlaces, (std::vector<std::int32_t>{0, 2, 4}));
    EXPECT_TRUE(master.m_partMasters[0]->Equals(*desk));
    // The pattern holds a copy that equals the desk, so changing one later does not affect the
    // other.
    EXPECT_NE(master.m_partMasters[0].get(), desk.get());
    EXPECT_FALSE(master.GetPreviewImage().isNull());
}

TEST_F(IslandGenerationTest, CellCountsAndOutlineOfAPlacedPattern)
{
    skLayoutMaster m;
    m.m_spanX = 1600;
    m.m_spanY = 800;
    const struct
    {
        // Three spans make 4800: a width short of it by 0.005 still counts as three columns, one
        // short by 0.01 as two. Widths below one span, zero included, give one.
        double width;
        int columns;
    } widths[] = {{4799.995, 3}, {4799.99, 2}, {1600, 1}, {100, 1}, {0, 1}};
    int columns = 0, rows = 0;
    for (const auto& w : widths) {
        m.GetCellCounts(w.width, 800, columns, rows);
        EXPECT_EQ(columns, w.columns) << w.width;
        EXPECT_EQ(rows, 1);
    }
    // Both extensions, 1200 together, come off the width before it is divided: 1000 leaves -200,
    // less than a span short, while -1000 leaves -2200, which is more than one.
    m.m_extLeft = 500, m.m_extRight = 700;
    m.GetCellCounts(1000, 800, columns, rows);
    EXPECT_EQ(columns, 1) << "short of the extensions by less than a span";
    m.GetCellCounts(-1000, 800, columns, rows);
    EXPECT_EQ(columns, -1) << "short by more: nothing to generate that way";

    m.m_extTop = 100;
    double left = 0, bottom = 0, right = 0, top = 0;
    // The anchor is the top left cell's centre, so the outline starts half a span (800) to its
    // left and half a span (400) above it, with the extensions added outside.
    m.GetOutlineRect(3, 2, 1000, 2000, left, bottom, right, top);
    EXPECT_EQ(left, 1000 - 800 - 500);
    EXPECT_EQ(right, 1000 - 800 + 4800 + 700);
    EXPECT_EQ(top, 2000 + 400 + 100);
    EXPECT_EQ(bottom, 2000 + 400 - 1600);
    // Feeding the outline back must return the same counts: 6000 - 1200 = 4800 gives three columns
    // and 1700 - 100 = 1600 gives two rows.
    m.GetCellCounts(right - left, top - bottom, columns, rows);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rows, 2);

    // A pattern file with no span does not divide by it; sizes that are no number or past the
    // integers are one cell.
    for (const double wild : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300,
                              -1e300}) {
        m.GetCellCounts(wild, wild, columns, rows);
        EXPECT_EQ(columns, 1) << wild;
        EXPECT_EQ(rows, 1) << wild;
    }
    // With no span across, the width cannot be divided, so it counts as one column whatever its
    // size.
    m.m_spanX = 0;
    m.GetCellCounts(5000, 800, columns, rows);
    EXPECT_EQ(columns, 1);
}

TEST_F(IslandGenerationTest, OneCellPlacesEveryPartOnceWhereItWasRegistered)
{
    const auto pattern = DeskPattern();
    skPrimitiveList once, generated;
    pattern->AddPartsToList(&once);
    // A null list is accepted and nothing is added.
    pattern->AddPartsToList(nullptr);
    // A single cell is at once the left column and the top right corner, so each place code yields
    // exactly one part, at its registered position.
    pattern->GenerateParts(generated, 1, 1, 5, 0, nullptr, skPoint(), 0.0);
    EXPECT_EQ(Positions(once), Positions(generated));
    EXPECT_EQ(Positions(once).size(), 3u);
}
