/*
 * Answers the frame's requests by passing them to the current mode or the document; with no mode
 * or a null document they do nothing.
 */
#include "planview/PlanFrameServices.h"

#include "document/CCorbelDoc.h"
#include "planview/PlanModes.h"
#include "planview/commands/LayerBarCommands.h"

bool PlanFrameServices::GetModeStatusTexts(QString& first, QString& second, int& width)
{
    skMode* mode = m_modes.Current();
    // The caller's texts and width stay untouched in this case.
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

void PlanFrameServices::ToggleLayerDisplay(int layer)
{
    if (m_document)
        LayerBarCommands::ToggleLayerDisplay(*m_document, layer);
}
