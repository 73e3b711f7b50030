#include "app/program/PartPropertiesCommand.h"

#include "app/customizer/PropertyEvents.h"
#include "app/mainframe/ShellDialogs.h"
#include "app/shell/CCorbelApp.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "document/contents/CPropertyInfo2Page.h"
#include "parts/sheets/PartPropertySheets.h"
#include "parts/sheets/PartSheetContext.h"
#include "parts/totals/PartTableNumbering.h"
#include "planview/PlanViewHost.h"
#include "platform/ui/MessageBox.h"
#include "uikit/CDlgClosePropertyConfirm.h"

#include <QApplication>
#include <QWidget>

namespace {

CCorbelApp* application() { return dynamic_cast<CCorbelApp*>(ModelServices::Application()); }

// The sheet closes for the storage-contents window once the user agrees, unless the hint was
// switched off; its box switches it off for the next time, whichever button ends it.
bool ConfirmStorageContents()
{
    CCorbelApp* app = application();
    if (!app || !app->GetSettings().promptClosePropertyDlg)
        return true;
    CDlgClosePropertyConfirm dialog(QApplication::activeModalWidget());
    const bool agreed = dialog.DoModal() == platform::ui::IDOK;
    app->GetSettings().promptClosePropertyDlg = dialog.m_dontShow ? 0 : 1;
    return agreed;
}

} // namespace

int EditPartProperties(CCorbelDoc& document, QWidget* mainWindow)
{
    skPrimitiveList* list = document.GetPrimitiveList();
    if (!list || PartSheetTakenByPlugIn(mainWindow))
        return 0;
    PartSheetContext context{*list, mainWindow, PartSheetSettingsFor(application(), document)};
    context.createSheet = [](unsigned caption, QWidget* parent) {
        return std::make_unique<skPropertySheet>(caption, parent);
    };
    context.makeExtendedInfoPage = [&document](const skPart& part) -> std::unique_ptr<CPropertyPage> {
        return std::make_unique<CPropertyInfo2Page>(document.GetContentsSets(), part);
    };
    context.addPlugInPages = [mainWindow](CPropertySheet& sheet) { RaisePartSheetPages(mainWindow, sheet); };
    context.confirmStorageContents = ConfirmStorageContents;
    // The main frame runs it, whichever window was active when the sheet opened (a palette or the
    // property window leaves the sheet without the frame as its window).
    context.openStorageContents = [] {
        if (CCorbelApp* app = application())
            app->PostMainWindowCommand(DocCmd::StorageContents);
    };
    const int result = EditSelectedPartProperties(context);
    if (result != platform::ui::IDOK)
        return result;
    document.SetModifiedFlag(true);
    DocumentHost::Views().RedrawViews();
    PlanViewHost::Get().UpdateAllBars(false);
    document.RefreshViews();
    if (CCorbelApp* app = application(); app && app->GetSettings().partsRealTimeTable) {
        PartTableNumbering::UpdatePartsNewTableNum(*list, 1);
        DocumentHost::Views().RedrawViews();
    }
    return result;
}
