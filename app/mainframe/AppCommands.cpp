/*
 * Connects application-level menu commands to the dialogs and actions behind them.
 * MapApplicationCommands registers the handlers on a command target; those that need the main
 * frame ask for it when they run and pass it to the functions above or act on it directly. The
 * option dialogs work on copies of AppSettings values, which are written back only after OK. Print
 * preview switches a set of commands off through a shared update handler.
 */
#include "app/mainframe/AppCommands.h"

#include "app/folders/CLayerData.h"
#include "app/mainframe/CAboutDlg.h"
#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/CShortCutKeyTable.h"
#include "app/mainframe/skShortCutDialog.h"
#include "app/mainframe/skOptionDialog.h"
#include "app/mainframe/skOptionPages.h"
#include "app/settings/AppSettings.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "palettes/CDlgDXFLayerPalette.h"
#include "palettes/PaletteServices.h"
#include "palettes/skFolderChangeDialog.h"
#include "platform/paths/FileSystemPath.h"
#include "view3d/CDlgDIZozodo.h"
#include "view3d/View3DHost.h"

#include "platform/registry/ApplicationKey.h"

#include "core/LayerNumbers.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PropertySheet.h"

#include <QApplication>
#include <QDir>

#include <memory>

namespace {

constexpr unsigned kAboutCommand = 57664;
constexpr unsigned kOptions = 33002;
constexpr unsigned kOptionSheetCaption = 33328;
constexpr unsigned kDatabaseRestart = 38476;
constexpr unsigned kGraphicLibrary = 33345;
constexpr unsigned kPartsFolders = 33148;
constexpr unsigned kShortcutList = 33082;
constexpr unsigned kFileNew = 57600;
constexpr unsigned kFileOpen = 57601;
constexpr unsigned kContinuousInput = 33038;
constexpr unsigned kFirstRecentFile = 57616;
constexpr unsigned kAppExit = 57665;
// Off while the print preview shows: New, Open, Save, Save As, Print Setup, Exit, the exports and
// the other recent files.
constexpr unsigned kPreviewOffCommands[] = {57600, 57601, 57603, 57604, 57606, 57665, 33078,
                                            33192, 33193, 33195, 33206, 33207};
// Starts one past kFirstRecentFile, because that entry has an update handler of its own that also
// updates the recent-file menu.
constexpr unsigned kRecentFilesFirst = 57617;
constexpr unsigned kRecentFilesLast = 57623;
constexpr unsigned kLastRecentFileCommand = 57631;

} // namespace

void RunAboutBox(IMainFrameApplication& app, CMainFrame* frame)
{
    CAboutDlg::Info info;
    info.productName = app.GetProductName();
    info.graphicLibraryName = app.GetGraphicLibraryName();
    info.productIcon = app.GetProductIcon();
    info.customizer = app.GetCustomizer();
    CAboutDlg dialog(app.IsContentEdition(), info, frame);
    dialog.DoModal();
}

