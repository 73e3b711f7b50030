#include "app/program/PartPropertiesCommand.h"

#include "app/hostapi/CKVTSApi.h"
#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/ShellDialogs.h"
#include "app/shell/CCorbelApp.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "document/contents/CPropertyInfo2Page.h"
#include "parts/customizer/tagCUSTOMEVENT.h"
#include "parts/sheets/PartPropertySheets.h"
#include "parts/sheets/PartSheetContext.h"
#include "parts/totals/PartTableNumbering.h"
#include "planview/PlanViewHost.h"
#include "platform/ui/MessageBox.h"

#include <QWidget>

#include <cstdint>

namespace {

constexpr int kEventShowPartsProperty = 46;
constexpr int kEventShowPartsPropertyEx = 47;

CCorbelApp* application() { return dynamic_cast<CCorbelApp*>(ModelServices::Application()); }

std::uint64_t windowHandle(QWidget* window) { return window ? std::uint64_t(window->winId()) : 0; }

// True when a plug-in set the handled flag of event 46.
bool takenByPlugIn(QWidget* mainWindow)
{
    tagCUSTOMEVENT record;
    record.Window = windowHandle(mainWindow);
    record.Param7 = 0;
    DocumentHost::Get().RaiseEvent(record, kEventShowPartsProperty);
    return record.Param7 != 0;
}

PartSheetSettings sheetSettings(CCorbelDoc& document)
{
    PartSheetSettings settings;
    settings.ceilingHeight = document.GetDefaultCeilingHeight();
    if (CCorbelApp* app = application()) {
        settings.editionType = app->GetEditionType();
        settings.enableUserProperty = app->GetSettings().enableUserProperty != 0;
        if (CKVTSApi* api = app->HostApi())
            settings.tableTitle = QString::fromUtf16(api->GetTableTitle());
    }
    return settings;
}

} // namespace

int EditPartProperties(CCorbelDoc& document, QWidget* mainWindow)
{
    skPrimitiveList* list = document.GetPrimitiveList();
    if (!list || takenByPlugIn(mainWindow))
        return 0;
    PartSheetContext context{*list, mainWindow, sheetSettings(document)};
    context.createSheet = [](unsigned caption, QWidget* parent) {
        return std::make_unique<skPropertySheet>(caption, parent);
    };
    context.makeExtendedInfoPage = [&document](const skPart& part) -> std::unique_ptr<CPropertyPage> {
        return std::make_unique<CPropertyInfo2Page>(document.GetContentsSets(), part);
    };
    context.addPlugInPages = [mainWindow](CPropertySheet& sheet) {
        tagCUSTOMEVENT record;
        record.Window = windowHandle(mainWindow);
        record.Value1 = std::uint64_t(reinterpret_cast<std::uintptr_t>(&sheet));
        DocumentHost::Get().RaiseEvent(record, kEventShowPartsPropertyEx);
    };
    context.openStorageContents = [mainWindow] {
        if (auto* frame = dynamic_cast<CMainFrame*>(mainWindow))
            frame->PostCommand(DocCmd::StorageContents);
    };
    const int result = EditSelectedPartProperties(context);
    if (result != platform::ui::IDOK)
        return result;
    document.SetModifiedFlag(true);
    DocumentHost::Get().RedrawViews();
    PlanViewHost::Get().UpdateAllBars(false);
    document.RefreshViews();
    if (CCorbelApp* app = application(); app && app->GetSettings().partsRealTimeTable) {
        PartTableNumbering::UpdatePartsNewTableNum(*list, 1);
        DocumentHost::Get().RedrawViews();
    }
    return result;
}
