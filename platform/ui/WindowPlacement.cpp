#include "platform/ui/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform::ui {

namespace {

QMargins FrameMargins(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QRect AvailableArea(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void Apply(QWidget& window, const QRect& placement)
{
    const QRect fitted = FitPlacement(placement, FrameMargins(window), AvailableArea(window));
    window.resize(fitted.size());
    // A top-level window's move places its frame's corner.
    window.move(fitted.topLeft());
}

// Places the window once more when it has been framed: before that its margins read as none. A
// window manager that keeps the inside where it stands moves nothing, so the first exposure after
// the framing is watched as well as moves.
class RefitWhenFramed : public QObject
{
public:
    RefitWhenFramed(QWidget& window, const QRect& placement) : QObject(&window), m_window(&window), m_placement(placement)
    {
        window.installEventFilter(this);
        WatchHandle();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_window && type == QEvent::Show)
            WatchHandle();
        const bool seen = watched == m_window ? type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show
                                              : type == QEvent::Expose;
        if (m_window && seen && !FrameMargins(*m_window).isNull()) {
            m_window->removeEventFilter(this);
            if (m_handle)
                m_handle->removeEventFilter(this);
            // A window made before it was placed took the corner for its inside's; a maximised
            // one is the window manager's to place.
            const bool free = !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
            const QRect fitted = FitPlacement(m_placement, FrameMargins(*m_window), AvailableArea(*m_window));
            if (free && WindowPlacement(*m_window) != fitted)
                Apply(*m_window, m_placement);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void WatchHandle()
    {
        QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
        if (handle && handle != m_handle) {
            m_handle = handle;
            handle->installEventFilter(this);
        }
    }

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    QRect m_placement;
};

} // namespace

QRect WindowPlacement(const QWidget& window)
{
    return QRect(window.frameGeometry().topLeft(), window.geometry().size());
}

QRect FitPlacement(const QRect& placement, const QMargins& frame, const QRect& available)
{
    if (available.isEmpty())
        return placement;
    const int width = std::max(1, std::min(placement.width(), available.width() - frame.left() - frame.right()));
    const int height = std::max(1, std::min(placement.height(), available.height() - frame.top() - frame.bottom()));
    const int outerWidth = width + frame.left() + frame.right();
    const int outerHeight = height + frame.top() + frame.bottom();
    const int x = std::clamp(placement.x(), available.left(), std::max(available.left(), available.left() + available.width() - outerWidth));
    const int y = std::clamp(placement.y(), available.top(), std::max(available.top(), available.top() + available.height() - outerHeight));
    return QRect(x, y, width, height);
}

void PlaceWindow(QWidget& window, const QRect& placement)
{
    Apply(window, placement);
    if (FrameMargins(window).isNull())
        new RefitWhenFramed(window, placement);
}

} // namespace platform::ui
