/*
 * Runs DXF input and output for a document, from the menu commands and from the underlay's file
 * command. Both ways in end in Import, which reads the file, refreshes the views and shows the
 * report's message; output goes through WriteDxf. The factors live in the document's DXF settings,
 * while the input layer and last folder are reached through one shared set of hooks. Those hooks
 * may be empty, so each is tested before it is called.
 */
#include "exchange/dxf/DxfCommands.h"

#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "exchange/dxf/DxfExport.h"
#include "exchange/dxf/DxfDetailDialogs.h"
#include "exchange/dxf/DxfImport.h"
#include "planview/DocumentCommands.h"
#include "planview/commands/ZoomCommands.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Strings.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

constexpr unsigned kInputTitle = 34415;  // "DXFファイルを読み込む"
constexpr unsigned kOutputTitle = 38287; // "DXFファイルに出力する"
constexpr unsigned kOutputName = 36669;  // "無題.dxf"
// Objects of a DXF underlay go onto the underlay layer.
constexpr int kUnderlayLayer = 0;

// Created at first use, so SetHooks can be called at any time, and one set serves all documents.
DxfCommandHooks& Hooks()
{
    static DxfCommandHooks hooks;
    return hooks;
}

// The string stays the property of whoever set the hook; the dialogs and ImportUnderlay get a
// pointer to it, not a copy.
QString* KeptFolder(const DxfCommandHooks& hooks)
{
    return hooks.folder ? hooks.folder() : nullptr;
}

// The import and what follows it: the view fitted and the layout modified, or the refusal said.
// True when the drawing came in.
bool Import(const DocCommandContext* context, CCorbelDoc& document, const QString& path,
            const DxfImportOptions& options)
{
    DxfImportReport report;
    {
        // The inner block ends the wait cursor before the message box opens.
        WaitCursor wait;
        report = ImportDxfFile(document, path, options);
        if (report.imported) {
            // ImportUnderlay passes no context, so there the fitting of the view is left to its
            // caller.
            if (context)
                ZoomCommands::ZoomAll(*context);
            document.SetModifiedFlag(true);
            DocumentHost::Views().RedrawViews();
            document.RefreshViews();
        }
    }
    // A successful import can have a message too, listing what was left out. Only a complete
    // import gets the information icon; a partial or refused one gets the exclamation mark.
    if (!report.message.isEmpty())
        AfxMessageBox(report.message, report.imported && !report.partial ? platform::ui::MB_ICONINFORMATION : platform::ui::MB_ICONEXCLAMATION);
    return report.imported;
}

// True means refused, and the user has then already been told.
bool RefusedFactor(double factor)
{
    if (IsUsableDxfFactor(factor))
        return false;
    AfxMessageBox(QStringLiteral("DXF入力の倍率が正しくありません。DXF入力詳細設定で 0 より大きい値を指定してください。"));
    return true;
}

void ReadDxf(const DocCommandContext& context, const DxfCommandHooks& hooks)
{
    CCorbelDoc& document = context.document;
    if (RefusedFactor(document.Defaults().m_DxfSettings.importRatio))
        return;
    const std::vector<DxfLayerChoice> layers = hooks.layers ? hooks.layers() : std::vector<DxfLayerChoice>{};
    // The hooks speak of layer numbers, the dialog of positions in the layer definition. The loop
    // below turns number into position, and the one after the dialog turns it back.
    const int inputLayer = hooks.inputLayer ? hooks.inputLayer() : 0;
    CDxfInFileDialog dialog(document, layers, QApplication::activeWindow());
    dialog.m_request.title = platform::ui::LoadString(kInputTitle);
    dialog.m_request.keptFolder = KeptFolder(hooks);
    for (const DxfLayerChoice& layer : layers)
        if (layer.number == inputLayer)
            dialog.m_layerPosition = layer.position;
    if (!dialog.DoModal())
        return;
    // Stays at the old input layer if the chosen position matches no offered layer, as when the
    // list is empty.
    int layer = inputLayer;
    for (const DxfLayerChoice& choice : layers)
        if (choice.position == dialog.m_layerPosition)
            layer = choice.number;
    // The choice is remembered even if the factor is refused just below.
    if (hooks.setInputLayer)
        hooks.setInputLayer(layer);
    // The details may have been changed from the dialog.
    const DxfSettings& settings = document.Defaults().m_DxfSettings;
    if (RefusedFactor(settings.importRatio))
        return;
    Import(&context, document, dialog.GetPathName(), {settings.importRatio, settings.importCentre != 0, layer});
}

