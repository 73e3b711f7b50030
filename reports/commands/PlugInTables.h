// The tables that customizer plug-ins make through the host API: creating and freeing them,
// showing one in the host's own table window (one at a time) and refreshing it, and the grid
// operations on the grids the plug-ins are handed in the table events. A grid or table pointer
// that is not one of this program's is ignored.
#pragma once

#include "reports/window/skTableFrame.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>

class QWidget;
class TableWindows;
class skTable;
class skTableGrid;
struct AppSettings;

class PlugInTables
{
public:
    PlugInTables(AppSettings& settings, TableWindows& frameWindows, std::function<QString()> nativeFormat,
                 std::function<QWidget*()> owner, std::function<bool()> hasDocument);
    ~PlugInTables();

    // A new table with the table settings' font height and margin and every grid line.
    void* CreateTable(int columns, int rows);
    // Deletes a table that was created here and is not shown.
    void FreeTable(void* table);
    // Closes the window shown so far, then shows the table titled `title`; false without an
    // open document or a table.
    bool ShowTable(void* table, const QString& title);
    void RefreshTable(void* table);

    void SetGridText(void* grid, int row, int column, const QString& text);
    QString GetGridText(void* grid, int row, int column);
    void SetGridFlag(void* grid, int index, bool flag);
    void SetGridInt(void* grid, int value);
    // Kind 0 off, 1 on, 2 grey, -1 no picture; other kinds change nothing.
    void SetGridCellPicture(void* grid, int row, int column, int kind);

    skTableFrame* Window() const { return m_window; }

private:
    skTable* OwnTable(void* table) const;
    skTableGrid* KnownGrid(void* grid) const;
    void CloseWindow();

    AppSettings& m_settings;
    TableWindows& m_frameWindows;
    std::function<QString()> m_nativeFormat;
    std::function<QWidget*()> m_owner;
    std::function<bool()> m_hasDocument;
    QPointer<skTableFrame> m_window;
    // Tables made here and not yet handed to a window, by the address plug-ins hold.
    std::map<const void*, skTable*> m_created;
};
