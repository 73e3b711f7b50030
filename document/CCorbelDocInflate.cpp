// Command 33333: the selected floor widened by the wall thickness, so that a
// floor drawn along the walls' inner faces reaches their middle.
#include "document/CCorbelDoc.h"

#include "document/CDlgInflateSizeInput.h"
#include "document/DocumentHost.h"
#include "elements/floor/skFloor.h"
#include "platform/ui/MessageBox.h"

#include <memory>

bool CCorbelDoc::CanInflateFloor() const
{
    const skPrimitiveList& list = *m_state->m_pPrimitiveList;
    return list.CountSelected() == 1 && dynamic_cast<skFloor*>(list.GetFirstSelectedFloor());
}

void CCorbelDoc::OnInflateFloor()
{
    if (!CanInflateFloor())
        return;
    auto* floor = dynamic_cast<skFloor*>(m_state->m_pPrimitiveList->GetFirstSelectedFloor());
    const WallSettings& wall = m_state->defaults.m_WallSettings;
    CDlgInflateSizeInput dialog;
    dialog.m_distance = (wall.leftThickness + wall.rightThickness) / 2.0;
    if (dialog.DoModal() == platform::ui::IDOK)
        InflateFloor(*floor, dialog.m_distance);
}

bool CCorbelDoc::InflateFloor(skFloor& floor, double distance)
{
    // The offset copy moves each edge by half the distance it is given.
    std::unique_ptr<skFloor> widened(floor.CopyOffset(2.0 * distance));
    if (!widened)
        return false;
    // The step starts only once there is something to put in it.
    m_state->m_pPrimitiveList->NextStep();
    ReplacePrimitive(floor, widened.release());
    SetModifiedFlag(true);
    DocumentHost::Views().RedrawViews();
    RefreshViews();
    return true;
}
