/*
 * Plays the plug-in's side of the table calls: make a table, fill it, show it, then read and
 * change the grid through an untyped handle. The handle reaches the plug-in in event 41, where
 * EventHost picks it out of the record, and it is valid for the window shown at that moment. The
 * order of the recorded event numbers is checked along with the results. The host has to be set
 * before a table is shown and must stay set until the tables are gone.
 */
#include "app/settings/AppSettings.h"
#include "document/DocumentHost.h"
#include "core/plugin/tagCUSTOMEVENT.h"
#include "reports/TableTestSupport.h"
#include "reports/commands/PlugInTables.h"
#include "reports/commands/TableWindows.h"
#include "reports/window/skTableChild.h"
#include "reports/window/skTableGrid.h"

#include <gtest/gtest.h>

namespace {

class EventHost : public IDocumentHost
{
public:
    void RaiseEvent(tagCUSTOMEVENT& record, int eventNumber) override
    {
        events.push_back(eventNumber);
        if (eventNumber == 41)
            grid = reinterpret_cast<void*>(record.Value2);
    }
    std::vector<int> events;
    void* grid = nullptr;
};

class PlugInTablesTest : public ::testing::Test
{
protected:
    PlugInTablesTest() { DocumentHost::Set(&m_host); }
    ~PlugInTablesTest() override
    {
        // Closing a shown table raises an event, so the tables go while the host is still set.
        m_tables.reset();
        DocumentHost::Set(nullptr);
    }
    tabletest::RegistryScope m_registry;
    AppSettings m_settings;
    EventHost m_host;
    bool m_document = true;
    TableWindows m_windows{m_settings, {}, {}};
    // Declared last because it is built from the settings, the windows and the document flag
    // above.
    std::unique_ptr<PlugInTables> m_tables =
        std::make_unique<PlugInTables>(m_settings, m_windows, nullptr, nullptr, [this] { return m_document; });
};

} // namespace

TEST_F(PlugInTablesTest, APlugInMakesFillsAndShowsATable)
{
    m_settings.tableFontHeight = 45;
    // A static_cast from void* adjusts nothing, so the handle must have been made from an
    // ITableData pointer.
    auto* table = static_cast<ITableData*>(m_tables->CreateTable(2, 2));
    EXPECT_EQ(table->GetFontHeight(), 45);
    EXPECT_EQ(table->GetCellFlags(0, 0), 0xF00) << "every grid line";
    table->SetCellText(1, 1, u"x");
    ASSERT_TRUE(m_tables->ShowTable(table, QStringLiteral("備品番号")));
    EXPECT_EQ(m_host.events, (std::vector<int>{33, 41}));
    ASSERT_TRUE(m_tables->Window());
    EXPECT_EQ(m_tables->Window()->windowTitle(), QStringLiteral("備品番号"));
    ASSERT_EQ(m_host.grid, m_tables->Window()->GetView()->GetGrid());
    // Grid row 0 and column 0 hold the labels, so table cell (1, 1) is grid cell (2, 2).
    EXPECT_EQ(m_tables->GetGridText(m_host.grid, 2, 2), QStringLiteral("x"));

    m_tables->SetGridText(m_host.grid, 1, 1, QStringLiteral("y"));
    EXPECT_EQ(m_tables->GetGridText(m_host.grid, 1, 1), QStringLiteral("y"));
    m_tables->SetGridCellPicture(m_host.grid, 1, 2, 2);
    EXPECT_EQ(m_tables->Window()->GetView()->GetGrid()->CellPicture(1, 2), 2);
    m_tables->SetGridCellPicture(m_host.grid, 1, 2, 7);
    EXPECT_EQ(m_tables->Window()->GetView()->GetGrid()->CellPicture(1, 2), 2) << "other kinds change nothing";
    // A handle that is not the shown grid is ignored on writing and reads back as a null text.
    int stranger = 0;
    m_tables->SetGridText(&stranger, 1, 1, QStringLiteral("z"));
    EXPECT_EQ(m_tables->GetGridText(&stranger, 1, 1), QString());

    // Refreshing copies the table into the grid again, which replaces the "y" written straight
    // into the grid.
    table->SetCellText(0, 0, u"refreshed");
    m_host.events.clear();
    m_tables->RefreshTable(table);
    EXPECT_EQ(m_tables->GetGridText(m_host.grid, 1, 1), QStringLiteral("refreshed"));
    EXPECT_EQ(m_host.events, (std::vector<int>{41, 42}));
}

TEST_F(PlugInTablesTest, ShowingAnotherTableClosesTheFirstAndANullTableShowsNothing)
{
    void* first = m_tables->CreateTable(1, 1);
    void* second = m_tables->CreateTable(1, 1);
    ASSERT_TRUE(m_tables->ShowTable(first, QStringLiteral("a")));
    m_host.events.clear();
    ASSERT_TRUE(m_tables->ShowTable(second, QStringLiteral("b")));
    // The first window's closing event 34 comes before the opening events 33 and 41 of the second.
    EXPECT_EQ(m_host.events, (std::vector<int>{34, 33, 41}));
    m_host.events.clear();
    // A null table is refused, yet the window already open is closed.
    EXPECT_FALSE(m_tables->ShowTable(nullptr, QStringLiteral("c")));
    EXPECT_EQ(m_host.events, std::vector<int>{34});
    EXPECT_FALSE(m_tables->Window() && m_tables->Window()->isVisible());
}

TEST_F(PlugInTablesTest, NoTableWithoutADocumentAndFreeingOnlyWhatWasMade)
{
    m_document = false;
    void* table = m_tables->CreateTable(1, 1);
    EXPECT_FALSE(m_tables->ShowTable(table, QStringLiteral("a")));
    m_tables->FreeTable(table);
    // The repeated and the foreign free have no expectation after them; the test passes when they
    // return.
    m_tables->FreeTable(table); // a second free is ignored
    int stranger = 0;
    m_tables->FreeTable(&stranger);
}