namespace {

// The options dialog's and the general page's values from the settings and the document.
void FillGeneralOptions(skOptionGeneral& options, const AppSettings& s, CCorbelDoc& document)
{
    // The twelve values copied here are the ones StoreGeneralOptions writes back; an option added
    // to only one of the two functions would show a wrong value or lose its edit.
    options.m_clickAngle = s.clickAngle;
    options.m_cursorKeyMoveSpan = s.cursorKeyMoveSpan;
    options.m_handleSize = s.handleSize;
    options.m_forceTableCopy = s.forceTableCopy;
    options.m_dispPartsString = s.dispPartsString;
    options.m_dispPartsStringNoTurn = s.dispPartsStringNoTurn;
    options.m_showPropWindow = s.showPropWindow;
    options.m_colorBack = s.colorBack;
    options.m_colorGrid = s.colorGrid;
    options.m_gridColorPrint = s.gridColorPrint;
    options.m_colorPaper = s.colorPaper;
    options.m_colorPrint = s.colorPrint;
    // The paper-range colours apply while the layout draws its paper range (a frame template).
    options.m_paperColorsEnabled = document.State().m_bNoDrawingFrame == 0;
}

// Stores the values back, puts the grid colour into the document, resets the prompts when asked
// and redraws.
void StoreGeneralOptions(const skOptionGeneral& options, AppSettings& s, CCorbelDoc& document)
{
    s.clickAngle = options.m_clickAngle;
    s.cursorKeyMoveSpan = options.m_cursorKeyMoveSpan;
    s.handleSize = options.m_handleSize;
    s.forceTableCopy = options.m_forceTableCopy;
    s.dispPartsString = options.m_dispPartsString;
    s.dispPartsStringNoTurn = options.m_dispPartsStringNoTurn;
    s.showPropWindow = options.m_showPropWindow;
    s.colorBack = options.m_colorBack;
    s.colorGrid = options.m_colorGrid;
    s.gridColorPrint = options.m_gridColorPrint;
    s.colorPaper = options.m_colorPaper;
    s.colorPrint = options.m_colorPrint;
    // The document reads the outside, paper and print colours from the settings; the grid colour
    // is its own.
    document.State().m_nGridColor = std::int32_t(s.colorGrid);
    // Two prompt flags live in the settings and go back to 1; other prompt values are kept in the
    // user's Prompt section, where each one is deleted. If the section cannot be opened, only the
    // flags are reset.
    if (options.m_messageReset) {
        s.promptViewDir = 1;
        s.promptWallDisplay = 1;
        if (auto prompts = platform::registry::createUserSection(u"Prompt"))
            for (const QString& name : prompts->valueNames())
                prompts->deleteValue(name);
    }
    // Comes last so the views draw with the new settings and the new grid colour.
    DocumentHost::Views().RedrawViews();
}

// The sheet of the general and DB pages; database settings take effect at the next start.
void RunOptionSheet(IMainFrameApplication& app, CMainFrame* frame, CCorbelDoc& document)
{
    AppSettings& s = app.GetSettings();
    skOptionGeneralPage general;
    FillGeneralOptions(general, s, document);
    skOptionDBPage database;
    database.SetKind(s.dbConnectKind);
    database.m_connect = s.dbConnectString;
    database.m_dbFile = s.dbFile;
    database.m_recordQuery = s.dbRecordQuery;
    database.m_recordQueryId = s.dbRecordQueryId;
    database.m_table = s.dbTableName;
    database.m_where = s.dbWhereClause;
    database.m_programFolder = app.GetProgramFolder();
    CPropertySheet sheet(kOptionSheetCaption, frame);
    // Without Apply, OK is the one way to store, so the code after DoModal deals with a single
    // final answer.
    sheet.SetApplyButton(false);
    sheet.AddPage(&general);
    sheet.AddPage(&database);
    if (sheet.DoModal() != platform::ui::IDOK)
        return;
    // Stored before the database check, so general changes are kept even when no database value
    // differs.
    StoreGeneralOptions(general, s, document);
    // Each pair joins a setting to its page field, and the list serves both the comparison and the
    // store. With just the table name edited, the kind compares equal, the fifth pair sets
    // changed, the restart message shows and all values are written.
    const std::pair<QString*, const QString*> texts[] = {
        {&s.dbConnectString, &database.m_connect}, {&s.dbFile, &database.m_dbFile},
        {&s.dbRecordQuery, &database.m_recordQuery}, {&s.dbRecordQueryId, &database.m_recordQueryId},
        {&s.dbTableName, &database.m_table}, {&s.dbWhereClause, &database.m_where}};
    bool changed = s.dbConnectKind != database.GetKind();
    for (const auto& [stored, entered] : texts)
        changed = changed || *stored != *entered;
    if (!changed)
        return;
    AfxMessageBox(kDatabaseRestart);
    s.dbConnectKind = database.GetKind();
    for (const auto& [stored, entered] : texts)
        *stored = *entered;
}

} // namespace

