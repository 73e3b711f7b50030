/*
 * Notes at construction which window and widget have the keyboard and activates them again on
 * destruction, remembering the window for the next ModalFocus.
 */
#include "platform/ui/ModalFocus.h"

#include <QApplication>

namespace platform::ui {

namespace {

// A QPointer, so it turns null by itself when the window is deleted.
QPointer<QWidget>& HandedBackLast()
{
    static QPointer<QWidget> window;
    return window;
}

QWidget* ShownOrNull(QWidget* window) { return window && window->isVisible() ? window : nullptr; }

} // namespace

// m_owner reads m_window, so m_window must stay declared before it.
ModalFocus::ModalFocus(QWidget* requested)
    : m_window(QApplication::activeWindow()     ? QApplication::activeWindow()
               : requested                      ? requested->window()
                                                : ShownOrNull(HandedBackLast())),
      m_owner(requested ? requested : m_window.data()),
      m_focus(QApplication::focusWidget())
{
}

ModalFocus::~ModalFocus()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->activateWindow();
    if (m_focus && m_focus->window() == m_window && m_focus->isVisible() && m_focus->isEnabled())
        m_focus->setFocus(Qt::ActiveWindowFocusReason);
    HandedBackLast() = m_window;
}

} // namespace platform::ui
