// The main frame's windows with the document's plan view in the frame's centre; the view is the
// first target of the frame's command route and the document's command groups are installed
// when it exists.
#pragma once

#include "app/mainframe/MainFrameWindows.h"
#include "planview/PlanFrameServices.h"
#include "planview/PlanModes.h"
#include "view3d/View3DWindow.h"
#include "elements/viewpoint/LightCustomizer.h"

#include <memory>

class CCorbelView;
class PlanLink;
class skPreviewView;

class PlanWindows : public MainFrameWindows
{
public:
    PlanWindows(IMainFrameApplication& app, std::function<int(CCorbelDoc&)> startWizard);
    ~PlanWindows() override;

    bool CreateMainFrame(CCorbelDoc& document) override;
    // Shows the frame with the whole plan of the document in the view.
    void ShowMainFrame(bool maximized, int currentLayer) override;
    void BeginOpenedLayout() override;
    CCmdTarget* ActiveViewTarget() const override;
    CCorbelView* View() const { return m_view; }
    PlanModes& Modes() { return m_modes; }
    View3DWindow* Window3D() const { return m_3DWindow.get(); }

private:
    // The whole layout in the plan, once the plan has a size.
    void ZoomAll();

    PlanModes m_modes;
    CCorbelView* m_view = nullptr; // owned by the frame
    CCorbelDoc* m_document = nullptr;
    std::unique_ptr<PlanFrameServices> m_services;
    IMainFrameApplication& m_app;
    std::unique_ptr<View3DWindow> m_3DWindow;
    std::unique_ptr<ILightCustomizer> m_lights;
    std::unique_ptr<PlanLink> m_link;
    // The plan view's scroll area while the print preview takes its place.
    QWidget* m_planArea = nullptr;
    // Shows the print preview in place of the plan view, or (null) the plan view again.
    void PlacePreview(skPreviewView* preview);
};