// Does nothing without a document, since the options take a state flag from it and store the grid
// colour in it. With partsDatabase set the two-page sheet runs instead, and the internet and wire
// frame settings below stay untouched.
void RunOptions(IMainFrameApplication& app, CMainFrame* frame)
{
    CCorbelDoc* document = app.GetDocument();
    if (!document)
        return;
    AppSettings& s = app.GetSettings();
    if (s.partsDatabase) {
        RunOptionSheet(app, frame, *document);
        return;
    }
    skOptionDialog dialog(frame);
    FillGeneralOptions(dialog, s, *document);
    dialog.m_enableInternet = s.enableInternet;
    dialog.m_rotateWireFrame = s.rotateWireFrame3D;
    dialog.m_hasFrameLayer = app.GetLayers().GetLayerIndex(kFrameLayer) >= 0;
    dialog.m_noDispPartsStringAllLayer = s.noDispPartsStringAllLayer;
    // Filled by position, so the order has to match the fields of m_defaults; handle size precedes
    // the cursor key span here, unlike in FillGeneralOptions.
    dialog.m_defaults = {s.defaultClickAngle,       s.defaultHandleSize,     s.defaultCursorKeyMoveSpan,
                         s.defaultForceTableCopy,   s.defaultDispPartsString, s.defaultDispPartsStringNoTurn,
                         s.defaultShowPropWindow};
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    // These two go in before StoreGeneralOptions, so they are already set when its final redraw
    // runs.
    s.enableInternet = dialog.m_enableInternet;
    s.rotateWireFrame3D = dialog.m_rotateWireFrame;
    StoreGeneralOptions(dialog, s, *document);
}

// The graphics settings take effect at the next graphics start: an open 3D window is closed
// for the dialog and opened again afterwards.
void RunGraphicLibrary(IMainFrameApplication& app, CMainFrame* frame)
{
    IFrame3DWindow* window = frame ? frame->Get3DWindow() : nullptr;
    // Remembered before closing, because afterwards the window could not tell whether to reopen;
    // one that was not open stays closed.
    const bool wasOpen = window && window->IsWindow();
    if (wasOpen)
        window->Close3DWindow();
    const int answer = app.GetEditionType() == 2 ? CDlgDIZozodoOpenGL(frame).DoModal() : CDlgDIZozodo(frame).DoModal();
    // Reloaded before the window is created again, so the settings are current when the graphics
    // start. Cancel skips the reload, but a window that was open still returns.
    if (answer == platform::ui::IDOK)
        app.GetSettings().LoadEnvironment();
    if (wasOpen)
        window->Create3DWindow();
}

void RunPartsFolderChange(CMainFrame* frame)
{
    if (!frame)
        return;
    // The 3D window closes for good: its scene may name folders that go.
    if (IFrame3DWindow* window = frame->Get3DWindow(); window && window->IsWindow())
        window->Close3DWindow();
    std::vector<PartsCategory> categories;
    for (const int layer : skFolderChangeDialog::kCategoryLayers)
        categories.push_back({layer, frame->GetLayerName(layer),
                              platform::paths::toFileSystemPath(PaletteServices::Get().GetLayerFolder(layer))});
    {
        // The inner block destroys the dialog before the palettes are refreshed. The list is moved
        // into the dialog, so categories is not to be read afterwards.
        skFolderChangeDialog dialog(std::move(categories), frame);
        dialog.DoModal();
    }
    // Whatever the dialog's answer, the palettes show the folders as the disk has them now.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs between a paired set and restore, since Qt stacks override cursors and a missed restore
    // would leave the wait cursor on.
    frame->RefreshThumbnailPalettes();
    QApplication::restoreOverrideCursor();
}

void OnFileOpen(IMainFrameApplication& app, CMainFrame* frame)
{
    AppSettings& settings = app.GetSettings();
    // Done before the document check, so the palette is hidden even when no file dialog follows.
    if (frame && frame->GetDxfLayerPalette() && frame->GetDxfLayerPalette()->isVisible())
        frame->GetDxfLayerPalette()->hide();
    if (!app.GetDocument())
        return;
    // An empty result keeps the stored folder; otherwise the returned one is where the next
    // opening starts.
    const QString folder = app.OpenWithDialog(settings.dirData);
    if (!folder.isEmpty())
        settings.dirData = folder;
}

