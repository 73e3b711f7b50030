// The underlay palette of layer 0 and the five palettes of the underlay assistant that lead the
// user through loading, turning, tilt and size correction and positioning of the underlay.
// Buttons that need something to calibrate are enabled only while the document has an underlay;
// mode buttons show themselves pressed while their mode runs.
#pragma once

#include "palettes/IFramePalette.h"
#include "palettes/PaletteServices.h"
#include "palettes/skPaletteBase.h"

#include <vector>

class skModeButton;

// One button of an underlay bar: what it does and how it looks.
struct StepButton
{
    enum Kind { Action, AssistStep, NextStep, Finish, Cancel, ShowAssistant };
    unsigned id;
    Kind kind;
    UnderlayAction action;  // Action buttons
    int step;               // AssistStep buttons
    bool needsUnderlay;
    bool modeButton;        // drawn pressed while its mode runs
    unsigned bitmaps[4];
    QRect place;
};

class skStepPalette : public skPaletteBase, public IFramePalette
{
    Q_OBJECT
public:
    // step 0: the underlay palette; 1 to 5: the assistant's steps.
    skStepPalette(IPaletteHost& host, int step);

    void SetUpPalette() override { InitButtons(); }
    void RedrawPaletteButtons() override { UpdateButtons(); }
    void RefreshPalette() override { UpdateButtons(); }
    void UpdatePaletteControls() override { EnableButtons(); }

    // Subclasses the template's buttons, gives them their bitmaps and sets up the title.
    void InitButtons();
    // Enables the buttons that need an underlay by the document's state and redraws them.
    void UpdateButtons();
    // Enables the buttons that need an underlay by the document's state.
    void EnableButtons();
    void OnButton(unsigned id);
    skModeButton* GetButton(unsigned id) const;
    int GetStep() const { return m_step; }
    const std::vector<StepButton>& Buttons() const { return m_specs; }

protected:
    void resizeEvent(class QResizeEvent* event) override;

private:
    int m_step;
    std::vector<StepButton> m_specs;
    std::vector<skModeButton*> m_buttons;
};

class skBitmapPalette : public skStepPalette
{
    Q_OBJECT
public:
    explicit skBitmapPalette(IPaletteHost& host) : skStepPalette(host, 0) {}
};

class skAssistPalette : public skStepPalette
{
    Q_OBJECT
public:
    skAssistPalette(IPaletteHost& host, int step) : skStepPalette(host, step) {}
};
