#include "view3d/View3DWindow.h"

#include "core/skPrimitiveList.h"
#include "platform/ui/WindowPlacement.h"
#include "view3d/skViewFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

View3DWindow::View3DWindow(IView3DHost* app, QWidget* owner, WalkerMark walker)
    : m_app(app), m_owner(owner), m_walker(std::move(walker))
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &View3DWindow::NoteActiveWindow);
}

void View3DWindow::NoteActiveWindow(QWindow* window)
{
    // A null window means the focus left the program; the last note then stays valid, as it does
    // for popups and tool tips, which are short-lived.
    if (!window || !m_frame || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return;
    const QWindow* own = m_frame->windowHandle();
    // Walking the transient parents makes a dialog opened from the 3D window count as the window
    // itself, however deeply nested.
    for (const QWindow* w = window; w; w = w->transientParent())
        if (w == own) {
            m_activeAbove = nullptr;
            return;
        }
    m_activeAbove = window;
}

bool View3DWindow::IsCovered() const
{
    // A window manager raises the window it activates; without one (no frames) nothing is
    // raised by activation and the 3D window stays where it stands.
    return m_frame && m_activeAbove && m_activeAbove->isVisible() && !m_activeAbove->frameMargins().isNull() &&
           m_activeAbove->frameGeometry().intersects(m_frame->frameGeometry());
}

View3DWindow::~View3DWindow() { Close(); }

void View3DWindow::Create3DWindow()
{
    if (IsWindow()) {
        Restore(false);
        return;
    }
    if (m_app)
        m_app->WriteLog(QStringLiteral("CMainFrame::OnOtherViewframe 3Dウインドウ作成前"));
    OpenFrame(nullptr);
    if (m_app)
        m_app->WriteLog(QStringLiteral("CMainFrame::OnOtherViewframe 3Dウインドウ作成後"));
}

void View3DWindow::OpenFrame(const QRect* rect)
{
    // A window closed by its own command is gone before the new one takes the engine's place.
    m_frame.reset();
    // The note described a window above the old frame and says nothing about the new one.
    m_activeAbove = nullptr;
    m_frame = std::make_unique<skViewFrame>(m_app);
    if (m_walker.draw)
        connect(m_frame.get(), &skViewFrame::walkerMoved, this, [this](double x, double y) { m_walker.draw(x, y); });
    if (m_walker.erase)
        connect(m_frame.get(), &skViewFrame::walkerErased, this, [this] { m_walker.erase(); });
    m_frame->Create3DWindow(rect, m_owner, true);
    m_frame->installEventFilter(this);
    if (m_app)
        m_app->GetSettings().show3D = 1;
}

void View3DWindow::SaveSceneFile()
{
    // A minimised window counts as open here, so the save uses it and leaves it as it was.
    const bool openedHere = !IsWindow();
    if (openedHere) {
        if (m_app)
            m_app->WriteLog(QStringLiteral("CMainFrame::OnFile3dSaveas 3Dウインドウ作成前"));
        const QRect preset(100, 100, 400, 300);
        OpenFrame(&preset);
    }
    m_frame->ExecuteCommand(skViewFrame::kSaveSceneCommand);
    if (!openedHere)
        return;
    Close();
    // The window the save opened leaves no place of its own behind.
    if (m_app) {
        View3DSettings& settings = m_app->GetSettings();
        // Done after Close, so that anything stored in these fields while the frame closed is
        // overwritten.
        settings.x3D = settings.y3D = settings.cx3D = settings.cy3D = 0;
        const QScreen* screen = QGuiApplication::primaryScreen();
        Fit3DWindowToWorkArea(settings.x3D, settings.y3D, settings.cx3D, settings.cy3D,
                              screen ? screen->availableSize() : QSize());
    }
}

bool View3DWindow::IsWindow() const { return m_frame && (m_frame->isVisible() || m_standIn); }
bool View3DWindow::IsMinimized() const { return m_frame && (m_frame->isMinimized() || m_standIn); }

bool View3DWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Minimising is finished before the window is hidden.
    if (m_frame && watched == m_frame.get() && event->type() == QEvent::WindowStateChange &&
        m_frame->isMinimized() && m_standInMaker && !m_standIn)
        QTimer::singleShot(0, this, [this] { Minimize(); });
    return QObject::eventFilter(watched, event);
}

void View3DWindow::Minimize()
{
    if (!m_frame || !m_frame->isMinimized() || m_standIn)
        return;
    m_frame->hide();
    m_standIn = m_standInMaker([this](bool maximized) { Restore(maximized); }, [this] { Close(); });
}

void View3DWindow::Restore(bool maximized)
{
    DropStandIn();
    if (!m_frame)
        return;
    if (maximized)
        m_frame->showMaximized();
    else
        m_frame->showNormal();
    m_frame->raise();
}

void View3DWindow::DropStandIn()
{
    if (QWidget* standIn = m_standIn) {
        m_standIn = nullptr;
        standIn->hide();
        standIn->deleteLater();
    }
}
QRect View3DWindow::GetWindowRect() const { return m_frame ? platform::ui::WindowPlacement(*m_frame) : QRect(); }

void View3DWindow::Toggle()
{
    if (!IsWindow()) {
        Create3DWindow();
    } else if (m_frame->isVisible() && IsCovered()) {
        // Passing the present state keeps a maximised window maximised. Activation then moves the
        // focus to the frame, NoteActiveWindow clears the note, and the next toggle closes the
        // window.
        Restore(m_frame->isMaximized());
        m_frame->activateWindow();
    } else {
        Close();
    }
}

void View3DWindow::Close()
{
    DropStandIn();
    if (!m_frame)
        return;
    m_frame->close();
    m_frame.reset();
}

bool View3DWindow::RefreshAllObjects3D() { return IsWindow() && m_frame->View()->RefreshAllObjects3D() != 0; }

void View3DWindow::Begin3DPass()
{
    // Makes the view's root group current for the objects built during the pass; End3DPass sets
    // the top group again before it redraws.
    if (IsWindow())
        m_frame->View()->Engine().EngineSetCurrentGroup(m_frame->View()->RootGroup());
}

void View3DWindow::MakeObject3D(skPrimitive& object)
{
    if (!IsWindow())
        return;
    skPrimitiveList* list = skViewChild::DocumentList();
    m_frame->View()->MakeObject3D(list, &object, true, false);
}

void View3DWindow::ApplyObjectState(skPrimitive& object)
{
    if (IsWindow())
        m_frame->View()->ApplyObjectState(object);
}

void View3DWindow::HideObject3D(skPrimitive& object, bool keep)
{
    if (IsWindow())
        m_frame->View()->HidePrimitive3D(object, keep);
}

void View3DWindow::End3DPass()
{
    if (!IsWindow())
        return;
    m_frame->View()->Engine().EngineSetCurrentGroup(platform::engine3d::kTop);
    m_frame->View()->Redraw();
}
