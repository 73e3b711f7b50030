/*
 * Maps two document commands that need the running program: one passes the registration on to the
 * layout palette, the other starts the texture wizard. The handlers look up the program through
 * two file-level pointers at the moment a command runs, so they do nothing once
 * SetToolLaunchProgram has been given nulls.
 */
#include "app/program/ToolLaunchCommands.h"

#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/FramePalettes.h"
#include "app/program/PlanWindows.h"
#include "app/shell/CCorbelApp.h"
#include "core/util/ShellLauncher.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "palettes/skLayoutPalette.h"
#include "planview/DocumentCommands.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>

TextureWizardLaunch TextureWizardCommand(const QString& programFolder, const QString& registryPath,
                                         const QString& productCode, const QString& productName)
{
    // Each value is joined to its switch in a single list entry, so a product name with spaces
    // stays one argument: "A B" becomes "-N:A B".
    return {QDir(programFolder).filePath(QStringLiteral("Wizard/ZAREZO.EXE")),
            {QStringLiteral("-texture"), QStringLiteral("-R:") + registryPath, QStringLiteral("-K:") + productCode,
             QStringLiteral("-N:") + productName}};
}

namespace {

// The running program's, while it runs: the command group outlives any one program object.
CCorbelApp* launchApp = nullptr;
PlanWindows* launchWindows = nullptr;

} // namespace

void SetToolLaunchProgram(CCorbelApp* app, PlanWindows* windows)
{
    launchApp = app;
    launchWindows = windows;
    DocumentCommands::AddGroup("toollaunch", [](const DocCommandContext& context) {
        CCorbelDoc* document = &context.document;
        // No frame, or a layout palette that is absent or of another type, makes the command a
        // silent no-op.
        document->MapCommand(DocCmd::IslandPatternRegister, [] {
            if (CMainFrame* frame = launchWindows ? launchWindows->Frame() : nullptr)
                if (auto* palette = dynamic_cast<skLayoutPalette*>(frame->GetPalette(PaletteId::Layout)))
                    palette->OnPartCommand(skLayoutPalette::kRegister);
        });
        document->MapCommand(DocCmd::MakeTexture, [] {
            if (!launchApp)
                return;
            const CCorbelApp& app = *launchApp;
            // The command line is put together at each launch from the application's current
            // values. The file check comes first, so no start is attempted for a missing program;
            // a missing file and a failed start both end in the same message, which names the
            // path.
            const TextureWizardLaunch launch =
                TextureWizardCommand(app.GetProgramFolder(), platform::registry::applicationKeyPath(), app.ProductCode(),
                                     app.GetProductName());
            // Said plainly when the wizard is missing or does not start.
            if (!QFileInfo(launch.program).isFile() || !ShellLauncher::StartProgram(launch.program, launch.arguments))
                AfxMessageBox(QStringLiteral("テクスチャ作成ウィザードがインストールされていないため、起動できません。\n%1")
                                  .arg(QDir::toNativeSeparators(launch.program)),
                              platform::ui::MB_ICONEXCLAMATION);
        });
    });
}
