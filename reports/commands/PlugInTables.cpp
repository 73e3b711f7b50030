/*
 * Keeps the tables that plug-ins create, shows one of them in a window of its own and passes grid
 * calls on to grids it recognises. A created table is held in m_created until ShowTable or
 * RefreshTable hands it to the window, and from then on it is found through the window instead.
 * Pointers from plug-ins are compared with known addresses before use, and a grid is also looked
 * for in the program's own table windows.
 */
#include "reports/commands/PlugInTables.h"

#include "app/settings/AppSettings.h"
#include "document/DocumentHost.h"
#include "core/plugin/tagCUSTOMEVENT.h"
#include "reports/commands/TableWindows.h"
#include "reports/table/skTable.h"
#include "reports/window/skTableChild.h"
#include "reports/window/skTableFrame.h"
#include "reports/window/skTableGrid.h"

#include <QToolBar>

namespace {

// Raised by ShowTable when the window exists but does not yet have the table.
constexpr int kCreateTableEvent = 33;

} // namespace

PlugInTables::PlugInTables(AppSettings& settings, TableWindows& frameWindows, std::function<QString()> nativeFormat,
                           std::function<QWidget*()> owner, std::function<bool()> hasDocument)
    : m_settings(settings), m_frameWindows(frameWindows), m_nativeFormat(std::move(nativeFormat)),
      m_owner(std::move(owner)), m_hasDocument(std::move(hasDocument))
{
}

// Deletes only the tables still in m_created; one handed to a window has left the map, so it is
// not deleted twice.
PlugInTables::~PlugInTables()
{
    CloseWindow();
    for (const auto& [address, table] : m_created)
        delete table;
}

void* PlugInTables::CreateTable(int columns, int rows)
{
    auto* table = new skTable(columns, rows);
    table->SetFontHeight(m_settings.tableFontHeight);
    table->SetCellMargin(m_settings.tableLineSpace);
    table->SetGridLines();
    // The key is the address of the ITableData part, which can differ from that of the skTable.
    // Comparisons elsewhere must make the same cast.
    void* address = static_cast<ITableData*>(table);
    m_created.emplace(address, table);
    return address;
}

skTable* PlugInTables::OwnTable(void* table) const
{
    // Plug-ins hold the table as the interface they were given; an address is only compared
    // until it is known to be one of ours.
    if (const auto at = m_created.find(table); at != m_created.end())
        return at->second;
    // The shown table is no longer in m_created, so it has to be compared separately.
    skTable* shown = m_window ? m_window->GetView()->GetTable() : nullptr;
    return shown && static_cast<void*>(static_cast<ITableData*>(shown)) == table ? shown : nullptr;
}

// A shown table has no entry in the map, so the call leaves it alone.
void PlugInTables::FreeTable(void* table)
{
    if (const auto at = m_created.find(table); at != m_created.end()) {
        delete at->second;
        m_created.erase(at);
    }
}

void PlugInTables::CloseWindow()
{
    if (m_window) {
        m_window->close();
        // close() may already have destroyed the window; the QPointer is then null and the delete
        // does nothing.
        delete m_window.data();
    }
}

// The table is looked up before the old window closes, because the table may be found only through
// that window. With a document open, a null or unknown table still closes the window and then
// gives false.
bool PlugInTables::ShowTable(void* table, const QString& title)
{
    if (!m_hasDocument || !m_hasDocument())
        return false;
    skTable* own = table ? OwnTable(table) : nullptr;
    // The table shown now is shown again rather than deleted with its window.
    if (own && m_window && m_window->GetView()->GetTable() == own)
        m_window->GetView()->TakeTable();
    CloseWindow();
    if (!own)
        return false;
    // Taken out before the window gets the table, so neither FreeTable nor the destructor deletes
    // what the window holds. For a table shown again there is no entry left to remove.
    m_created.erase(table);
    m_window = new skTableFrame(m_settings, m_nativeFormat ? m_nativeFormat() : QString(), m_owner ? m_owner() : nullptr);
    m_window->Create(title);
    tagCUSTOMEVENT record;
    record.Window = std::uint64_t(m_window->winId());
    record.Param1 = std::int32_t(m_window->GetView()->winId());
    if (const auto* bar = m_window->findChild<QToolBar*>())
        record.Param2 = std::int32_t(bar->winId());
    // The same address that CreateTable returned, so the plug-in can recognise its table.
    record.Value1 = std::uint64_t(static_cast<ITableData*>(own));
    DocumentHost::Get().RaiseEvent(record, kCreateTableEvent);
    m_window->ShowTable(own);
    return true;
}

// Needs an open window. The table already shown has its grid set up again; another created table
// leaves m_created and takes its place in the view. Both ways end with the table event.
void PlugInTables::RefreshTable(void* table)
{
    if (!m_window || !table)
        return;
    skTable* own = OwnTable(table);
    if (!own)
        return;
    skTableChild* view = m_window->GetView();
    if (view->GetTable() == own) {
        view->InitGrid();
    } else {
        m_created.erase(table);
        view->SetTable(own);
    }
    view->update();
    m_window->RaiseTableEvent();
}

// Compares the address with the plug-in window's grid, then with the grid of each open table
// window, and does not dereference `grid` itself. Null means the callers do nothing or return an
// empty text.
skTableGrid* PlugInTables::KnownGrid(void* grid) const
{
    if (!grid)
        return nullptr;
    if (m_window && static_cast<void*>(m_window->GetView()->GetGrid()) == grid)
        return m_window->GetView()->GetGrid();
    for (int slot = 0; slot < TableWindows::Count; ++slot)
        if (skTableFrame* window = m_frameWindows.Window(TableWindows::Slot(slot)); window && static_cast<void*>(window->GetView()->GetGrid()) == grid)
            return window->GetView()->GetGrid();
    return nullptr;
}

void PlugInTables::SetGridText(void* grid, int row, int column, const QString& text)
{
    if (skTableGrid* known = KnownGrid(grid))
        known->SetTextMatrix(row, column, text);
}

QString PlugInTables::GetGridText(void* grid, int row, int column)
{
    skTableGrid* known = KnownGrid(grid);
    return known ? known->TextMatrix(row, column) : QString();
}

// `index` is the column whose merging is switched.
void PlugInTables::SetGridFlag(void* grid, int index, bool flag)
{
    if (skTableGrid* known = KnownGrid(grid))
        known->SetMergeCol(index, flag);
}

void PlugInTables::SetGridInt(void* grid, int value)
{
    if (skTableGrid* known = KnownGrid(grid))
        known->SetFocusMode(value);
}

void PlugInTables::SetGridCellPicture(void* grid, int row, int column, int kind)
{
    skTableGrid* known = KnownGrid(grid);
    // Checked before the current cell moves, so a refused kind leaves the grid as it was.
    if (!known || kind < -1 || kind > 2)
        return;
    // SetCellPicture takes no position and works on the current cell, so row and column are set
    // first. They are not put back afterwards.
    known->SetRow(row);
    known->SetCol(column);
    known->SetCellPicture(kind);
}
