// The main frame's table windows, one per table command (the parts tallies share one): a
// command given while its window is open closes the window, otherwise the table is built and
// shown in a new window at the stored placement.
#pragma once

#include "reports/window/skTableFrame.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QWidget;
class skTable;
struct AppSettings;

class TableWindows
{
public:
    enum Slot { AreaCost, AttrTable, FixturesTally, FloorList, PartsTally, PartInformation, TableWindow, ZoneList, Count };

    // `nativeFormat` answers the plan's clipboard format; `owner` the window that owns the
    // table windows (they close with it).
    TableWindows(AppSettings& settings, std::function<QString()> nativeFormat, std::function<QWidget*()> owner);
    ~TableWindows();

    bool IsOpen(Slot slot) const;
    // The open window's title; empty when closed.
    QString Title(Slot slot) const;
    skTableFrame* Window(Slot slot) const { return m_windows[slot]; }
    void Close(Slot slot);
    // Opens the slot's window titled `title` with the table `build` makes; a null table opens
    // nothing.
    void Open(Slot slot, const QString& title, const std::function<std::unique_ptr<skTable>()>& build);
    // Closes an open window, else opens it.
    void Toggle(Slot slot, const QString& title, const std::function<std::unique_ptr<skTable>()>& build);

private:
    AppSettings& m_settings;
    std::function<QString()> m_nativeFormat;
    std::function<QWidget*()> m_owner;
    // Owned here, or by the owner window when it goes first.
    std::array<QPointer<skTableFrame>, Count> m_windows;
};
