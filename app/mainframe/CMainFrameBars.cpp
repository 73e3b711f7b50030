// The status panes, the refresh of every bar after a change, and the manual commands.
#include "app/mainframe/CMainFrame.h"

#include "app/folders/CLayerData.h"
#include "app/mainframe/IdleBarUpdate.h"
#include "app/mainframe/skStatusBar.h"
#include "app/settings/AppSettings.h"
#include "core/util/NumberText.h"
#include "document/CCorbelDoc.h"
#include "palettes/IFramePalette.h"
#include "palettes/SnapKinds.h"
#include "palettes/skLayerTab.h"
#include "palettes/skPaletteBase.h"
#include "palettes/skToolBar.h"
#include "palettes/skToolBarEdit.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DialogBar.h"
#include "platform/ui/Strings.h"
#include "platform/ui/ToolBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Pushes the state of the document and the frame out to the status bar, the tool bars, the
// palettes and the window title. UpdateStatusBar and UpdateAllBars copy document values and stop
// when no document is open, while UpdateBarCommands runs the command update rules and then
// refreshes the title. Palettes are held as skPaletteBase pointers, so calls to the IFramePalette
// interface go through FramePaletteOf and skip a palette that is absent or does not implement it.
// MapManualCommands registers the handlers for the manuals and the status indicators.
constexpr unsigned kGridOnString = 33416;
constexpr unsigned kGridOffString = 38136;
constexpr unsigned kUntitledString = 61443;
constexpr int kSecondPaneWidth = 112;
constexpr int kSnapPaneWidth = 88;
constexpr int kGridPaneWidth = 92;

// The manuals the Help menu opens, shipped in the program folder's Manual folder.
struct Manual
{
    unsigned command;
    // Relative to the program folder, with forward slashes, which QDir accepts on every platform.
    const char* file;
};
constexpr Manual kManuals[] = {
    {32810, "Manual/UsersManual.pdf"},
    {33291, "Manual/ReferenceManual.pdf"},
    {33299, "Manual/ExtensionReference.pdf"},
};

// A dynamic_cast of null gives null, so callers pass GetPalette's result unchecked and test only
// what comes back.
IFramePalette* FramePaletteOf(skPaletteBase* palette)
{
    return dynamic_cast<IFramePalette*>(palette);
}

} // namespace

bool IMainFrameApplication::OpenExternalFile(const QString& path)
{
    // fromLocalFile builds a proper file URL; parsed as a plain URL, a path such as C:/a.pdf would
    // have its drive letter taken for the scheme.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void CMainFrame::UpdateStatusBar()
{
    CCorbelDoc* doc = m_app.GetDocument();
    if (!doc || !m_statusBar)
        return;
    QString first, second;
    // Starts at the default so that pane 1 still gets a width when there are no document services
    // to ask.
    int width = kSecondPaneWidth;
    if (!m_documentServices || !m_documentServices->GetModeStatusTexts(first, second, width)) {
        // Both texts are emptied so that a false return cannot leave a half-filled pair in panes 0
        // and 1.
        first.clear();
        second.clear();
    }
    m_statusBar->SetTextLock(true);
    m_statusBar->SetPaneText(0, first);
    m_statusBar->SetPaneText(1, second);
    m_statusBar->SetPaneInfo(1, 1, width);

    const bool noWallPick = m_app.GetSettings().noWallPick != 0;
    m_statusBar->SetPaneText(2, SnapKindName(doc->Defaults().m_nSnapMode, noWallPick));
    m_statusBar->SetPaneInfo(2, 2, kSnapPaneWidth);

    QString grid;
    if (doc->State().m_bShowGrid) {
        QString pitch;
        grid = platform::ui::LoadString(kGridOnString) + FormatNumberAuto(doc->Defaults().m_dGridSpan, pitch,
                                                                          QStringLiteral("mm"));
    } else {
        grid = platform::ui::LoadString(kGridOffString);
    }
    m_statusBar->SetPaneText(3, grid);
    m_statusBar->SetPaneInfo(3, 3, kGridPaneWidth);
}

// Without reload the palettes are only refreshed from their present contents; with it they are
// also told to reload, which is why that part runs under a wait cursor.
void CMainFrame::UpdateAllBars(bool reload)
{
    CCorbelDoc* doc = m_app.GetDocument();
    if (!doc)
        return;
    if (m_idleBarUpdate)
        m_idleBarUpdate->MarkStale();
    // The snap selector shows the document's snap kind.
    CBar3DHW* snapBar = m_toolBarEdit ? static_cast<CBar3DHW*>(m_toolBarEdit.get()) : m_toolBar.get();
    // The edit bar is preferred here just as for snapBar, so the index belongs to the bar it is
    // used on. With neither bar it is -1 and the selection is skipped.
    const int snapCombo = m_toolBarEdit ? m_toolBarEdit->GetSnapComboIndex()
                                        : (m_toolBar ? m_toolBar->GetSnapComboIndex() : -1);
    // Entries are matched by their item data, not their position: if entry 2 carries kind 4 and
    // the document's snap mode is 4, entry 2 is selected. Without a match the old selection stays.
    if (snapBar && snapCombo >= 0)
        for (int entry = 0; entry < snapBar->GetComboCount(snapCombo); ++entry)
            if (int(snapBar->GetComboItemData(snapCombo, entry)) == doc->Defaults().m_nSnapMode) {
                snapBar->SetComboSelection(snapCombo, entry);
                break;
            }
    if (m_documentServices)
        m_documentServices->UpdateSelectionState();
    if (IFramePalette* floor = FramePaletteOf(GetPalette(PaletteId::Floor)))
        floor->RedrawControls();
    for (PaletteId id : {PaletteId::Part, PaletteId::Accessory, PaletteId::Ceiling, PaletteId::Tel, PaletteId::Lan,
                         PaletteId::Ac, PaletteId::WindowPro2})
        if (IFramePalette* palette = FramePaletteOf(GetPalette(id)))
            palette->RefreshPalette();
    if (m_inputPaletteBar) {
        m_inputPaletteBar->repaint();
        if (m_layerTab)
            m_layerTab->RenderTabPictures();
    }
    for (PaletteId id : {PaletteId::Layout, PaletteId::Frame, PaletteId::Zone, PaletteId::Partition})
        if (IFramePalette* palette = FramePaletteOf(GetPalette(id)))
            palette->RefreshPalette();
    if (reload) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // This list differs from the refresh lists above: Frame is refreshed but not reloaded, and
        // Floor, which only had its controls redrawn, is reloaded.
        for (PaletteId id : {PaletteId::Floor, PaletteId::Part, PaletteId::Partition, PaletteId::Zone,
                             PaletteId::Accessory, PaletteId::Ceiling, PaletteId::Tel, PaletteId::Lan, PaletteId::Ac,
                             PaletteId::Layout, PaletteId::WindowPro2})
            if (IFramePalette* palette = FramePaletteOf(GetPalette(id)))
                palette->ReloadPalette();
        // Qt keeps override cursors on a stack, so an early return between the two calls would
        // leave the wait cursor on.
        QApplication::restoreOverrideCursor();
    }
}

