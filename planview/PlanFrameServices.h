// What the main frame asks of the plan side: the current mode's status texts
// and the document's selection state.
#pragma once

#include "planview/FrameDocumentServices.h"

class CCorbelDoc;
class PlanModes;

class PlanFrameServices : public IFrameDocumentServices
{
public:
    PlanFrameServices(PlanModes& modes, CCorbelDoc* document) : m_modes(modes), m_document(document) {}

    bool GetModeStatusTexts(QString& first, QString& second, int& width) override;
    void UpdateSelectionState() override;
    void ToggleLayerDisplay(int layer) override;

private:
    PlanModes& m_modes;
    CCorbelDoc* m_document;
};
