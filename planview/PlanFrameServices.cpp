#include "planview/PlanFrameServices.h"

#include "document/CCorbelDoc.h"
#include "planview/PlanModes.h"

bool PlanFrameServices::GetModeStatusTexts(QString& first, QString& second, int& width)
{
    skMode* mode = m_modes.Current();
    if (!mode)
        return false;
    mode->GetStatusTexts(first, second, width);
    return true;
}

void PlanFrameServices::UpdateSelectionState()
{
    if (m_document)
        m_document->UpdateSelectionState();
}
