// Full-screen display of the 3D window: the window covers one monitor without its tool bar,
// menu and walk bar (which come back with it), stays on top, and optionally draws side-by-side stereo; Esc in the view
// leaves it.
#include "view3d/skViewFrame.h"

#include "view3d/View3DHost.h"
#include "elements/viewpoint/sk3DViewPoint.h"
#include "platform/registry/ApplicationKey.h"
#include "platform/registry/RegistryKey.h"
#include "view3d/CDlgWalkThroughBar.h"
#include "view3d/skToolBar3D.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

constexpr unsigned kPlayCommand = 33259;

} // namespace

void skViewFrame::KeepOnTop(bool onTop)
{
    // Asked of the shown window itself: the widget's own flag would remake the window and the 3D
    // view's surface in it, and a frame copied to that surface while it was remade and resized
    // ended the program in the software renderer.
    if (QWindow* window = windowHandle())
        window->setFlag(Qt::WindowStaysOnTopHint, onTop);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

skFullScreenSettings skFullScreenSettings::Stored()
{
    skFullScreenSettings settings;
    if (const auto key = platform::registry::openApplicationSection(u"Others")) {
        settings.stereo = key->readDword(u"FULLSCREEN_3D").value_or(0) == 1;
        settings.parallax = std::clamp(int(std::int32_t(key->readDword(u"FULLSCREEN_PARALLAX").value_or(0))), -1, 1);
        settings.convergence =
            std::clamp(int(std::int32_t(key->readDword(u"FULLSCREEN_CONVERGENCE").value_or(0))), -2, 2);
    }
    return settings;
}

void skViewFrame::EnterFullScreen(const skFullScreenSettings& settings)
{
    if (m_fullScreen)
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* monitor = settings.monitor >= 0 && settings.monitor < screens.size() ? screens[settings.monitor] : screen();
    if (!monitor)
        return;
    m_rectBeforeFullScreen = geometry();
    m_fullScreen = true;
    m_stereoFullScreen = settings.stereo;
    if (m_toolBar)
        m_toolBar->hide();
    if (QMenuBar* bar = menuBar())
        bar->hide();
    // The walk bar makes way for the picture and comes back with the frame: the user's choice to
    // show it stays as it was.
    m_walkBarBeforeFullScreen = m_walkBar && !m_walkBar->isHidden();
    if (m_walkBarBeforeFullScreen)
        m_walkBar->hide();
    KeepOnTop(true);
    setGeometry(monitor->geometry());
    showFullScreen();
    Layout();
    if (m_stereoFullScreen)
        m_view->SetupStereo(monitor->geometry().width(), monitor->geometry().height(), settings.convergence,
                            settings.parallax);
    m_view->setFocus();
    if (settings.play)
        QTimer::singleShot(0, this, [this] { ExecuteCommand(kPlayCommand); });
}

void skViewFrame::LeaveFullScreen()
{
    if (!m_fullScreen)
        return;
    sk3DViewPoint camera;
    m_view->GetViewPoint(camera);
    m_fullScreen = false;
    KeepOnTop(false);
    showNormal();
    setGeometry(m_rectBeforeFullScreen);
    if (m_stereoFullScreen) {
        m_stereoFullScreen = false;
        m_view->EndStereo();
    }
    m_view->SetViewPoint(camera);
    if (QMenuBar* bar = menuBar())
        bar->show();
    if (m_toolBar)
        m_toolBar->show();
    if (m_walkBar && m_walkBarBeforeFullScreen)
        m_walkBar->show();
    m_walkBarBeforeFullScreen = false;
    Layout();
    m_view->Redraw();
}
