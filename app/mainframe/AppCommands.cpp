#include "app/mainframe/AppCommands.h"

#include "app/mainframe/CAboutDlg.h"
#include "app/mainframe/CMainFrame.h"
#include "app/settings/AppSettings.h"

#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"

namespace {

constexpr unsigned kAbout = 57664;
constexpr unsigned kFileNew = 57600;
constexpr unsigned kFileOpen = 57601;
constexpr unsigned kContinuousInput = 33038;
constexpr unsigned kFirstRecentFile = 57616;
// Off while the print preview shows: New, Open, Save, Save As, Print Setup, Exit, the exports and
// the other recent files.
constexpr unsigned kPreviewOffCommands[] = {57600, 57601, 57603, 57604, 57606, 57665, 33078,
                                            33192, 33193, 33195, 33206, 33207};
constexpr unsigned kRecentFilesFirst = 57617;
constexpr unsigned kRecentFilesLast = 57623;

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

void OnFileOpen(IMainFrameApplication& app, CMainFrame* frame)
{
    AppSettings& settings = app.GetSettings();
    if (frame && frame->GetDxfLayerPalette() && frame->GetDxfLayerPalette()->isVisible())
        frame->GetDxfLayerPalette()->hide();
    if (!app.GetDocument())
        return;
    const QString folder = app.OpenWithDialog(settings.dirData);
    if (!folder.isEmpty())
        settings.dirData = folder;
}

void MapApplicationCommands(CCmdTarget& target, IMainFrameApplication& app, std::function<CMainFrame*()> frame)
{
    target.MapCommand(kAbout, [&app, frame] { RunAboutBox(app, frame()); });
    target.MapCommand(kFileNew, [&app] { app.OnFileNew(); });
    target.MapCommand(kFileOpen, [&app, frame] { OnFileOpen(app, frame()); });
    target.MapCommand(kContinuousInput, [&app, frame] {
        AppSettings& settings = app.GetSettings();
        settings.continuousInput = settings.continuousInput ? 0 : 1;
        if (CMainFrame* main = frame())
            main->UpdateAllBars(false);
    });
    target.MapUpdate(kContinuousInput, [&app, frame](CCmdUI* ui) {
        ui->SetCheck(app.GetSettings().continuousInput ? 1 : 0);
        const CMainFrame* main = frame();
        if (app.GetDocument() && main && main->GetDocumentServices())
            ui->Enable(!main->GetDocumentServices()->IsTrackModeCurrent());
    });
    auto notInPreview = [frame](CCmdUI* ui) {
        const CMainFrame* main = frame();
        ui->Enable(!(main && main->IsInPrintPreview()));
    };
    for (unsigned id : kPreviewOffCommands)
        target.MapUpdate(id, notInPreview);
    target.MapUpdateRange(kRecentFilesFirst, kRecentFilesLast, [notInPreview](unsigned, CCmdUI* ui) { notInPreview(ui); });
    target.MapUpdate(kFirstRecentFile, notInPreview);
}
