// The start wizard of a fresh document: the start menu (or a plug-in answering in the user's
// place), the wizard pages, and the starting state each outcome leaves: a blank plan, a rough
// floor with its walls, an opened file or sample, or a document prepared for an underlay.
#pragma once

#include "app/startmenu/StartWizardAnswers.h"

class CCorbelDoc;
class ICustomEventSink;

// The dialogs and window actions the driver uses; the program shows the real dialogs, tests
// answer in the user's place.
class IStartWizardUi
{
public:
    virtual ~IStartWizardUi() = default;
    // The start menu's result: a choice button, 2 closed, -1 when it cannot be shown.
    virtual int ShowMenu(bool plainMenu) = 0;
    // The pages: each answers 1170 back, 1169 next or finish, 2 cancel; next writes the values back.
    virtual int ShowShapePage(int& shape, int& orientation) = 0;
    virtual int ShowSizePage(int shape, int orientation, std::array<double, 6>& sizes, int& inner) = 0;
    virtual int ShowEnvironmentPage(double& ceilingHeight, double& gridWidth) = 0;
    virtual int ShowConfirmPage() = 0;
    virtual int ShowUnderlayNotice() = 0;
    // The application's open procedure for a file (sample: in the samples folder); true when opened.
    virtual bool OpenFile(bool sample) = 0;
    virtual void ZoomAll() {}
    // Shows the layer's tab as current (the document's layer is set already).
    virtual void ShowLayerTab(int layer) { (void)layer; }
    virtual void RedrawAssistPalette() {}
};

class StartWizardDriver
{
public:
    enum Choice { Blank, Wizard, Underlay, Sample, Open };

    // What a later new plan in the same document offers again.
    struct Memory
    {
        int shape = -1; // -1 until the wizard first ran
        int orientation = 0;
        std::array<double, 6> sizes{};
        int inner = 0;
    };

    // 1 after every outcome; 0 only when the start menu cannot be shown.
    int RunStartWizard(CCorbelDoc& document, IStartWizardUi& ui, ICustomEventSink* customizer, bool plainMenu);

    const Memory& GetMemory() const { return m_memory; }

private:
    // Event 29, then the menu: the user's choice, or -1 when the menu cannot be shown.
    int AskChoice(IStartWizardUi& ui, ICustomEventSink* customizer, bool plainMenu);
    // The pages; true when finished (the answers filled), false for a blank plan; back to the
    // menu gives nullopt.
    enum class PagesResult { Finished, Cancelled, BackToMenu };
    PagesResult RunPages(CCorbelDoc& document, IStartWizardUi& ui, StartWizardAnswers& answers, double& ceiling,
                         double& grid);
    void FinishWizard(CCorbelDoc& document, IStartWizardUi& ui, const StartWizardAnswers& answers, double ceiling,
                      double grid);
    void PrepareBlankPlan(CCorbelDoc& document, IStartWizardUi& ui);
    void PrepareUnderlay(CCorbelDoc& document, IStartWizardUi& ui);
    void MakeLayerCurrent(CCorbelDoc& document, IStartWizardUi& ui, int layer);
    // Clears the drawing frame and, unless the scale is automatic, loads the frame template.
    void ReloadFrame(CCorbelDoc& document);

    Memory m_memory;
    // Page values kept between passes of one run.
    int m_shape = 0, m_orientation = 0;
    std::array<double, 6> m_sizes{};
    int m_inner = 0;
};
