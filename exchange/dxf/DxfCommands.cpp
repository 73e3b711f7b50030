#include "exchange/dxf/DxfCommands.h"

#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "exchange/dxf/DxfExport.h"
#include "exchange/dxf/DxfImport.h"
#include "planview/DocumentCommands.h"
#include "planview/commands/ZoomCommands.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "uikit/CTSFileDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

constexpr unsigned kInputTitle = 34415;  // "DXFファイルを読み込む"
constexpr unsigned kOutputTitle = 38287; // "DXFファイルに出力する"
constexpr unsigned kDxfFilter = 36804;   // "DXFﾌｧｲﾙ (*.dxf)|*.dxf||"

DxfCommandHooks& Hooks()
{
    static DxfCommandHooks hooks;
    return hooks;
}

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

FileDialogAnswer AskFile(bool save, unsigned title, const DxfCommandHooks& hooks)
{
    FileDialogRequest request;
    request.save = save;
    request.title = platform::ui::LoadString(title);
    request.filter = platform::ui::LoadString(kDxfFilter);
    request.defaultExtension = QStringLiteral("dxf");
    request.startFolder = hooks.lastFolder ? hooks.lastFolder() : QString();
    request.overwritePrompt = save;
    request.mustExist = !save;
    request.parent = QApplication::activeWindow();
    FileDialogAnswer answer = FileDialogs::Run(request);
    if (answer.ok && hooks.setLastFolder)
        hooks.setLastFolder(QFileInfo(answer.path).absolutePath());
    return answer;
}

void ReadDxf(const DocCommandContext& context, const DxfCommandHooks& hooks)
{
    CCorbelDoc& document = context.document;
    const DxfSettings& settings = document.Defaults().m_DxfSettings;
    if (!IsUsableDxfFactor(settings.importRatio)) {
        AfxMessageBox(QStringLiteral("DXF入力の倍率が正しくありません。DXF入力詳細設定で 0 より大きい値を指定してください。"));
        return;
    }
    const FileDialogAnswer answer = AskFile(false, kInputTitle, hooks);
    if (!answer.ok)
        return;
    DxfImportOptions options;
    options.factor = settings.importRatio;
    options.centre = settings.importCentre != 0;
    options.layer = hooks.inputLayer ? hooks.inputLayer() : 0;
    DxfImportReport report;
    {
        WaitCursor wait;
        report = ImportDxfFile(document, answer.path, options);
        if (report.imported) {
            ZoomCommands::ZoomAll(context);
            document.SetModifiedFlag(true);
            DocumentHost::Get().RedrawViews();
            document.RefreshViews();
        }
    }
    if (!report.message.isEmpty())
        AfxMessageBox(report.message, report.imported ? platform::ui::MB_ICONINFORMATION : platform::ui::MB_ICONEXCLAMATION);
}

void WriteDxf(CCorbelDoc& document, const DxfCommandHooks& hooks)
{
    const double factor = document.Defaults().m_DxfSettings.exportRatio;
    if (!IsUsableDxfFactor(factor)) {
        AfxMessageBox(QStringLiteral("DXF出力の倍率が正しくありません。DXF出力詳細設定で 0 より大きい値を指定してください。"));
        return;
    }
    const FileDialogAnswer answer = AskFile(true, kOutputTitle, hooks);
    if (!answer.ok)
        return;
    QString error;
    {
        WaitCursor wait;
        error = ExportDxfFile(document, answer.path, factor);
    }
    if (!error.isEmpty())
        AfxMessageBox(error, platform::ui::MB_ICONEXCLAMATION);
}

} // namespace

void DxfCommands::AddGroup()
{
    DocumentCommands::AddGroup("dxf", [](const DocCommandContext& context) {
        CCorbelDoc& document = context.document;
        document.MapCommand(DocCmd::DxfRead, [context] { ReadDxf(context, Hooks()); });
        document.MapCommand(DocCmd::DxfWrite, [&document] { WriteDxf(document, Hooks()); });
    });
}

void DxfCommands::SetHooks(DxfCommandHooks hooks)
{
    Hooks() = std::move(hooks);
}
