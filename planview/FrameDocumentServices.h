// What the main frame asks of the plan side: the current mode's status texts and the document's
// selection state. The frame holds one; planview's PlanFrameServices answers it.
#pragma once

#include <QString>

class IFrameDocumentServices
{
public:
    virtual ~IFrameDocumentServices() = default;
    // The current mode's two status texts and the width of the second pane (preset 112); false
    // when there is no mode.
    virtual bool GetModeStatusTexts(QString& first, QString& second, int& width) = 0;
    virtual void UpdateSelectionState() {}
    // Toggles the display of a layer other than the current one.
    virtual void ToggleLayerDisplay(int layer) { (void)layer; }
    // Whether the current mode is the walk-through track input.
    virtual bool IsTrackModeCurrent() const { return false; }
};
