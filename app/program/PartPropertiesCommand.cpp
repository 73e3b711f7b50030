/*
 * Opens the property sheets for the selected parts unless a plug-in takes the command first, and
 * renumbers the part table after a confirmed edit if the settings ask for it.
 */
#include "app/program/PartPropertiesCommand.h"

#include "app/customizer/PropertyEvents.h"
#include "app/shell/CCorbelApp.h"
#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocumentHost.h"
#include "document/PartSheetContextFor.h"
#include "parts/sheets/PartPropertySheets.h"
#include "parts/totals/PartTableNumbering.h"
#include "platform/ui/MessageBox.h"

int EditPartProperties(CCorbelDoc& document, QWidget* mainWindow)
{
    skPrimitiveList* list = document.GetPrimitiveList();
    // The plug-ins are asked only when the document has a primitive list.
    if (!list || PartSheetTakenByPlugIn(mainWindow))
        return 0;
    const int result = EditSelectedPartProperties(PartSheetContextFor(document, mainWindow));
    auto* app = dynamic_cast<CCorbelApp*>(ModelServices::Application());
    if (result == platform::ui::IDOK && app && app->GetSettings().partsRealTimeTable) {
        // Numbering comes before the redraw so that the views are drawn from the updated numbers.
        PartTableNumbering::UpdatePartsNewTableNum(*list, 1);
        DocumentHost::Views().RedrawViews();
    }
    return result;
}
