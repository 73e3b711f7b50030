/*
 * Fetches the primitive list and the cursor's model position through the view's virtual calls,
 * caching nothing between calls.
 */
#include "planview/modes/ModeView.h"

#include "document/CCorbelDoc.h"

skPrimitiveList* IModeView::GetModeList() const
{
    CCorbelDoc* document = GetModeDocument();
    return document ? document->GetPrimitiveList() : nullptr;
}

skPoint IModeView::CursorModelPoint() const
{
    int x = 0, y = 0;
    GetCursorClientPos(x, y);
    return ClientToModel(x, y);
}
