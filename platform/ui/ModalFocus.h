// A modal window (a file dialog, a message box) opens over the window the user works in and, once
// closed by any of its buttons or Esc, gives that window the keyboard back: without a window
// manager nobody else does, and the program would take no key until the user clicks it.
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform::ui {

class ModalFocus
{
public:
    // requested: the window the caller names for the modal window, if any. The keyboard goes back
    // to the active window; when none is active yet (the one the last modal window gave it back to
    // has not heard so from the display), to that one.
    explicit ModalFocus(QWidget* requested = nullptr);
    // Gives the keyboard back.
    ~ModalFocus();
    ModalFocus(const ModalFocus&) = delete;
    ModalFocus& operator=(const ModalFocus&) = delete;

    // The modal window's parent.
    QWidget* Owner() const { return m_owner; }

private:
    QPointer<QWidget> m_window; // gets the keyboard back
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_focus; // the widget in it that had the keyboard
};

} // namespace platform::ui
