#pragma once
// Accelerator tables as window shortcuts: each key runs its command through the route, unless the
// command's update step disables it (as a grayed menu item cannot be chosen by its key either); the
// key of a disabled command goes on to the widget with the focus.

#include "platform/resource/ResourceTypes.h"

#include <QKeySequence>
#include <QList>

#include <vector>

class QShortcut;
class QWidget;

namespace platform::ui {

class CommandRoute;

// Every key sequence under which Qt delivers the stored key: the stored one first, then the forms
// a keyboard gives for the same key. Shift+Tab arrives as Backtab, and Enter (Return) also comes
// from the keypad's Enter key. Keypad forms of the other keys (Delete, Insert, Home, the arrows...)
// need no entry: a key event that matches no shortcut is matched again without its keypad flag.
QList<QKeySequence> keySequencesOf(const resource::Accelerator& accelerator);

// Shortcuts of `window` (window-wide context) for every entry of the table; owned by the window.
std::vector<QShortcut*> installAccelerators(const resource::AcceleratorTable& table, QWidget* window,
                                            CommandRoute& route);
// By number from the current resource module; empty when the module has no such table.
std::vector<QShortcut*> loadAccelerators(resource::ResourceId id, QWidget* window, CommandRoute& route);

}  // namespace platform::ui
