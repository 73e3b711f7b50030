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
