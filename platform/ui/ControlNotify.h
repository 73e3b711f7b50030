#pragma once
// What a control tells its dialog: clicks, edits, selection changes, focus and scrolling, each
// with the control's number.

#include <functional>

class QWidget;

namespace platform::ui {

enum class Notify {
    Clicked,        // a button was pressed (the command of its number)
    DoubleClicked,  // list, list view or tree item double-clicked
    Change,         // the text of an edit or an editable combo box changed by the user
    SetFocus,
    KillFocus,
    SelChange,      // selection of a combo box, list box, list view, tree view or tab changed
    Scroll,         // slider, scroll bar or spin position changed
    DeltaPos,       // a spin is about to step (before Scroll)
    DropDown,       // the list of a combo box is about to drop down
    CloseUp,        // the list of a combo box closed
};

using NotifySink = std::function<void(unsigned id, Notify code)>;

// Connects the signals of a built control to `sink`. Focus notifications come from an event
// filter owned by the control.
void connectNotifications(QWidget* control, unsigned id, NotifySink sink);

}  // namespace platform::ui
