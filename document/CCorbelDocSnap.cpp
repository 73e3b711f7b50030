// The snap mode and the grid switches of the document.
#include "document/CCorbelDoc.h"

#include "document/DocumentHost.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

// The snap combo box's entries: every mode, or without the wall snaps.
constexpr std::array<int, 7> kAllSnapModes{0, 1, 2, 3, 4, 5, 6};
constexpr std::array<int, 3> kNoWallSnapModes{0, 1, 6};

bool IsWallSnap(int mode)
{
    return mode >= 2 && mode <= 5;
}

} // namespace

int CCorbelDoc::SnapComboIndex(int mode, bool wallPickOff)
{
    const std::span<const int> entries = wallPickOff ? std::span<const int>(kNoWallSnapModes)
                                                     : std::span<const int>(kAllSnapModes);
    // A mode not in the list gives the index one past it.
    return int(std::find(entries.begin(), entries.end(), mode) - entries.begin());
}

void CCorbelDoc::OnSnapMode(int mode)
{
    IDocumentHost& host = DocumentHost::Get();
    IDocumentViews& views = DocumentHost::Views();
    if (IsWallSnap(mode) && host.IsWallPickOff())
        return;
    m_state->defaults.m_nSnapMode = mode;
    views.UpdateStatusBar();
    views.SelectSnapComboEntry(SnapComboIndex(mode, host.IsWallPickOff()));
}

void CCorbelDoc::OnToggleGrid()
{
    m_state->m_bShowGrid = m_state->m_bShowGrid ? 0 : 1;
    FinishEdit(true);
    DocumentHost::Views().UpdateStatusBar();
}

void CCorbelDoc::OnResetGridOrigin()
{
    m_state->m_dGridOriginX = 0.0;
    m_state->m_dGridOriginY = 0.0;
    FinishEdit(false);
}
