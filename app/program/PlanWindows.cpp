#include "app/program/PlanWindows.h"

#include "app/mainframe/AppCommands.h"
#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/MainFrameServices.h"
#include "app/pictures/PlanPictureCommands.h"
#include "app/program/CommandGroups.h"
#include "app/program/PlanLink.h"
#include "app/program/PresentationBoard.h"
#include "app/startmenu/DrawingArea.h"
#include "document/CCorbelDoc.h"
#include "planview/CCorbelView.h"
#include "planview/DocumentCommands.h"
#include "planview/PlanScrollBars.h"
#include "planview/commands/PrintCommands.h"
#include "planview/commands/SheetCommands.h"
#include "planview/print/skPreviewView.h"
#include "planview/commands/ZoomCommands.h"
#include "planview/pictures/PlanPictures.h"
#include "platform/ui/CmdUI.h"
#include "view3d/CustomizerLights.h"
#include "view3d/skViewFrame.h"

PlanWindows::PlanWindows(IMainFrameApplication& app, std::function<int(CCorbelDoc&)> startWizard)
    : MainFrameWindows(app, std::move(startWizard)), m_app(app)
{
}

PlanWindows::~PlanWindows()
{
    if (m_3DWindow)
        DocumentHost::SetWindow3D(nullptr);
    DocumentCommands::Uninstall();
    PrintCommands::SetPreviewPlacer({});
    CCorbelView::SetPaperPainter({});
    LightCustomizer::Set(nullptr);
    PresentationBoard::SetWindows({});
    if (m_link) {
        PlanViewHost::Set(nullptr);
        DocumentHost::SetViews(nullptr);
    }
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
    DocumentHost::SetWindow3D(m_3DWindow.get());
    Frame()->MapCommand(32897, [this] { m_3DWindow->Toggle(); });
    Frame()->MapUpdate(32897, [this](CCmdUI* ui) { ui->SetCheck(m_3DWindow->IsWindow()); });
    // The scene save of the 3D window, also without it open (plug-ins post the command).
    Frame()->MapCommand(33004, [this] { m_3DWindow->SaveSceneFile(); });
    // The hand-off to a sibling writes the plan's metafile and the 3D window's pictures, opening
    // the 3D window for them when it is closed.
    PresentationBoard::SetWindows(
        {[this](const QString& path, const QString& name, CCorbelDoc&) {
             return ExportPlanMetafile(path, name, *m_view);
         },
         [this] { return m_3DWindow->IsWindow(); }, [this] { m_3DWindow->Toggle(); },
         [this](const QString& folder) {
             skViewFrame* frame = m_3DWindow->Frame();
             return frame ? frame->SaveViewPointImages(folder) : 0;
         },
         Frame()});
    // The view and its modes reach the program, the document's requests reach the view.
    m_link = std::make_unique<PlanLink>(m_app, *Frame(), *m_view, m_modes, m_3DWindow.get());
    PlanViewHost::Set(m_link.get());
    DocumentHost::SetViews(m_link.get());
    // Plug-ins may decide the default lights of new documents.
    if (ICustomEventSink* sink = m_app.GetCustomizer()) {
        m_lights = std::make_unique<CustomizerLights>(*sink);
        LightCustomizer::Set(m_lights.get());
    }
    if (CCmdTarget* appTarget = m_app.GetAppCommandTarget())
        MapApplicationCommands(*appTarget, m_app, [this] { return Frame(); });
    // Page set-up fits the paper to the drawing the way the start wizard does.
    SheetCommands::SetDrawingAreaFitter([](CCorbelDoc& doc, bool resetMargins, double width, double height,
                                           double left, double bottom) {
        DrawingArea::SetDrawingArea(doc, resetMargins, width, height, left, bottom);
    });
    // The paper and its drawing frame under and over the plan; the print preview in its place.
    CCorbelView::SetPaperPainter([](CCorbelDoc& doc, const ::ViewTransform& view, CCorbelView::DC& dc, int mask,
                                    const platform::gdi::Rect& client, const skRect& visible) {
        doc.GetPaper().Draw(view, dc, &client, mask, visible, doc.GetCurrentLayer(), doc.GetDimOtherLayers(),
                            doc.GetDrawingScale());
    });
    PrintCommands::SetPreviewPlacer([this](skPreviewView* preview) { PlacePreview(preview); });
    RegisterCommandGroups();
    AddPlanPictureCommands(m_app);
    DocumentCommands::Install({document, m_modes, m_view});
    return true;
}

void PlanWindows::PlacePreview(skPreviewView* preview)
{
    CMainFrame* frame = Frame();
    if (preview) {
        m_planArea = frame->takeCentralWidget();
        if (m_planArea)
            m_planArea->hide();
        frame->setCentralWidget(preview);
        frame->SetPrintPreview(true);
        preview->setFocus();
    } else if (m_planArea) {
        // The preview is still inside its own button's click when it asks to close.
        if (QWidget* shown = frame->takeCentralWidget())
            shown->deleteLater();
        frame->setCentralWidget(m_planArea);
        m_planArea->show();
        m_planArea = nullptr;
        frame->SetPrintPreview(false);
        m_view->setFocus();
    }
    frame->UpdateAllBars(false);
}

void PlanWindows::ShowMainFrame(bool maximized, int currentLayer)
{
    MainFrameWindows::ShowMainFrame(maximized, currentLayer);
    ZoomAll();
}

void PlanWindows::BeginOpenedLayout()
{
    m_modes.SetSelectMode();
}

void PlanWindows::ZoomAll()
{
    if (m_view && m_document && m_view->width() > 0 && m_view->height() > 0)
        ZoomCommands::ZoomAll({*m_document, m_modes, m_view});
}

CCmdTarget* PlanWindows::ActiveViewTarget() const
{
    return m_view;
}
