// The 3D window's creation, layout, closing and the walk-through hook.
#include "view3d/skViewFrame.h"

#include "platform/ui/WindowPlacement.h"
#include "view3d/CDlg3DColor.h"
#include "view3d/CDlgObjectTree.h"
#include "view3d/skViewLightDialog.h"

#include "view3d/View3DHost.h"
#include "core/ModelServices.h"
#include "document/CCorbelDoc.h"
#include "elements/viewpoint/IViewPointDocument.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/ui/Accelerators.h"
#include "platform/ui/CommandAction.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/Strings.h"
#include "view3d/CDlgWalkThroughBar.h"
#include "view3d/CWalkThrough.h"
#include "view3d/View3DEvents.h"
#include "view3d/skToolBar3D.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTimerEvent>

#include <algorithm>

namespace {

constexpr int kTitle = 33415;          // "3Dウィンドウ"
constexpr int kCurrentViewName = 38123; // "現在の視点"
constexpr int kMenu = 176;
constexpr int kToolBarHeight = 28;
constexpr int kWalkBarHeight = 50;
constexpr unsigned kItemWhiteModel = 33300;
constexpr unsigned kItemRenderingService = 33434;
constexpr unsigned kCommandWalkStart = 33347, kCommandWalkEnd = 33350;

// Only items directly in a top-level menu are searched, not those in submenus, and the search ends
// at the first match. A missing bar or an id that is not found changes nothing. The items list is
// a copy, so removing the separator from the menu does not shift the index still used for the
// item.
void removeItem(QMenuBar* bar, unsigned id, bool withSeparatorBefore)
{
    if (!bar)
        return;
    for (QAction* top : bar->actions()) {
        QMenu* menu = top->menu();
        if (!menu)
            continue;
        const QList<QAction*> items = menu->actions();
        for (int i = 0; i < items.size(); ++i) {
            if (platform::ui::commandOf(items[i]) != id)
                continue;
            if (withSeparatorBefore && i > 0 && items[i - 1]->isSeparator())
                menu->removeAction(items[i - 1]);
            menu->removeAction(items[i]);
            return;
        }
    }
}

} // namespace

// Only the view and the walk-through object are built here. The menu and both bars stay null until
// Create3DWindow, which is why the handlers below test them before use. The route's lambda asks
// for the document on each call instead of keeping a pointer to it.
skViewFrame::skViewFrame(IView3DHost* app, std::unique_ptr<platform::engine3d::IEngine3D> engine,
                         skViewChild::Surface surface)
    : m_app(app), m_route([this] {
          // Undo and redo go on to the document.
          return std::vector<CCmdTarget*>{this, dynamic_cast<CCmdTarget*>(ModelServices::Document())};
      })
{
    // Plug-ins see the frame's commands on the frame first.
    m_route.setEventWindow(this);
    // Closing only hides the frame. The object lives on until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The bars and the view share the area below the menu bar, laid out when it changes size.
    auto* client = new QWidget(this);
    setCentralWidget(client);
    client->installEventFilter(this);
    m_view = new skViewChild(std::move(engine), this, app, surface, client);
    m_walkThrough = std::make_unique<CWalkThrough>();
    connect(m_view, &skViewChild::cameraMoved, this, &skViewFrame::ResetViewCombo);
    // Escape ends a running play first. Only with no play running does it leave full screen.
    connect(m_view, &skViewChild::escapePressed, this, [this] {
        if (m_playThread) {
            m_playThread->SetAborted();
            StopPlay();
        } else {
            LeaveFullScreen();
        }
    });
    connect(m_view, &skViewChild::contextMenuAt, this, &skViewFrame::ShowContextMenu);
    MapCommands();
    // The bars and the menus' check marks follow the commands' update rules.
    m_barTimer = startTimer(250);
}

// A frame can be destroyed without having been closed, so the worker is ended here too, before the
// members go.
skViewFrame::~skViewFrame()
{
    if (m_playThread)
        KillThread();
    // The light window's marker goes with the view.
    if (m_lightWindow)
        m_lightWindow->CloseModeless();
}

