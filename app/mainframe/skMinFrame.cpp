/*
 * Turns a restore or a close of this window into a call of the matching callback given at
 * construction. Either callback may be empty; the event then just gets Qt's own handling, which
 * follows in both cases.
 */
#include "app/mainframe/skMinFrame.h"

#include <QCloseEvent>
#include <QWindowStateChangeEvent>

skMinFrame::skMinFrame(const QIcon& largeIcon, const QIcon& smallIcon, std::function<void(Restore)> restore3D,
                       std::function<void()> close3D)
    : QWidget(nullptr), m_restore3D(std::move(restore3D)), m_close3D(std::move(close3D))
{
    if (!largeIcon.isNull())
        setWindowIcon(largeIcon);
    else if (!smallIcon.isNull())
        setWindowIcon(smallIcon);
}

void skMinFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // The event carries only the earlier state, so the new one is read from the window itself.
        // A change from normal to maximised calls nothing.
        const bool wasMinimized = change->oldState() & Qt::WindowMinimized;
        if (wasMinimized && !isMinimized() && m_restore3D)
            m_restore3D(isMaximized() ? Restore::Maximized : Restore::Normal);
    }
    QWidget::changeEvent(event);
}

void skMinFrame::closeEvent(QCloseEvent* event)
{
    if (m_close3D)
        m_close3D();
    QWidget::closeEvent(event);
}
