// The fixture-number table's rows over the real host API and document: which parts become which
// rows, their order and numbers, the number-display clicks, the row moves, and the numbers written
// back onto the right parts whatever their IDs.

#include "StartupFixture.h"

#include "FennelDesks.h"
#include "../../../Customizer/Fennel/FennelPartsTable.h"

#include "app/hostapi/CKVTSApi.h"

namespace {

// Tests the table class directly against a running program's API and document, without the plug-in
// being installed. The API and the list are borrowed from the program and must not be used once
// app is reset.
class FixtureNumbers : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        InstallProgram();
        windows.wizardResult = 1;
        app = std::make_unique<CCorbelApp>(Options(), &windows);
        ASSERT_EQ(app->InitInstance(), CCorbelApp::StartResult::Running);
        api = GetKVTSAPI();
        ASSERT_NE(api, nullptr);
        api->BeginUndoStep();
        list = app->GetDocumentObject()->GetPrimitiveList();
    }
    void TearDown() override
    {
        app.reset();
        StartupTest::TearDown();
    }
    skPart* AddDesk(double width, int layer, std::uint64_t id, const QString& number = {}, bool shown = false,
                    const QString& name = QStringLiteral("机"))
    {
        // The leading :: is needed because this member hides the shared function of the same name.
        return ::AddDesk(*app->GetDocumentObject(), width, layer, id, number, shown, name);
    }
    skPart* Live(std::uint64_t id) { return LivePart(*list, id); }
    // Builds a table in a fixed order: gather the parts of layer 5, sort the rows, then number
    // them. Numbering follows the row order, so it has to come last.
    PartsTable Collect()
    {
        PartsTable table(*api);
        table.layers = {5};
        // The callback captures nothing, so that it can be passed as a plain function pointer; the
        // table reaches it through the integer context instead.
        api->EnumParts(std::intptr_t(&table), [](std::intptr_t context, PartInfo* info, std::int32_t, std::int32_t*) {
            reinterpret_cast<PartsTable*>(context)->AddPart(*info);
        });
        table.SortByGroup();
        table.Renumber(nullptr, nullptr);
        return table;
    }
    static std::vector<int> Numbers(const PartsTable& table)
    {
        std::vector<int> numbers;
        for (const PartsTableRow& row : table.rows)
            numbers.push_back(row.number);
        return numbers;
    }

    std::unique_ptr<CCorbelApp> app;
    IKVTSApi* api = nullptr;
    skPrimitiveList* list = nullptr;
};

} // namespace

// Widths are cut to whole millimetres, not rounded: 600.2 and 600.9 both count as 600 and share a
// row, where rounding would give 600 and 601. The desk of 800 gets its own row, and the one on
// layer 6 gets none.
TEST_F(FixtureNumbers, RowsGatherEqualPartsOfTheChosenLayers)
{
    AddDesk(600.2, 5, 11);
    AddDesk(600.9, 5, 12);           // the same desk by whole millimetres
    AddDesk(800, 5, 13);
    AddDesk(600.2, 6, 14);           // a layer not chosen
    const PartsTable table = Collect();
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].count, 2);
    EXPECT_EQ(table.rows[0].partIds, (std::vector<std::uint64_t>{11, 12}));
    EXPECT_EQ(table.rows[0].maker, "Korvath");
    EXPECT_EQ(table.rows[0].productNumber, "D-1200");
    EXPECT_EQ(table.rows[1].count, 1);
}

// Old numbers decide the order: 5 (width 400), 7 (the merged 棚), 9 (width 200). The shown desk
// without a number follows as 4, and the one not shown ends with -1. Had the second 棚 part's 3
// counted, that row would have come first.
TEST_F(FixtureNumbers, NumberedRowsComeFirstAndAreNumberedAfresh)
{
    AddDesk(300, 5, 23, "", true);                  // shown, no number yet
    AddDesk(100, 5, 21);                            // no number
    AddDesk(200, 5, 22, "9", true);
    AddDesk(400, 5, 24, "5", true);
    AddDesk(500, 5, 25, "7", true, "棚");
    AddDesk(500, 5, 26, "3", true, "棚");           // merged: the first part's 7 counts
    PartsTable table = Collect();
    ASSERT_EQ(table.rows.size(), 5u);
    EXPECT_EQ(table.rows[0].width, 400);
    EXPECT_EQ(table.rows[1].name, u"棚"_qs);
    EXPECT_EQ(table.rows[2].width, 200);
    EXPECT_EQ(Numbers(table), (std::vector<int>{1, 2, 3, 4, -1}));
    EXPECT_TRUE(table.changed) << "a row without a number got one";
}