void RunShortcutList(IMainFrameApplication& app, CMainFrame* frame, CShortCutKeyTable& table)
{
    const LayerDefinitions& layers = app.GetLayers();
    // A row without a layer gives an empty name. The lambda holds layers by reference, which
    // suffices because the dialog is modal and ends before this function does.
    auto layerName = [&layers](int row) {
        const CLayerData* layer = layers.GetAt(row);
        return layer ? layer->m_strName : QString();
    };
    skShortCutDialog dialog(table, layerName, app.GetSettings().noWallPick != 0, frame);
    dialog.DoModal();
}

// The handlers capture app by reference, so it has to outlive them. The frame comes through a
// function so that each run sees the present one, and a null result has to be expected.
void MapApplicationCommands(CCmdTarget& target, IMainFrameApplication& app, std::function<CMainFrame*()> frame)
{
    // The table is read by the list's first opening and kept for the run.
    auto shortcuts = std::make_shared<std::unique_ptr<CShortCutKeyTable>>();
    target.MapCommand(kShortcutList, [&app, frame, shortcuts] {
        // The outer shared pointer makes the lambda copyable and lets its copies share one table;
        // the inner pointer stays empty until the first opening.
        if (!*shortcuts)
            *shortcuts = std::make_unique<CShortCutKeyTable>(
                QDir(app.GetProgramFolder()).filePath(QStringLiteral("ShortCutKey.dat")));
        RunShortcutList(app, frame(), **shortcuts);
    });
    target.MapCommand(kAboutCommand, [&app, frame] { RunAboutBox(app, frame()); });
    target.MapCommand(kOptions, [&app, frame] { RunOptions(app, frame()); });
    target.MapCommand(kGraphicLibrary, [&app, frame] { RunGraphicLibrary(app, frame()); });
    target.MapCommand(kPartsFolders, [frame] { RunPartsFolderChange(frame()); });
    target.MapCommand(kFileNew, [&app] { app.OnFileNew(); });
    target.MapCommand(kFileOpen, [&app, frame] { OnFileOpen(app, frame()); });
    // Closing the main frame ends the program once the layout's changes are settled.
    target.MapCommand(kAppExit, [frame] {
        if (CMainFrame* main = frame())
            main->close();
    });
    target.MapCommand(kContinuousInput, [&app, frame] {
        AppSettings& settings = app.GetSettings();
        // Any nonzero value turns to 0, and 0 to 1, so the setting ends as one of the two. The
        // bars are then updated to follow the new state.
        settings.continuousInput = settings.continuousInput ? 0 : 1;
        if (CMainFrame* main = frame())
            main->UpdateAllBars(false);
    });
    target.MapUpdate(kContinuousInput, [&app, frame](CCmdUI* ui) {
        ui->SetCheck(app.GetSettings().continuousInput ? 1 : 0);
        const CMainFrame* main = frame();
        // Without a document, a frame or its services, the handler sets only the check mark and
        // does not touch the enabled state.
        if (app.GetDocument() && main && main->GetDocumentServices())
            ui->Enable(!main->GetDocumentServices()->IsTrackModeCurrent());
    });
    auto notInPreview = [frame](CCmdUI* ui) {
        const CMainFrame* main = frame();
        // No main frame counts as not in preview, so the commands stay enabled.
        ui->Enable(!(main && main->IsInPrintPreview()));
    };
    for (unsigned id : kPreviewOffCommands)
        target.MapUpdate(id, notInPreview);
    target.MapUpdateRange(kRecentFilesFirst, kRecentFilesLast, [notInPreview](unsigned, CCmdUI* ui) { notInPreview(ui); });
    target.MapUpdate(kFirstRecentFile, [&app, frame](CCmdUI* ui) {
        const CMainFrame* main = frame();
        if (main && main->IsInPrintPreview())
            ui->Enable(false);
        else
            app.UpdateRecentFileMenu(ui);
    });
    // Turns the command id into a zero-based index: 57616 gives 0, 57619 gives 3 and the last,
    // 57631, gives 15.
    target.MapCommandRange(kFirstRecentFile, kLastRecentFileCommand,
                           [&app](unsigned id) { app.OpenRecentFile(int(id - kFirstRecentFile)); });
}
