/*
 * Keeps at most one window per slot and swaps it whole rather than refilling it. A new table is
 * built before the old window is closed, so a build that yields nothing leaves the slot untouched.
 * The slots are QPointers and turn null when a window is destroyed, by Close or by its owner.
 */
#include "reports/commands/TableWindows.h"

#include "reports/table/skTable.h"
#include "reports/window/skTableFrame.h"

TableWindows::TableWindows(AppSettings& settings, std::function<QString()> nativeFormat, std::function<QWidget*()> owner)
    : m_settings(settings), m_nativeFormat(std::move(nativeFormat)), m_owner(std::move(owner))
{
}

TableWindows::~TableWindows()
{
    for (int slot = 0; slot < Count; ++slot)
        Close(Slot(slot));
}

bool TableWindows::IsOpen(Slot slot) const { return m_windows[slot] && m_windows[slot]->isVisible(); }

QString TableWindows::Title(Slot slot) const { return IsOpen(slot) ? m_windows[slot]->windowTitle() : QString(); }

void TableWindows::Close(Slot slot)
{
    if (IsOpen(slot))
        m_windows[slot]->close();
    // Also removes a window that exists but is hidden, for which IsOpen is false; on an empty slot
    // the delete does nothing.
    delete m_windows[slot].data();
}

void TableWindows::Open(Slot slot, const QString& title, const std::function<std::unique_ptr<skTable>()>& build)
{
    std::unique_ptr<skTable> table = build ? build() : nullptr;
    if (build && !table)
        return;
    Close(slot);
    m_windows[slot] = new skTableFrame(m_settings, m_nativeFormat ? m_nativeFormat() : QString(), m_owner ? m_owner() : nullptr);
    m_windows[slot]->Create(title);
    if (table)
        m_windows[slot]->ShowTable(table.release());
}

void TableWindows::Toggle(Slot slot, const QString& title, const std::function<std::unique_ptr<skTable>()>& build)
{
    if (IsOpen(slot)) {
        Close(slot);
        return;
    }
    Open(slot, title, build);
}
