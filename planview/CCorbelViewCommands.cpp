/*
 * Gives a command to the document only when the view's own map has not taken it, and zooms by
 * reading the same pixel before and after the scale step.
 */
#include "planview/CCorbelView.h"

#include "document/CCorbelDoc.h"

bool CCorbelView::OnCmdMsg(unsigned id, CCmdUI* pCmdUI)
{
    if (CCmdTarget::OnCmdMsg(id, pCmdUI))
        return true;
    return m_document && m_document->OnCmdMsg(id, pCmdUI);
}

bool CCorbelView::HasCommandHandler(unsigned id) const
{
    return CCmdTarget::HasCommandHandler(id) || (m_document && m_document->HasCommandHandler(id));
}

skRect CCorbelView::GetOrderedVisibleRect() const
{
    skRect visible;
    GetVisibleModelRect(visible);
    visible.Normalize();
    return visible;
}

void CCorbelView::ZoomStepAbout(bool zoomIn, int x, int y)
{
    const skPoint before = ClientToModel(x, y);
    if (zoomIn)
        m_transform.ZoomInStep();
    else
        m_transform.ZoomOutStep();
    const skPoint after = ClientToModel(x, y);
    // If x under the cursor goes from 100 to 80, the origin moves by +20, which brings 100 back
    // there.
    m_transform.originX += before.x - after.x;
    m_transform.originY += before.y - after.y;
    UpdateScrollBars();
    RedrawPlan();
}
