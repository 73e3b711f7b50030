// The main frame's windows with the document's plan view in the frame's centre.
#pragma once

#include "app/mainframe/MainFrameWindows.h"
#include "planview/PlanFrameServices.h"
#include "planview/PlanModes.h"

#include <memory>

class CCorbelView;

class PlanWindows : public MainFrameWindows
{
public:
    using MainFrameWindows::MainFrameWindows;

    bool CreateMainFrame(CCorbelDoc& document) override;
    CCorbelView* View() const { return m_view; }
    PlanModes& Modes() { return m_modes; }

private:
    PlanModes m_modes;
    CCorbelView* m_view = nullptr; // owned by the frame
    std::unique_ptr<PlanFrameServices> m_services;
};