void CMainFrame::RedrawPaletteButtons()
{
    skPaletteBase* palette = GetActiveStepPalette();
    if (!palette)
        return;
    // findChildren searches the whole widget tree under the palette, so buttons nested in inner
    // panels are repainted too.
    for (QAbstractButton* button : palette->findChildren<QAbstractButton*>())
        button->repaint();
    if (IFramePalette* frame = FramePaletteOf(palette))
        frame->RedrawPaletteButtons();
}

void CMainFrame::ResetPaletteButtons()
{
    const int kind = PaletteKindOfLayer(m_currentLayer);
    if (kind < 0)
        return;
    // Step 0 is passed on purpose of the layer's kind, so the palette reset here does not depend
    // on the current assist step.
    if (IFramePalette* palette = FramePaletteOf(GetPalette(PaletteOfKind(kind, 0))))
        palette->ResetPaletteButtons();
    // Layer 5 has Layout to reset as well as the palette found through its kind.
    if (m_currentLayer == 5)
        if (IFramePalette* island = FramePaletteOf(GetPalette(PaletteId::Layout)))
            island->ResetPaletteButtons();
}

void CMainFrame::UpdateBarCommands()
{
    m_route.prepareUpdate();
    if (m_toolBar)
        m_toolBar->OnUpdateCmdUI(m_route, true);
    if (m_toolBarEdit)
        m_toolBarEdit->OnUpdateCmdUI(m_route, true);
    if (m_dropDownToolBar)
        m_dropDownToolBar->OnUpdateCmdUI(true);
    // Slots may be null. Hidden palettes are skipped, so their controls can be out of date until
    // the first update after they are shown. isHidden looks at the dock's own state, so a
    // minimized main window does not count as hiding it.
    for (skPaletteBase* palette : m_palettes)
        if (palette && palette->GetDockWidget() && !palette->GetDockWidget()->isHidden()) {
            palette->OnUpdateCmdUI(true);
            palette->UpdatePaletteControls();
        }
    if (m_inputPaletteBar)
        m_inputPaletteBar->OnUpdateCmdUI(true);
    UpdateFrameTitle();
}

void CMainFrame::UpdateFrameTitle()
{
    const CCorbelDoc* document = m_app.GetDocument();
    if (!document || m_appTitle.isEmpty())
        return;
    const QString name = document->GetTitle().isEmpty() ? platform::ui::LoadString(kUntitledString) : document->GetTitle();
    const QString title = name + QStringLiteral(" - ") + m_appTitle;
    // This runs with each command update, so the title is set only when it differs. A document
    // titled House gives "House - " followed by m_appTitle.
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CMainFrame::MapManualCommands()
{
    // Each manual opens from the program folder when it is installed; otherwise its item is off.
    for (const Manual& manual : kManuals) {
        const QString relative = QLatin1String(manual.file);
        // The path is worked out at each call, so a manual installed later is found without
        // mapping again. The lambda holds its own copy of relative because the handlers outlive
        // this loop pass.
        auto path = [this, relative] { return QDir(m_app.GetProgramFolder()).filePath(relative); };
        MapCommand(manual.command, [this, path] {
            const QString file = path();
            // Checked again here because the file can disappear after the update rule last enabled
            // the item.
            if (QFileInfo::exists(file))
                m_app.OpenExternalFile(file);
        });
        MapUpdate(manual.command, [path](CCmdUI* ui) { ui->Enable(QFileInfo::exists(path())); });
    }
    // The three status indicators are always on.
    for (unsigned indicator : skStatusBar::kIndicators)
        MapUpdate(indicator, [](CCmdUI* ui) { ui->Enable(true); });
}