// A layout saved under a name leaves under that name; a new one as "無題.dxf".
QString ProposedDxfName(const CCorbelDoc& document)
{
    // Only the last suffix is replaced: "plan.v2.abc" proposes "plan.v2.dxf".
    const QString path = document.GetPathName();
    if (path.isEmpty())
        return platform::ui::LoadString(kOutputName);
    return QFileInfo(path).completeBaseName() + QStringLiteral(".dxf");
}

void WriteDxf(CCorbelDoc& document, const DxfCommandHooks& hooks)
{
    if (!IsUsableDxfFactor(document.Defaults().m_DxfSettings.exportRatio)) {
        AfxMessageBox(QStringLiteral("DXF出力の倍率が正しくありません。DXF出力詳細設定で 0 より大きい値を指定してください。"));
        return;
    }
    CDxfOutFileDialog dialog(document, ProposedDxfName(document), QApplication::activeWindow());
    dialog.m_request.title = platform::ui::LoadString(kOutputTitle);
    dialog.m_request.keptFolder = KeptFolder(hooks);
    if (!dialog.DoModal())
        return;
    QString error;
    {
        WaitCursor wait;
        // The ratio is read again here because the dialog's detail button may have changed it;
        // ExportDxfFile checks the new value itself.
        error = ExportDxfFile(document, dialog.GetPathName(), document.Defaults().m_DxfSettings.exportRatio);
    }
    if (!error.isEmpty())
        AfxMessageBox(error, platform::ui::MB_ICONEXCLAMATION);
}

} // namespace

void DxfCommands::AddGroup()
{
    DocumentCommands::AddGroup("dxf", [](const DocCommandContext& context) {
        CCorbelDoc& document = context.document;
        // The context is copied into the handler, since the reference passed in may not last until
        // the command runs.
        document.MapCommand(DocCmd::DxfRead, [context] { ReadDxfFile(context); });
        document.MapCommand(DocCmd::DxfWrite, [&document] { WriteDxfFile(document); });
    });
}

void DxfCommands::SetHooks(DxfCommandHooks hooks)
{
    Hooks() = std::move(hooks);
}

void DxfCommands::ReadDxfFile(const DocCommandContext& context)
{
    ReadDxf(context, Hooks());
}

void DxfCommands::WriteDxfFile(CCorbelDoc& document)
{
    WriteDxf(document, Hooks());
}

bool DxfCommands::ImportUnderlay(CCorbelDoc& document, const QString& path)
{
    // A reference, so the values accepted in the detail dialog are the ones used for the import
    // below.
    DxfSettings& settings = document.Defaults().m_DxfSettings;
    CDxfInDetailDialog details(settings, QApplication::activeWindow());
    // Cancelling here leaves the kept folder and the input layer as they were.
    if (details.DoModal() != platform::ui::IDOK)
        return false;
    const DxfCommandHooks& hooks = Hooks();
    // The underlay's own file dialog chose the drawing: its folder becomes the last DXF folder.
    if (QString* folder = KeptFolder(hooks))
        *folder = QFileInfo(path).absolutePath();
    if (hooks.setInputLayer)
        hooks.setInputLayer(kUnderlayLayer);
    if (RefusedFactor(settings.importRatio))
        return false;
    // The layer is fixed to the underlay layer, whatever the hooks offer.
    return Import(nullptr, document, path, {settings.importRatio, settings.importCentre != 0, kUnderlayLayer});
}