// The placement is the given rectangle, else the saved one, else the fixed default when there is
// no host. Only the saved one is fitted to the screen; a caller's rectangle is used as it is.
bool skViewFrame::Create3DWindow(const QRect* rect, QWidget* parent, bool visible)
{
    QRect placement = rect ? *rect : QRect(100, 100, 950, 713);
    if (!rect && m_app) {
        View3DSettings& settings = m_app->GetSettings();
        int x = settings.x3D, y = settings.y3D, cx = settings.cx3D, cy = settings.cy3D;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            Fit3DWindowToWorkArea(x, y, cx, cy, screen->availableGeometry().size());
        placement = QRect(x, y, cx, cy);
    }
    if (parent) {
        // The window flag keeps the frame a top-level window; without it, setParent would embed it
        // in the parent as a child.
        setParent(parent, Qt::Window);
    }
    setWindowTitle(platform::ui::LoadString(kTitle));
    platform::ui::PlaceWindow(*this, placement);
    // Menu 176 without the white model item, and without the rendering service unless a
    // plug-in offers a connector to it.
    if (QMenuBar* bar = platform::ui::loadMenuBar(kMenu, this, &m_route)) {
        setMenuBar(bar);
        removeItem(bar, kItemWhiteModel, false);
        if (!View3DEvents::HasRenderingConnector(m_app))
            removeItem(bar, kItemRenderingService, true);
        // value(0) gives null for an empty menu bar, where at(0) would not be allowed.
        if (QAction* file = bar->actions().value(0); file && file->menu())
            ExplainPlayInMenu(*file->menu());
    }
    platform::ui::loadAccelerators(kMenu, this, m_route);
    m_toolBar = new skToolBar3D(*this, centralWidget());
    m_toolBar->CreateButtons();
    // Edition type 2 has no walk bar.
    const bool walkBar = m_app ? m_app->GetSettings().showWalkThroughBar != 0 && m_app->GetEditionType() != 2 : true;
    m_walkBarShown = walkBar;
    m_walkBar = new CDlgWalkThroughBar(*this, centralWidget());
    m_walkBar->CreateBar(walkBar);
    FillViewPointCombo(-1);
    FillTrackCombo();
    // The menu bar takes its height now, also in a frame that stays hidden.
    if (QLayout* own = layout())
        own->activate();
    // Layout reads the central widget's rectangle, so it must follow the activation of the frame's
    // own layout.
    Layout();
    if (visible)
        show();
    // This wait and EndStartUpWait enclose the engine start. A return added between them would
    // leave the wait open.
    if (m_app)
        m_app->ShowStartUpWait(this, visible);
    m_view->setFocus();
    const int built = m_view->InitMM3D();
    (void)built;
    if (m_app)
        m_app->EndStartUpWait();
    m_playPosition = 0;
    m_rememberedPlayKind = 0;
    if (const IViewPointDocument* document = skViewChild::ViewDocument(); document && document->GetLineDrawingSwitch())
        m_view->ApplyDrawStyle(true);
    // The frame's printer takes the document's 3D paper.
    if (const auto* layout = dynamic_cast<const CCorbelDoc*>(ModelServices::Document())) {
        const Print3DSettings& paper = layout->State().defaults.m_3DPrint;
        SetPrinterPaper(paper.orientation, paper.paperType, paper.paperWidth, paper.paperHeight);
    }
    UpdateModeChecks();
    // The colour palette comes back when the last window closed with it open.
    if (visible && m_app && m_app->GetSettings().showColorPalette3D)
        ToggleColorPalette();
    // Raised last, so that plug-ins meet a frame whose bars, menu and view are already in place.
    View3DEvents::RaiseWindowEvent(m_app, this, View3DEvents::Show3DView, m_view);
    return true;
}

// Stacks the tool bar, the view and the walk bar from top to bottom. In a client area of 950 x 700
// with both bars, the view starts at 28 and is 622 high, and the walk bar starts at 650.
void skViewFrame::Layout()
{
    const int top = m_fullScreen || !m_toolBar ? 0 : kToolBarHeight;
    // isHidden tells the bar's own state, so a bar set to show gets its room even while the frame
    // itself is not visible yet.
    const int bottom = m_walkBar && !m_walkBar->isHidden() ? kWalkBarHeight : 0;
    const QRect area = centralWidget()->rect();
    if (m_toolBar)
        m_toolBar->setGeometry(area.left(), area.top(), area.width(), top);
    // QRect::bottom() is the last row inside the area, one less than top plus height, hence the +
    // 1.
    if (m_walkBar)
        m_walkBar->setGeometry(area.left(), area.bottom() + 1 - bottom, area.width(), bottom);
    // In a very low window the bars can need more than there is: 70 - 28 - 50 gives -8, and the
    // view then keeps a height of 1.
    m_view->setGeometry(area.left(), area.top() + top, area.width(), std::max(1, area.height() - top - bottom));
}

void skViewFrame::ToggleWalkBar()
{
    if (!m_walkBar || (m_app && m_app->GetEditionType() == 2))
        return;
    const bool shown = !m_walkBar->isHidden();
    if (shown && m_playThread)
        return;
    // The variable holds the state before the switch, so passing it to setHidden inverts the bar,
    // while the setting below takes the new state.
    m_walkBar->setHidden(shown);
    if (m_app)
        m_app->GetSettings().showWalkThroughBar = shown ? 0 : 1;
    Layout();
}

// A resize event that arrives while m_playThread is set stops the play, whether the user or the
// program changed the size.
void skViewFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_playThread)
        StopPlay();
}

