#pragma once
// What a control tells its dialog: clicks, edits, selection changes, focus and scrolling, each
// with the control's number.

#include <QObject>

#include <functional>
#include <map>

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
    ColorChosen,    // a colour button's drop-down ended with a colour accepted (its click is not told)
};

using NotifySink = std::function<void(unsigned id, Notify code)>;

// Relays the notifications of a window's controls to one sink. Every connection and focus filter
// goes through the relay, so deleting it stops them all at once: a dialog deletes its relay first
// thing in its destructor, before its controls go and move the focus among themselves.
class NotifyRelay : public QObject {
public:
    explicit NotifyRelay(NotifySink sink) : m_sink(std::move(sink)) {}

    // Connects the signals of a built control; its focus changes come through this relay's filter.
    void connectControl(QWidget* control, unsigned id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchFocus(QWidget* widget, unsigned id);

    NotifySink m_sink;
    std::map<QObject*, unsigned> m_focusIds;
};

}  // namespace platform::ui
