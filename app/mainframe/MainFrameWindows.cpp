/*
 * Turns the start-up sequence's requests into calls on the splash and on the one main frame held
 * here. The frame exists only once CreateMainFrame has answered true; until then the calls that
 * need it do nothing or answer 0. The application object is held by reference and must outlive
 * this one.
 */
#include "app/mainframe/MainFrameWindows.h"

#include "app/mainframe/CMainFrame.h"
#include "app/mainframe/CSplashWnd.h"
#include "app/mainframe/FramePlacement.h"
#include "platform/ui/WindowPlacement.h"
#include "app/mainframe/MainFrameServices.h"
#include "app/mainframe/SplashInput.h"

#include <QIcon>
#include <QScreen>

MainFrameWindows::MainFrameWindows(IMainFrameApplication& app, std::function<int(CCorbelDoc&)> startWizard)
    : m_app(app), m_startWizard(std::move(startWizard)), m_splashInput(std::make_unique<SplashInput>())
{
}

MainFrameWindows::~MainFrameWindows() = default;

void MainFrameWindows::ShowSplash(const QString& bitmapPath)
{
    CSplashWnd::SetSplashFlag(true);
    CSplashWnd::SetCustomizer(m_app.GetCustomizer());
    CSplashWnd::ShowSplashScreen(nullptr, bitmapPath, 0, 0);
}

void MainFrameWindows::ReleaseSplash()
{
    CSplashWnd::SetSplashFlag(false);
}

bool MainFrameWindows::CreateMainFrame(CCorbelDoc&)
{
    m_frame = std::make_unique<CMainFrame>(m_app);
    // A frame whose OnCreate answers anything but 0 is destroyed at once, so m_frame is either
    // null or fully created.
    if (m_frame->OnCreate() != 0) {
        m_frame.reset();
        return false;
    }
    // Qt asks the filter installed last first, so the splash input is installed again to come
    // before those the new frame brought.
    m_splashInput->LookFirst();
    return true;
}

void MainFrameWindows::ShowMainFrame(bool maximized, int currentLayer)
{
    if (!m_frame)
        return;
    // The placement stands also when maximised (a window manager that does not maximise leaves the
    // frame at it); the window's frame, known once shown, comes inside the screen's area with it.
    const QScreen* screen = m_frame->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (screen)
        platform::ui::PlaceWindow(*m_frame, FramePlacement::FirstGeometry(m_app.GetSettings(), area));
    if (maximized)
        m_frame->showMaximized();
    else
        m_frame->show();
    m_frame->ChangeLayer(currentLayer, true);
    m_frame->UpdateAllBars(false);
    m_frame->UpdateStatusBar();
}

void MainFrameWindows::SetIcons(std::uint64_t large, std::uint64_t small)
{
    QIcon icon;
    // Both numbers are addresses of QIcon objects in this process, which must stay valid during
    // the call; 0 leaves one out. Their pixmaps go into one icon.
    for (const std::uint64_t address : {large, small})
        if (address)
            for (const QSize& size : reinterpret_cast<const QIcon*>(std::uintptr_t(address))->availableSizes())
                icon.addPixmap(reinterpret_cast<const QIcon*>(std::uintptr_t(address))->pixmap(size));
    // Without a frame the icon is dropped, not kept for later, so this call belongs after
    // CreateMainFrame.
    if (m_frame && !icon.isNull())
        m_frame->setWindowIcon(icon);
}

std::uint64_t MainFrameWindows::MainWindowHandle() const
{
    return m_frame ? std::uint64_t(m_frame->winId()) : 0;
}

int MainFrameWindows::RunStartWizard(CCorbelDoc& document)
{
    return m_startWizard ? m_startWizard(document) : 0;
}

void MainFrameWindows::PostFrameCommand(unsigned id)
{
    if (m_frame)
        m_frame->PostCommand(id);
}
