#include "app/program/PlanWindows.h"

#include "app/mainframe/AppCommands.h"
#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/MainFrameServices.h"
#include "app/program/CommandGroups.h"
#include "app/program/PlanLink.h"
#include "app/program/PresentationBoard.h"
#include "app/startmenu/DrawingArea.h"
#include "planview/CCorbelView.h"
#include "planview/DocumentCommands.h"
#include "planview/PlanScrollBars.h"
#include "planview/commands/SheetCommands.h"
#include "planview/commands/ZoomCommands.h"
#include "platform/ui/CmdUI.h"
#include "view3d/CustomizerLights.h"

PlanWindows::PlanWindows(IMainFrameApplication& app, std::function<int(CCorbelDoc&)> startWizard)
    : MainFrameWindows(app, std::move(startWizard)), m_app(app)
{
}

PlanWindows::~PlanWindows()
{
    DocumentCommands::Uninstall();
    LightCustomizer::Set(nullptr);
    PresentationBoard::SetWindows({});
    if (m_link)
        PlanViewHost::Set(nullptr);
}

bool PlanWindows::CreateMainFrame(CCorbelDoc& document)
{
    if (!MainFrameWindows::CreateMainFrame(document))
        return false;
    m_document = &document;
    m_view = new CCorbelView(&document, m_modes, Frame());
    Frame()->setCentralWidget(new PlanScrollBars(m_view, Frame()));
    m_modes.SetFirstView(m_view);
    m_modes.SetPlainMode();
    m_services = std::make_unique<PlanFrameServices>(m_modes, &document);
    Frame()->SetDocumentServices(m_services.get());
    // The 3D window: command 32897 opens and closes it; the walker mark goes to the plan.
    View3DWindow::WalkerMark walker{[this](double x, double y) { m_view->DrawWalkerMark(x, y); },
                                    [this] { m_view->EraseWalkerMark(); }};
    m_3DWindow = std::make_unique<View3DWindow>(&m_app, Frame(), walker);
    Frame()->Set3DWindow(m_3DWindow.get());
    Frame()->MapCommand(32897, [this] { m_3DWindow->Toggle(); });
    Frame()->MapUpdate(32897, [this](CCmdUI* ui) { ui->SetCheck(m_3DWindow->IsWindow()); });
    // The hand-off to a sibling opens the 3D window for its pictures when it is closed.
    PresentationBoard::SetWindows({{}, [this] { return m_3DWindow->IsWindow(); }, [this] { m_3DWindow->Toggle(); }, {},
                                   Frame()});
    // The view and its modes reach the program, the document's requests reach the view.
    m_link = std::make_unique<PlanLink>(m_app, *Frame(), *m_view, m_modes, m_3DWindow.get());
    PlanViewHost::Set(m_link.get());
    // Plug-ins may decide the default lights of new documents.
    if (ICustomEventSink* sink = m_app.GetCustomizer()) {
        m_lights = std::make_unique<CustomizerLights>(*sink);
        LightCustomizer::Set(m_lights.get());
    }
    if (CCmdTarget* appTarget = m_app.GetAppCommandTarget())
        MapApplicationCommands(*appTarget, m_app, [this] { return Frame(); });
    // Page set-up fits the paper to the drawing the way the start wizard does.
    SheetCommands::SetDrawingAreaFitter([](CCorbelDoc& doc, double width, double height, double left, double bottom) {
        DrawingArea::SetDrawingArea(doc, false, width, height, left, bottom);
    });
    RegisterCommandGroups();
    DocumentCommands::Install({document, m_modes, m_view});
    return true;
}

void PlanWindows::ShowMainFrame(bool maximized, int currentLayer)
{
    MainFrameWindows::ShowMainFrame(maximized, currentLayer);
    if (m_view && m_document && m_view->width() > 0 && m_view->height() > 0)
        ZoomCommands::ZoomAll({*m_document, m_modes, m_view});
}

CCmdTarget* PlanWindows::ActiveViewTarget() const
{
    return m_view;
}

IDocumentHost* PlanWindows::PlanRequests() const
{
    return m_link.get();
}