// One desk shows its number and its equal does not, so their row starts in the mixed state 2.
// Clicks lead through 0 and 1 back to 2.
TEST_F(FixtureNumbers, NumberDisplayClicksAndMoves)
{
    AddDesk(100, 5, 31, "1", true);
    AddDesk(100, 5, 32);                           // the same desk without its number shown
    AddDesk(200, 5, 33);
    PartsTable table = Collect();
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].numbered, 2);
    std::vector<int> states;
    for (int i = 0; i < 3; ++i) {
        // Grid row 3 is the first data row, rows[0]. With two rows of data, 4 is the last and 5
        // lies past the end.
        table.CellClick(nullptr, nullptr, 3, 1);
        states.push_back(table.rows[0].numbered);
    }
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2}));
    table.CellClick(nullptr, nullptr, 3, 1);
    table.CellClick(nullptr, nullptr, 3, 1);       // state 1 again
    // Applying in state 1 makes both desks alike, so the mixed state is no longer offered and the
    // clicks then alternate between 0 and 1.
    table.ApplyNumbers(true);
    states.clear();
    for (int i = 0; i < 3; ++i) {
        table.CellClick(nullptr, nullptr, 3, 1);
        states.push_back(table.rows[0].numbered);
    }
    EXPECT_EQ(states, (std::vector<int>{0, 1, 0}));
    EXPECT_FALSE(table.CellClick(nullptr, nullptr, 3, 2)) << "only the number-display column";
    EXPECT_FALSE(table.CellClick(nullptr, nullptr, 5, 1)) << "only data rows";

    struct Move
    {
        PartsTable::Move move;
        int first, last;
        bool accepted;
    };
    const Move moves[] = {
        {PartsTable::Up, 3, 3, false},    // the first row up
        {PartsTable::Down, 4, 4, false},  // the last row down
        {PartsTable::Top, 3, 3, false},
        {PartsTable::Bottom, 4, 4, false},
        {PartsTable::Down, 3, 3, true},
        {PartsTable::Up, 4, 4, true},
        {PartsTable::Bottom, 3, 3, true},
        {PartsTable::Top, 4, 4, true},
    };
    // With two rows, every accepted move swaps them, so the first row's width changes between 100
    // and 200. A refused move must leave both the order and the changed flag alone, which is why
    // the flag is cleared each time.
    for (const Move& m : moves) {
        table.changed = false;
        const double firstWidth = table.rows[0].width;
        EXPECT_EQ(table.MoveRows(m.move, m.first, m.last), m.accepted) << int(m.move) << " " << m.first;
        EXPECT_EQ(table.changed, m.accepted);
        EXPECT_EQ(table.rows[0].width != firstWidth, m.accepted);
    }
}

TEST_F(FixtureNumbers, NumbersLandOnTheRightPartsWhateverTheirIds)
{
    // 4294967301, whose lower 32 bits are 5, the other desk's ID. If an ID were shortened to 32
    // bits on the way, the number would land on the wrong desk.
    const std::uint64_t high = (std::uint64_t(1) << 32) + 5;
    AddDesk(200, 5, high, "", true);
    AddDesk(100, 5, 5);                            // the same low half
    PartsTable table = Collect();
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].partIds, std::vector<std::uint64_t>{high});
    const int step = api->GetCurrentStep();
    table.ApplyNumbers(true);
    EXPECT_EQ(api->GetCurrentStep(), step + 1) << "one undo step";
    ASSERT_NE(Live(high), nullptr);
    EXPECT_EQ(Live(high)->m_tableNumber, "1");
    EXPECT_EQ(Live(high)->m_attrDisp.m_display2, skPart::kTableNumberCode);
    ASSERT_NE(Live(5), nullptr);
    EXPECT_EQ(Live(5)->m_tableNumber, "");
    // Writing the numbers to the parts also clears the flag that Renumber or a move had set.
    EXPECT_FALSE(table.changed);
}
