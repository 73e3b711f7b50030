/*
 * Fills a part sheet's context from a document: plain values are read once, here, while the
 * callbacks go back to the document each time they run. They hold a bare pointer to it, so the
 * document must outlive the context and its copies.
 */
#include "document/PartSheetContextFor.h"

#include "core/skPrimitiveList.h"
#include "document/CCorbelDoc.h"
#include "document/DocCommandIds.h"
#include "document/DocumentHost.h"
#include "document/contents/CPropertyInfo2Page.h"
#include "parts/part/skPart.h"

PartSheetContext PartSheetContextFor(CCorbelDoc& document, QWidget* parent)
{
    CCorbelDoc* doc = &document;
    PartSheetContext context(*document.GetPrimitiveList(), parent);
    context.settings.ceilingHeight = document.GetDefaultCeilingHeight();
    context.makeExtendedInfoPage = [doc](const skPart& part) -> std::unique_ptr<CPropertyPage> {
        return std::make_unique<CPropertyInfo2Page>(doc->GetContentsSets(), part);
    };
    context.changed = [doc] {
        doc->SetModifiedFlag(true);
        DocumentHost::Views().RedrawViews();
        DocumentHost::Views().RefreshBars(false);
        doc->RefreshViews();
    };
    // The command opens the window of the one selected part: the sheet's part becomes the
    // selection, as it is already when the Properties command opened the sheet.
    context.openStorageContents = [doc](const skPart& part) {
        skPrimitiveList& list = *doc->GetPrimitiveList();
        // The part is looked up by ID, so the selection is made on the list's own object; a part
        // no longer found there ends the command quietly.
        skPrimitive* live = list.FindByID(part.m_id.Low(), part.m_id.High());
        if (!dynamic_cast<skPart*>(live))
            return;
        list.DeselectAll(nullptr);
        live->Select();
        DocumentHost::Get().PostMainWindowCommand(DocCmd::StorageContents);
    };
    // The host comes last, when the document's share is already filled in.
    DocumentHost::Get().CompletePartSheetContext(context);
    return context;
}