bool skViewFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        Layout();
    // The event is only observed; the base class's answer lets it go on to the client widget.
    return QMainWindow::eventFilter(watched, event);
}

void skViewFrame::closeEvent(QCloseEvent* event)
{
    // While the view is being renewed the close is refused before anything is torn down, so the
    // frame stays fully usable.
    if (skViewChild::IsRenewing()) {
        event->ignore();
        return;
    }
    EndWalkThrough();
    // Plug-ins hear of the closing while the worker, the view and its engines have not yet been
    // taken down by the steps below.
    View3DEvents::RaiseWindowEvent(m_app, this, View3DEvents::Close3DView);
    KillThread();
    // The light window and its marker go with the 3D window.
    CloseLightDialog();
    // The palette's state has to be stored before it is hidden, or the setting would always become
    // 0.
    if (m_app)
        m_app->GetSettings().showColorPalette3D = IsColorPaletteVisible() ? 1 : 0;
    if (IsColorPaletteVisible())
        m_colorPalette->hide();
    // A minimized or maximized frame leaves the saved placement alone, so a later opening returns
    // to the last normal rectangle.
    if (m_app && !isMinimized() && !isMaximized()) {
        View3DSettings& settings = m_app->GetSettings();
        settings.show3D = 0;
        const QRect placement = platform::ui::WindowPlacement(*this);
        settings.x3D = placement.x(), settings.y3D = placement.y();
        settings.cx3D = placement.width(), settings.cy3D = placement.height();
    }
    // The document keeps the camera the window closes with.
    if (IViewPointDocument* document = skViewChild::ViewDocument()) {
        sk3DViewPoint camera;
        m_view->GetViewPoint(camera);
        camera.Name = platform::ui::LoadString(kCurrentViewName);
        document->SetSavedCamera(camera);
    }
    // The engines are withdrawn last, after the camera has been read from the view.
    m_view->WithdrawEngines();
    event->accept();
}

void skViewFrame::keyPressEvent(QKeyEvent* event)
{
    // Serves Escape when the key reaches the frame rather than the view. Unlike the view's signal,
    // it does not leave full screen.
    if (event->key() == Qt::Key_Escape && m_playThread) {
        // The abort mark is set first, while m_playThread is sure to point to the worker.
        m_playThread->SetAborted();
        StopPlay();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool skViewFrame::ExecuteCommand(unsigned id)
{
    // Every command but the walk-through's own first ends walk-through mode.
    if (id != kCommandWalkStart && id != kCommandWalkEnd)
        EndWalkThrough();
    return m_route.execute(id);
}

// --- walk-through mode -----------------------------------------------------------------------

bool skViewFrame::IsWalkThroughActive() const { return m_walkThrough->IsActive(); }
void skViewFrame::WalkButtonDown(const QPoint& point) { m_walkThrough->OnButtonDown(point); }
void skViewFrame::WalkMouseMove(const QPoint& point) { m_walkThrough->OnMouseMove(point); }
void skViewFrame::WalkButtonUp() { m_walkThrough->OnButtonUp(); }

// Returns at once when the mode is off, so callers need not test it. Resetting the timer id to 0
// means none is running, as Qt gives no running timer that id.
void skViewFrame::EndWalkThrough()
{
    if (!m_walkThrough->IsActive())
        return;
    m_walkThrough->End();
    if (m_view)
        m_view->SetCursorForMode();
    if (m_walkThroughTimer)
        killTimer(m_walkThroughTimer);
    m_walkThroughTimer = 0;
}

// Two timers arrive here: one refreshes the bars, the other moves the walk-through one step. Other
// ids go to the base class.
void skViewFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_barTimer) {
        if (m_toolBar)
            m_toolBar->OnUpdateCmdUI(m_route, false);
        if (m_walkBar)
            m_walkBar->OnUpdateCmdUI(m_route, false);
        return;
    }
    if (event->timerId() != m_walkThroughTimer)
        return QMainWindow::timerEvent(event);
    m_walkThrough->Step();
}

// Treats each axis alone, in an area starting at 0. With a limit of 1920, position 1500 and length
// 950 become 970 and 950, while position 100 and length 2500 become 0 and 1920.
void Fit3DWindowToWorkArea(int& x, int& y, int& cx, int& cy, const QSize& workArea)
{
    const auto fit = [](int& pos, int& length, int limit) {
        // Tested first, so that the marker for an unset place is never turned into a coordinate;
        // the length stays unchanged as well.
        if (pos == kUnsetPlace)
            return;
        // A negative start moves to 0 and keeps its length up to the limit, so the overflow test
        // below then finds nothing to do.
        if (pos < 0) {
            pos = 0;
            length = std::min(length, limit);
        }
        if (pos + length > limit) {
            pos = limit - length;
            if (pos < 0) {
                pos = 0;
                length = limit;
            }
        }
    };
    fit(x, cx, workArea.width());
    fit(y, cy, workArea.height());
}
